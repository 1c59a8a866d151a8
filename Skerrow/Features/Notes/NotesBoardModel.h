#pragma once

#include <functional>

namespace skerrow {

/// The notes board.
struct NotesBoardModel {
    /// Told true when a notes-board modal opens and false when it closes; setting it replaces the earlier handler.
    static std::function<void(bool)> onModal;
};

}  // namespace skerrow
