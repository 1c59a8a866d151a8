/*
 * Turns pictures and PDF pages into one text by handing them to tesseract as image files. Each
 * source gets a scratch folder, where PDF pages are drawn or the picture is rewritten upright, and
 * the joined text is returned with a flag for documents cut short.
 */
#include "Skerrow/Features/Tray/VisionActions.h"

#include "Skerrow/Features/Tray/PdfPages.h"
#include "Skerrow/Features/Tray/TrayImages.h"
#include "SkerrowKit/Features/Tray/FileNaming.h"

#include <QDir>

namespace skerrow::VisionActions {
namespace {

constexpr double readTimeout = 120;

std::string read(const std::string& picture, const TrayTools::Cancellation* cancellation)
{
    // tesseract writes the text on its standard output ("stdout" as the output base).
    const auto result = TrayTools::run("tesseract", {picture, "stdout", "-l", "por+eng"}, readTimeout, cancellation,
                                       8 << 20);
    // A failed, stopped or over-limit run counts as no text, so partial output is dropped and the
    // other sources go on.
    if (!result.finishedInLimits() || result.exitCode != 0) return {};
    return result.output;
}

}  // namespace

Recognized recognizeText(const std::vector<std::string>& sources, const TrayTools::Cancellation* cancellation)
{
    Recognized recognized;
    std::vector<std::string> texts;
    for (const auto& source : sources) {
        // Stopping keeps the text read so far; it is still joined and returned.
        if (TrayTools::isCancelled(cancellation)) break;
        // Made anew in each pass and removed at its end, so the fixed name image.png cannot meet
        // an earlier source's picture.
        TrayTools::ScratchFolder scratch(QDir::tempPath().toStdString());
        if (scratch.path().empty()) continue;
        if (TrayVision::isPDF(source)) {
            const auto document = PdfPages::read(source, TrayVision::maxPDFPages, cancellation);
            // A document that is unreadable or locked is skipped without a sign in the result.
            if (!document || document->locked) continue;
            const int count = TrayVision::pagesToRead(document->pageCount);
            for (const auto& [page, file] : PdfPages::draw(source, *document, count, scratch.path(), cancellation)) {
                texts.push_back(read(file, cancellation));
            }
            if (TrayVision::isTruncated(document->pageCount)) recognized.truncated = true;
            continue;
        }
        // The picture turned upright, as tesseract reads no orientation tag.
        const auto loaded = TrayImages::load(source, true, cancellation);
        const std::string upright = scratch.path() + "/image.png";
        if (!loaded || !TrayImages::write(loaded->image, upright, TrayImages::Type::png, 100, cancellation)) continue;
        texts.push_back(read(upright, cancellation));
    }
    recognized.text = TrayVision::joinText(texts);
    return recognized;
}

TrayVision::CutoutResult removeBackground(const std::string&) { return TrayVision::CutoutResult::failed; }

}  // namespace skerrow::VisionActions
