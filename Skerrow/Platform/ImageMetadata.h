#pragma once

#include "Skerrow/Platform/ExifModule.h"

#include <string>
#include <string_view>

namespace skerrow {

/// A picture's metadata, read and copied through the `brimlet-exif` module (`ExifModule.h`), which the install
/// puts in a folder of the program's own libraries. A module that is not there or lacks a function leaves the
/// pictures as a metadata failure leaves them: no location found, nothing copied; `error` says why. Blocking:
/// off the main thread.
class ImageMetadata {
public:
    /// The module in that file.
    explicit ImageMetadata(const std::string& modulePath);

    /// The module of a program in `programFolder`: the same relative path holds in the build tree and under
    /// every prefix.
    static std::string modulePath(std::string_view programFolder);
    /// The running program's module, opened on the first call (its error logged then).
    static const ImageMetadata& installed();

    /// Empty when the module and both its functions were found.
    const std::string& error() const { return m_error; }
    /// Whether the file's metadata holds a location.
    bool hasLocation(const std::string& path) const;
    /// Copies the source's metadata into the written file, as `brimlet_exif_copy_metadata`.
    void copy(const std::string& source, const std::string& written, bool keepLocation, bool upright) const;

private:
    decltype(&brimlet_exif_has_location) m_hasLocation = nullptr;
    decltype(&brimlet_exif_copy_metadata) m_copy = nullptr;
    std::string m_error;
};

}  // namespace skerrow
