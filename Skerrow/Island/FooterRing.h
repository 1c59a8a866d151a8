#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace skerrow {

/// One plan-usage ring of the status footer: a window's title, its arc (0 without a value) and what is read aloud.
struct FooterRing {
    Q_GADGET
    QML_VALUE_TYPE(footerRing)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(bool hasValue MEMBER hasValue CONSTANT)
    Q_PROPERTY(qreal arc MEMBER arc CONSTANT)
    Q_PROPERTY(QString valueText MEMBER valueText CONSTANT)
    Q_PROPERTY(QString accessibleName MEMBER accessibleName CONSTANT)
    Q_PROPERTY(QString accessibleValue MEMBER accessibleValue CONSTANT)
public:
    QString title;
    bool hasValue = false;
    qreal arc = 0;
    QString valueText;
    QString accessibleName;
    QString accessibleValue;

    bool operator==(const FooterRing&) const = default;
};

}  // namespace skerrow
