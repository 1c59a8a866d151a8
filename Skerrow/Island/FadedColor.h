#pragma once

#include <QColor>

#include <algorithm>

namespace skerrow {

/// `color` with its alpha multiplied by `alpha`, kept within [0, 1].
inline QColor fadedColor(QColor color, double alpha)
{
    color.setAlphaF(std::clamp(alpha, 0.0, 1.0) * color.alphaF());
    return color;
}

}  // namespace skerrow
