#pragma once

// Qt first: moc cannot parse <compare> when it comes before Qt's own headers.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "SkerrowKit/Island/TabPick.h"

#include <functional>

namespace skerrow {

/// The pill's memory of its last pick, so that a click ending two gestures selects once.
class TabPickFilter : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    using Clock = std::function<Date()>;

    explicit TabPickFilter(QObject* parent = nullptr);

    /// Whether picking `tab` while `current` is shown should select it.
    Q_INVOKABLE bool shouldSelect(const QString& tab, const QString& current);

    /// Tests move time by hand.
    void setClock(Clock clock) { m_clock = std::move(clock); }

private:
    TabPick m_pick;
    Clock m_clock;
};

}  // namespace skerrow
