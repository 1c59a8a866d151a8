#pragma once

#include "SkerrowKit/Features/Clipboard/ClipFilter.h"
#include "SkerrowKit/Features/Clipboard/ClipItem.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// The recorded copies, newest first, and "history.json": {"version": 1, "items": [...]}, each item with its
/// fields by name, absent ones left out, "copiedAt" in seconds since 2001.
struct ClipHistory {
    std::vector<ClipItem> items;

    /// Records the item at the front, in place of an older one with the same content (whose pin, image size and
    /// file it takes over when it has none), then drops the oldest non-favourites beyond `limit` (at least 1).
    /// Returns what was dropped, oldest first.
    std::vector<ClipItem> add(ClipItem item, int limit);
    void toggleFavorite(std::string_view id);
    /// Edits a text item in place, stamped `now`, and removes any other item it now equals. Nothing for another
    /// kind or an unknown id.
    std::optional<ClipItem> replaceText(std::string_view id, std::string text, Date now);
    std::optional<ClipItem> remove(std::string_view id);
    void removeAll() { items.clear(); }
    std::vector<ClipItem> filtered(ClipFilter filter) const;

    std::string encoded() const;
    /// An empty history for anything but a version 1 file whose every item reads. An image file name that is not
    /// one the service makes ("<UUID>.png") is dropped, so a stored name never leads out of the folder.
    static ClipHistory decode(std::optional<std::string_view> bytes);
    /// A picture name the service makes: a UUID (either case) and ".png".
    static bool isImageFileName(std::string_view name);

    bool operator==(const ClipHistory&) const = default;

private:
    std::vector<ClipItem> trim(int limit);
};

}  // namespace skerrow
