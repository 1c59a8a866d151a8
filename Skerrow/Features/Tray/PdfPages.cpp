/*
 * Reads a PDF's page count and boxes with pdfinfo, then draws its pages with pdftoppm. read works
 * out a scale for each page, draw groups neighbouring pages of equal scale into one program run,
 * and convert moves the results from a scratch folder to names beside the PDF. The scales list
 * ties the steps together: page n uses entry n - 1, with 0 marking a page to skip.
 */
#include "Skerrow/Features/Tray/PdfPages.h"

#include "SkerrowKit/Features/Tray/FileNaming.h"
#include "SkerrowKit/Features/Tray/TrayConvert.h"
#include "SkerrowKit/Features/Tray/TrayVision.h"
#include "SkerrowKit/Support/Localization.h"

#include <dirent.h>
#include <sys/stat.h>

#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>

namespace skerrow::PdfPages {
namespace {

constexpr double toolTimeout = 120;
constexpr double maxSide = 3000;
constexpr double pageScale = 2;

struct Box {
    double width = 0;
    double height = 0;
    int rotation = 0;
};

/// pdfinfo's "Page    3 CropBox:  x1 y1 x2 y2" and "Page    3 rot:  90" lines.
std::map<int, Box> boxes(const std::string& output)
{
    std::map<int, Box> out;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string word, what;
        int page = 0;
        if (!(words >> word >> page >> what) || word != "Page") continue;
        if (what == "CropBox:") {
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            if (words >> x1 >> y1 >> x2 >> y2) {
                // Corners may be given in either order, hence the absolute difference.
                out[page].width = std::abs(x2 - x1);
                out[page].height = std::abs(y2 - y1);
            }
        } else if (what == "rot:") {
            words >> out[page].rotation;
        }
    }
    return out;
}

std::optional<int> pageCount(const std::string& output)
{
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("Pages:", 0) != 0) continue;
        // Skips the six characters of "Pages:".
        std::istringstream words(line.substr(6));
        int count = 0;
        if (words >> count) return count;
    }
    return std::nullopt;
}

bool exists(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

/// pdftoppm's files, "<root>-<page>.png", by page.
std::map<int, std::string> drawnPages(const std::string& folder)
{
    std::map<int, std::string> out;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) return out;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        // The last dash is the one before the page number, so dashes in the root would do no harm.
        const auto dash = name.rfind('-');
        if (dash == std::string::npos || !name.ends_with(".png")) continue;
        int page = 0;
        // For "page-12.png" the dash is at 4 and the length is 11, so 11 - 4 - 5 = 2 characters
        // remain: "12". The 5 covers the dash and ".png".
        const auto digits = std::string_view(name).substr(dash + 1, name.size() - dash - 5);
        if (std::from_chars(digits.data(), digits.data() + digits.size(), page).ec == std::errc()) {
            out[page] = folder + "/" + name;
        }
    }
    return out;
}

}  // namespace

std::optional<Document> read(const std::string& path, int maxPages, const TrayTools::Cancellation* cancellation)
{
    const auto info = TrayTools::run("pdfinfo", {path}, toolTimeout, cancellation);
    if (!info.finishedInLimits()) return std::nullopt;
    if (info.exitCode != 0) {
        // An encrypted file is told apart from a broken one by pdfinfo's error text, and is
        // answered as a locked document with no pages.
        if (info.errors.find("password") != std::string::npos) return Document{0, true, {}};
        return std::nullopt;
    }
    const auto count = pageCount(info.output);
    if (!count) return std::nullopt;
    Document document{*count, false, {}};
    // pageCount keeps the true total, while boxes and scales stop at maxPages.
    const int drawn = std::min(*count, maxPages);
    if (drawn < 1) return document;
    const auto pages = TrayTools::run("pdfinfo", {"-box", "-f", "1", "-l", std::to_string(drawn), path}, toolTimeout,
                                      cancellation, 1 << 22);
    if (!pages.finishedInLimits() || pages.exitCode != 0) return std::nullopt;
    const auto found = boxes(pages.output);
    for (int page = 1; page <= drawn; ++page) {
        const auto box = found.find(page);
        if (box == found.end()) {
            // The zero holds the page's place, so later pages keep their index.
            document.scales.push_back(0);
            continue;
        }
        const auto size = TrayVision::renderSize(box->second.width, box->second.height, box->second.rotation, maxSide,
                                                 pageScale);
        const bool tooSmall = std::round(size.width) < 1 || std::round(size.height) < 1;
        const double longSide = std::max(box->second.width, box->second.height);
        // The long side is held to 3000 pixels: 842 points keep the scale 2, whereas 2000 points
        // get 3000 / 2000 = 1.5. Sides of one point or less skip the division, which also avoids
        // dividing by zero.
        document.scales.push_back(tooSmall ? 0 : (longSide <= 1 ? pageScale : std::min(maxSide / longSide, pageScale)));
    }
    return document;
}

// count must not exceed the number of scales, since pages index straight into that list.
std::vector<std::pair<int, std::string>> draw(const std::string& path, const Document& document, int count,
                                              const std::string& folder, const TrayTools::Cancellation* cancellation)
{
    // Runs of pages at the same scale are drawn by one pdftoppm.
    int first = 1;
    while (first <= count) {
        if (TrayTools::isCancelled(cancellation)) break;
        const double scale = document.scales[static_cast<std::size_t>(first - 1)];
        // last is a page number, so as an index it points at the following page. Scales 2, 2, 0, 2
        // give the runs 1–2, 3 and 4, and the run with scale 0 is not drawn.
        int last = first;
        while (last < count && document.scales[static_cast<std::size_t>(last)] == scale) ++last;
        if (scale > 0) {
            std::ostringstream dpi;
            // The default six digits could round the resolution. Scale 2 gives 144 dpi, as a point
            // is 1/72 inch.
            dpi.precision(10);
            dpi << 72 * scale;
            // The result is not examined here; the folder listing below shows which pages were
            // produced.
            TrayTools::run("pdftoppm",
                           {"-png", "-cropbox", "-r", dpi.str(), "-f", std::to_string(first), "-l",
                            std::to_string(last), path, folder + "/page"},
                           toolTimeout, cancellation);
        }
        first = last + 1;
    }
    std::vector<std::pair<int, std::string>> out;
    // The map is ordered by page number, so page 10 comes after page 9 whatever order the folder
    // lists them in.
    for (const auto& [page, file] : drawnPages(folder)) {
        if (page >= 1 && page <= count) out.emplace_back(page, file);
    }
    return out;
}

Conversion convert(const std::string& path, const TrayTools::Cancellation* cancellation)
{
    Conversion conversion;
    const auto document = read(path, TrayConvert::maxPDFPages, cancellation);
    if (!document) return conversion;
    // Has to come before the count check: a locked document reports zero pages and would otherwise
    // return without its message.
    if (document->locked) {
        conversion.failure = L("Este PDF está protegido por senha.");
        return conversion;
    }
    const int count = TrayConvert::pagesToConvert(document->pageCount);
    if (count < 1) return conversion;
    // The scratch folder must outlive the loop that places its files.
    TrayTools::ScratchFolder scratch(FileNaming::folderOf(path));
    if (scratch.path().empty()) return conversion;
    const auto pages = draw(path, *document, count, scratch.path(), cancellation);
    // A stopped pdftoppm may have left its last page half-written.
    if (TrayTools::isCancelled(cancellation)) return conversion;
    for (const auto& [page, file] : pages) {
        // The full page count is passed, not the capped one, and names are checked against the
        // disk after each earlier page has been placed.
        const std::string wanted = TrayConvert::pageDestination(path, page, document->pageCount, exists);
        if (auto placed = TrayTools::place(file, wanted)) conversion.files.push_back(*placed);
    }
    conversion.truncated = TrayConvert::isTruncated(document->pageCount);
    return conversion;
}

}  // namespace skerrow::PdfPages
