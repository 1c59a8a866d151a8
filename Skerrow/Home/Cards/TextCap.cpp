#include "Skerrow/Home/Cards/TextCap.h"

#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace skerrow {

QVariantMap TextCap::fit(const QString& before, const QString& after, int limit)
{
    if (after.size() <= limit) return {{"text", after}, {"cursor", -1}};
    // The edit replaced before[prefix, before.size() - suffix) by after[prefix, after.size() - suffix).
    const qsizetype shortest = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shortest && before[prefix] == after[prefix]) ++prefix;
    qsizetype suffix = 0;
    while (suffix < shortest - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    const QString inserted = after.mid(prefix, after.size() - suffix - prefix);
    const qsizetype kept = prefix + suffix;
    qsizetype room = std::max<qsizetype>(0, limit - kept);
    if (room < inserted.size()) {
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, inserted);
        graphemes.setPosition(room);
        if (!graphemes.isAtBoundary()) room = std::max<qsizetype>(0, graphemes.toPreviousBoundary());
    }
    const QString text = after.left(prefix) + inserted.left(room) + after.right(suffix);
    return {{"text", text}, {"cursor", static_cast<int>(prefix + room)}};
}

int TextCap::capLastEdit(QQuickTextDocument* document, const QString& before, int limit)
{
    QTextDocument* text = document ? document->textDocument() : nullptr;
    if (!text) return -1;
    const QVariantMap fitted = fit(before, text->toPlainText(), limit);
    const QString kept = fitted.value("text").toString();
    if (text->isUndoAvailable()) text->undo();
    QTextCursor cursor(text);
    // An edit block of its own, so that the step never merges with the typing before it.
    cursor.beginEditBlock();
    if (text->toPlainText() == before) {
        const qsizetype shortest = std::min(before.size(), kept.size());
        qsizetype prefix = 0;
        while (prefix < shortest && before[prefix] == kept[prefix]) ++prefix;
        qsizetype suffix = 0;
        while (suffix < shortest - prefix && before[before.size() - 1 - suffix] == kept[kept.size() - 1 - suffix])
            ++suffix;
        cursor.setPosition(int(prefix));
        cursor.setPosition(int(before.size() - suffix), QTextCursor::KeepAnchor);
        cursor.insertText(kept.mid(prefix, kept.size() - suffix - prefix));
    } else {
        // No step of the edit to take back: the whole text.
        cursor.select(QTextCursor::Document);
        cursor.insertText(kept);
    }
    cursor.endEditBlock();
    return fitted.value("cursor").toInt();
}

}  // namespace skerrow
