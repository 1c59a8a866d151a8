#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace skerrow {

/// One window of the usage glance as drawn; a default one is absent.
struct UsageGlanceEntry {
    Q_GADGET
    QML_VALUE_TYPE(usageGlanceEntry)
    Q_PROPERTY(bool present MEMBER present CONSTANT)
    Q_PROPERTY(QString kind MEMBER kind CONSTANT)
    Q_PROPERTY(qreal fraction MEMBER fraction CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(int tone MEMBER tone CONSTANT)
public:
    bool present = false;
    /// "fiveHour" or "week".
    QString kind;
    qreal fraction = 0;
    QString text;
    /// An `ActivityTone`'s raw value.
    int tone = 0;

    bool operator==(const UsageGlanceEntry&) const = default;
};

}  // namespace skerrow
