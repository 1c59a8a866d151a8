#pragma once

#include <QPointer>
#include <QRect>
#include <QWindow>

#include <memory>

namespace skerrow {

/// Where a dialog of the app opens, and what stays as it is while it is up.
struct DialogStage {
    /// The window it was asked from: the dialog belongs to it and comes up in front of it.
    QPointer<QWindow> parent{};
    /// A part of the screen the dialog leaves in view where the screen has room (the open island); empty for none.
    QRect clear{};
    /// Kept until the dialog is answered: the open island stays open under it. Empty when nothing is held.
    std::shared_ptr<void> hold{};
};

}  // namespace skerrow
