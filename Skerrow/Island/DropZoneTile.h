#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace skerrow {

/// One drop target over the open island while files are dragged: the zone by its raw name, its look, and the
/// reason a disabled one gives in place of its subtitle.
struct DropZoneTile {
    Q_GADGET
    QML_VALUE_TYPE(dropZoneTile)
    Q_PROPERTY(QString zone MEMBER zone CONSTANT)
    Q_PROPERTY(QString symbol MEMBER symbol CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
    Q_PROPERTY(bool enabled MEMBER enabled CONSTANT)
public:
    QString zone;
    QString symbol;
    QString title;
    QString subtitle;
    bool enabled = true;

    bool operator==(const DropZoneTile&) const = default;
};

}  // namespace skerrow
