#include "Skerrow/Home/Cards/TextCap.h"

#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace skerrow {
namespace {

/// How many characters two texts share at their start, and then at their end: an edit replaced
/// before[prefix, before.size() - suffix) by after[prefix, after.size() - suffix).
struct SharedEnds {
    qsizetype prefix = 0;
    qsizetype suffix = 0;
};

SharedEnds sharedEnds(const QString& before, const QString& after)
{
    const qsizetype shortest = std::min(before.size(), after.size());
    SharedEnds ends;
    while (ends.prefix < shortest && before[ends.prefix] == after[ends.prefix]) ++ends.prefix;
    while (ends.suffix < shortest - ends.prefix &&
           before[before.size() - 1 - ends.suffix] == after[after.size() - 1 - ends.suffix])
        ++ends.suffix;
    return ends;
}

}  // namespace

QVariantMap TextCap::fit(const QString& before, const QString& after, int limit)
{
    if (after.size() <= limit) return {{"text", after}, {"cursor", -1}};
    const auto [prefix, suffix] = sharedEnds(before, after);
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
        const auto [prefix, suffix] = sharedEnds(before, kept);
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
