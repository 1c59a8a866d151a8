#pragma once

#include "SkerrowKit/Island/DockStore.h"
#include "SkerrowKit/Island/IslandPanelLayout.h"
#include "SkerrowKit/Island/IslandScreenHost.h"
#include "SkerrowKit/Island/ScreenMode.h"
#include "SkerrowKit/Island/ScreenRelayoutCoalescer.h"
#include "SkerrowKit/Island/ShellPreferences.h"
#include "SkerrowKit/Support/Geometry.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QTimer>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QScreen;
class QVariantAnimation;
class QWindow;

namespace skerrow {

/// Seconds of the monotonic clock, the time base of the screen, dock and presence rules.
double monotonicSeconds();

/// The platform's screens as the island's rules see them: in the platform's order, in the desktop's y-up space
/// whose origin is the bottom left of the primary screen (Qt's space is y-down from the top left).
struct ScreenList {
    std::vector<QScreen*> screens;
    std::vector<PanelScreen> frames;
    std::vector<std::string> names;
    std::vector<double> safeTops;
    std::optional<std::size_t> mainIndex;
    /// Qt's y of the primary screen's bottom edge, the axis of the flip.
    int primaryBottom = 0;

    static ScreenList current();

    QRect toQt(const Rect& rect) const;
    Rect fromQt(const QRect& rect) const;
};

/// Places the island panel on its host screen: picks the host, runs the pure placement, moves the window there
/// (gliding when a settle was asked for) and shapes it to the island so the transparent rest of the panel neither
/// shows nor catches the pointer. Also turns bursts of display changes into one relayout.
class IslandPanelPlacer : public QObject {
    Q_OBJECT

public:
    /// Seconds of calm before a burst of display changes relayouts, and the latest it waits.
    static constexpr double screenQuiet = 0.3;
    static constexpr double screenMaxWait = 1.5;

    struct Placement {
        IslandPanelLayout::Result result;
        Size screenSize;
        std::string screenName;
        /// The panel's frame in Qt's space, and the island's rectangle inside it.
        QRect frame;
        QRect island;
    };

    explicit IslandPanelPlacer(QWindow& panel, QObject* parent = nullptr);
    ~IslandPanelPlacer() override;

    DockStore dockStore;
    /// The screen choice, mode and bar style last applied.
    ShellPreferences::Screen screen;
    IslandScreenHost screenHost;
    /// A drag put the island on another screen than the preference names.
    bool dragOverride = false;
    /// The next frame change glides.
    bool settling = false;
    bool dragging = false;
    /// Read as a glide starts.
    std::function<bool()> reduceMotion;
    /// The clock of the screen rules: the coalescer, the host's cooldown.
    std::function<double()> uptime = monotonicSeconds;
    /// Told the screens, their keys and the host on every pass, for the handles on the other screens.
    std::function<void(const ScreenList&, const std::vector<std::string>&, std::optional<std::size_t>)> onPresences;
    /// Runs the delegate's relayout: at once on a display change, and when a burst has calmed down.
    std::function<void()> relayout;
    /// After a calmed burst's relayout, unless the island is concealed.
    std::function<void()> orderFront;
    /// The window's shape for the island's rectangle in the panel; the whole rectangle without one.
    std::function<QRegion(const QRect& island)> shape;
    /// Told the island's rectangle and the shape given to the window, each time the window is shaped.
    std::function<void(const QRect& island, const QRegion& shape)> shaped;

    /// The island's own rectangle in the panel, in the y-up space.
    const Rect& islandRect() const { return m_islandRect; }

    /// One pass of placement over the platform's screens now; nothing when there is no host screen (the panel
    /// stays where it is).
    std::optional<Placement> layout(const IslandPanelLayout::Input& input);
    std::optional<Placement> layout(const ScreenList& screens, IslandPanelLayout::Input input);
    /// Display change from outside Qt's own screen signals (wake, another workspace): a coalesced relayout.
    void requestScreenPoll();
    /// Shapes the window again for what the island draws now.
    void reshape();

private:
    void screensChanged();
    void scheduleScreenPoll(double seconds);
    void pollScreens();
    void apply(const QRect& frame, const QRect& island);
    void watch(QScreen* screen);

    QWindow& m_panel;
    Rect m_islandRect;
    QRect m_panelIsland;
    ScreenRelayoutCoalescer m_coalescer{screenQuiet, screenMaxWait};
    QTimer m_screenPoll;
    QPointer<QVariantAnimation> m_settle;
};

}  // namespace skerrow
