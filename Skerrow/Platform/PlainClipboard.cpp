/*
 * Reads and replaces the text of the clipboard proper, not of X11's primary selection. A read
 * first looks through the formats the copy offers for a private mark.
 */
#include "Skerrow/Platform/PlainClipboard.h"

#include "SkerrowKit/Features/Clipboard/ClipboardTargets.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <vector>

namespace skerrow::PlainClipboard {

namespace {

bool isMarkedPrivate(const QMimeData& data)
{
    std::vector<std::string> formats;
    for (const auto& format : data.formats()) formats.push_back(format.toStdString());
    const auto hint = QString::fromLatin1(ClipboardTargets::passwordHint.data(),
                                          static_cast<qsizetype>(ClipboardTargets::passwordHint.size()));
    std::optional<std::string> hintValue;
    // Left unset when the hint isn't offered, so `typeNames` gets a missing hint and an empty one
    // as different values.
    if (data.hasFormat(hint)) hintValue = data.data(hint).toStdString();
    const auto names = ClipboardTargets::typeNames(formats, hintValue);
    return std::any_of(names.begin(), names.end(), [](const std::string& name) {
        return name == "org.nspasteboard.ConcealedType" || name == "org.nspasteboard.TransientType";
    });
}

}  // namespace

std::optional<std::string> text()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    // The marks are checked before the text is fetched, so a marked copy ends here without its
    // text being read.
    if (!data || !data->hasText() || isMarkedPrivate(*data)) return std::nullopt;
    return data->text().toStdString();
}

void put(const std::string& text)
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(text), QClipboard::Clipboard);
}

}  // namespace skerrow::PlainClipboard
