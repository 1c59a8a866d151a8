#pragma once

#include "SkerrowKit/Features/Calendar/CalendarEvent.h"

#include <optional>
#include <string>
#include <vector>

namespace skerrow {

/// A video-meeting link found in an event's texts, and the name of its service.
struct MeetingLink {
    /// As found in the text; a link written without a scheme gains "http://".
    std::string url;
    /// "Meet", "Zoom", "Teams" or "Webex".
    std::string provider;

    bool operator==(const MeetingLink&) const = default;

    /// The first http or https link of a known meeting host: the earlier text, then the earlier link wins.
    static std::optional<MeetingLink> find(const std::vector<std::optional<std::string>>& texts);
    /// Of an event: its URL field, then its location, then its notes.
    static std::optional<MeetingLink> of(const CalendarEvent& event);
};

}  // namespace skerrow
