#pragma once

#include "SkerrowKit/Features/Tray/FileNaming.h"

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// Text recognition and cut-outs of tray files, planned: which files qualify, the page cap, how texts join and
/// the names of the files made.
namespace TrayVision {

enum class CutoutResult { made, noObject, failed };
enum class CutoutSummary { done, noObject, failed };

struct RenderSize {
    double width = 0;
    double height = 0;
};

extern const std::set<std::string> imageExtensions;
inline constexpr int maxPDFPages = 20;
inline constexpr std::array<std::string_view, 2> recognitionLanguages = {"pt-BR", "en-US"};
/// Seconds the island waits for a recognition, cut-out or conversion.
inline constexpr double workTimeout = 60;

bool isImage(std::string_view path);
bool isPDF(std::string_view path);
std::vector<std::string> cutoutSources(const std::vector<std::string>& paths);
std::vector<std::string> textSources(const std::vector<std::string>& paths);
/// How many pages of a document are read.
int pagesToRead(int pageCount);
bool isTruncated(int pageCount);
/// Trimmed, empty ones left out, a blank line between.
std::string joinText(const std::vector<std::string>& texts);
std::string cutoutDestination(const std::string& image, const FileNaming::Existing& existing);
CutoutSummary summarize(const std::vector<CutoutResult>& results);
/// A page's pixels: the rotated size times `scale`, its long side held to `maxSide`.
RenderSize renderSize(double width, double height, int rotation, double maxSide, double scale);
bool resultIsCurrent(int token, int current);
/// How long a notice stays: until replaced while working, 8 s for a failure, else 5 s.
std::optional<double> noticeSeconds(bool working, bool failure);
/// The absolute paths among the items, in order.
std::vector<std::string> serviceFiles(const std::vector<std::string>& items);

}  // namespace TrayVision
}  // namespace skerrow
