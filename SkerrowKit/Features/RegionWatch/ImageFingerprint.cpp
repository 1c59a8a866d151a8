/*
 * Scores how far apart two grey pictures are, as the single number WatchState holds against its
 * threshold.
 */
#include "SkerrowKit/Features/RegionWatch/ImageFingerprint.h"

#include <cstdlib>

namespace skerrow {

double ImageFingerprint::difference(const ImageFingerprint& other) const
{
    // Past this check the list is not empty, so the division below has a non-zero divisor.
    if (other.pixels.empty() || other.pixels.size() != pixels.size()) return 1.0;
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) sum += std::abs(int(pixels[i]) - int(other.pixels[i]));
    return double(sum) / (double(pixels.size()) * 255.0);
}

}  // namespace skerrow
