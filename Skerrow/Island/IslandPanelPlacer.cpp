/*
 * Finds the island's host screen, computes the panel's frame there and moves and masks the window
 * to match. A pass takes a snapshot of the screens, lets the pure layout work in y-up space, and
 * converts the result to Qt's y-down space just before it reaches the window. Screen signals cause
 * a relayout at once and also feed a coalescer, whose single-shot timer runs another relayout once
 * the burst has settled. The owner sets the public callbacks and flags; `settling` holds for one
 * pass only.
 */
#include "Skerrow/Island/IslandPanelPlacer.h"

#include <QEasingCurve>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QRegion>
#include <QScreen>
#include <QVariantAnimation>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace skerrow {
namespace {

Q_LOGGING_CATEGORY(islandLog, "com.vardel.brimlet.island", QtInfoMsg)

QEasingCurve settleCurve()
{
    // A slight overshoot, then rest.
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The first control point lies above 1, so the curve peaks about 2% past the target: a move of
    // 400 pixels goes some 8 too far before it comes back.
    curve.addCubicBezierSegment(QPointF(0.2, 1.25), QPointF(0.3, 1.0), QPointF(1, 1));
    return curve;
}

constexpr int settleMilliseconds = 350;

}  // namespace

// Only differences between two readings mean anything, and setting the system's clock does not
// disturb them.
double monotonicSeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The vectors run in parallel: one index names the same screen in all of them, so a screen is
// either skipped before the first push or added to every one.
ScreenList ScreenList::current()
{
    ScreenList list;
    QScreen* primary = QGuiApplication::primaryScreen();
    // A primary screen at y 0 with a height of 1080 gives 1080; without a primary screen it stays
    // 0.
    if (primary) list.primaryBottom = primary->geometry().y() + primary->geometry().height();
    for (QScreen* screen : QGuiApplication::screens()) {
        // A screen without area is no place for the island (Qt may keep one while no monitor is connected).
        if (screen->geometry().isEmpty()) continue;
        // Taken before the push, when the size is still the index this screen is about to get.
        if (screen == primary) list.mainIndex = list.screens.size();
        list.screens.push_back(screen);
        list.names.push_back(screen->name().toStdString());
        list.safeTops.push_back(0);
        PanelScreen frame;
        frame.frame = list.fromQt(screen->geometry());
        list.frames.push_back(frame);
    }
    return list;
}

QRect ScreenList::toQt(const Rect& rect) const
{
    const int x = static_cast<int>(std::lround(rect.x));
    const int width = static_cast<int>(std::lround(rect.width));
    const int height = static_cast<int>(std::lround(rect.height));
    // The top edge in y-up space becomes Qt's y: with primaryBottom 1080, a maxY() of 1080 gives 0
    // and one of 1000 gives 80.
    const int y = static_cast<int>(std::lround(primaryBottom - rect.maxY()));
    return {x, y, width, height};
}

Rect ScreenList::fromQt(const QRect& rect) const
{
    // Uses y plus height because QRect::bottom() is one pixel less. With primaryBottom 1080, a
    // rectangle at Qt y 0 and 40 high gets y 1040.
    return {double(rect.x()), double(primaryBottom - (rect.y() + rect.height())), double(rect.width()),
            double(rect.height())};
}

IslandPanelPlacer::IslandPanelPlacer(QWindow& panel, QObject* parent) : QObject(parent), m_panel(panel)
{
    m_screenPoll.setSingleShot(true);
    connect(&m_screenPoll, &QTimer::timeout, this, &IslandPanelPlacer::pollScreens);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watch(screen);
        screensChanged();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &IslandPanelPlacer::screensChanged);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &IslandPanelPlacer::screensChanged);
    // Screens already there send no screenAdded, so they are watched here.
    for (QScreen* screen : QGuiApplication::screens()) watch(screen);
}

IslandPanelPlacer::~IslandPanelPlacer()
{
    // Ends a running glide so that it sets no more geometry on the panel.
    if (m_settle) m_settle->stop();
}

std::optional<IslandPanelPlacer::Placement> IslandPanelPlacer::layout(const IslandPanelLayout::Input& input)
{
    return layout(ScreenList::current(), input);
}

std::optional<IslandPanelPlacer::Placement> IslandPanelPlacer::layout(const ScreenList& screens,
                                                                      IslandPanelLayout::Input input)
{
    const ScreenMode mode = IslandPanelLayout::effectiveMode(screen.mode, dragOverride);
    const std::optional<std::string> chosen = screen.choice.empty() ? std::nullopt
                                                                    : std::optional<std::string>(screen.choice);
    const auto hostIndex = screenHost.hostIndex(mode, chosen, screens.names, screens.safeTops, screens.mainIndex);
    // Told before the early return, so listeners hear of the screens during a drag and without a
    // host too.
    if (onPresences) onPresences(screens, IslandScreenHost::keys(screens.names), hostIndex);
    if (dragging || !hostIndex) {
        // An unused glide request is dropped here, or a later, unrelated move would glide.
        settling = false;
        return std::nullopt;
    }

    const PanelScreen& host = screens.frames[*hostIndex];
    const std::string& name = screens.names[*hostIndex];
    // Replaces whatever placement the caller passed; the dock store decides it for the host
    // screen.
    input.placement = dockStore.placement(name, screens.names);
    Placement placement{IslandPanelLayout::layout(host, input), host.frame.size(), name, {}, {}};
    const auto& result = placement.result;
    m_islandRect = result.islandRect;
    placement.frame = screens.toQt(result.frame);
    // Made relative to the window: a frame at x 660 and an island at x 810 give 150.
    placement.island = screens.toQt(result.islandRect).translated(-placement.frame.topLeft());

    apply(placement.frame, placement.island);
    qCDebug(islandLog).nospace() << "panel " << placement.frame << " island " << screens.toQt(result.islandRect)
                                 << " on " << screens.screens[*hostIndex]->name();
    return placement;
}

void IslandPanelPlacer::apply(const QRect& frame, const QRect& island)
{
    m_panelIsland = island;
    reshape();

    // Without a `reduceMotion` callback motion is allowed. The request is used up even if the
    // frame turns out unchanged.
    const bool glide = settling && !(reduceMotion && reduceMotion());
    settling = false;
    // Stopped before the geometry is compared and read, so an old glide cannot move the window
    // again and a new one starts from where the old one had got to.
    if (m_settle) m_settle->stop();
    if (m_panel.geometry() == frame) return;
    if (!glide) {
        m_panel.setGeometry(frame);
        return;
    }
    auto* animation = new QVariantAnimation(this);
    animation->setDuration(settleMilliseconds);
    animation->setEasingCurve(settleCurve());
    animation->setStartValue(m_panel.geometry());
    animation->setEndValue(frame);
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { m_panel.setGeometry(value.toRect()); });
    // The animation deletes itself when it stops, and the QPointer then turns null.
    m_settle = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void IslandPanelPlacer::reshape()
{
    // Shaped to the island: without a compositor the transparent rest would show black, and with one it would
    // still catch the pointer over the windows below.
    if (m_panelIsland.isEmpty()) return;
    const QRegion mask = shape ? shape(m_panelIsland) : QRegion(m_panelIsland);
    // The mask is set only when it differs, while `shaped` is told each time.
    if (m_panel.mask() != mask) m_panel.setMask(mask);
    if (shaped) shaped(m_panelIsland, mask);
}

void IslandPanelPlacer::watch(QScreen* screen)
{
    connect(screen, &QScreen::geometryChanged, this, &IslandPanelPlacer::screensChanged);
}

void IslandPanelPlacer::screensChanged()
{
    // One relayout now for a quick response, and a poll for the state after the burst.
    if (relayout) relayout();
    requestScreenPoll();
}

void IslandPanelPlacer::requestScreenPoll() { scheduleScreenPoll(m_coalescer.request(Date{uptime()})); }

void IslandPanelPlacer::scheduleScreenPoll(double seconds)
{
    // Rounded up so the timer is not set short: 0.0123 s gives 13 ms, and 0 gives the minimum of
    // 10 ms. Starting it again replaces the pending wait, so one poll at most is outstanding.
    m_screenPoll.start(static_cast<int>(std::ceil(std::max(seconds, 0.01) * 1000)));
}

void IslandPanelPlacer::pollScreens()
{
    // The coalescer may ask for more time, which sets the timer again. On fire the panel is laid
    // out before it is brought to the front; on idle nothing runs until the next request.
    const auto step = m_coalescer.poll(Date{uptime()});
    switch (step.kind) {
    case ScreenRelayoutCoalescer::Step::Kind::wait: scheduleScreenPoll(step.seconds); break;
    case ScreenRelayoutCoalescer::Step::Kind::fire:
        qCDebug(islandLog) << "screens settled";
        if (relayout) relayout();
        if (orderFront) orderFront();
        break;
    case ScreenRelayoutCoalescer::Step::Kind::idle: break;
    }
}

}  // namespace skerrow
