#pragma once

#include "Skerrow/Features/Tray/TrayTools.h"

#include <optional>
#include <string>
#include <vector>

namespace skerrow {

/// PDF pages drawn as PNG pictures by poppler's programs (pdfinfo, pdftoppm), at twice their size with the long
/// side held to 3000 pixels, on white. Blocking: off the main thread.
namespace PdfPages {

struct Document {
    int pageCount = 0;
    bool locked = false;
    /// Per page drawn: the scale from points to pixels.
    std::vector<double> scales;
};

/// The first `maxPages` pages; nothing when the file is no PDF poppler can open.
std::optional<Document> read(const std::string& path, int maxPages, const TrayTools::Cancellation* cancellation);

/// Pages 1 to `count` drawn into `folder`, in page order; a page that cannot be drawn is left out.
std::vector<std::pair<int, std::string>> draw(const std::string& path, const Document& document, int count,
                                              const std::string& folder, const TrayTools::Cancellation* cancellation);

struct Conversion {
    std::vector<std::string> files;
    std::optional<std::string> failure;
    bool truncated = false;
};
/// Every page up to the cap as "<name> página N.png" beside the PDF.
Conversion convert(const std::string& path, const TrayTools::Cancellation* cancellation);

}  // namespace PdfPages
}  // namespace skerrow
