/*
 * Makes a reduced copy of one picture and decides whether it is worth keeping. The copy is written
 * to a temporary path and given its metadata, then its size is weighed against the original's
 * before it takes its final name.
 */
#include "Skerrow/Features/Tray/ImageCompressor.h"

#include "Skerrow/Features/Tray/TrayImages.h"

#include <sys/stat.h>

namespace skerrow::ImageCompressor {
namespace {

// Follows symbolic links, so a linked picture is measured by its target. Zero stands for failure,
// which outcome treats like an empty file.
long long sizeOf(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : 0;
}

bool exists(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

Outcome outcome(const std::string& source, const ImageCompression& settings,
                const TrayTools::Cancellation* cancellation)
{
    const auto loaded = TrayImages::loadScaled(source, settings.maxSide, cancellation);
    // A default Outcome has the kind failed, so an empty return reports failure.
    if (!loaded) return {};
    const auto type = settings.format == ImageCompression::Format::heic ? TrayImages::Type::heic
                                                                        : TrayImages::Type::jpeg;
    const std::string wanted = settings.destination(source, exists);
    const std::string temporary = TrayTools::temporaryPath(FileNaming::folderOf(wanted), TrayImages::extension(type));
    const bool strippedLocation = !settings.keepLocation && TrayImages::hasLocation(source);
    const bool changedFormat = loaded->type != type;
    if (!TrayImages::write(loaded->image, temporary, type, settings.quality, cancellation)) {
        TrayTools::discard(temporary);
        return {};
    }
    // Must follow the write, which creates the file, and precede the measuring below, so that the
    // metadata counts towards the copy's size.
    TrayImages::copyMetadata(source, temporary, settings.keepLocation, true);
    const long long original = sizeOf(source);
    const long long copy = sizeOf(temporary);
    if (original <= 0 || copy <= 0) {
        TrayTools::discard(temporary);
        return {};
    }
    if (!ImageCompression::keepsCopy(original, copy, changedFormat, strippedLocation)) {
        TrayTools::discard(temporary);
        return {Outcome::Kind::alreadyOptimal, {}};
    }
    auto placed = TrayTools::place(temporary, wanted);
    if (!placed) return {};
    return {Outcome::Kind::made, *placed};
}

}  // namespace skerrow::ImageCompressor
