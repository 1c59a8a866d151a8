/*
 * Turns the named animations into objects with a duration, an easing curve and a loop count for
 * QML. Springs get a custom easing function each, while the two ease shapes become Bezier curves.
 * The position in Motion::animations() ties everything together: it picks the spring function, the
 * stored object and the name in a lookup, so that order must stay the same between calls.
 */
#include "Skerrow/Design/ThemeMotion.h"

#include <QPointF>

#include <array>
#include <cmath>
#include <utility>

namespace skerrow {
namespace {

/// A spring as an easing curve: its motion over its settling time, ending exactly at 1.
template <std::size_t Index>
qreal springCurve(qreal progress)
{
    // QEasingCurve takes a plain function pointer that can carry no data, so the animation is
    // chosen by the template index. Each index has its own statics, filled at the first call.
    static const Motion::Animation animation = Motion::animations()[Index];
    static const double length = animation.spring.settlingDuration();
    if (progress >= 1) return 1;
    // Progress is a share of the settling time: 0.5 of a 0.8 second spring reads its value at 0.4
    // seconds.
    return animation.spring.value(progress * length);
}

template <std::size_t... Index>
constexpr auto springCurves(std::index_sequence<Index...>)
{
    return std::array<QEasingCurve::EasingFunction, sizeof...(Index)>{&springCurve<Index>...};
}

// Must equal the number of entries in Motion::animations(), because one spring function is made
// for each index below it.
constexpr std::size_t animationCount = 12;
const auto curves = springCurves(std::make_index_sequence<animationCount>());

QEasingCurve bezier(QPointF first, QPointF second)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(first, second, QPointF(1, 1));
    return curve;
}

}  // namespace

// Seconds are rounded to milliseconds, so 0.35 becomes 350.
ThemeAnimation::ThemeAnimation(const Motion::Animation& animation, QEasingCurve easing, QObject* parent)
    : QObject(parent),
      m_duration(static_cast<int>(std::lround(animation.length() * 1000))),
      m_easing(std::move(easing)),
      m_loops(animation.repeatsForever ? -1 : 1),
      m_reverses(animation.autoreverses)
{
}

QEasingCurve ThemeMotion::easing(const Motion::Animation& animation, std::size_t index)
{
    switch (animation.curve) {
    case Motion::Curve::spring: {
        QEasingCurve curve;
        // The checked `at` throws for an index beyond the spring functions instead of reading past
        // them.
        curve.setCustomType(curves.at(index));
        return curve;
    }
    case Motion::Curve::easeInOut: return bezier(QPointF(0.42, 0), QPointF(0.58, 1));
    case Motion::Curve::easeOut: return bezier(QPointF(0, 0), QPointF(0.58, 1));
    }
    return QEasingCurve();
}

ThemeMotion::ThemeMotion(QObject* parent) : QObject(parent)
{
    const auto animations = Motion::animations();
    Q_ASSERT(animations.size() == animationCount);
    for (std::size_t i = 0; i < animations.size(); ++i) {
        // Stored at the index of its source entry, which animation() relies on to go from name to
        // object.
        m_animations.push_back(new ThemeAnimation(animations[i], easing(animations[i], i), this));
    }
}

ThemeAnimation* ThemeMotion::animation(std::string_view name) const
{
    const auto animations = Motion::animations();
    for (std::size_t i = 0; i < animations.size(); ++i) {
        if (animations[i].name == name) return m_animations[i];
    }
    return nullptr;
}

}  // namespace skerrow
