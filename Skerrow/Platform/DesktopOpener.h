#pragma once

#include <QUrl>

#include <functional>

namespace skerrow {

/// Hands a file or a web address to the desktop's opener (`xdg-open`), which finds the program for it, and tells
/// once the opener has ended whether it could: an opener that runs the program in its own place ends with it.
/// Never waits on the main thread.
namespace DesktopOpener {

/// `ended` runs on this thread with false when no program could open the target (nothing handles its type, or
/// there is no opener at all).
void open(const QUrl& target, std::function<void(bool opened)> ended);

}  // namespace DesktopOpener
}  // namespace skerrow
