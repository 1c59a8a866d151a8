#pragma once

#include "SkerrowKit/Support/Date.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// One thing the user copied, as the clipboard history keeps it.
struct ClipItem {
    enum class Kind { text, url, color, image, file };
    static constexpr std::array allKinds = {Kind::text, Kind::url, Kind::color, Kind::image, Kind::file};

    /// Made when the item is recorded; never changes.
    std::string id;
    Kind kind = Kind::text;
    /// Texts and links exactly as copied; a colour trimmed.
    std::optional<std::string> text;
    std::optional<std::vector<std::string>> paths;
    /// The PNG's name in the clipboard folder.
    std::optional<std::string> imageFile;
    /// SHA-256 of the PNG bytes, lower-case hexadecimal.
    std::optional<std::string> imageDigest;
    std::optional<int> imageWidth;
    std::optional<int> imageHeight;
    /// When it was recorded, or last edited.
    Date copiedAt;
    std::optional<std::string> sourceApp;
    /// Pinned: the limit never drops it.
    bool favorite = false;

    /// Equal for two items that hold the same content: recording or editing one removes the other.
    std::string contentKey() const;

    /// "Texto", "Link", "Cor", "Imagem" or "Arquivo".
    std::string kindName() const;
    /// One line: a text's first non-empty line, a link without its scheme, a colour in capitals, an image's size,
    /// the first file's name and how many more.
    std::string title() const;
    /// The kind and the age: "Link · 3 min".
    std::string subtitle(Date now) const;

    /// "agora" under a minute (or for a moment ahead), then whole minutes "%ld min" up to 59, hours "%ld h" up to
    /// 23, else days "%ld d"; each cut down.
    static std::string ageLabel(Date since, Date now);

    static std::string_view rawValue(Kind kind);
    static std::optional<Kind> kindFromRawValue(std::string_view raw);

    bool operator==(const ClipItem&) const = default;
};

}  // namespace skerrow
