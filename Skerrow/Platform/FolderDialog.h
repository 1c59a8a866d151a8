#pragma once

#include <functional>
#include <optional>
#include <string>

class QFileDialog;

namespace skerrow {

/// The desktop's folder picker, as a top-level window of its own (one inside the island would be clipped).
namespace FolderDialog {

/// Shows the picker without blocking, starting in `start` when given; `done` gets the folder, or nothing when the
/// user cancelled, exactly once.
void choose(const std::optional<std::string>& start, std::function<void(std::optional<std::string>)> done);

/// Opens a picker made on the heap, which goes once answered; `done` gets the chosen path or nothing, once.
void open(QFileDialog* dialog, std::function<void(std::optional<std::string>)> done);

}  // namespace FolderDialog
}  // namespace skerrow
