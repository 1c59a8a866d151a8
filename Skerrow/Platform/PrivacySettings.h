#pragma once

#include "SkerrowKit/Config/EventAccess.h"

#include <functional>
#include <string>

namespace skerrow {

/// Sends the user to where calendar or reminders access is given by hand.
namespace PrivacySettings {

/// Asks the workspace to open an address; whether something opened it.
using Opener = std::function<bool(const std::string& address)>;

/// Tries the pane's address in the current settings application, then once the older one. Whether either
/// opened, so that the caller can say so when neither did.
bool open(PrivacyPane pane, const Opener& workspace);

/// The workspace for settings addresses on this system, where no program handles them: the two privacy panes
/// (in either form) go to `grant`, the program's own way of giving that access (choosing the calendar folder).
/// Any other address, or no `grant`, opens nothing.
Opener standIn(std::function<void(PrivacyPane)> grant);

}  // namespace PrivacySettings
}  // namespace skerrow
