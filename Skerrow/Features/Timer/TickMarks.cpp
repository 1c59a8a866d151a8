/*
 * Paints a row of rounded bars, one for each entry of a list that gives its position and rotation,
 * with the first ones in the lit colour and the rest in the off colour. Setters that affect colour
 * work out new start and target colours before they signal the change, and the signal asks for a
 * repaint. A single animation runs from 0 to 1 and blends all ticks between those two sets, which
 * must stay as long as the tick list.
 */
#include "Skerrow/Features/Timer/TickMarks.h"

#include "SkerrowKit/Support/Assign.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace skerrow {
namespace {

QColor mixed(const QColor& from, const QColor& to, double t)
{
    const auto at = [t](float a, float b) { return a + (b - a) * t; };
    return QColor::fromRgbF(at(from.redF(), to.redF()), at(from.greenF(), to.greenF()), at(from.blueF(), to.blueF()),
                            at(from.alphaF(), to.alphaF()));
}

}  // namespace

TickMarks::TickMarks(QQuickItem* parent) : ShownPaintedItem(parent)
{
    setAntialiasing(true);
    m_fade.setStartValue(0.0);
    m_fade.setEndValue(1.0);
    m_fade.setDuration(150);
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(this, &TickMarks::changed, this, [this] { update(); });
}

void TickMarks::setTicks(const QVariantList& ticks)
{
    if (!assign(m_ticks, ticks)) return;
    retarget();
    emit changed();
}

void TickMarks::setTickLength(qreal length)
{
    if (assign(m_length, length)) emit changed();
}

void TickMarks::setTickThickness(qreal thickness)
{
    if (assign(m_thickness, thickness)) emit changed();
}

void TickMarks::setLit(int lit)
{
    if (!assign(m_lit, lit)) return;
    retarget();
    emit changed();
}

void TickMarks::setTint(const QColor& tint)
{
    if (!assign(m_tint, tint)) return;
    retarget();
    emit changed();
}

void TickMarks::setOffColor(const QColor& color)
{
    if (!assign(m_offColor, color)) return;
    retarget();
    emit changed();
}

void TickMarks::setDimmed(bool dimmed)
{
    if (assign(m_dimmed, dimmed)) emit changed();
}

void TickMarks::setAnimated(bool animated)
{
    if (assign(m_animated, animated)) emit changed();
}

void TickMarks::setDuration(int duration)
{
    // Zero is a valid duration and makes later colour changes immediate; negative values are
    // raised to it.
    if (duration == m_fade.duration()) return;
    m_fade.setDuration(std::max(duration, 0));
    emit changed();
}

void TickMarks::setEasing(const QEasingCurve& easing)
{
    if (easing == m_fade.easingCurve()) return;
    m_fade.setEasingCurve(easing);
    emit changed();
}

QColor TickMarks::shownColor(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_to.size())) return {};
    // Outside a running fade the target is the colour shown, so stopping the animation is enough
    // to finish a change.
    if (m_fade.state() != QAbstractAnimation::Running) return m_to[index];
    return mixed(m_from[index], m_to[index], m_fade.currentValue().toDouble());
}

// Starts the new fade from the colours on screen, so a change in mid-fade does not jump. Going
// from 3 lit ticks to 5 changes only indexes 3 and 4; the others have equal ends and stay still.
void TickMarks::retarget()
{
    const int count = static_cast<int>(m_ticks.size());
    std::vector<QColor> from(count);
    std::vector<QColor> to(count);
    bool fades = false;
    for (int i = 0; i < count; ++i) {
        to[i] = i < m_lit ? m_tint : m_offColor;
        // A tick newly there shows its colour at once.
        from[i] = i < static_cast<int>(m_to.size()) ? shownColor(i) : to[i];
        fades = fades || from[i] != to[i];
    }
    // Stopped only after the loop, because shownColor() needs the running fade to give the blended
    // colours.
    m_fade.stop();
    m_from.swap(from);
    m_to.swap(to);
    if (fades && m_animated && m_fade.duration() > 0) m_fade.start();
}

void TickMarks::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing, antialiasing());
    painter->setPen(Qt::NoPen);
    QPainterPath tick;
    // The bar is centred on the origin, so each tick turns about its own middle. A length of 8 and
    // a thickness of 2 give a box from -4,-1 to 4,1 with corner radius 1, hence round ends.
    tick.addRoundedRect(QRectF(-m_length / 2, -m_thickness / 2, m_length, m_thickness), m_thickness / 2,
                        m_thickness / 2);
    for (int i = 0; i < static_cast<int>(m_ticks.size()); ++i) {
        const QVariantMap at = m_ticks[i].toMap();
        QColor colour = shownColor(i);
        // Dimming is applied on top of the fade and needs no new targets: an alpha of 0.5 is
        // painted as 0.2.
        if (i < m_lit && m_dimmed) colour.setAlphaF(colour.alphaF() * 0.4f);
        // Without save and restore, each tick's shift and turn would add to those before it.
        painter->save();
        painter->translate(at.value(QStringLiteral("x")).toDouble(), at.value(QStringLiteral("y")).toDouble());
        painter->rotate(at.value(QStringLiteral("rotation")).toDouble());
        painter->fillPath(tick, colour);
        painter->restore();
    }
}

}  // namespace skerrow
