#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"

#include <optional>

namespace skerrow {

/// What the closed island draws: the track and the usage glance in the left wing, the most important other item
/// in the right wing with a small face slot after it, or wanted stars in an otherwise empty left wing. Both wings
/// are as wide as the wider of the two needs.
struct ActivityLayout {
    /// How tall the notification card under the island is.
    struct CardShape {
        bool vice = false;
        int bodyLines = 0;
        bool operator==(const CardShape&) const = default;
    };

    /// Points.
    static constexpr double narrowWing = 72;
    static constexpr double wideWing = 150;
    /// One camera or microphone dot, and the gap between two.
    static constexpr double privacyIndicator = 26;
    static constexpr double privacyGap = 8;

    std::optional<ActivityItem> left;
    std::optional<ActivityItem> usage;
    std::optional<ActivityItem> right;
    std::optional<ActivityItem> face;
    /// 0 to 5.
    int stars = 0;
    /// The track is drawn without its audio bars.
    bool hidesBars = false;
    /// The right item is drawn in its narrow form.
    bool narrowsRight = false;

    ActivityLayout() = default;
    ActivityLayout(std::optional<ActivityItem> left, std::optional<ActivityItem> usage,
                   std::optional<ActivityItem> right, std::optional<ActivityItem> face)
        : left(std::move(left)), usage(std::move(usage)), right(std::move(right)), face(std::move(face))
    {
    }

    /// The same layout made to fit: first the bars go, then the face, then the right item narrows, then the
    /// usage glance goes. The room is at least a narrow wing; what still does not fit stays.
    ActivityLayout fitted(double maxWing) const;

    double leftNeed() const;
    double rightNeed() const;
    /// The width of each wing.
    double wing() const;
    bool isEmpty() const;

    /// The item a click on the closed island acts on.
    const std::optional<ActivityItem>& clicked() const;
    /// The right item when it is a notification that carries a card.
    std::optional<ActivityItem> cardItem() const;
    std::optional<CardShape> cardShape() const;

    /// The right-wing width of a privacy item: its camera and microphone dots, never below a narrow wing.
    static double privacyNeed(const ActivityItem& item);

    bool operator==(const ActivityLayout&) const = default;
};

}  // namespace skerrow
