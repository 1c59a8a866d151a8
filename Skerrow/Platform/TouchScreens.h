#pragma once

class QScreen;

namespace skerrow {

/// Whether a touch screen reaches the given screen: a touch device that covers its area, or one that does not
/// say which area it covers. None when there is no screen.
bool touchReaches(const QScreen* screen);

}  // namespace skerrow
