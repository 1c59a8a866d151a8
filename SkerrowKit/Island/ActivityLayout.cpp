/*
 * Measures how much width each wing's content needs and drops or narrows parts until it fits. The
 * needs are computed from the current items and flags, so every step of the fitting changes the
 * next measurement.
 */
#include "SkerrowKit/Island/ActivityLayout.h"

#include <algorithm>

namespace skerrow {

ActivityLayout ActivityLayout::fitted(double maxWing) const
{
    ActivityLayout out = *this;
    const double room = std::max(narrowWing, maxWing);
    // Each step measures again and acts only if still needed. A track with usage needs 78 + 70 =
    // 148, without bars 52 + 70 = 122, and without usage 52.
    if (out.leftNeed() > room) out.hidesBars = true;
    if (out.rightNeed() > room) out.face.reset();
    if (out.rightNeed() > room) out.narrowsRight = true;
    // Usage alone needs 64, which always fits the least room of 72, so it goes only beside a
    // track.
    if (out.leftNeed() > room && out.left) out.usage.reset();
    return out;
}

double ActivityLayout::leftNeed() const
{
    if (!left && !usage) return stars >= 1 ? 84 : 0;
    double need = !left ? 28 : hidesBars ? 52 : 78;
    if (usage) need += left ? 70 : 64;
    return need;
}

double ActivityLayout::rightNeed() const
{
    if (!right && !face) return 0;
    double base = 0;
    if (right) {
        // A privacy item keeps its width even when `narrowsRight` is set.
        if (right->kind == ActivityKind::privacy) base = privacyNeed(*right);
        else if (narrowsRight) base = narrowWing;
        else base = ActivityKinds::wideWing(right->kind) || right->wide ? wideWing : narrowWing;
    }
    if (!face) return base;
    // The face adds 24 to a narrow item, 72 + 24 = 96, but nothing to one already at 150.
    return right ? std::min(base + 24, wideWing) : narrowWing;
}

double ActivityLayout::wing() const { return std::max({narrowWing, leftNeed(), rightNeed()}); }

bool ActivityLayout::isEmpty() const { return !left && !usage && !right && !face && stars == 0; }

// Refers to a member, so it must not outlive this layout; empty when all three are.
const std::optional<ActivityItem>& ActivityLayout::clicked() const
{
    if (right) return right;
    if (left) return left;
    return usage;
}

std::optional<ActivityItem> ActivityLayout::cardItem() const
{
    if (right && right->kind == ActivityKind::notification && right->card) return right;
    return std::nullopt;
}

std::optional<ActivityLayout::CardShape> ActivityLayout::cardShape() const
{
    const auto item = cardItem();
    if (!item) return std::nullopt;
    return CardShape{item->vice, item->card->bodyLines()};
}

double ActivityLayout::privacyNeed(const ActivityItem& item)
{
    const std::string symbol = item.symbol.value_or("");
    const int dots = (symbol.find("mic.fill") != std::string::npos ? 1 : 0) +
                     (symbol.find("video.fill") != std::string::npos ? 1 : 0);
    // Two dots take 2 × 26 + 8 = 60, so 82 with the margin; one takes 48 and is raised to 72.
    const double dotsWidth = dots == 0 ? 0 : dots * privacyIndicator + (dots - 1) * privacyGap;
    return std::max(narrowWing, dotsWidth + 22);
}

}  // namespace skerrow
