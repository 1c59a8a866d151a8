#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// The helper that an agent's hooks of ours run when it is another program than the one beside this app, and
/// the one beside this app.
struct OtherHelper {
    std::string named;
    std::string here;
    bool operator==(const OtherHelper&) const = default;
};

/// Which program the hooks we wrote into an agent's files run, against the helper beside this program: they name
/// another after the clone they were written from moved, or once a copy is installed elsewhere.
namespace HookTarget {

/// Where the hooks point when that is not `helper`; nothing when they name it, or name nothing.
std::optional<OtherHelper> elsewhere(const std::optional<std::string>& named, std::string_view helper);

}  // namespace HookTarget
}  // namespace skerrow
