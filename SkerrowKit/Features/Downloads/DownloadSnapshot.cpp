/*
 * Works out how far a download has got, as a clamped fraction or a whole percent, and takes a
 * finished file's name from its path.
 */
#include "SkerrowKit/Features/Downloads/DownloadSnapshot.h"

#include "SkerrowKit/Support/PathComponents.h"

#include <algorithm>

namespace skerrow {
namespace {

std::optional<double> quotient(const DownloadInProgress& download)
{
    if (!download.expected || *download.expected <= 0) return std::nullopt;
    return static_cast<double>(download.bytes) / static_cast<double>(*download.expected);
}

}  // namespace

std::optional<double> DownloadInProgress::fraction() const
{
    const auto share = quotient(*this);
    if (!share) return std::nullopt;
    // More bytes than expected still give 1, and a negative count gives 0.
    return std::clamp(*share, 0.0, 1.0);
}

std::optional<int> DownloadInProgress::percent() const
{
    // The same condition as in `quotient`, so fraction and percent are present or absent together.
    // The 128-bit product below cannot overflow, and capping the bytes at the expected size limits
    // the result to 100.
    if (!expected || *expected <= 0) return std::nullopt;
    if (bytes <= 0) return 0;
    // In whole numbers: 29 of 100 bytes is 29 %, which the quotient in doubles would round down to 28.
    const auto done = static_cast<__int128>(std::min(bytes, *expected)) * 100 / *expected;
    return static_cast<int>(done);
}

std::string DownloadReady::name() const { return lastPathComponent(path); }

}  // namespace skerrow
