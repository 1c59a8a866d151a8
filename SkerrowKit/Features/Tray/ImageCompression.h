#pragma once

#include "SkerrowKit/Features/Tray/FileNaming.h"

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace skerrow {

/// How the "Comprimir" action makes its smaller copies.
struct ImageCompression {
    enum class Format { jpeg, heic };

    static constexpr std::string_view formatKey = "compressFormat";
    static constexpr std::string_view qualityKey = "compressQuality";
    static constexpr std::string_view maxSideKey = "compressMaxSide";
    static constexpr std::string_view keepLocationKey = "compressKeepLocation";
    static constexpr std::array<int, 4> qualityOptions = {60, 70, 80, 90};
    static constexpr std::array<int, 4> maxSideOptions = {1280, 1920, 2560, 4096};
    static const std::set<std::string> inputExtensions;

    Format format = Format::jpeg;
    /// Percent.
    int quality = 80;
    /// Pixels of the copy's longest side at most.
    int maxSide = 2560;
    bool keepLocation = false;

    ImageCompression() = default;
    ImageCompression(Format format, int quality, int maxSide, bool keepLocation)
        : format(format), quality(quality), maxSide(maxSide), keepLocation(keepLocation)
    {
    }
    /// From the stored preferences; what is not allowed gives the default.
    static ImageCompression stored(const std::optional<std::string>& format, std::optional<long long> quality,
                                   std::optional<long long> maxSide, std::optional<bool> keepLocation);

    static bool accepts(std::string_view path);
    static std::string_view fileExtension(Format format) { return format == Format::heic ? "heic" : "jpg"; }
    /// "<stem>-comprimida.jpg" beside the source, under a free name.
    std::string destination(const std::string& source, const FileNaming::Existing& existing) const;
    /// A copy is worth keeping when it has bytes and is smaller, or changed format, or lost its location.
    static bool keepsCopy(long long originalBytes, long long copyBytes, bool changedFormat, bool strippedLocation);

    bool operator==(const ImageCompression&) const = default;
};

}  // namespace skerrow
