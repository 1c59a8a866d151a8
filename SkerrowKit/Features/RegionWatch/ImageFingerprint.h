#pragma once

#include <cstdint>
#include <vector>

namespace skerrow {

/// A sample reduced to a small grey picture, one byte per pixel, row after row; the app draws it from a capture.
struct ImageFingerprint {
    /// Pixels per side of a fingerprint made from a capture.
    static constexpr int side = 32;

    std::vector<std::uint8_t> pixels;

    /// The mean absolute difference as a share of full scale: 0 for equal lists, 1 for black against white; 1 when
    /// `other` is empty or of another length.
    double difference(const ImageFingerprint& other) const;

    bool operator==(const ImageFingerprint&) const = default;
};

}  // namespace skerrow
