#pragma once

class QWindow;

namespace skerrow {

/// Window-manager hints of the island's panels on X11: no taskbar or pager entry, on every workspace, above
/// other windows. Call it once before the window is shown and once after. Does nothing on other platforms.
void applyPanelHints(QWindow& window);

/// Whether a compositing manager runs on the display, so a window's transparent pixels show what lies behind it.
/// False off X11.
bool compositorRunning();

}  // namespace skerrow
