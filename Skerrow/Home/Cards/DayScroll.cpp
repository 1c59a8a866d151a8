#include "Skerrow/Home/Cards/DayScroll.h"

#include "Skerrow/Platform/TouchpadScroll.h"

#include <QPointingDevice>
#include <QQuickWindow>
#include <QWheelEvent>

#include <chrono>
#include <cmath>

namespace skerrow {

namespace {

/// A touchpad that scrolls in wheel angles gives 120 for 15 points of finger travel.
constexpr double wheelAnglesPerPoint = 8;

double steadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

DayScroll::DayScroll(QQuickItem* parent) : QQuickItem(parent), m_clock(steadySeconds)
{
    // Clicks go to what lies under it.
    setAcceptedMouseButtons(Qt::NoButton);
}

DayScroll::~DayScroll() { watch(nullptr); }

void DayScroll::itemChange(ItemChange change, const ItemChangeData& data)
{
    if (change == ItemSceneChange) watch(data.window);
    QQuickItem::itemChange(change, data);
}

void DayScroll::watch(QQuickWindow* window)
{
    if (m_watched) m_watched->removeEventFilter(this);
    m_watched = window;
    if (m_watched) m_watched->installEventFilter(this);
}

bool DayScroll::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_watched || event->type() != QEvent::Wheel) return false;
    return handle(static_cast<const QWheelEvent&>(*event));
}

bool DayScroll::handle(const QWheelEvent& event)
{
    if (!m_watched || !m_watched->isVisible() || !isVisible() || !isEnabled()) return false;
    QPointF delta = event.pixelDelta();
    bool precise = !delta.isNull();
    if (!precise && event.pointingDevice() && TouchpadScroll::ofDevice(event.pointingDevice()->systemId())) {
        precise = true;
        delta = QPointF(event.angleDelta()) / wheelAnglesPerPoint;
    } else if (!precise) {
        delta = event.angleDelta();
    }
    // A new swipe starts the count again wherever it begins.
    if (precise && event.phase() == Qt::ScrollBegin) m_stepper.begin();
    if (!contains(mapFromScene(event.scenePosition()))) return false;
    m_lastEvent = m_clock();
    // The end moves nothing; the island's gestures, which watch the same window, hear of it.
    if (event.phase() == Qt::ScrollEnd) return false;
    if (event.phase() == Qt::ScrollMomentum) return m_stepper.claims();
    const double seconds = double(event.timestamp()) / 1000;
    if (const auto step = m_stepper.feed(delta.x(), delta.y(), precise, seconds)) {
        emit stepped(*step);
        return true;
    }
    if (precise) return m_stepper.claims();
    // Sideways notches too soon after a step are swallowed; vertical scrolling reaches the views behind.
    return delta.x() != 0 && std::abs(delta.x()) >= std::abs(delta.y());
}

bool DayScroll::claiming() const { return m_stepper.claims() && m_clock() - m_lastEvent < HorizontalStepper::idleGap; }

}  // namespace skerrow
