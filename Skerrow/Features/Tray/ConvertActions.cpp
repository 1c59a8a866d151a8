/*
 * Turns a list of source files into new files of one requested format and tallies the result.
 * convert picks a route by format: single pictures go through TrayImages, PDFs through PdfPages, a
 * set of pictures through Qt's PDF writer, and video or sound through ffprobe and ffmpeg. Apart
 * from the PdfPages route, the helpers here share one pattern: choose a free destination name,
 * write to a temporary path in the same folder, then discard it or hand it to TrayTools::place.
 * The state kept between calls is ffmpeg's encoder listing.
 */
#include "Skerrow/Features/Tray/ConvertActions.h"

#include "Skerrow/Features/Tray/PdfPages.h"
#include "Skerrow/Features/Tray/TrayImages.h"
#include "SkerrowKit/Support/Localization.h"

#include <QImageReader>
#include <QPainter>
#include <QPdfWriter>

#include <sys/stat.h>

#include <mutex>
#include <sstream>

namespace skerrow::ConvertActions {
namespace {

using Format = TrayConvert::Format;

/// A media export may run long; the island's own time limit usually ends it sooner.
constexpr double exportTimeout = 3600;
constexpr double probeTimeout = 30;

// lstat examines the entry itself, so a symbolic link whose target is gone still counts as a taken
// name.
bool exists(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

std::optional<std::string> image(const std::string& source, Format format, const TrayTools::Cancellation* cancel)
{
    const auto loaded = TrayImages::load(source, false, cancel);
    if (!loaded) return std::nullopt;
    // heic is the fallback branch, so the caller must pass nothing but jpeg, png or heic, as
    // convert does.
    const TrayImages::Type type = format == Format::jpeg  ? TrayImages::Type::jpeg
                                  : format == Format::png ? TrayImages::Type::png
                                                          : TrayImages::Type::heic;
    const std::string wanted = TrayConvert::destination(source, format, exists);
    const std::string temporary = TrayTools::temporaryPath(FileNaming::folderOf(wanted), TrayImages::extension(type));
    if (!TrayImages::write(loaded->image, temporary, type, 90, cancel)) {
        TrayTools::discard(temporary);
        return std::nullopt;
    }
    // HEIC was decoded upright; the others keep their pixels and their orientation tag.
    TrayImages::copyMetadata(source, temporary, false, loaded->type == TrayImages::Type::heic);
    return TrayTools::place(temporary, wanted);
}

std::optional<std::string> imagesToPDF(const std::vector<std::string>& sources, const TrayTools::Cancellation* cancel)
{
    const auto wanted = TrayConvert::combinedPDFDestination(sources, exists);
    if (!wanted) return std::nullopt;
    const std::string temporary = TrayTools::temporaryPath(FileNaming::folderOf(*wanted), "pdf");
    bool any = false;
    {
        // The writer has a block of its own so that it is destroyed, and the file closed, before
        // the temporary is discarded or placed below.
        QPdfWriter writer(QString::fromStdString(temporary));
        // At 72 units per inch one drawing unit is one point. With the margins at zero, an 800 by
        // 600 picture exactly fills its 800 by 600 point page.
        writer.setResolution(72);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // Starting the painter opens the first page, and a page size set later takes effect from
        // the next one. So the painter waits for the first picture that loads, and the size is set
        // before either emplace or newPage.
        std::optional<QPainter> painter;
        for (const auto& source : sources) {
            const auto loaded = TrayImages::load(source, true, cancel);
            if (!loaded) continue;
            // One point per pixel, the page the picture's own size.
            writer.setPageSize(QPageSize(QSizeF(loaded->image.width(), loaded->image.height()), QPageSize::Point));
            if (!painter) {
                painter.emplace(&writer);
            } else if (!writer.newPage()) {
                continue;
            }
            painter->drawImage(QRectF(0, 0, loaded->image.width(), loaded->image.height()), loaded->image);
            any = true;
        }
        // Ending the painter completes the document; it has to happen while the writer still
        // exists.
        if (painter) painter->end();
    }
    if (!any) {
        TrayTools::discard(temporary);
        return std::nullopt;
    }
    return TrayTools::place(temporary, *wanted);
}

/// The kinds of stream the file holds, as ffprobe sees them; nothing when it cannot be read.
std::optional<std::string> streams(const std::string& source, const TrayTools::Cancellation* cancel)
{
    // The answer is one word per stream, such as "video" and "audio" on separate lines, which
    // exportMedia searches. The "file:" prefix keeps a name containing a colon from being taken
    // for a protocol.
    const auto result = TrayTools::run(
        "ffprobe", {"-v", "error", "-show_entries", "stream=codec_type", "-of", "csv=p=0", "file:" + source},
        probeTimeout, cancel);
    if (!result.finishedInLimits() || result.exitCode != 0) return std::nullopt;
    return result.output;
}

// Tells whether the installed ffmpeg lists this encoder. call_once lets several worker threads ask
// at the same time: one fills the listing, the others wait, and afterwards it is just read.
bool hasEncoder(std::string_view name)
{
    static std::once_flag once;
    static std::string listing;
    std::call_once(once, [] {
        // No cancellation is passed because the listing outlives the request that happened to
        // trigger it.
        const auto result = TrayTools::run("ffmpeg", {"-hide_banner", "-encoders"}, probeTimeout, nullptr, 1 << 20);
        if (result.finishedInLimits()) listing = result.output;
    });
    // The spaces on both sides demand a whole word: "aac" does not match an entry such as
    // "libfdk_aac".
    return listing.find(" " + std::string(name) + " ") != std::string::npos;
}

// exportMedia fills exactly one of the two: the placed file, or a text to show.
struct Export {
    std::optional<std::string> file;
    std::optional<std::string> failure;
};

Export exportMedia(const std::string& source, Format format, const TrayTools::Cancellation* cancel)
{
    const std::string incompatible = format == Format::mp4HEVC
                                         ? L("Este computador não exporta HEVC para esse vídeo.")
                                         : L("Esse arquivo não pode ser convertido para esse formato.");
    const auto kinds = streams(source, cancel);
    const bool wantsVideo = format != Format::m4a;
    const std::string videoEncoder = format == Format::mp4HEVC ? "libx265" : "libx264";
    // Refuses before any encoding starts. A video format needs a video stream and its own encoder,
    // m4a needs an audio stream, and aac is required in both cases because both argument lists
    // below name it.
    if (!kinds || kinds->find(wantsVideo ? "video" : "audio") == std::string::npos ||
        (wantsVideo && !hasEncoder(videoEncoder)) || !hasEncoder("aac")) {
        return {std::nullopt, incompatible};
    }
    const std::string wanted = TrayConvert::destination(source, format, exists);
    const std::string temporary = TrayTools::temporaryPath(FileNaming::folderOf(wanted),
                                                           TrayConvert::fileExtension(format));
    // ffmpeg applies options to the file that follows them, so the input comes first, then the
    // codec options, and the output path must be appended last. -nostdin stops ffmpeg from waiting
    // for keyboard input.
    std::vector<std::string> arguments = {"-nostdin", "-hide_banner", "-loglevel",     "error",
                                          "-n",       "-i",           "file:" + source};
    if (format == Format::m4a) {
        // -vn leaves out the picture stream, including cover art; "ipod" is ffmpeg's name for the
        // m4a container.
        arguments.insert(arguments.end(), {"-vn", "-c:a", "aac", "-b:a", "256k", "-f", "ipod"});
    } else {
        if (format == Format::mp4HEVC) {
            // The hvc1 tag is what Apple's players expect for HEVC in mp4. The CRF numbers of x265
            // and x264 are separate scales, so 22 here and 18 below should not be compared
            // directly.
            arguments.insert(arguments.end(), {"-c:v", "libx265", "-crf", "22", "-tag:v", "hvc1"});
        } else {
            arguments.insert(arguments.end(), {"-c:v", "libx264", "-crf", "18", "-preset", "slow"});
        }
        // yuv420p is the pixel layout most players can decode, and +faststart moves the index to
        // the front so playback can begin before the whole file is read.
        arguments.insert(arguments.end(), {"-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "192k", "-movflags",
                                           "+faststart", "-f", "mp4"});
    }
    arguments.push_back("file:" + temporary);
    const auto result = TrayTools::run("ffmpeg", arguments, exportTimeout, cancel);
    if (!result.finishedInLimits() || result.exitCode != 0) {
        TrayTools::discard(temporary);
        return {std::nullopt, L("Não deu para converter.")};
    }
    auto placed = TrayTools::place(temporary, wanted);
    if (!placed) return {std::nullopt, L("Não deu para converter.")};
    return {placed, std::nullopt};
}

}  // namespace

Outcome convert(const std::vector<std::string>& sources, TrayConvert::Format format,
                const TrayTools::Cancellation* cancellation)
{
    Outcome outcome;
    // Starts as one per source; the combined PDF overrides it with 1, since many pictures give one
    // file.
    outcome.total = static_cast<int>(sources.size());
    switch (format) {
    case Format::jpeg:
    case Format::png:
    case Format::heic:
        for (const auto& source : sources) {
            // Cancelling ends the loop but keeps the files already made, so done can stay below
            // total.
            if (TrayTools::isCancelled(cancellation)) break;
            if (auto made = image(source, format, cancellation)) {
                outcome.files.push_back(*made);
                ++outcome.done;
            }
        }
        break;
    case Format::pdfPages:
        for (const auto& source : sources) {
            if (TrayTools::isCancelled(cancellation)) break;
            const auto pages = PdfPages::convert(source, cancellation);
            if (pages.failure) outcome.message = *pages.failure;
            // Counts PDFs, not pages: one PDF of five pages adds five files but raises done by
            // one.
            if (!pages.files.empty()) ++outcome.done;
            outcome.files.insert(outcome.files.end(), pages.files.begin(), pages.files.end());
            // Handled after the failure text, so for the same PDF the page cap's note wins.
            if (pages.truncated) {
                outcome.truncated = true;
                outcome.message = L("Convertidas as primeiras 200 páginas.");
            }
        }
        break;
    case Format::imagesToPDF:
        outcome.total = 1;
        if (auto made = imagesToPDF(sources, cancellation)) {
            outcome.files.push_back(*made);
            outcome.done = 1;
        }
        break;
    case Format::mp4H264:
    case Format::mp4HEVC:
    case Format::m4a:
        for (const auto& source : sources) {
            if (TrayTools::isCancelled(cancellation)) break;
            const auto made = exportMedia(source, format, cancellation);
            if (made.file) {
                outcome.files.push_back(*made.file);
                ++outcome.done;
            } else {
                // A later failure replaces an earlier one, while a later success leaves the
                // message standing.
                outcome.message = made.failure;
            }
        }
        break;
    }
    return outcome;
}

}  // namespace skerrow::ConvertActions
