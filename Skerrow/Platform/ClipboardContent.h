#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace skerrow {

/// What one new clipboard content held, read once, off the main thread. Type names are the history's own
/// (`ClipboardTargets::typeNames`).
struct ClipboardContent {
    /// The change this content belongs to (see `ClipboardWatch::changeCount`).
    std::uint64_t change = 0;
    /// Put there by this program.
    bool ours = false;
    /// The owner let its formats be asked for within the time allowed.
    bool answered = true;
    std::vector<std::string> types;
    /// The program that owns the selection; nothing when that cannot be known.
    std::optional<std::string> sourceApp;
    /// Local files, in order; none when the list held anything else.
    std::vector<std::string> paths;
    std::optional<std::string> text;
    /// A text was there but longer than the history takes: it was not read.
    bool textTooLong = false;
    /// A picture, as PNG (a TIFF converted): its SHA-256 (lower-case hexadecimal) and size in pixels.
    std::optional<std::string> pngDigest;
    std::optional<int> pngWidth;
    std::optional<int> pngHeight;
    /// The name `ClipboardWatch::storePicture` stored the PNG under, when it did.
    std::optional<std::string> storedPicture;
};

}  // namespace skerrow
