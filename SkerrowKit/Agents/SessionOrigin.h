#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// Where a session runs, as its card names it.
enum class SessionOrigin { terminal, desktopApp, remote, unknown };

namespace SessionOrigins {

const std::set<std::string, std::less<>>& desktopApps();
const std::set<std::string, std::less<>>& terminals();
/// Every application whose identifier begins with one of these is a terminal too.
const std::vector<std::string>& terminalPrefixes();

/// From the terminal's bundle identifier alone; exact and case-sensitive.
SessionOrigin origin(const std::optional<std::string>& appID);
/// An entrypoint beginning with "remote", in any case, makes the session remote whatever its application.
SessionOrigin origin(const std::optional<std::string>& appID, const std::optional<std::string>& entrypoint);

/// Whether the agent can put a permission request to its user itself: not in a run nobody answers, which the
/// entrypoint tells: "sdk-cli" for Claude Code's print mode, "sdk-" and the language for its SDKs. Without an
/// entrypoint it can.
bool asksItsUser(const std::optional<std::string>& entrypoint);

/// Nothing for `unknown`.
std::optional<std::string> label(SessionOrigin origin);
std::optional<std::string> detail(SessionOrigin origin);

}  // namespace SessionOrigins
}  // namespace skerrow
