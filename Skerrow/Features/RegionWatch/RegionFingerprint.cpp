/*
 * Reduces a capture to a small square of grey bytes, one per pixel, ignoring the capture's
 * proportions.
 */
#include "Skerrow/Features/RegionWatch/RegionFingerprint.h"

#include <cstring>

namespace skerrow::RegionFingerprint {

std::optional<ImageFingerprint> make(const QImage& capture)
{
    if (capture.isNull() || capture.width() < 1 || capture.height() < 1) return std::nullopt;
    constexpr int side = ImageFingerprint::side;
    const QImage grey = capture.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_Grayscale8);
    if (grey.isNull()) return std::nullopt;
    ImageFingerprint print{std::vector<std::uint8_t>(side * side)};
    // Copied row by row because image rows may be padded; with a side of 32, row 2 lands at byte
    // 64.
    for (int row = 0; row < side; ++row)
        std::memcpy(&print.pixels[std::size_t(row * side)], grey.constScanLine(row), side);
    return print;
}

}  // namespace skerrow::RegionFingerprint
