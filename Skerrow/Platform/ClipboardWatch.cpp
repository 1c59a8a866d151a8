/*
 * Writes to the desktop clipboard, adding a marker format before the data is handed over.
 */
#include "Skerrow/Platform/ClipboardWatch.h"

#include "SkerrowKit/Features/Clipboard/ClipboardTargets.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace skerrow {

void ClipboardWatch::put(std::unique_ptr<QMimeData> data)
{
    data->setData(QString::fromUtf8(ClipboardTargets::ownMarker.data(), ClipboardTargets::ownMarker.size()),
                  QByteArrayLiteral("1"));
    // The clipboard takes ownership of the data, hence the release().
    QGuiApplication::clipboard()->setMimeData(data.release(), QClipboard::Clipboard);
}

}  // namespace skerrow
