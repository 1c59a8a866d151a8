/*
 * Draws the artwork into a small fixed pixel buffer and passes those bytes to the tint rules for
 * an average and a background colour.
 */
#include "Skerrow/Home/ArtworkColor.h"

#include "SkerrowKit/Design/ArtworkTint.h"

#include <QPainter>

#include <cstdint>
#include <span>

namespace skerrow {

std::optional<QColor> ArtworkColor::tint(const QImage& artwork)
{
    if (artwork.isNull()) return std::nullopt;
    // 16 × 16 pixels of 4 bytes, 64 bytes a row: the cost does not depend on the artwork's size.
    QImage reduced(16, 16, QImage::Format_RGBA8888_Premultiplied);
    // The span below reads 16 × 64 = 1024 bytes straight through, so rows must have no padding.
    if (reduced.isNull() || reduced.bytesPerLine() != 64) return std::nullopt;
    // A new QImage holds undefined pixels, which would show through transparent artwork.
    reduced.fill(Qt::transparent);
    {
        QPainter painter(&reduced);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, 16, 16), artwork);
    }
    const auto average = ArtworkTint::average(std::span<const std::uint8_t>(reduced.constBits(), 16 * 64));
    if (!average) return std::nullopt;
    const ArtworkTint::RGB colour = ArtworkTint::background(*average);
    return QColor::fromRgbF(float(colour.r), float(colour.g), float(colour.b));
}

}  // namespace skerrow
