// Home's edit mode: cards moved, resized, removed and shown again, each written to the preferences.
#include "Skerrow/Home/HomeModel.h"

#include "SkerrowKit/Features/Home/CardResize.h"
#include "SkerrowKit/Features/Home/HomeGridMetrics.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/Preferences.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

namespace skerrow {

namespace {

// Nullopt for a name that is no widget's raw value; the edit operations below then return with
// nothing written.
std::optional<HomeWidget> widgetNamed(const QString& name) { return HomeWidgetInfo::fromRawValue(name.toStdString()); }

}  // namespace

// The shared end of the edits here: the layout turns each into a batch. The batch is applied
// first, so that `preferencesChanged` reads the new values.
void HomeModel::write(const PreferenceBatch& batch)
{
    m_preferences.apply(batch);
    preferencesChanged();
}

void HomeModel::moveCard(const QString& widget, int col, int row)
{
    const auto which = widgetNamed(widget);
    if (!which) return;
    const IslandSize size = m_layout.islandSize;
    write(m_layout.edit([&](HomeGrid& grid) { grid.move(*which, col, row, size); }));
}

void HomeModel::resizeTo(HomeWidget widget, CardSpan span)
{
    const IslandSize size = m_layout.islandSize;
    write(m_layout.edit([&](HomeGrid& grid) { grid.resizeReflow(widget, span, size); }));
}

void HomeModel::dropCard(const QString& widget, double dx, double dy)
{
    const auto which = widgetNamed(widget);
    // Until the grid is measured there is no cell size to turn points into cells.
    if (!which || !m_layout.editing || !m_measured) return;
    const auto item = m_layout.grid().item(*which);
    if (!item) return;
    // Halves go away from zero, so a corner let go halfway goes to the farther cell.
    const int col = int(std::round(((m_cell.width + gap) * item->col + dx) / (m_cell.width + gap)));
    // One step is a cell plus its gap. With cells 100 high, a card in row 1 dropped 60 lower gives
    // (108 + 60) / 108 = 1.56, so row 2. Dragged 170 up it gives -0.57, so row -1, which goes to
    // the grid's `move` as it is.
    const int row = int(std::round(((m_cell.height + gap) * item->row + dy) / (m_cell.height + gap)));
    moveCard(widget, col, row);
}

std::optional<HomeGridItem> HomeModel::drawn(HomeWidget widget) const
{
    const auto at = std::find_if(m_items.begin(), m_items.end(),
                                 [&](const auto& item) { return item.widget == widget; });
    return at == m_items.end() ? std::nullopt : std::optional(*at);
}

void HomeModel::resizeMoved(const QString& widget, double dx, double dy)
{
    const auto which = widgetNamed(widget);
    if (!which || !m_layout.editing || !m_measured) return;
    // A first move, or one for another card, starts a new resize; later moves of the same card
    // keep the one begun.
    if (!m_resizing || m_resizing->widget != *which) {
        // The spans it can reach are worked out once, from the layout the card was drawn in.
        const auto card = drawn(*which);
        if (!card) return;
        m_resizing = HomeResizing::begin(m_layout.grid(), *card, m_layout.islandSize);
    }
    // The translation counts from the start of the gesture, not from the last move, so it is
    // passed whole and never summed here.
    m_resizing->follow({dx, dy}, m_cell, gap, m_layout.islandSize);
    // Only a preview: nothing is written to the preferences until the handle is let go.
    recompute();
}

void HomeModel::resizeEnded(const QString& widget, double dx, double dy, double vx, double vy)
{
    const auto which = widgetNamed(widget);
    if (!which || !m_resizing || m_resizing->widget != *which) return;
    // Cleared before anything is recomputed or written, so the held state does not outlast the
    // gesture; the copy still works out the final span.
    const HomeResizing resizing = *std::exchange(m_resizing, std::nullopt);
    // The preferences may have changed under the held handle: a card no longer on Home is not written back.
    if (!m_layout.grid().item(*which)) {
        recompute();
        return;
    }
    resizeTo(*which, resizing.released({dx, dy}, {vx, vy}, m_cell, gap, m_layout.islandSize));
}

void HomeModel::resizeCanceled(const QString& widget)
{
    // An unknown name gives nullopt, which differs from every widget, so it leaves the held resize
    // alone.
    if (!m_resizing || widgetNamed(widget) != m_resizing->widget) return;
    m_resizing.reset();
    recompute();
}

void HomeModel::resizeStep(const QString& widget, int by)
{
    const auto which = widgetNamed(widget);
    if (!which) return;
    // No span from `step` means no write. Unlike the gestures, this needs no measured grid, since
    // it works in spans and not in points.
    if (const auto span = m_layout.grid().step(*which, by, m_layout.islandSize)) resizeTo(*which, *span);
}

QString HomeModel::sizeName(int w, int h) const { return QString::fromStdString(L("Tamanho %ld por %ld", w, h)); }

QString HomeModel::resizingName() const
{
    if (!m_resizing) return {};
    const std::string_view name = HomeWidgetInfo::rawValue(m_resizing->widget);
    // The size is passed because a string view need not end in a null character.
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

QRectF HomeModel::resizeTarget() const
{
    if (!m_resizing) return {};
    // Looked up among the drawn cards, not in the stored grid, which the preview leaves unwritten.
    const auto card = drawn(m_resizing->widget);
    if (!card) return {};
    const Size frame = HomeGridMetrics::size(card->span(), m_cell, gap);
    // The corner lies whole steps from the grid's origin: column 2 with cells 100 wide starts at 2
    // × 108 = 216.
    return {(m_cell.width + gap) * card->col, (m_cell.height + gap) * card->row, frame.width, frame.height};
}

QRectF HomeModel::resizePointer() const
{
    if (!m_resizing) return {};
    const Rect frame = m_resizing->pointerFrame(m_cell, gap, m_layout.islandSize);
    return {frame.x, frame.y, frame.width, frame.height};
}

void HomeModel::removeCard(const QString& widget)
{
    if (const auto which = widgetNamed(widget)) write(m_layout.remove(*which));
}

void HomeModel::toggleWidget(const QString& widget)
{
    const auto which = widgetNamed(widget);
    if (!which) return;
    // The toggle works on a copy; the layout changes through the batch that `setWidgets` returns.
    HomeWidgets widgets = m_layout.widgets();
    widgets.toggle(*which);
    write(m_layout.setWidgets(widgets));
}

// Holds the player's state as it is at the call: idle only with no track known and no problem
// reported, so a paused track does not count as idle.
void HomeModel::freezeLayout()
{
    // The grid does not jump while the user looks at it: an idle player stays out until the next opening.
    m_layout.idleAtOpen = !m_trackKnown && !m_mediaProblem;
}

}  // namespace skerrow
