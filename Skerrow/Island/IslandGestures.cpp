#include "Skerrow/Island/IslandGestures.h"

#include "Skerrow/Island/IslandModel.h"
#include "Skerrow/Island/IslandPanel.h"
#include "Skerrow/Island/IslandSwipes.h"
#include "Skerrow/Island/TrackSwipeZone.h"
#include "Skerrow/Platform/GlobalPointer.h"
#include "SkerrowKit/Island/IslandGesture.h"
#include "SkerrowKit/Island/ScrollRouter.h"
#include "SkerrowKit/Support/Preferences.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QQuickItem>
#include <QWheelEvent>

#include <algorithm>

namespace skerrow {
namespace {

// What the island does, as it happens; the end-to-end tests follow it.
Q_LOGGING_CATEGORY(islandLog, "com.vardel.brimlet.island", QtInfoMsg)

/// A touchpad that scrolls in wheel angles gives 120 for 15 points of finger travel.
constexpr double wheelAnglesPerPoint = 8;

/// The island opened from another screen's handle closes once the pointer is this far outside it.
constexpr int presenceMargin = 2;

QPointF toQt(Point p) { return {p.x, p.y}; }

bool containsScenePoint(const QQuickItem& item, QPointF scenePoint)
{
    return item.contains(item.mapFromScene(scenePoint));
}

/// The children in the order they are drawn, the top-most last.
QList<QQuickItem*> paintOrder(const QQuickItem& item)
{
    QList<QQuickItem*> children = item.childItems();
    std::stable_sort(children.begin(), children.end(),
                     [](const QQuickItem* a, const QQuickItem* b) { return a->z() < b->z(); });
    return children;
}

/// The deepest visible item under a scene point, the top-most first; children may reach outside their parent.
QQuickItem* itemAt(QQuickItem& item, QPointF scenePoint)
{
    const QList<QQuickItem*> children = paintOrder(item);
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (!(*child)->isVisible()) continue;
        if (QQuickItem* hit = itemAt(**child, scenePoint)) return hit;
    }
    return containsScenePoint(item, scenePoint) ? &item : nullptr;
}

/// Some visible item of the tree under the point passes the test, depth first.
template <typename Test>
bool anyVisibleAt(QQuickItem& item, QPointF scenePoint, const Test& test)
{
    if (!item.isVisible()) return false;
    if (test(item) && containsScenePoint(item, scenePoint)) return true;
    const QList<QQuickItem*> children = item.childItems();
    return std::any_of(children.begin(), children.end(),
                       [&](QQuickItem* child) { return anyVisibleAt(*child, scenePoint, test); });
}

bool isFlickable(const QQuickItem& item) { return item.inherits("QQuickFlickable"); }

bool scrollsSideways(const QQuickItem& item)
{
    return isFlickable(item) && item.property("contentWidth").toDouble() > item.width() + 1;
}

bool scrollsVertically(const QQuickItem& item)
{
    return isFlickable(item) && item.property("contentHeight").toDouble() > item.height() + 1;
}

bool takesText(const QQuickItem& item) { return item.inherits("QQuickTextInput") || item.inherits("QQuickTextEdit"); }

/// The smart stack's scroll catcher, while it steps the stack.
bool stepsOnScroll(const QQuickItem& item)
{
    return item.inherits("skerrow::ScrollStep") && item.property("active").toBool();
}

/// A card's day scroll, which lies behind the card, while a sideways swipe over it is its own.
bool stepsDays(const QQuickItem& item)
{
    return item.inherits("skerrow::DayScroll") && item.property("claiming").toBool();
}

}  // namespace

/// The island's recognisers and the panel's views, as the scroll routing sees them.
struct IslandGestures::Target : ScrollRouter::Target {
    IslandPanel& panel;
    IslandModel& model;
    IslandSwipes& swipes;
    const std::function<bool()>& reduce;

    Target(IslandPanel& panel, IslandModel& model, IslandSwipes& swipes, const std::function<bool()>& reduce)
        : panel(panel), model(model), swipes(swipes), reduce(reduce)
    {
    }

    bool panelOpen() const override { return model.panelOpen(); }
    double islandTop() const override { return panel.islandRect().y(); }
    double collapsedHeight() const override { return model.collapsedSize().height(); }
    bool reduceMotion() const override { return reduce(); }
    bool hasContent() const override { return panel.contentItem() != nullptr; }

    bool inTrackZone(Point location) const override
    {
        return hasContent() && anyVisibleAt(*panel.contentItem(), toQt(location), [](const QQuickItem& item) {
                   return qobject_cast<const TrackSwipeZone*>(&item) != nullptr;
               });
    }
    bool gestureHasOwner(Point location) const override
    {
        if (!hasContent()) return false;
        for (QQuickItem* item = itemAt(*panel.contentItem(), toQt(location)); item; item = item->parentItem()) {
            if (takesText(*item) || scrollsSideways(*item) || stepsOnScroll(*item)) return true;
        }
        return anyVisibleAt(*panel.contentItem(), toQt(location), stepsDays);
    }
    bool overScrollableArea(Point location) const override
    {
        return hasContent() && anyVisibleAt(*panel.contentItem(), toQt(location), scrollsVertically);
    }

    void releaseGestures() override { swipes.release(); }
    void swipe(bool began, double dx, double dy) override { swipes.swipe(began, dx, dy); }
    void trackBegin() override { swipes.beginTrackSwipe(); }
    void trackEnd() override { swipes.endTrackSwipe(); }
    bool trackOwnsGesture() const override { return swipes.trackSwipeOwnsGesture(); }
    bool tabSwipe(SwipePhase phase, double dx, double dy, bool reduceMotion) override
    {
        return swipes.tabSwipe(phase, dx, dy, reduceMotion);
    }
    bool trackSwipe(double dx, double dy) override { return swipes.trackSwipe(dx, dy); }
    void closeByScroll(double dy) override { swipes.closeByScroll(dy); }
};

IslandGestures::IslandGestures(Context context, QObject* parent)
    : QObject(parent),
      m_panel(context.panel),
      m_model(context.model),
      m_preferences(context.defaults),
      m_scheduler(std::move(context.scheduler)),
      m_pointer(context.pointer),
      m_reduceMotion(std::move(context.reduceMotion)),
      m_touchpad(std::move(context.touchpad)),
      m_target(std::make_unique<Target>(m_panel, m_model, context.swipes, m_reduceMotion))
{
    m_panel.installEventFilter(this);
    connect(&m_pointer, &GlobalPointer::pressed, this, &IslandGestures::pressedAnywhere);
    // The release of a press that began in the island may come anywhere.
    connect(&m_pointer, &GlobalPointer::released, this, [this] { m_model.pressEnded(); });
    connect(&m_pointer, &GlobalPointer::moved, this, [this](QPoint global) { pointerMoved(global); });
    connect(&m_model, &IslandModel::viewLostPointerChanged, this, [this](bool lost) {
        m_viewLostPointer = lost;
        watchMoves();
    });
}

IslandGestures::~IslandGestures() = default;

void IslandGestures::setPresenceOpened(bool opened)
{
    m_presenceOpened = opened;
    watchMoves();
}

void IslandGestures::watchMoves()
{
    const bool wanted = m_presenceOpened || m_viewLostPointer;
    if (wanted != m_pointer.watchingMoves()) m_pointer.watchMoves(wanted);
}

bool IslandGestures::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &m_panel) return false;
    switch (event->type()) {
    case QEvent::Wheel: return wheel(static_cast<const QWheelEvent&>(*event));
    case QEvent::Enter: m_model.windowPointerChanged(true); return false;
    case QEvent::Leave: m_model.windowPointerChanged(false); return false;
    case QEvent::MouseButtonPress:
        if (static_cast<const QMouseEvent&>(*event).button() == Qt::LeftButton) {
            m_model.pressBegan([] { return QGuiApplication::mouseButtons().testFlag(Qt::LeftButton); });
        }
        return false;
    case QEvent::MouseButtonRelease:
        if (static_cast<const QMouseEvent&>(*event).button() == Qt::LeftButton) m_model.pressEnded();
        return false;
    default: return false;
    }
}

bool IslandGestures::wheel(const QWheelEvent& event)
{
    QPointF pixels = event.pixelDelta();
    bool inverted = event.inverted();
    if (pixels.isNull() && event.pointingDevice()) {
        if (const auto touchpad = m_touchpad(event.pointingDevice()->systemId())) {
            pixels = QPointF(event.angleDelta()) / wheelAnglesPerPoint;
            inverted = touchpad->natural;
        }
    }
    ScrollRouter::Event routed;
    routed.precise = !pixels.isNull();
    // Finger terms whatever the scrolling direction: deltas that follow the content are turned round.
    const double sign = inverted ? 1 : -1;
    routed.dx = sign * pixels.x();
    routed.dy = sign * pixels.y();
    m_lastLocation = event.position();
    routed.location = {m_lastLocation.x(), m_lastLocation.y()};
    switch (event.phase()) {
    case Qt::ScrollBegin: routed.began = true; break;
    case Qt::ScrollUpdate: break;
    case Qt::ScrollEnd: routed.ended = true; break;
    case Qt::ScrollMomentum: routed.momentum = true; break;
    case Qt::NoScrollPhase:
        // Touchpads on X11 tell no phases: a swipe begins after a pause and ends when the events stop.
        if (!routed.precise) break;
        if (m_cancelSwipeEnd) m_cancelSwipeEnd();
        else routed.began = true;
        m_cancelSwipeEnd = m_scheduler->schedule(swipeIdleEnd, m_liveness.guard([this] {
            m_cancelSwipeEnd = nullptr;
            endSwipe();
        }));
        break;
    }
    const bool enabled = ScrollGestures::isEnabled(m_preferences.object(ScrollGestures::enabledKey));
    return ScrollRouter::route(routed, enabled, *m_target) == ScrollRouter::Answer::swallow;
}

void IslandGestures::endSwipe()
{
    const ScrollRouter::Event ended{.ended = true, .location = {m_lastLocation.x(), m_lastLocation.y()}};
    ScrollRouter::route(ended, ScrollGestures::isEnabled(m_preferences.object(ScrollGestures::enabledKey)), *m_target);
}

void IslandGestures::pressedAnywhere(Qt::MouseButton, QPoint global)
{
    if (ownWindowAt(global)) return;
    qCDebug(islandLog, "click elsewhere");
    m_model.clickedOutside();
}

bool IslandGestures::ownWindowAt(QPoint global) const
{
    const QList<QWindow*> windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.begin(), windows.end(), [&](const QWindow* window) {
        if (!window->isVisible()) return false;
        if (window != &m_panel) return window->frameGeometry().contains(global);
        // The panel takes presses only where it is shaped to the island; the rest belongs to what lies below.
        const QPoint local = global - window->position();
        const QRegion mask = window->mask();
        return mask.isEmpty() ? QRect(QPoint(), window->size()).contains(local) : mask.contains(local);
    });
}

void IslandGestures::pointerMoved(QPoint global)
{
    // The panel's input shape keeps clicks outside the island going through, and the press of a drag holds the
    // pointer for the panel until its release: what is left to watch is an island opened from another screen, and
    // one whose view lost the pointer over it.
    if (!m_presenceOpened && !m_viewLostPointer) return;
    const int margin = m_presenceOpened ? presenceMargin : 0;
    const QRect island = m_panel.islandOnScreen();
    if (island.adjusted(-margin, -margin, margin, margin).contains(global)) return;
    if (!m_presenceOpened) {
        m_model.viewHoverChanged(false);
        return;
    }
    setPresenceOpened(false);
    m_model.hoverChanged(false);
}

}  // namespace skerrow
