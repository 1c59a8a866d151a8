#pragma once

namespace skerrow {

/// Whether the island's windows must be shaped to what they draw: on X11 without a compositing manager,
/// transparent pixels show as black and still catch the pointer. False on other platforms.
bool needsWindowShape();

}  // namespace skerrow
