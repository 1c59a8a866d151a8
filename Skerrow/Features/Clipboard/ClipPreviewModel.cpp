/*
 * Presents one clipboard item to QML and carries out the actions on it. show() sets the item, the
 * getters work out their values from it and from the assist service on each read, and the single
 * changed signal makes bindings read them all again. Signals from the assist service are forwarded
 * to changed, so its phase and model state are not stored here. Copying, pinning and replacing
 * text go to the clipboard service, while opening and revealing go through the two callbacks of
 * the context.
 */
#include "Skerrow/Features/Clipboard/ClipPreviewModel.h"

#include "Skerrow/Features/Clipboard/ClipRowsModel.h"
#include "Skerrow/Platform/QtText.h"
#include "SkerrowKit/Features/Assistant/ModelPlace.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/PathComponents.h"

#include <QVariantMap>

namespace skerrow {
namespace {

constexpr double copiedSeconds = 1.2;
constexpr std::size_t shownFiles = 4;

QUrl webAddress(const std::optional<std::string>& text)
{
    // Strict parsing alone is not enough: a plain word such as "notes" is a valid relative URL, so
    // a scheme is required too. Anything else gives an empty, invalid QUrl, which canOpen() tests
    // for.
    const QUrl url(qtext(text.value_or("")), QUrl::StrictMode);
    return url.isValid() && !url.scheme().isEmpty() ? url : QUrl();
}

}  // namespace

ClipPreviewModel::ClipPreviewModel(Context context, QObject* parent)
    : QObject(parent),
      m_clipboard(context.clipboard),
      m_assist(context.assist),
      m_scheduler(context.scheduler),
      m_openURL(std::move(context.openURL)),
      m_reveal(std::move(context.reveal))
{
    connect(&m_assist, &TextAssistService::phaseChanged, this, &ClipPreviewModel::changed);
    connect(&m_assist, &TextAssistService::modelStateChanged, this, &ClipPreviewModel::changed);
}

void ClipPreviewModel::show(const std::optional<ClipItem>& item)
{
    // The same id with new content, such as a changed pin, is not another item: the answer and the
    // copy mark stay, and only the views are refreshed. Going from no item to a first one does not
    // count as a change of item either, so nothing is reset then.
    const bool otherItem = m_item && (!item || item->id != m_item->id);
    if (!otherItem && item == m_item) return;
    if (otherItem) {
        // A text action and the copy mark belong to the item they were made for.
        m_copied = false;
        m_assist.reset();
    }
    m_item = item;
    emit changed();
}

QString ClipPreviewModel::kind() const { return m_item ? qtext(ClipItem::rawValue(m_item->kind)) : QString(); }
QString ClipPreviewModel::kindName() const { return m_item ? qtext(m_item->kindName()) : QString(); }
QString ClipPreviewModel::title() const { return m_item ? qtext(m_item->title()) : QString(); }
QString ClipPreviewModel::text() const
{
    if (!m_item) return {};
    QString text = qtext(m_item->text.value_or(""));
    // The limit counts UTF-16 units, not visible characters, and a text of exactly 16,384 units is
    // shown whole.
    if (text.size() <= maxShownCharacters) return text;
    // Never half a surrogate pair.
    const qsizetype end = text.at(maxShownCharacters - 1).isHighSurrogate() ? maxShownCharacters - 1
                                                                            : maxShownCharacters;
    text.truncate(end);
    return text + QChar(0x2026);
}

bool ClipPreviewModel::swatchValid() const { return swatch().isValid(); }

QColor ClipPreviewModel::swatch() const { return m_item ? ClipRowsModel::swatchOf(*m_item) : QColor(); }

QUrl ClipPreviewModel::imageSource() const
{
    if (!m_item || m_item->kind != ClipItem::Kind::image) return {};
    const auto path = m_clipboard.imageURL(*m_item);
    return path ? QUrl::fromLocalFile(qtext(*path)) : QUrl();
}

QVariantList ClipPreviewModel::files() const
{
    QVariantList rows;
    if (!m_item || !m_item->paths) return rows;
    // Six paths give four rows here, while open() still reveals all six.
    for (std::size_t i = 0; i < std::min(shownFiles, m_item->paths->size()); ++i) {
        const std::string& path = (*m_item->paths)[i];
        rows.append(QVariantMap{{QStringLiteral("name"), qtext(lastPathComponent(path))},
                                {QStringLiteral("path"), qtext(path)}});
    }
    return rows;
}

// open() relies on this check: a true result means that the address is valid, the image has a
// file, or the list of paths exists and is not empty.
bool ClipPreviewModel::canOpen() const
{
    if (!m_item) return false;
    switch (m_item->kind) {
    case ClipItem::Kind::url: return webAddress(m_item->text).isValid();
    case ClipItem::Kind::image: return m_clipboard.imageURL(*m_item).has_value();
    case ClipItem::Kind::file: return m_item->paths && !m_item->paths->empty();
    case ClipItem::Kind::text:
    case ClipItem::Kind::color: return false;
    }
    return false;
}

QVariantList ClipPreviewModel::assistActions() const
{
    QVariantList actions;
    if (!m_item) return actions;
    // Only a text item passes its text on; for the other kinds visibility() gets no text and
    // decides from that.
    const auto text = m_item->kind == ClipItem::Kind::text ? m_item->text : std::nullopt;
    const TextAssist::ModelState model = m_assist.modelState();
    for (const TextAssist::Action action : TextAssist::clipboardActions) {
        const TextAssist::Visibility shown = TextAssist::visibility(action, text, model);
        // Hidden actions are left out altogether, while disabled ones stay in the list with a hint
        // that tells why.
        if (std::holds_alternative<TextAssist::Hidden>(shown)) continue;
        const auto* disabled = std::get_if<TextAssist::Disabled>(&shown);
        actions.append(QVariantMap{{QStringLiteral("action"), qtext(TextAssist::rawValue(action))},
                                   {QStringLiteral("title"), qtext(TextAssist::title(action))},
                                   {QStringLiteral("symbol"), qtext(TextAssist::symbol(action))},
                                   {QStringLiteral("enabled"), disabled == nullptr},
                                   {QStringLiteral("hint"), disabled ? qtext(disabled->hint) : QString()}});
    }
    return actions;
}

QString ClipPreviewModel::assistPhase() const
{
    using Kind = TextAssistService::Phase::Kind;
    switch (m_assist.phase().kind) {
    case Kind::idle: return QStringLiteral("idle");
    case Kind::loading: return QStringLiteral("loading");
    case Kind::result: return QStringLiteral("result");
    case Kind::failed: return QStringLiteral("failed");
    }
    return QStringLiteral("idle");
}

QString ClipPreviewModel::assistTitle() const { return qtext(TextAssist::title(m_assist.phase().action)); }
QString ClipPreviewModel::answer() const { return qtext(m_assist.phase().text); }

QString ClipPreviewModel::answerNote() const
{
    return qtext(ModelPlace::resultNote(m_assist.phase().cut, m_assist.modelRunsHere()));
}

QString ClipPreviewModel::progressText() const { return qtext(ModelPlace::generating(m_assist.modelRunsHere())); }

QString ClipPreviewModel::failureMessage() const { return qtext(TextAssist::message(m_assist.phase().failure)); }

void ClipPreviewModel::markCopied()
{
    m_copied = true;
    emit changed();
    // The mark is cleared by a timer, and changed is emitted both when it is set and when it is
    // cleared, so a binding on copied sees both steps.
    m_scheduler.schedule(copiedSeconds, m_alive.guard([this] {
        m_copied = false;
        emit changed();
    }));
}

void ClipPreviewModel::copy()
{
    if (!m_item) return;
    // Hands over the stored item, not the shortened string from text().
    m_clipboard.copy(*m_item);
    markCopied();
}

void ClipPreviewModel::open()
{
    if (!m_item || !canOpen()) return;
    switch (m_item->kind) {
    case ClipItem::Kind::url: m_openURL(webAddress(m_item->text)); break;
    case ClipItem::Kind::image: m_openURL(imageSource()); break;
    case ClipItem::Kind::file: {
        QStringList paths;
        // The dereference depends on canOpen() above having found a list of paths that is not
        // empty.
        for (const auto& path : *m_item->paths) paths.append(qtext(path));
        m_reveal(paths);
        break;
    }
    case ClipItem::Kind::text:
    case ClipItem::Kind::color: break;
    }
}

void ClipPreviewModel::togglePin()
{
    if (m_item) m_clipboard.toggleFavorite(m_item->id);
}

void ClipPreviewModel::runAssist(const QString& name)
{
    if (!m_item) return;
    // The offers are worked out again at the moment of the call, so a name that was enabled when
    // the view was drawn is refused if the model state has since disabled or hidden it.
    for (const QVariant& offered : assistActions()) {
        const QVariantMap action = offered.toMap();
        if (action.value(QStringLiteral("action")).toString() != name ||
            !action.value(QStringLiteral("enabled")).toBool()) {
            continue;
        }
        // The offered map carries only the raw name, so the matching enum value is looked up again
        // for run().
        for (const TextAssist::Action candidate : TextAssist::clipboardActions) {
            if (qtext(TextAssist::rawValue(candidate)) != name) continue;
            // The mark may still stand for the copy of an earlier answer or of the item, and must
            // not appear on the new result.
            m_copied = false;
            m_assist.run(candidate, m_item->text.value_or(""));
            emit changed();
            return;
        }
    }
}

void ClipPreviewModel::cancelAssist() { m_assist.reset(); }

void ClipPreviewModel::closeAnswer()
{
    m_copied = false;
    m_assist.reset();
    emit changed();
}

void ClipPreviewModel::copyAnswer()
{
    // Outside the result phase there is no finished answer to copy, so the call does nothing and
    // sets no mark.
    if (m_assist.phase().kind != TextAssistService::Phase::Kind::result) return;
    m_clipboard.putText(m_assist.phase().text);
    markCopied();
}

void ClipPreviewModel::applyAnswer()
{
    if (!m_item || m_assist.phase().kind != TextAssistService::Phase::Kind::result) return;
    // A copy of its own, so the text stays intact if replacing the item leads to a reset of the
    // assist phase.
    const std::string answer = m_assist.phase().text;
    m_clipboard.replaceText(*m_item, answer);
    // The answer is now the item's text, so its panel is closed and the assist service reset.
    closeAnswer();
}

}  // namespace skerrow
