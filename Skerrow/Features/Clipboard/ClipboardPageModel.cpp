/*
 * Turns the clipboard service's history into rows, a selection and a preview for the page, and
 * passes the page's actions back to the service. The service's signals lead to rebuild, which
 * recomputes everything from the current history and filter and then emits changed. Actions that
 * alter the history or the filter therefore do not touch the rows themselves. While the page is
 * shown, a repeating timer also rebuilds it so that the ages stay current.
 */
#include "Skerrow/Features/Clipboard/ClipboardPageModel.h"

#include "Skerrow/Platform/QtText.h"
#include "SkerrowKit/Features/Clipboard/Clipboard.h"
#include "SkerrowKit/Support/Localization.h"

#include <QVariantMap>

#include <algorithm>

namespace skerrow {
namespace {

constexpr double disarmSeconds = 3.0;
constexpr double ageSeconds = 30;

}  // namespace

ClipboardPageModel::ClipboardPageModel(Context context, QObject* parent)
    : QObject(parent),
      m_clipboard(context.clipboard),
      m_preferences(context.defaults),
      m_scheduler(context.scheduler),
      m_now(std::move(context.now)),
      m_preview(std::move(context.preview))
{
    connect(&m_clipboard, &ClipboardService::historyChanged, this, &ClipboardPageModel::rebuild);
    connect(&m_clipboard, &ClipboardService::filterChanged, this, &ClipboardPageModel::rebuild);
    // The signals tell of later changes only; what the service already holds is taken in here.
    rebuild();
}

void ClipboardPageModel::setShown(bool shown)
{
    if (shown == m_shown) return;
    m_shown = shown;
    // Cancels the pending tick on both ways through, so showing the page again starts one chain of
    // ticks and not a second.
    if (m_tick) m_tick();
    m_tick = nullptr;
    if (!shown) return;
    // The ages may have moved on while nobody looked.
    rebuild();
    tick();
}

void ClipboardPageModel::tick()
{
    // The scheduled call runs once, so each tick books the next; setShown breaks the chain through
    // m_tick.
    m_tick = m_scheduler.schedule(ageSeconds, m_alive.guard([this] {
        rebuild();
        tick();
    }));
}

// Reads the preference alone, while the service's own enabled() also wants the module switched on.
bool ClipboardPageModel::enabled() const { return m_preferences.boolean(Clipboard::enabledKey).value_or(false); }

QString ClipboardPageModel::limitation() const
{
    if (!m_clipboard.watches()) {
        return qtext(L("Nesta sessão o Brimlet não vê as cópias: o histórico só funciona no X11."));
    }
    if (!m_clipboard.knowsSources()) {
        return qtext(L("Nesta sessão não dá para saber de qual app veio cada cópia: os apps ignorados não valem."));
    }
    return {};
}

QVariantList ClipboardPageModel::filters() const
{
    QVariantList list;
    for (const ClipFilter filter : ClipFilters::allCases) {
        list.append(QVariantMap{{QStringLiteral("id"), qtext(ClipFilters::id(filter))},
                                {QStringLiteral("title"), qtext(ClipFilters::title(filter))},
                                {QStringLiteral("symbol"), qtext(ClipFilters::symbol(filter))}});
    }
    return list;
}

QString ClipboardPageModel::filter() const { return qtext(ClipFilters::id(m_clipboard.filter())); }

QString ClipboardPageModel::previewColumn() const
{
    if (m_preview.hasItem()) return QStringLiteral("preview");
    // hasHistory looks at the whole history, not the filtered rows: five texts under a filter that
    // matches none give "empty", and only a history without items gives "none".
    return hasHistory() ? QStringLiteral("empty") : QStringLiteral("none");
}

QString ClipboardPageModel::emptyTitle() const
{
    const ClipFilter filter = m_clipboard.filter();
    if (filter == ClipFilter::recent) return qtext(L("Nada copiado ainda"));
    return qtext(L("Nada em %@", ClipFilters::title(filter)));
}

QString ClipboardPageModel::emptyMessage() const
{
    if (m_clipboard.filter() != ClipFilter::recent) return {};
    return qtext(L("Copie um texto, imagem ou arquivo e ele aparece aqui."));
}

void ClipboardPageModel::rebuild()
{
    std::vector<ClipItem> shown = m_clipboard.history().filtered(m_clipboard.filter());
    const auto chosen = std::find_if(shown.begin(), shown.end(),
                                     [this](const ClipItem& item) { return item.id == m_selectedID; });
    // Copied out before the list is moved into the rows, which would leave the iterator useless.
    // m_selectedID is left alone when its item is filtered out: with B chosen and hidden the first
    // row is selected, and B is selected again once the filter shows it.
    std::optional<ClipItem> selected;
    if (chosen != shown.end()) selected = *chosen;
    else if (!shown.empty()) selected = shown.front();
    m_rows.show(std::move(shown), selected ? selected->id : std::string(), m_now());
    m_preview.show(selected);
    emit changed();
}

void ClipboardPageModel::turnOn()
{
    m_preferences.set(Clipboard::enabledKey, true);
    emit enabledChanged();
}

void ClipboardPageModel::chooseFilter(const QString& id)
{
    // An unknown id is ignored. The rows follow through filterChanged, which the service does not
    // emit for the filter already set.
    if (const auto filter = ClipFilters::fromID(id.toStdString())) m_clipboard.setFilter(*filter);
}

void ClipboardPageModel::select(const QString& id)
{
    const std::string chosen = id.toStdString();
    if (chosen == m_selectedID) return;
    m_selectedID = chosen;
    rebuild();
}

void ClipboardPageModel::pressClear()
{
    if (m_clipboard.history().items.empty()) return;
    if (m_confirmClear) {
        m_clipboard.removeAll();
        m_confirmClear = false;
        // removeAll has already caused a rebuild, but with the button still armed; this second
        // signal tells the page that it is not.
        emit changed();
        return;
    }
    m_confirmClear = true;
    // The token ties each timer to its own press. Armed at 0 s (token 1), cleared at 1 s and armed
    // again at 2 s after a new copy (token 2), the first timer fires at 3 s, finds 2 and leaves
    // the button armed until 5 s.
    const int token = ++m_confirmToken;
    emit changed();
    m_scheduler.schedule(disarmSeconds, m_alive.guard([this, token] {
        if (token != m_confirmToken || !m_confirmClear) return;
        m_confirmClear = false;
        emit changed();
    }));
}

void ClipboardPageModel::removeItem(const QString& id)
{
    const auto& items = m_clipboard.history().items;
    const auto found = std::find_if(items.begin(), items.end(),
                                    [&id](const ClipItem& item) { return qtext(item.id) == id; });
    if (found != items.end()) m_clipboard.remove(*found);
}

}  // namespace skerrow
