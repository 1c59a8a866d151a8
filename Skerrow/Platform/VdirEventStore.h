#pragma once

#include "Skerrow/Platform/ICalendarFiles.h"
#include "Skerrow/Platform/VdirFolder.h"
#include "SkerrowKit/Features/Calendar/CalendarEvent.h"
#include "SkerrowKit/Support/Calendar.h"
#include "SkerrowKit/Support/Date.h"

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace skerrow {

/// The events of a vdir folder, the calendar store of this desktop. Repeating events are expanded only inside
/// the windows asked for, each rule walked once for the windows that overlap, and no synced file can make a read
/// unbounded: an event gives at most `maxOccurrences` per window; a file that gives more occurrences or bytes of
/// them than its share, or whose rules take more steps than `maxFileSteps` to reach the windows, is left out
/// whole, and so is a file that would take the read past its bounds, each told among the read's problems. Rules
/// are walked in a child process (`ChildSteps`), since libical may spend minutes inside one call: a file past
/// the child's bounds of processor time is left out too, and stays out without being walked again until it
/// changes. Used by one thread at a time (see `ICalendarFiles`).
class VdirEventStore {
public:
    static constexpr int maxOccurrences = 1000;
    /// Of one file in one read: its occurrences (one per window each is in), their bytes, and the steps of its
    /// rules, which is the worker's time on it.
    static constexpr std::size_t maxFileOccurrences = 5000;
    static constexpr std::size_t maxFileBytes = 4 << 20;
    static constexpr std::size_t maxFileSteps = 1000000;
    /// Of the child's processor for one file, and for a thousand steps of a rule (one call of libical that does
    /// not return, say), and of the clock should the child get nowhere.
    static constexpr double maxFileSeconds = 30;
    static constexpr double maxStuckSeconds = 2;
    static constexpr double maxFileWaitSeconds = 30;
    /// Of all the files in one read.
    static constexpr std::size_t maxReadOccurrences = 20000;
    static constexpr std::size_t maxReadBytes = 16 << 20;

    /// Lists the folder again and parses the files that changed; false when `stop`, asked before each file
    /// parsed, said yes (the next refresh parses the rest).
    bool refresh(const std::string& root, const std::function<bool()>& stop = {});
    /// Forgets what was read, so the next refresh parses every file.
    void reset();
    const std::vector<VdirCollection>& collections() const { return m_collections; }
    /// What the last refresh left out or could not read, one stable line per file.
    std::vector<std::string> problems() const;

    /// The user's own addresses, lower-case: an event whose first attendee with one of them declined is left out.
    void setOwnerAddresses(std::set<std::string> addresses) { m_owners = std::move(addresses); }

    /// [start, end): an occurrence is in it when it overlaps it.
    struct Window {
        Date start;
        Date end;
    };
    struct Read {
        /// One list per window asked for, each by start, then file.
        std::vector<std::vector<CalendarEvent>> windows;
        /// The files left out for a bound, one stable line each.
        std::vector<std::string> problems;
        /// `stop` said so: what was found is incomplete.
        bool stopped = false;
    };
    /// The occurrences in each window, from the given collections. Cancelled and declined ones are left out; an
    /// event without a title is "Sem título". `stop`, asked between files and every tenth of a second while rules
    /// are walked, ends the read at once.
    Read read(const std::vector<Window>& windows, const std::set<std::string>& collectionIDs, const Calendar& calendar,
              const std::function<bool()>& stop = {});
    /// The occurrences of one window.
    std::vector<CalendarEvent> events(Date start, Date end, const std::set<std::string>& collectionIDs,
                                      const Calendar& calendar);

    /// Where new events go: the preferred collection when it exists, else the first that holds an event, else
    /// the first one.
    std::optional<VdirCollection> collectionForNewEvents(const std::optional<std::string>& preferred) const;

private:
    std::vector<VdirCollection> m_collections;
    std::vector<std::string> m_skipped;
    ICalendarFiles m_files;
    std::set<std::string> m_owners;
    /// The files left out for their time, by path: the version given up and why.
    struct GivenUp {
        VdirFile file;
        std::string problem;
    };
    std::map<std::string, GivenUp> m_givenUp;
};

}  // namespace skerrow
