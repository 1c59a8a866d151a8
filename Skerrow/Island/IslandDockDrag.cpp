/*
 * Turns left-button mouse events on the panel into a drag of the whole panel. The event filter
 * feeds a gesture object pointer positions and times; once the gesture reports a move, the panel's
 * geometry follows it. A release that ends a drag is resolved to a screen and placement, which are
 * written to the placer's dock store and the preferences before the owner's callback lays the
 * island out. Clicks that never become a drag pass through untouched.
 */
#include "Skerrow/Island/IslandDockDrag.h"

#include "Skerrow/Island/IslandModel.h"
#include "Skerrow/Island/IslandPanel.h"
#include "Skerrow/Island/IslandPanelPlacer.h"
#include "SkerrowKit/Island/DockStore.h"
#include "SkerrowKit/Support/Preferences.h"

#include <QLoggingCategory>
#include <QMouseEvent>
#include <QQuickItem>
#include <QScreen>

#include <algorithm>

namespace skerrow {
namespace {

Q_LOGGING_CATEGORY(islandLog, "com.vardel.brimlet.island", QtInfoMsg)

Point globalPoint(const ScreenList& screens, const QMouseEvent& event)
{
    // The conversion works on rectangles, so the point travels as one of zero size: with no
    // height, its origin is the point itself.
    const Rect flipped = screens.fromQt(QRect(event.globalPosition().toPoint(), QSize(0, 0)));
    return {flipped.x, flipped.y};
}

/// The window system's time of the event, in seconds.
double eventTime(const QMouseEvent& event) { return double(event.timestamp()) / 1000; }

}  // namespace

IslandDockDrag::IslandDockDrag(Context context, QObject* parent)
    : QObject(parent),
      m_panel(context.panel),
      m_placer(context.placer),
      m_model(context.model),
      m_preferences(context.defaults),
      m_relayout(std::move(context.relayout)),
      m_returnToNotch(std::move(context.returnToNotch))
{
    // Qt shows the filter each event before the panel handles it. The context's references are
    // kept, so what they name must outlive this object.
    m_panel.installEventFilter(this);
}

bool IslandDockDrag::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &m_panel) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto& mouse = static_cast<const QMouseEvent&>(*event);
        if (mouse.button() == Qt::LeftButton) pressed(mouse);
        break;
    }
    case QEvent::MouseButtonDblClick: {
        const auto& mouse = static_cast<const QMouseEvent&>(*event);
        // Its first click may already have opened the docked island.
        if (mouse.button() == Qt::LeftButton && m_model.dockEdge()) m_returnToNotch();
        break;
    }
    case QEvent::MouseMove:
        // Runs before dragging() is asked, so the very move that starts the drag is withheld from
        // the views as well.
        moved(static_cast<const QMouseEvent&>(*event));
        // The panel moves with the pointer, so the views would see a press that never moved: a click.
        return m_gesture.dragging();
    case QEvent::MouseButtonRelease: {
        const auto& mouse = static_cast<const QMouseEvent&>(*event);
        if (mouse.button() != Qt::LeftButton) break;
        const Point at = globalPoint(ScreenList::current(), mouse);
        const auto samples = m_gesture.release(at, eventTime(mouse));
        // No samples means there is no drag to finish; the release then goes on to the views as
        // the end of an ordinary click.
        if (!samples) break;
        finishDrag(at, eventTime(mouse), *samples);
        return true;
    }
    default: break;
    }
    return false;
}

void IslandDockDrag::pressed(const QMouseEvent& event)
{
    const ScreenList screens = ScreenList::current();
    m_gesture.press(globalPoint(screens, event), screens.fromQt(m_panel.geometry()), m_placer.islandRect(),
                    m_model.panelOpen() || m_model.expanded(), eventTime(event));
}

void IslandDockDrag::moved(const QMouseEvent& event)
{
    // Hover moves arrive here too and must not feed the gesture.
    if (!event.buttons().testFlag(Qt::LeftButton)) return;
    const ScreenList screens = ScreenList::current();
    const auto move = m_gesture.move(globalPoint(screens, event), eventTime(event));
    if (!move) return;
    if (move->began) {
        // The item that took the press will see neither the coming moves nor the release, so it
        // has to lose its grab now.
        if (QQuickItem* grabber = m_panel.mouseGrabberItem()) grabber->ungrabMouse();
        m_placer.dragging = true;
        m_model.setDockDragging(true);
        m_model.hoverChanged(false);
        qCDebug(islandLog, "drag began");
    }
    m_panel.setGeometry(screens.toQt(move->frame));
}

void IslandDockDrag::finishDrag(Point at, double t, const std::vector<DockDrag::Sample>& samples)
{
    // Lowered before the drop is worked out, so the early return below leaves no drag flag
    // standing.
    m_placer.dragging = false;
    m_model.setDockDragging(false);
    const ScreenList screens = ScreenList::current();
    std::vector<Rect> frames;
    for (const PanelScreen& screen : screens.frames) frames.push_back(screen.frame);
    std::optional<std::size_t> current;
    const auto found = std::find(screens.screens.begin(), screens.screens.end(), m_panel.screen());
    // An index into the screen lists, which must all run in the same order. It stays empty when
    // the panel's screen is not listed.
    if (found != screens.screens.end()) current = std::size_t(found - screens.screens.begin());
    const auto drop = DockDrag::drop(at, DockDrag::velocity(samples, t), frames, screens.names, current);
    if (!drop) {
        // Dropped where no screen is: the island goes back to its place.
        m_placer.settling = false;
        m_relayout();
        return;
    }

    // The drop screen holds the island for now; the stored screen choice stays as the user set it.
    m_placer.screen.choice = drop->screenName;
    if (drop->otherScreen) m_placer.dragOverride = true;
    m_placer.screenHost.used(drop->hostKey, m_placer.uptime());
    m_placer.dockStore.set(drop->placement, drop->screenName);
    // Written after the store has taken the new placement, since stored() gives what is saved.
    m_preferences.set(DockStore::key, m_placer.dockStore.stored());
    qCDebug(islandLog, "dropped on %s %s", drop->hostKey.c_str(),
            drop->placement.side ? DockEdges::rawValue(drop->placement.side->edge).data() : "notch");
    // Set before the relayout, so that it is in force while the island is laid out.
    m_placer.settling = true;
    m_relayout();
    // Hover was forced off when the drag began; it is judged again against the island's new
    // rectangle, hence after the relayout.
    m_model.hoverChanged(m_placer.islandRect().contains(at));
}

}  // namespace skerrow
