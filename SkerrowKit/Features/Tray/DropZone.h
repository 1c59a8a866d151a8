#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// A target tile of the open island while files are dragged over it.
enum class DropZone { tray, archive, compress };

/// Whether a zone takes drops now, and why not.
struct DropZoneState {
    bool enabled = true;
    std::optional<std::string> reason;

    /// While tray work runs, the zones that start an action wait: a drop there goes into the tray.
    static DropZoneState of(DropZone zone, bool busy);

    bool operator==(const DropZoneState&) const = default;
};

namespace DropZones {

inline constexpr std::array<DropZone, 3> allCases = {DropZone::tray, DropZone::archive, DropZone::compress};

std::string_view rawValue(DropZone zone);
std::optional<DropZone> fromRawValue(std::string_view raw);
std::string_view symbol(DropZone zone);
std::string title(DropZone zone);
/// The tile's fixed second line.
std::string subtitle(DropZone zone);

/// The zone at `x` of a row `width` wide split evenly among `zones`, clamped to the row; nothing for no zones or
/// no width.
std::optional<DropZone> zone(double x, double width, const std::vector<DropZone>& zones);
/// The zone under the pointer of the open island: the tiles span the island less 28 points on each side.
std::optional<DropZone> underPointer(double x, double islandWidth);
/// "Extrair" when the files are all zip archives (they would be unpacked), else "Zipar".
std::string archiveTitle(const std::vector<std::string>& paths);

}  // namespace DropZones
}  // namespace skerrow
