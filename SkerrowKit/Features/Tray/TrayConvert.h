#pragma once

#include "SkerrowKit/Features/Tray/FileNaming.h"

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// The tray's conversions planned: which formats the files offer, which files each format takes, and the names
/// of the files made beside their sources.
namespace TrayConvert {

enum class Kind { image, video, audio, pdf };
enum class Format { jpeg, png, heic, mp4H264, mp4HEVC, m4a, pdfPages, imagesToPDF };

inline constexpr std::array<Format, 8> allFormats = {Format::jpeg,     Format::png,        Format::heic,
                                                     Format::mp4H264,  Format::mp4HEVC,    Format::m4a,
                                                     Format::pdfPages, Format::imagesToPDF};

/// Summary of a run: every source converted (with the count), some of them, or none.
struct Summary {
    enum class Kind { all, partial, none } kind = Kind::none;
    int done = 0;
    int total = 0;
    bool operator==(const Summary&) const = default;
};

inline constexpr int maxPDFPages = 200;
/// The image properties a converted image loses: its location.
inline const std::set<std::string> strippedImageMetadataKeys = {"{GPS}"};

extern const std::set<std::string> imageExtensions;
extern const std::set<std::string> videoExtensions;
extern const std::set<std::string> audioExtensions;

std::string_view rawValue(Format format);
std::optional<Format> fromRawValue(std::string_view raw);
/// Shown as it stands in every language.
std::string_view title(Format format);
std::string_view fileExtension(Format format);
Kind sourceKind(Format format);

std::optional<Kind> kind(std::string_view path);
std::vector<std::string> sources(Format format, const std::vector<std::string>& paths);
std::vector<Format> options(const std::vector<std::string>& paths);
int pagesToConvert(int pageCount);
bool isTruncated(int pageCount);
std::string destination(const std::string& source, Format format, const FileNaming::Existing& existing);
/// "<stem> página 007.png" for page 7 of 120.
std::string pageDestination(const std::string& source, int page, int pageCount, const FileNaming::Existing& existing);
/// "<stem>.pdf" for one image, "Imagens.pdf" for more, beside the first; nothing for none.
std::optional<std::string> combinedPDFDestination(const std::vector<std::string>& sources,
                                                  const FileNaming::Existing& existing);
Summary summarize(int done, int total);
template <typename Value>
std::map<std::string, Value> sanitizedImageProperties(std::map<std::string, Value> properties)
{
    for (const auto& key : strippedImageMetadataKeys) properties.erase(key);
    return properties;
}

}  // namespace TrayConvert
}  // namespace skerrow
