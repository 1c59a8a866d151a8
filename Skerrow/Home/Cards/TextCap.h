#pragma once

#include <QObject>
#include <QQuickTextDocument>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace skerrow {

/// The island editor's bound on its text, in UTF-16 units as the editor counts them. An edit that would pass it
/// keeps only what fits of the inserted text, backed off to a character boundary so no character is cut in two.
class TextCap : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    /// The text after an edit from `before` to `after`, within `limit` units: {text, cursor}, the cursor after what
    /// was kept of the insertion.
    Q_INVOKABLE static QVariantMap fit(const QString& before, const QString& after, int limit);
    /// Caps the last edit of the editor's document, which went from `before` past `limit`, as `fit` does, and as
    /// one step of the editor's undo history: the edit is taken back and what fits of it made again, so that an
    /// undo takes the capped edit back whole. Answers where the cursor goes.
    Q_INVOKABLE static int capLastEdit(QQuickTextDocument* document, const QString& before, int limit);
};

}  // namespace skerrow
