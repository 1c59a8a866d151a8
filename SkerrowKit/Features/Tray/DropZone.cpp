/*
 * Maps drop zones to their texts and a pointer position to a zone. The texts sit in one constant
 * table, and `L` is applied at each call rather than in the table. The hit test of the open island
 * takes off the margins and leaves the rest to `zone`, while the archive tile asks ArchivePlan
 * which way it would go.
 */
#include "SkerrowKit/Features/Tray/DropZone.h"

#include "SkerrowKit/Features/Tray/ArchivePlan.h"
#include "SkerrowKit/Support/Localization.h"

#include <cmath>

namespace skerrow {
namespace {

struct Row {
    std::string_view raw;
    std::string_view symbol;
    std::string_view title;
    std::string_view subtitle;
};

// Rows follow the declaration order of DropZone, since `row` uses the enum's value as an index.
constexpr std::array<Row, 3> rows = {{
    {"tray", "tray.and.arrow.down", "Bandeja", "Guarda a referência"},
    {"archive", "doc.zipper", "Zipar", "Zip ao lado · .zip extrai"},
    {"compress", "photo", "Comprimir", "Cópia menor da imagem"},
}};

const Row& row(DropZone zone) { return rows[static_cast<std::size_t>(zone)]; }

}  // namespace

DropZoneState DropZoneState::of(DropZone zone, bool busy)
{
    if (busy && zone != DropZone::tray) return {false, L("Trabalhando, aguarde")};
    return {};
}

namespace DropZones {

std::string_view rawValue(DropZone zone) { return row(zone).raw; }

std::optional<DropZone> fromRawValue(std::string_view raw)
{
    for (const DropZone zone : allCases) {
        if (row(zone).raw == raw) return zone;
    }
    return std::nullopt;
}

std::string_view symbol(DropZone zone) { return row(zone).symbol; }
std::string title(DropZone zone) { return L(row(zone).title); }
std::string subtitle(DropZone zone) { return L(row(zone).subtitle); }

std::optional<DropZone> zone(double x, double width, const std::vector<DropZone>& zones)
{
    // `!(width > 0)` also turns away a width that is not a number, which `width <= 0` would let
    // through.
    if (zones.empty() || !(width > 0)) return std::nullopt;
    // With three zones and a width of 300, x = 250 gives 2.5, cut to 2, the third zone; x = 300
    // gives 3, which the clamp brings back to 2.
    const double raw = std::trunc(x / width * static_cast<double>(zones.size()));
    const double last = static_cast<double>(zones.size() - 1);
    // Also a position that is not a number lands on the first zone.
    const double index = raw >= 0 ? std::min(raw, last) : 0;
    return zones[static_cast<std::size_t>(index)];
}

std::optional<DropZone> underPointer(double x, double islandWidth)
{
    return zone(x - 28, islandWidth - 56, {allCases.begin(), allCases.end()});
}

std::string archiveTitle(const std::vector<std::string>& paths)
{
    // Only the kind of plan matters here, not its destinations, so each name may pass as free.
    const auto plan = ArchivePlan::make(paths, [](const std::string&) { return false; });
    return plan.isExtract() ? L("Extrair") : L("Zipar");
}

}  // namespace DropZones
}  // namespace skerrow
