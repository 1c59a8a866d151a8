#pragma once

// Qt first: moc cannot parse <compare> when it comes before Qt's own headers.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "SkerrowKit/Design/HelpHintGate.h"
#include "SkerrowKit/Support/Date.h"

#include <functional>

class QQmlEngine;
class QJSEngine;

namespace skerrow {

/// Keeps at most one help bubble on screen and times the next one through its `HelpHintGate`
/// (1.8 s before a first bubble, none within 0.3 s of one). Controls identify themselves by an id of their own.
class IslandHelpCenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString active READ active NOTIFY activeChanged)
    Q_PROPERTY(bool replacing READ replacing NOTIFY activeChanged)
public:
    using Clock = std::function<Date()>;

    /// One centre for each QML engine, which owns it, on the system clock.
    static IslandHelpCenter* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    explicit IslandHelpCenter(Clock clock, QObject* parent = nullptr);

    /// The id of the control whose bubble is up, empty when none is.
    QString active() const { return m_active; }
    /// Whether the last show took over from a bubble that was still up.
    bool replacing() const { return m_replacing; }
    const HelpHintGate& gate() const { return m_gate; }
    HelpHintGate& gate() { return m_gate; }

    /// A fresh id for a control.
    Q_INVOKABLE QString makeId() const;
    /// Milliseconds a control must wait before asking to show its bubble.
    Q_INVOKABLE int delayBeforeShowing() const;
    Q_INVOKABLE void show(const QString& id);
    Q_INVOKABLE void hide(const QString& id);

signals:
    void activeChanged();

private:
    Clock m_clock;
    QString m_active;
    bool m_replacing = false;
    HelpHintGate m_gate{1.8, 0.3};
};

}  // namespace skerrow
