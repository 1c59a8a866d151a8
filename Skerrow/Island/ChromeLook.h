#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace skerrow {

/// A button of the open island's chrome as drawn: its symbol, its spoken label and its help; no help, none shows.
struct ChromeLook {
    Q_GADGET
    QML_VALUE_TYPE(chromeLook)
    Q_PROPERTY(QString symbol MEMBER symbol CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QString help MEMBER help CONSTANT)
public:
    QString symbol;
    QString label;
    QString help;

    bool operator==(const ChromeLook&) const = default;
};

}  // namespace skerrow
