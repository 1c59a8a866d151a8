/*
 * Plans file conversions from paths alone. A path's kind is judged by its lower-cased extension,
 * and one table gives a format's raw value, title, output extension and the kind it takes. The
 * same acceptance test backs both options() and sources(), so a format that is offered has at
 * least one file to take. The destination functions build a name from a source's stem and hand it,
 * with the source's folder and the caller's `existing`, to FileNaming::unique.
 */
#include "SkerrowKit/Features/Tray/TrayConvert.h"

#include "SkerrowKit/Support/PathComponents.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <algorithm>

namespace skerrow::TrayConvert {
namespace {

struct Row {
    std::string_view raw;
    std::string_view title;
    std::string_view extension;
    Kind source;
};

// Indexed by the numeric value of Format, so the rows must stand in the order of the enum:
// Format::m4a is 5 and finds the sixth row. A new format needs its row at the matching place.
constexpr std::array<Row, 8> rows = {{
    {"jpeg", "Imagem JPEG", "jpg", Kind::image},
    {"png", "Imagem PNG", "png", Kind::image},
    {"heic", "Imagem HEIC", "heic", Kind::image},
    {"mp4H264", "Vídeo MP4 (H.264)", "mp4", Kind::video},
    {"mp4HEVC", "Vídeo MP4 (HEVC)", "mp4", Kind::video},
    {"m4a", "Áudio M4A", "m4a", Kind::audio},
    {"pdfPages", "PDF em imagens PNG", "png", Kind::pdf},
    {"imagesToPDF", "Imagens em um PDF", "pdf", Kind::image},
}};

const Row& row(Format format) { return rows[static_cast<std::size_t>(format)]; }

std::string lowerExtension(std::string_view path)
{
    return TextUnits::lowercased(FileNaming::extension(lastPathComponent(path)));
}

bool accepts(Format format, const std::string& path)
{
    const auto sourceKind = kind(path);
    // A path of unknown kind yields an empty optional, which equals no Kind, so it is refused here
    // as well.
    if (sourceKind != row(format).source) return false;
    const std::string ext = lowerExtension(path);
    // An image already in the target format is left out: "a.JPG" is refused for jpeg but taken for
    // png. The other formats take their whole source kind, since an extension such as mp4 does not
    // tell the codec inside.
    switch (format) {
    case Format::jpeg: return ext != "jpg" && ext != "jpeg";
    case Format::png: return ext != "png";
    case Format::heic: return ext != "heic" && ext != "heif";
    default: return true;
    }
}

std::string digits(int number, int width)
{
    std::string text = std::to_string(number);
    // Pads but never cuts: 7 at width 3 gives "007", 1234 stays whole. The comparison also keeps
    // the unsigned subtraction from wrapping around.
    if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    return text;
}

}  // namespace

const std::set<std::string> imageExtensions = {"png", "jpg",  "jpeg", "heic", "heif",
                                               "tif", "tiff", "gif",  "bmp",  "webp"};
const std::set<std::string> videoExtensions = {"mov", "mp4", "m4v"};
const std::set<std::string> audioExtensions = {"m4a", "mp3", "wav", "aac", "aif", "aiff", "caf"};

std::string_view rawValue(Format format) { return row(format).raw; }

// Matches the exact, case-sensitive raw value; an unknown one gives nothing.
std::optional<Format> fromRawValue(std::string_view raw)
{
    for (const Format format : allFormats) {
        if (row(format).raw == raw) return format;
    }
    return std::nullopt;
}

std::string_view title(Format format) { return row(format).title; }
std::string_view fileExtension(Format format) { return row(format).extension; }
Kind sourceKind(Format format) { return row(format).source; }

std::optional<Kind> kind(std::string_view path)
{
    const std::string ext = lowerExtension(path);
    if (imageExtensions.contains(ext)) return Kind::image;
    if (videoExtensions.contains(ext)) return Kind::video;
    if (audioExtensions.contains(ext)) return Kind::audio;
    if (ext == "pdf") return Kind::pdf;
    return std::nullopt;
}

std::vector<std::string> sources(Format format, const std::vector<std::string>& paths)
{
    std::vector<std::string> out;
    std::copy_if(paths.begin(), paths.end(), std::back_inserter(out),
                 [&](const std::string& path) { return accepts(format, path); });
    return out;
}

// The formats come in the order of allFormats, whatever the order of the paths, and one accepting
// file is enough to offer a format.
std::vector<Format> options(const std::vector<std::string>& paths)
{
    std::vector<Format> out;
    for (const Format format : allFormats) {
        if (std::any_of(paths.begin(), paths.end(), [&](const std::string& p) { return accepts(format, p); })) {
            out.push_back(format);
        }
    }
    return out;
}

// 250 pages give 200, and a negative count gives 0. Exactly 200 pages are not truncated.
int pagesToConvert(int pageCount) { return std::clamp(pageCount, 0, maxPDFPages); }
bool isTruncated(int pageCount) { return pageCount > maxPDFPages; }

std::string destination(const std::string& source, Format format, const FileNaming::Existing& existing)
{
    // Both MP4 formats ask for the same name, and for an mp4 source that is the source's own name,
    // so keeping the files apart rests on FileNaming::unique and `existing`.
    const std::string name = FileNaming::stem(lastPathComponent(source)) + "." + std::string(fileExtension(format));
    return FileNaming::unique(name, FileNaming::folderOf(source), existing);
}

std::string pageDestination(const std::string& source, int page, int pageCount, const FileNaming::Existing& existing)
{
    // The padding width is the digit count of the last page number, so that names sort in page
    // order. A page or count below 1 is treated as 1.
    const int width = static_cast<int>(std::to_string(std::max(pageCount, 1)).size());
    const std::string name = FileNaming::stem(lastPathComponent(source)) + " página " +
                             digits(std::max(page, 1), width) + ".png";
    return FileNaming::unique(name, FileNaming::folderOf(source), existing);
}

std::optional<std::string> combinedPDFDestination(const std::vector<std::string>& sources,
                                                  const FileNaming::Existing& existing)
{
    if (sources.empty()) return std::nullopt;
    const std::string name = sources.size() == 1 ? FileNaming::stem(lastPathComponent(sources.front())) + ".pdf"
                                                 : "Imagens.pdf";
    return FileNaming::unique(name, FileNaming::folderOf(sources.front()), existing);
}

Summary summarize(int done, int total)
{
    // Tested before the total, so a run of 0 out of 0 is none rather than all. A `done` above
    // `total` is reported as all, with `total` as the count.
    if (done < 1) return {Summary::Kind::none, 0, 0};
    if (done < total) return {Summary::Kind::partial, done, total};
    return {Summary::Kind::all, total, total};
}

}  // namespace skerrow::TrayConvert
