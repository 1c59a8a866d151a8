#pragma once

#include <functional>
#include <optional>
#include <string>

namespace skerrow {

/// The desktop's "save as" picker, as a top-level window of its own (one inside the island would be clipped).
namespace SaveDialog {

/// Shows the picker without blocking, suggesting `name` with its extension as the filter; `done` gets the path, or
/// nothing when the user cancelled, exactly once.
void choose(const std::string& name, const std::string& filter, std::function<void(std::optional<std::string>)> done);

}  // namespace SaveDialog
}  // namespace skerrow
