/*
 * Chooses what the system card shows from its size alone, and turns its percentages into row texts
 * and graph corners. The graph assumes values from 0 to 100 and a history of at most
 * `historyLimit` entries.
 */
#include "SkerrowKit/Features/Home/SystemCardLayout.h"

#include "SkerrowKit/Features/Home/PercentLabel.h"
#include "SkerrowKit/Features/Home/SystemStats.h"

namespace skerrow {

SystemCardLayout SystemCardLayout::of(double width, double height, bool hasAccessories)
{
    SystemCardLayout layout;
    layout.compact = height < 90;
    layout.bars = width >= 150;
    layout.accessories = height > 150 && hasAccessories;
    // Both conditions must hold: a card 300 wide needs a height above 135, while one 200 wide is
    // held to the fixed 120.
    layout.graph = height > width * 0.45 && height > 120;
    layout.spacing = layout.compact ? 3 : 8;
    // A one-column card keeps what it can of its width for the rows' titles and values.
    layout.padding = width < narrowWidth ? 8 : layout.compact ? 12 : 16;
    return layout;
}

std::string SystemCardLayout::valueText(std::optional<double> percent)
{
    return PercentLabel::text(percent).value_or("\u2013");
}

std::vector<Point> SystemCardLayout::graphPoints(const std::vector<double>& values, double width, double height)
{
    // Thirty values span 29 steps. In a width of 290 a step is 10, so three values start at offset
    // 27 and land at x 270, 280 and 290. The y axis points down, so 25 % in a height of 40 is at y
    // 30.
    const double step = width / (SystemStats::historyLimit - 1);
    const double offset = double(SystemStats::historyLimit) - double(values.size());
    std::vector<Point> points;
    points.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        points.push_back({step * (offset + double(i)), height * (1 - values[i] / 100)});
    }
    return points;
}

}  // namespace skerrow
