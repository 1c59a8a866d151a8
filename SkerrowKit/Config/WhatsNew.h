#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

struct WhatsNewItem {
    std::string symbol;
    std::string title;
    std::string detail;

    bool operator==(const WhatsNewItem&) const = default;
};

/// The notes of one version, in display order.
struct WhatsNewRelease {
    std::string version;
    std::vector<WhatsNewItem> items;

    bool operator==(const WhatsNewRelease&) const = default;
};

/// Whether the island was opened while notes were pending.
struct WhatsNewExposure {
    bool seenOpen = false;

    /// True only on the first opening: that is when the notes count as seen.
    bool islandOpened();
    bool islandClosedShouldDismiss() const { return seenOpen; }

    bool operator==(const WhatsNewExposure&) const = default;
};

/// The built-in release notes and which of them is still unseen.
namespace WhatsNew {

/// Text preference: the last version whose notes count as seen.
inline constexpr std::string_view seenKey = "whatsNewSeenVersion";

/// Oldest first; the texts are localised when the list is first built.
const std::vector<WhatsNewRelease>& releases();

/// Compares dotted versions piece by piece; a piece that is no whole number counts as 0, a missing one as 0.
bool isOlder(std::string_view version, std::string_view than);

/// The newest release not newer than `current` and newer than `stored`; nothing for a new installation without
/// a stored version, and nothing unless `stored` is older than `current`.
std::optional<WhatsNewRelease> pending(const std::optional<std::string>& stored, std::string_view current,
                                       bool isNewInstall, const std::vector<WhatsNewRelease>& releases);

/// The card's second line: the items' titles, joined by " · "; the details stay off the card.
std::string titleLine(const WhatsNewRelease& release);

}  // namespace WhatsNew
}  // namespace skerrow
