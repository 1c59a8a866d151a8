#pragma once

#include "SkerrowKit/Agents/HookTarget.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace skerrow {

/// The texts of the Sessions tab's invitation to connect (or update) the Claude Code hooks, and where another
/// installed copy of the app is when this one cannot install them.
namespace ConnectCardText {

struct Full {
    std::string title;
    std::string explanation;
    std::string button;
    std::string help;
    /// Under the button.
    std::string caption;
    bool operator==(const Full&) const = default;
};
Full full(bool updating);
/// The full card when our hooks run another program than the one beside this app: it points them at this one.
Full repointing(const OtherHelper& other);

/// The one-line strip always invites to connect.
std::string stripTitle();
std::string stripHelp();
std::string stripButton();
/// Shown, or as the open button's help, when this copy cannot install.
std::string installedHint();
std::string openInstalled();

/// Where another copy may be installed, in the order they are tried: the system's programs, then the user's own.
std::vector<std::string> candidates(const std::string& home);
/// The first candidate that exists and is not the running program (paths compared once made plain: "." and ".."
/// resolved, repeated "/" merged).
std::optional<std::string> installedCopy(const std::vector<std::string>& candidates, const std::string& running,
                                         const std::function<bool(const std::string&)>& exists);

}  // namespace ConnectCardText
}  // namespace skerrow
