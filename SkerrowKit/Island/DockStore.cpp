/*
 * Converts the map of screen placements to and from JSON text and answers lookups in it. Both
 * directions are all or nothing: one entry that does not decode empties the loaded store, and one
 * non-finite centerY makes the written text that of an empty store. The notch is expressed by
 * absence, so the constructor and set keep it out of the map and placement supplies it for a
 * missing screen.
 */
#include "SkerrowKit/Island/DockStore.h"

#include "SkerrowKit/Support/Json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace skerrow {
namespace {

using nlohmann::json;

constexpr std::string_view emptyText = R"({"byScreen":{}})";

/// A placement object holds exactly one of "side" and "notch"; other members are ignored. Nothing when it does
/// not decode; a notch entry decodes to the notch.
std::optional<DockPlacement> decodePlacement(const json& value)
{
    if (!value.is_object()) return std::nullopt;
    const bool hasSide = value.contains("side");
    const bool hasNotch = value.contains("notch");
    // Equal flags mean both members or neither, so {} is refused as well.
    if (hasSide == hasNotch) return std::nullopt;
    if (hasNotch) {
        if (!value["notch"].is_object()) return std::nullopt;
        return DockPlacement::notch();
    }
    const json& side = value["side"];
    // The members are checked before they are read, because operator[] on a const json object
    // requires the key to exist.
    if (!side.is_object() || !side.contains("centerY") || !side.contains("edge")) return std::nullopt;
    const json& centerY = side["centerY"];
    const json& edgeName = side["edge"];
    if (!centerY.is_number() || !edgeName.is_string()) return std::nullopt;
    const auto edge = DockEdges::fromRawValue(edgeName.get_ref<const std::string&>());
    if (!edge) return std::nullopt;
    return DockPlacement::onSide(*edge, centerY.get<double>());
}

}  // namespace

DockStore::DockStore(std::map<std::string, DockPlacement> entries)
{
    // A valid notch entry from stored text gets this far and is dropped here without voiding its
    // neighbours.
    for (auto& [screen, placement] : entries) {
        if (!placement.isNotch()) byScreen.emplace(screen, placement);
    }
}

DockStore DockStore::fromStored(std::optional<std::string_view> stored)
{
    if (!stored) return {};
    const auto root = parseJSONObject(*stored);
    if (!root || !root->contains("byScreen") || !(*root)["byScreen"].is_object()) return {};
    std::map<std::string, DockPlacement> entries;
    for (const auto& [screen, value] : (*root)["byScreen"].items()) {
        const auto placement = decodePlacement(value);
        if (!placement) return {};
        entries.emplace(screen, *placement);
    }
    return DockStore(std::move(entries));
}

std::string DockStore::stored() const
{
    // Starts as an object so that an empty store writes {} and not null.
    json screens = json::object();
    for (const auto& [screen, placement] : byScreen) {
        // byScreen is public, so a notch could have been put in directly; skipping it also
        // protects the reads of side below.
        if (placement.isNotch()) continue;
        // JSON has no form for a non-finite number: such a store cannot be written.
        if (!std::isfinite(placement.side->centerY)) return std::string(emptyText);
        screens[screen] = {
            {"side",
             {{"centerY", placement.side->centerY}, {"edge", std::string(DockEdges::rawValue(placement.side->edge))}}}};
    }
    return compactJSON(json{{"byScreen", screens}});
}

void DockStore::set(const DockPlacement& placement, const std::string& screen)
{
    if (placement.isNotch()) byScreen.erase(screen);
    else byScreen.insert_or_assign(screen, placement);
}

DockPlacement DockStore::placement(const std::string& screen, const std::vector<std::string>& connected) const
{
    // Being disconnected only hides the entry from this answer; the map is left alone.
    if (std::find(connected.begin(), connected.end(), screen) == connected.end()) return DockPlacement::notch();
    const auto found = byScreen.find(screen);
    return found == byScreen.end() ? DockPlacement::notch() : found->second;
}

}  // namespace skerrow
