#pragma once

#include <QColor>
#include <QImage>

#include <optional>

namespace skerrow {

/// The music card's tint of an artwork: the artwork reduced to 16 × 16 premultiplied pixels, averaged and
/// darkened by the tint rules; nothing for a null or fully transparent image.
namespace ArtworkColor {

std::optional<QColor> tint(const QImage& artwork);

}  // namespace ArtworkColor
}  // namespace skerrow
