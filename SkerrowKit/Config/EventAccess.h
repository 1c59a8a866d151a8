#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// Calendar or reminders access as the interface shows it, from the access status of the calendar source: 0 not
/// determined, 3 full access, anything else (restricted, denied, write only, unknown) no usable access.
enum class EventAccess { notDetermined, granted, denied };

namespace EventAccesses {

/// What the allow action of an access prompt does.
enum class Step {
    /// Starts the system's access request.
    ask,
    /// Opens the privacy settings, where the user switches access on by hand.
    openSettings,
    /// Nothing: access is full already.
    none,
};

EventAccess fromStatus(int status);
/// After the access request returned: the status read again wins over the answer, except that a status still
/// undetermined takes the answer.
EventAccess afterRequest(bool granted, int status);
Step allowStep(int status);
/// The settings open after the request only when the status is still undetermined and the answer was no; a
/// refusal in the prompt itself opens nothing.
Step afterAsk(bool granted, int status);

}  // namespace EventAccesses

/// The privacy panes of the system settings that give calendar and reminders access by hand.
enum class PrivacyPane { calendars, reminders };

namespace PrivacyPanes {

/// "Privacy_Calendars", "Privacy_Reminders": the pane's anchor.
std::string_view rawValue(PrivacyPane pane);
/// Exactly the two anchors, case-sensitive.
std::optional<PrivacyPane> fromRawValue(std::string_view raw);
/// The address of the pane in the current settings application.
std::string url(PrivacyPane pane);
/// The same anchor in the older form of the settings application.
std::string legacyURL(PrivacyPane pane);

}  // namespace PrivacyPanes
}  // namespace skerrow
