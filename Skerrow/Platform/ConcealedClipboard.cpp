/*
 * Puts a text on the clipboard together with two marker formats meant for clipboard histories.
 */
#include "Skerrow/Platform/ConcealedClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace skerrow::ConcealedClipboard {

void put(const std::string& text)
{
    auto* data = new QMimeData;
    data->setText(QString::fromStdString(text));
    data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
    data->setData(QStringLiteral("org.nspasteboard.ConcealedType"), QByteArray());
    // The clipboard takes ownership of the raw pointer, so nothing here deletes it.
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

}  // namespace skerrow::ConcealedClipboard
