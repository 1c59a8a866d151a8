#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// The login item as the settings show it.
enum class LoginItemState { enabled, disabled, requiresApproval, unavailable };

namespace LoginItemStates {

/// The system's login-item status: 1 enabled, 2 requires approval, anything else disabled.
LoginItemState fromStatus(int status);
/// The switch reads as on for `enabled` and `requiresApproval`.
bool isOn(LoginItemState state);
/// The note under the switch, for `requiresApproval` and `unavailable`.
std::optional<std::string> note(LoginItemState state);

}  // namespace LoginItemStates

/// The user's wish for starting at login, and when the login item is registered again without the user.
namespace LoginItemRepair {

/// Bool preference.
inline constexpr std::string_view wantedKey = "loginItem.wanted";

/// The stored wish when there is one, else whether the state is `enabled`.
bool wanted(std::optional<bool> stored, LoginItemState state);
/// Wanted, and the state is `disabled`.
bool shouldRegister(bool wanted, LoginItemState state);

}  // namespace LoginItemRepair
}  // namespace skerrow
