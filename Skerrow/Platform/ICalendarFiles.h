#pragma once

#include "Skerrow/Platform/VdirFolder.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct icalcomponent_impl;

namespace skerrow {

/// The parsed `.ics` files of a vdir, kept between reads: a file whose size and time are unchanged is not parsed
/// again. libical keeps process-wide state (its time zones), so one thread only uses it.
class ICalendarFiles {
public:
    using Component = icalcomponent_impl;

    ICalendarFiles();
    ~ICalendarFiles();
    ICalendarFiles(const ICalendarFiles&) = delete;
    ICalendarFiles& operator=(const ICalendarFiles&) = delete;

    /// Parses what changed among these files and forgets the files no longer listed. `stop` is asked before each
    /// file parsed: at its first yes the update ends, false, and the next one parses what is left.
    bool update(const std::vector<VdirCollection>& collections, const std::function<bool()>& stop = {});
    /// Forgets every parsed file.
    void clear() { m_parsed.clear(); }
    /// The file's top component, nothing when it could not be read.
    Component* root(const std::string& path) const;
    /// The files that could not be read at the last update, each with the reason.
    const std::vector<std::string>& problems() const { return m_problems; }

private:
    struct Parsed {
        VdirFile file;
        std::shared_ptr<Component> root;
        /// What is wrong with it, the same at every read until the file changes.
        std::optional<std::string> problem;
    };

    std::map<std::string, Parsed> m_parsed;
    std::vector<std::string> m_problems;
};

}  // namespace skerrow
