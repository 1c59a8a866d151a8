#pragma once

#include "Skerrow/Platform/ICalendarFiles.h"
#include "Skerrow/Platform/VdirFolder.h"
#include "SkerrowKit/Features/Calendar/CalendarEvent.h"
#include "SkerrowKit/Support/Calendar.h"
#include "SkerrowKit/Support/Date.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace skerrow {

/// The events of a vdir folder, the calendar store of this desktop. Repeating events are expanded only inside
/// the window asked for, at most `maxOccurrences` per event and query, so no rule in a synced file can make a
/// read unbounded. Used by one thread at a time (see `ICalendarFiles`).
class VdirEventStore {
public:
    static constexpr int maxOccurrences = 1000;

    /// Lists the folder again and parses the files that changed.
    void refresh(const std::string& root);
    /// Forgets what was read, so the next refresh parses every file.
    void reset();
    const std::vector<VdirCollection>& collections() const { return m_collections; }
    const std::vector<std::string>& problems() const { return m_files.problems(); }

    /// The user's own addresses, lower-case: an event whose first attendee with one of them declined is left out.
    void setOwnerAddresses(std::set<std::string> addresses) { m_owners = std::move(addresses); }

    /// The occurrences that overlap [start, end) in the given collections, by start, then file. Cancelled and
    /// declined ones are left out; an event without a title is "Sem título".
    std::vector<CalendarEvent> events(Date start, Date end, const std::set<std::string>& collectionIDs,
                                      const Calendar& calendar) const;

    /// Where new events go: the preferred collection when it exists, else the first that holds an event, else
    /// the first one.
    std::optional<VdirCollection> collectionForNewEvents(const std::optional<std::string>& preferred) const;

private:
    std::vector<VdirCollection> m_collections;
    ICalendarFiles m_files;
    std::set<std::string> m_owners;
};

}  // namespace skerrow
