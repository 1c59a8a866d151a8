#pragma once

#include "SkerrowKit/Features/Tray/TrayVision.h"

#include <optional>
#include <string>
#include <vector>

namespace skerrow {

/// One line of tray news under the Tray tab's header.
struct TrayNotice {
    enum class Kind { working, success, failure };
    std::string text;
    Kind kind = Kind::working;
    bool operator==(const TrayNotice&) const = default;
};

/// The words of each tray action's result.
namespace TrayNotices {

TrayNotice working();
TrayNotice emptyTray();
/// The archive or the unpacked folders made; `extracting` when the drop was all zip archives.
TrayNotice archived(const std::vector<std::string>& made, bool extracting);
struct CompressCounts {
    int made = 0;
    int alreadyOptimal = 0;
    int failed = 0;
    int ignored = 0;
};
TrayNotice compressed(const CompressCounts& counts);
/// `note` is the conversion's own message (a failure's text, or the page cap's).
TrayNotice converted(int done, int total, const std::optional<std::string>& note, bool truncated);
TrayNotice textCopied(bool found, bool truncated);
TrayNotice cutout(TrayVision::CutoutSummary summary, int made);
TrayNotice moved(const std::vector<std::string>& moved);
TrayNotice timedOut();

}  // namespace TrayNotices
}  // namespace skerrow
