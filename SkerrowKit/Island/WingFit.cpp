/*
 * Works out how much of a wing is free and which form of an item, with label, without it or icon
 * only, goes into that space.
 */
#include "SkerrowKit/Island/WingFit.h"

#include <algorithm>

namespace skerrow::WingFits {

double room(double wing, double taken)
{
    double left = wing - outerPadding - notchGap;
    if (taken >= 0) left -= taken;
    return std::max(0.0, left);
}

Widths widths(std::optional<double> label, double count, double glyph, double spacing)
{
    Widths out;
    out.compact = glyph + (count > 0 ? count + spacing : 0);
    out.full = out.compact + (label ? *label + spacing : 0);
    return out;
}

double roomAfterCup(double room, double cup, double spacing) { return std::max(0.0, room - cup - spacing); }

WingFit decide(double room, double full, double compact)
{
    // An exact fit counts: room 60 takes a full width of 60.
    if (full <= room) return WingFit::full;
    if (compact <= room) return WingFit::compact;
    return WingFit::iconOnly;
}

}  // namespace skerrow::WingFits
