/*
 * Holds the rules around making a smaller copy of an image: which inputs are taken, which stored
 * settings count, where the copy goes and whether it is kept. No image is read or encoded here.
 * `keepsCopy` needs the byte count of the copy, so it can be asked only once the copy exists.
 */
#include "SkerrowKit/Features/Tray/ImageCompression.h"

#include "SkerrowKit/Support/PathComponents.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <algorithm>

namespace skerrow {
namespace {

// A stored number counts only when it equals an option and is not brought to the nearest one: a
// quality of 85 gives 80, a side of 4000 gives 2560.
template <std::size_t N>
int choice(std::optional<long long> stored, const std::array<int, N>& options, int fallback)
{
    if (!stored) return fallback;
    const auto found = std::find(options.begin(), options.end(), *stored);
    return found == options.end() ? fallback : *found;
}

}  // namespace

const std::set<std::string> ImageCompression::inputExtensions = {"png", "jpg", "jpeg", "heic", "heif", "tif", "tiff"};

ImageCompression ImageCompression::stored(const std::optional<std::string>& format, std::optional<long long> quality,
                                          std::optional<long long> maxSide, std::optional<bool> keepLocation)
{
    // The fallbacks repeat the member defaults in the header, so the two places must change
    // together.
    return {format == "heic" ? Format::heic : Format::jpeg, choice(quality, qualityOptions, 80),
            choice(maxSide, maxSideOptions, 2560), keepLocation.value_or(false)};
}

bool ImageCompression::accepts(std::string_view path)
{
    return inputExtensions.contains(TextUnits::lowercased(FileNaming::extension(lastPathComponent(path))));
}

std::string ImageCompression::destination(const std::string& source, const FileNaming::Existing& existing) const
{
    // The extension follows the output format, not the source: "foto.png" saved as JPEG gives
    // "foto-comprimida.jpg".
    const std::string name = FileNaming::stem(lastPathComponent(source)) + "-comprimida." +
                             std::string(fileExtension(format));
    return FileNaming::unique(name, FileNaming::folderOf(source), existing);
}

bool ImageCompression::keepsCopy(long long originalBytes, long long copyBytes, bool changedFormat,
                                 bool strippedLocation)
{
    return copyBytes > 0 && (copyBytes < originalBytes || changedFormat || strippedLocation);
}

}  // namespace skerrow
