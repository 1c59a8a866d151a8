/*
 * Puts a text on the clipboard with two extra formats that ask clipboard histories not to keep it.
 */
#include "Skerrow/Platform/TransientClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace skerrow::TransientClipboard {

void copy(const QString& text)
{
    auto* data = new QMimeData();
    data->setText(text);
    data->setData(QString::fromLatin1(transientType), QByteArray());
    data->setData(QString::fromLatin1(passwordManagerHint), QByteArrayLiteral("secret"));
    // The clipboard takes ownership of `data`.
    QGuiApplication::clipboard()->setMimeData(data);
}

}  // namespace skerrow::TransientClipboard
