#pragma once

#include <optional>

namespace skerrow {

/// How much of an item's content fits in the room of a wing.
enum class WingFit { full, compact, iconOnly };

namespace WingFits {

/// Points kept free next to the notch and at the outer end of a wing.
inline constexpr double notchGap = 8;
inline constexpr double outerPadding = 14;

struct Widths {
    double full = 0;
    double compact = 0;
    bool operator==(const Widths&) const = default;
};

/// The room for content in a wing, after what is already taken (a negative `taken` is ignored); never below 0.
double room(double wing, double taken);
/// The widths of an item with its label (`full`) and without it (`compact`): the glyph, the count when it has a
/// width, and the label when there is one, each after a spacing.
Widths widths(std::optional<double> label, double count, double glyph, double spacing);
double roomAfterCup(double room, double cup, double spacing);
WingFit decide(double room, double full, double compact);

}  // namespace WingFits
}  // namespace skerrow
