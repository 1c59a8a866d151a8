/*
 * Decides which tray files go to text recognition or to a cut-out, and how the results are put
 * together. Files are chosen by their lower-cased extension, and page counts are capped before
 * reading. Afterwards the recognised texts are joined into one, and the cut-out results are
 * reduced to a single summary. The remaining helpers set render sizes and notice times, and tell
 * whether a result still belongs to the current request.
 */
#include "SkerrowKit/Features/Tray/TrayVision.h"

#include "SkerrowKit/Support/PathComponents.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <algorithm>
#include <cmath>

namespace skerrow::TrayVision {
namespace {

std::string lowerExtension(std::string_view path)
{
    return TextUnits::lowercased(FileNaming::extension(lastPathComponent(path)));
}

}  // namespace

// Holds the same entries as TrayConvert::imageExtensions but is a separate set, so a change to one
// does not reach the other.
const std::set<std::string> imageExtensions = {"png", "jpg",  "jpeg", "heic", "heif",
                                               "tif", "tiff", "gif",  "bmp",  "webp"};

bool isImage(std::string_view path) { return imageExtensions.contains(lowerExtension(path)); }
bool isPDF(std::string_view path) { return lowerExtension(path) == "pdf"; }

std::vector<std::string> cutoutSources(const std::vector<std::string>& paths)
{
    std::vector<std::string> out;
    std::copy_if(paths.begin(), paths.end(), std::back_inserter(out), [](const auto& p) { return isImage(p); });
    return out;
}

std::vector<std::string> textSources(const std::vector<std::string>& paths)
{
    std::vector<std::string> out;
    std::copy_if(paths.begin(), paths.end(), std::back_inserter(out),
                 [](const auto& p) { return isImage(p) || isPDF(p); });
    return out;
}

int pagesToRead(int pageCount) { return std::clamp(pageCount, 0, maxPDFPages); }
bool isTruncated(int pageCount) { return pageCount > maxPDFPages; }

std::string joinText(const std::vector<std::string>& texts)
{
    std::string out;
    for (const auto& text : texts) {
        // Trimmed before the empty test, so text made only of blanks adds no separator: " a ", " "
        // and "b" give a and b with one blank line between.
        const std::string piece = TextUnits::trimmed(text);
        if (piece.empty()) continue;
        if (!out.empty()) out += "\n\n";
        out += piece;
    }
    return out;
}

std::string cutoutDestination(const std::string& image, const FileNaming::Existing& existing)
{
    return FileNaming::unique(FileNaming::stem(lastPathComponent(image)) + " sem fundo.png",
                              FileNaming::folderOf(image), existing);
}

CutoutSummary summarize(const std::vector<CutoutResult>& results)
{
    if (results.empty()) return CutoutSummary::noObject;
    const auto has = [&](CutoutResult r) { return std::find(results.begin(), results.end(), r) != results.end(); };
    // The best result wins: one cut-out made among failures is still done, and a failure outranks
    // finding no object. An empty list counts as no object.
    if (has(CutoutResult::made)) return CutoutSummary::done;
    if (has(CutoutResult::failed)) return CutoutSummary::failed;
    return CutoutSummary::noObject;
}

RenderSize renderSize(double width, double height, int rotation, double maxSide, double scale)
{
    int turn = rotation % 180;
    // The remainder keeps the sign of the rotation, so -90 becomes 90 here, just as 270 does, and
    // the sides are swapped for both.
    if (turn < 0) turn += 180;
    if (turn == 90) std::swap(width, height);
    const double longSide = std::max(width, height);
    // A page of 612 by 792 turned by 90, with maxSide 2048 and scale 3, gets the factor 2048 /
    // 792, about 2.59, and becomes 2048 by about 1583. A long side of 1 or less uses maxSide as
    // the factor, which avoids dividing by zero.
    const double factor = std::min(longSide <= 1 ? maxSide : maxSide / longSide, scale);
    return {width * factor, height * factor};
}

bool resultIsCurrent(int token, int current) { return token == current; }

std::optional<double> noticeSeconds(bool working, bool failure)
{
    // Tested first, so a working notice has no time limit even if `failure` is set.
    if (working) return std::nullopt;
    return failure ? 8.0 : 5.0;
}

std::vector<std::string> serviceFiles(const std::vector<std::string>& items)
{
    std::vector<std::string> out;
    // The empty test must come first, as front() on an empty string is undefined.
    std::copy_if(items.begin(), items.end(), std::back_inserter(out),
                 [](const std::string& item) { return !item.empty() && item.front() == '/'; });
    return out;
}

}  // namespace skerrow::TrayVision
