#pragma once

#include <optional>

namespace skerrow {

/// The tab pill's slots and its lens: where each slot's centre lies, which slot a point is over, where the lens
/// rests, follows a drag and how it stretches on its way. Points in the pill's own coordinates, x from its
/// leading edge.
struct TabPillGeometry {
    /// A press turns into a drag once it has moved further than this horizontally.
    static constexpr double dragThreshold = 4;
    /// A lens a whole slot or more from its target is this much wider and this share flatter.
    static constexpr double stretchWidth = 14;
    static constexpr double stretchFlattening = 0.08;

    int count = 0;
    double slot = 32;
    double height = 26;
    double inset = 3;

    double centre(int index) const { return inset + slot * (index + 0.5); }
    double width() const { return 2 * inset + slot * count; }
    double totalHeight() const { return 2 * inset + height; }

    /// The first slot whose centre lies less than half a slot from `x`; nothing between two slots or without any.
    std::optional<int> underIndex(double x) const;
    /// The lens at rest: under the selected slot, or over the first slot when the selection is not in the pill.
    double restX(std::optional<int> selected) const;
    /// A dragged lens stays between the first and the last slot centre.
    double dragX(double x) const;
    /// The slot a press ending at `x` picks, clamped to the slots; nothing for a pill without tabs.
    std::optional<int> pick(double x) const;

    /// Whether the press moves the lens: it already does, or it has gone past the threshold.
    static bool drags(bool dragging, double translationX);
    /// How far the lens is stretched: the distance still to go in slots, at most 1; 0 when stretching is off.
    static double stretch(double x, double target, double slot, bool stretches);
    double lensWidth(double stretch) const { return slot + stretchWidth * stretch; }
    static double lensVerticalScale(double stretch) { return 1 - stretchFlattening * stretch; }
};

}  // namespace skerrow
