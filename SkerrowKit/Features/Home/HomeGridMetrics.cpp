/*
 * Splits the Home container into equal cells, less the gaps, and turns a card's span back into
 * points. When the last row is the usage strip, its fixed height comes off first and the other
 * rows share the rest. measure takes the caller's word for the strip row; stripApplies uses the
 * same height formula, so the two agree.
 */
#include "SkerrowKit/Features/Home/HomeGridMetrics.h"

#include <algorithm>
#include <cmath>

namespace skerrow {

std::optional<Size> HomeGridMeasure::drawableCell() const
{
    if (kind == Kind::unmeasured) return std::nullopt;
    return cell;
}

bool HomeGridMeasure::operator==(const HomeGridMeasure& other) const
{
    // Two unmeasured values are equal whatever their cells hold.
    return kind == other.kind && (kind == Kind::unmeasured || cell == other.cell);
}

namespace HomeGridMetrics {
namespace {

bool isStripCard(const HomeGridItem& item, int columns, int rows)
{
    return item.widget == HomeWidget::usage && item.w >= columns && item.h == 1 && item.row == rows - 1;
}

/// The height each other row gets when the last one is the strip.
double heightBesideStrip(double containerHeight, int rows, double gap)
{
    // Divides by rows - 1, so both callers rule out a single row first. With height 300, 4 rows
    // and gap 10 it gives (300 - 80 - 30) / 3, about 63.3.
    return (containerHeight - stripHeight - gap * (rows - 1)) / (rows - 1);
}

}  // namespace

HomeGridMeasure measure(Size container, int columns, int rows, double gap, bool stripRow, double minimumWidth,
                        double minimumHeight)
{
    // NaN would slip through the minimum comparisons, so finiteness is tested separately.
    if (columns <= 0 || rows <= 0 || !std::isfinite(container.width) || !std::isfinite(container.height) ||
        container.width < minimumWidth || container.height < minimumHeight) {
        return HomeGridMeasure::unmeasured();
    }
    const double width = (container.width - gap * (columns - 1)) / columns;
    const double height = stripRow && rows > 1 ? heightBesideStrip(container.height, rows, gap)
                                               : (container.height - gap * (rows - 1)) / rows;
    if (width >= minimumCell.width && height >= minimumCell.height) return HomeGridMeasure::ok({width, height});
    // Each side is raised on its own: 30 by 20 becomes 30 by 24.
    return HomeGridMeasure::tooSmall({std::max(width, minimumCell.width), std::max(height, minimumCell.height)});
}

double sharedMinimumHeight(int rows, double gap)
{
    return std::max(0, rows) * minimumCell.height + std::max(0, rows - 1) * gap;
}

bool hasStripRow(const std::vector<HomeGridItem>& items, int columns, int rows)
{
    if (rows <= 1) return false;
    return std::any_of(items.begin(), items.end(), [&](const auto& item) { return isStripCard(item, columns, rows); });
}

bool stripApplies(const std::vector<HomeGridItem>& items, Size container, int columns, int rows, double gap)
{
    return hasStripRow(items, columns, rows) && heightBesideStrip(container.height, rows, gap) >= minimumCell.height;
}

Size size(CardSpan span, Size cell, double gap)
{
    return {cell.width * span.w + gap * (span.w - 1), cell.height * span.h + gap * (span.h - 1)};
}

}  // namespace HomeGridMetrics
}  // namespace skerrow
