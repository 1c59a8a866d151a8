#pragma once

#include "Skerrow/Platform/ICalendarFiles.h"
#include "Skerrow/Platform/LeasedSwap.h"
#include "Skerrow/Platform/VdirFolder.h"
#include "SkerrowKit/Features/Calendar/Reminders.h"
#include "SkerrowKit/Support/Calendar.h"
#include "SkerrowKit/Support/Date.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace skerrow {

/// The to-dos of a vdir folder, the reminders store of this desktop: every VTODO not completed nor cancelled, one
/// item per file, named by its file's path under the root ("pessoal/3F2A.ics"). Used by one thread at a time (see
/// `ICalendarFiles`); `complete` touches only the file and may run anywhere.
class VdirTodoStore {
public:
    /// How a completion went.
    enum class Completion {
        done,
        /// The file or its to-do is not there any more.
        gone,
        failed,
    };

    /// Lists the folder again and parses the files that changed.
    void refresh(const std::string& root);
    void reset();
    const std::vector<VdirCollection>& collections() const { return m_collections; }

    /// The incomplete to-dos, by list, then file. A due date alone is due at the start of that day; a floating
    /// due time is read in the calendar's zone.
    std::vector<ReminderItem> incomplete(const Calendar& calendar);
    /// The file of each item `incomplete` lists, by the item's id.
    const std::map<std::string, std::string>& files() const { return m_paths; }

    /// Whether a file of the collection holds a to-do, done or not: a to-do list, not only a calendar.
    bool holdsTodo(const VdirCollection& collection) const;

    /// Where new reminders go: the preferred list when it exists, else the first that holds a to-do, else the
    /// first one.
    std::optional<VdirCollection> collectionForNew(const std::optional<std::string>& preferred) const;

    /// Where a test plays another program inside a completion.
    using CompletionSteps = LeasedSwap::Steps;

    /// Marks the file's to-do done, keeping the rest of the file as it is. The file is replaced only while it is
    /// the version that was read: a change by another program in between is read and the completion applied to
    /// it again, never written over.
    static Completion complete(const std::string& path, Date now, const CompletionSteps& steps = {});

private:
    std::vector<VdirCollection> m_collections;
    ICalendarFiles m_files;
    std::map<std::string, std::string> m_paths;
};

}  // namespace skerrow
