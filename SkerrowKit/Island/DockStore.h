#pragma once

#include "SkerrowKit/Island/SideDock.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// The side-dock placement of each screen, keyed by the screen's localised name, as stored under "sideDock":
/// {"byScreen":{"<name>":{"side":{"centerY":400,"edge":"left"}}}}, keys sorted, no white space. A screen
/// without an entry sits at the notch; entries of disconnected screens stay and apply when they return.
struct DockStore {
    static constexpr std::string_view key = "sideDock";

    /// Never holds a notch placement.
    std::map<std::string, DockPlacement> byScreen;

    DockStore() = default;
    explicit DockStore(std::map<std::string, DockPlacement> byScreen);

    /// The decoded store; empty for nothing stored or for text that does not decode as a whole.
    static DockStore fromStored(std::optional<std::string_view> stored);
    std::string stored() const;

    /// A side placement replaces the screen's entry; the notch removes it.
    void set(const DockPlacement& placement, const std::string& screen);
    /// The remembered placement of a connected screen, else the notch.
    DockPlacement placement(const std::string& screen, const std::vector<std::string>& connected) const;

    bool operator==(const DockStore&) const = default;
};

}  // namespace skerrow
