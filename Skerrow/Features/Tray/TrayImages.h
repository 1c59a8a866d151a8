#pragma once

#include "Skerrow/Features/Tray/TrayTools.h"

#include <QImage>

#include <optional>
#include <string>

namespace skerrow {

/// Pictures read and written for the tray's conversions and compression: Qt's codecs, HEIC through libheif's
/// own programs, and the metadata carried over by `ImageMetadata`. Blocking: off the main thread.
namespace TrayImages {

enum class Type { jpeg, png, heic, other };

struct Loaded {
    QImage image;
    /// What the file holds by its content, not its name.
    Type type = Type::other;
};

/// Image 0 of the file; turned upright by its orientation tag when `upright`. Nothing for an unreadable file.
std::optional<Loaded> load(const std::string& path, bool upright, const TrayTools::Cancellation* cancellation);
/// The image scaled so its long side is at most `maxSide` (never enlarged), turned upright.
std::optional<Loaded> loadScaled(const std::string& path, int maxSide, const TrayTools::Cancellation* cancellation);
/// Writes `image` at `path` (a temporary name with the type's extension); JPEG has no alpha, so transparent
/// pixels become white. `quality` 0 to 100 for JPEG and HEIC.
bool write(const QImage& image, const std::string& path, Type type, int quality,
           const TrayTools::Cancellation* cancellation);
/// Whether the file's metadata holds a location.
bool hasLocation(const std::string& path);
/// Copies the source's metadata into the written file: its location only when `keepLocation`; with `upright`
/// the orientation becomes 1 and the stored pixel size goes (the pixels were turned and scaled). A file type
/// the library cannot write keeps none; a failure leaves the file as written.
void copyMetadata(const std::string& source, const std::string& written, bool keepLocation, bool upright);
std::string_view extension(Type type);

}  // namespace TrayImages
}  // namespace skerrow
