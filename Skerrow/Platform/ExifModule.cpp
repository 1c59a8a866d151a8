/*
 * Reads and copies picture metadata through libexiv2 behind two C functions. Both set up the XMP
 * parser first and catch every exception, since none may cross the C interface. The copy edits its
 * own Exif and XMP sets in memory before writing them, so the source file is never changed.
 */
#include "Skerrow/Platform/ExifModule.h"

#include <exiv2/exiv2.hpp>

#include <cstdint>
#include <mutex>
#include <string>

namespace {

void initialiseExiv2()
{
    // Exiv2's XMP set-up is not thread-safe, so concurrent first calls must wait for a single run.
    static std::once_flag once;
    std::call_once(once, [] { Exiv2::XmpParser::initialize(); });
}

bool isXmpLocation(const Exiv2::Xmpdatum& datum) { return datum.key().rfind("Xmp.exif.GPS", 0) == 0; }

void dropLocation(Exiv2::ExifData& exif, Exiv2::XmpData& xmp)
{
    // `erase` returns the next entry; advancing again after it would skip one.
    for (auto it = exif.begin(); it != exif.end();) it = it->groupName() == "GPSInfo" ? exif.erase(it) : ++it;
    for (auto it = xmp.begin(); it != xmp.end();) it = isXmpLocation(*it) ? xmp.erase(it) : ++it;
}

/// The pixels were turned and scaled: the orientation and the stored size no longer hold.
void markUpright(Exiv2::ExifData& exif, Exiv2::XmpData& xmp)
{
    // Indexing creates a missing entry, so the check keeps a picture without Exif from gaining
    // some.
    if (!exif.empty()) exif["Exif.Image.Orientation"] = static_cast<std::uint16_t>(1);
    for (const char* key : {"Exif.Photo.PixelXDimension", "Exif.Photo.PixelYDimension"}) {
        if (const auto found = exif.findKey(Exiv2::ExifKey(key)); found != exif.end()) exif.erase(found);
    }
    if (const auto found = xmp.findKey(Exiv2::XmpKey("Xmp.tiff.Orientation")); found != xmp.end()) xmp.erase(found);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int brimlet_exif_has_location(const char* path)
{
    initialiseExiv2();
    try {
        auto image = Exiv2::ImageFactory::open(path);
        image->readMetadata();
        for (const auto& datum : image->exifData()) {
            if (datum.groupName() == "GPSInfo") return 1;
        }
        for (const auto& datum : image->xmpData()) {
            if (isXmpLocation(datum)) return 1;
        }
    } catch (...) {
    }
    // Reached both when no location was found and when reading threw.
    return 0;
}

extern "C" __attribute__((visibility("default"))) void
brimlet_exif_copy_metadata(const char* source, const char* written, int keep_location, int upright)
{
    initialiseExiv2();
    try {
        auto from = Exiv2::ImageFactory::open(source);
        from->readMetadata();
        Exiv2::ExifData exif = from->exifData();
        Exiv2::XmpData xmp = from->xmpData();
        if (!keep_location) dropLocation(exif, xmp);
        if (upright) markUpright(exif, xmp);
        auto to = Exiv2::ImageFactory::open(written);
        // The three sets below replace the written file's own whole; nothing is merged.
        to->readMetadata();
        to->setExifData(exif);
        to->setIptcData(from->iptcData());
        to->setXmpData(xmp);
        // The file is first touched here, so any earlier failure leaves it as it was.
        to->writeMetadata();
    } catch (...) {
    }
}
