/*
 * Translates the size choice to and from its raw name and computes the open island's dimensions
 * for a screen. An unknown name gives nothing from fromRawValue but normal from fromStored.
 */
#include "SkerrowKit/IslandSize/IslandSize.h"

#include "SkerrowKit/Support/RawValues.h"

#include <algorithm>

namespace skerrow::IslandSizes {

std::string_view rawValue(IslandSize size)
{
    switch (size) {
    case IslandSize::normal: return "normal";
    case IslandSize::large: return "large";
    case IslandSize::half: return "half";
    }
    return "normal";
}

std::optional<IslandSize> fromRawValue(std::string_view raw)
{
    return caseWithRaw(allCases, raw, [](auto size) { return rawValue(size); });
}

IslandSize fromStored(std::optional<std::string_view> stored)
{
    if (!stored) return IslandSize::normal;
    return fromRawValue(*stored).value_or(IslandSize::normal);
}

Size expandedSize(IslandSize size, Size screen, bool withNowPlayingStrip)
{
    constexpr double stripHeight = 48;
    Size result;
    switch (size) {
    case IslandSize::normal:
        // The normal size's taller form already holds the strip.
        result = {780, withNowPlayingStrip ? 348.0 : 300.0};
        break;
    case IslandSize::large:
        result = largeSize;
        if (withNowPlayingStrip) result.height += stripHeight;
        break;
    case IslandSize::half:
        // Each dimension is at least that of the large size: a 1920 by 1200 screen gives 1000 (not
        // 960) by 600.
        result = {std::max(largeSize.width, screen.width / 2), std::max(largeSize.height, screen.height / 2)};
        if (withNowPlayingStrip) result.height += stripHeight;
        break;
    }
    // The limit is applied after the strip is added, so the strip cannot push the island past the
    // screen. A dimension of 0 or less sets no limit.
    if (screen.width > 0 && screen.width < result.width) result.width = screen.width;
    if (screen.height > 0 && screen.height < result.height) result.height = screen.height;
    return result;
}

}  // namespace skerrow::IslandSizes
