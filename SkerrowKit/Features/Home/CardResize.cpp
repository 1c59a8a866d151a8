/*
 * Finds the grid span a card should take when its edge is dragged. The drag is converted into
 * fractional columns and rows, and the candidate span closest to that point wins, with the
 * starting span as the default. A drag can first be extended by its velocity, to see where it
 * would come to rest.
 */
#include "SkerrowKit/Features/Home/CardResize.h"

namespace skerrow::CardResize {
namespace {

// Never below 1, so cells not yet laid out cannot cause a division by zero.
double pitch(double cell, double gap) { return cell + gap <= 1 ? 1 : cell + gap; }

double squaredDistance(CardSpan span, FractionalSpan to)
{
    const double dw = span.w - to.w;
    const double dh = span.h - to.h;
    return dw * dw + dh * dh;
}

std::vector<CardSpan> everySpan(HomeWidget widget, int columns, int rows)
{
    std::vector<CardSpan> spans;
    for (int w = HomeWidgetInfo::minSpan(widget).w; w <= columns; ++w) {
        for (int h = 1; h <= rows; ++h) spans.push_back({w, h});
    }
    return spans;
}

}  // namespace

Size projected(Size translation, Size velocity, double deceleration)
{
    // The deceleration must be below 1. With 0.998 the factor is 0.499, so a velocity of 1000 adds
    // 499 to the translation.
    const double factor = deceleration / (1 - deceleration) / 1000;
    return {translation.width + velocity.width * factor, translation.height + velocity.height * factor};
}

FractionalSpan cells(CardSpan from, Size translation, Size cell, double gap)
{
    // With cells of 100 and a gap of 10, dragging a card of width 1 by 60 gives about 1.55, which
    // is nearer to 2.
    return {from.w + translation.width / pitch(cell.width, gap), from.h + translation.height / pitch(cell.height, gap)};
}

CardSpan target(CardSpan from, HomeWidget widget, int columns, int rows, Size translation, Size cell, double gap,
                const std::optional<std::vector<CardSpan>>& reachable)
{
    // Only a clearly nearer span replaces the best one, so rounding never makes a card flicker between two.
    constexpr double margin = 0.0001;
    const FractionalSpan dragged = cells(from, translation, cell, gap);
    CardSpan best = from;
    double bestDistance = squaredDistance(from, dragged);
    // A given list replaces the full grid and is not checked against it; an empty one leaves the
    // card at its starting span.
    for (const auto candidate : reachable ? *reachable : everySpan(widget, columns, rows)) {
        if (candidate == from) continue;
        const double distance = squaredDistance(candidate, dragged);
        if (distance < bestDistance - margin) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace skerrow::CardResize
