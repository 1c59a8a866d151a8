#pragma once

class QWindow;

namespace skerrow {

/// Shows one of the island's panels in front, or raises it when it shows already. On X11 it carries the
/// window-manager hints a panel needs: no taskbar or pager entry, on every workspace, above other windows.
void presentPanel(QWindow& window);

/// Whether a compositing manager runs on the display, so a window's transparent pixels show what lies behind it.
/// False off X11.
bool compositorRunning();

}  // namespace skerrow
