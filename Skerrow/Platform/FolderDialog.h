#pragma once

#include <functional>
#include <optional>
#include <string>

namespace skerrow {

/// The desktop's folder picker, as a top-level window of its own (one inside the island would be clipped).
namespace FolderDialog {

/// Shows the picker without blocking, starting in `start` when given; `done` gets the folder, or nothing when the
/// user cancelled, exactly once.
void choose(const std::optional<std::string>& start, std::function<void(std::optional<std::string>)> done);

}  // namespace FolderDialog
}  // namespace skerrow
