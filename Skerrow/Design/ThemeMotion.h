#pragma once

// Qt first: moc cannot parse <compare> when it comes before Qt's own headers.
#include <QEasingCurve>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "SkerrowKit/Design/Motion.h"

namespace skerrow {

/// One named animation for QML: `NumberAnimation { duration: a.duration; easing: a.easing }`. Springs run for
/// their settling time along their own curve.
class ThemeAnimation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Theme.motion holds the named animations")
    Q_PROPERTY(int duration READ duration CONSTANT)
    Q_PROPERTY(QEasingCurve easing READ easing CONSTANT)
    Q_PROPERTY(int loops READ loops CONSTANT)
    Q_PROPERTY(bool reverses READ reverses CONSTANT)
public:
    ThemeAnimation(const Motion::Animation& animation, QEasingCurve easing, QObject* parent);

    /// Milliseconds of one run.
    int duration() const { return m_duration; }
    QEasingCurve easing() const { return m_easing; }
    /// 1, or -1 for ever.
    int loops() const { return m_loops; }
    bool reverses() const { return m_reverses; }

private:
    int m_duration;
    QEasingCurve m_easing;
    int m_loops;
    bool m_reverses;
};

/// The named animations; under Reduce Motion views take `reduced` instead.
class ThemeMotion : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(skerrow::ThemeAnimation* settle READ settle CONSTANT)
    Q_PROPERTY(skerrow::ThemeAnimation* reveal READ reveal CONSTANT)
    Q_PROPERTY(skerrow::ThemeAnimation* drop READ drop CONSTANT)
    Q_PROPERTY(skerrow::ThemeAnimation* pulse READ pulse CONSTANT)
    Q_PROPERTY(skerrow::ThemeAnimation* fade READ fade CONSTANT)
    Q_PROPERTY(skerrow::ThemeAnimation* card READ card CONSTANT)
    Q_PROPERTY(skerrow::ThemeAnimation* fast READ fast CONSTANT)
    Q_PROPERTY(skerrow::ThemeAnimation* islandOpen READ islandOpen CONSTANT)
    Q_PROPERTY(skerrow::ThemeAnimation* islandClose READ islandClose CONSTANT)
    Q_PROPERTY(skerrow::ThemeAnimation* hover READ hover CONSTANT)
    Q_PROPERTY(skerrow::ThemeAnimation* press READ press CONSTANT)
    Q_PROPERTY(skerrow::ThemeAnimation* reduced READ reduced CONSTANT)
public:
    explicit ThemeMotion(QObject* parent = nullptr);

    /// The animation of that name; nothing for an unknown name.
    ThemeAnimation* animation(std::string_view name) const;

    ThemeAnimation* settle() const { return animation("settle"); }
    ThemeAnimation* reveal() const { return animation("reveal"); }
    ThemeAnimation* drop() const { return animation("drop"); }
    ThemeAnimation* pulse() const { return animation("pulse"); }
    ThemeAnimation* fade() const { return animation("fade"); }
    ThemeAnimation* card() const { return animation("card"); }
    ThemeAnimation* fast() const { return animation("fast"); }
    ThemeAnimation* islandOpen() const { return animation("islandOpen"); }
    ThemeAnimation* islandClose() const { return animation("islandClose"); }
    ThemeAnimation* hover() const { return animation("hover"); }
    ThemeAnimation* press() const { return animation("press"); }
    ThemeAnimation* reduced() const { return animation("reduced"); }

    /// The easing curve of a named animation's shape.
    static QEasingCurve easing(const Motion::Animation& animation, std::size_t index);

private:
    std::vector<ThemeAnimation*> m_animations;
};

}  // namespace skerrow
