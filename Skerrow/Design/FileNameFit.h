#pragma once

#include <QFont>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace skerrow {

/// A file name cut to the room a view gives it, measured in the font it is drawn in: `FileNameText` shows every
/// file name through it, so that every view cuts names the same way.
class FileNameFit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    /// The name as `DisplayFileName::elided` cuts it to `lines` lines of `width`, wrapped as a `Text` wraps at
    /// word boundaries or anywhere. The name itself while the width is not known yet.
    Q_INVOKABLE static QString fit(const QString& name, const QFont& font, qreal width, int lines);
};

}  // namespace skerrow
