#pragma once

#include "SkerrowKit/Features/RegionWatch/ImageFingerprint.h"

#include <QImage>

#include <optional>

namespace skerrow::RegionFingerprint {

/// The capture drawn into 32 × 32 grey pixels; nothing for an image that cannot be drawn (null or empty).
std::optional<ImageFingerprint> make(const QImage& capture);

}  // namespace skerrow::RegionFingerprint
