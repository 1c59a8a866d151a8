/*
 * A plain value that the agenda, meeting-alert and meeting-link code read, with equality over
 * every field, so any edit makes two copies differ.
 */
#pragma once

#include "SkerrowKit/Support/Date.h"

#include <optional>
#include <string>

namespace skerrow {

/// One occurrence of a calendar event.
struct CalendarEvent {
    std::string id;
    std::string title;
    Date start;
    Date end;
    bool isAllDay = false;
    std::optional<std::string> location;
    std::optional<std::string> notes;
    std::optional<std::string> url;
    std::string calendarID;

    bool operator==(const CalendarEvent&) const = default;
};

}  // namespace skerrow
