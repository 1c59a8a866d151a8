/*
 * Chooses the style that fills the island and computes how opaque its tint must be for the text to
 * stay readable. resolve() maps the stored text to a style the system can show. For glass, the
 * luminance of the text goes through dimming() to give the least tint, and the user's intensity
 * then moves the tint from there up to maxTint.
 */
#include "SkerrowKit/Island/IslandBackground.h"

#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/RawValues.h"

#include <algorithm>
#include <cmath>

namespace skerrow {

namespace IslandBackgrounds {

std::string_view rawValue(IslandBackground kind)
{
    switch (kind) {
    case IslandBackground::black: return "black";
    case IslandBackground::glass: return "glass";
    case IslandBackground::blackGlass: return "blackGlass";
    case IslandBackground::image: return "image";
    }
    return "black";
}

std::optional<IslandBackground> fromRawValue(std::string_view raw)
{
    return caseWithRaw(allCases, raw, [](auto kind) { return rawValue(kind); });
}

std::string title(IslandBackground kind)
{
    switch (kind) {
    case IslandBackground::black: return L("Preto");
    case IslandBackground::glass: return L("Liquid Glass");
    case IslandBackground::blackGlass: return L("Preto + glass");
    case IslandBackground::image: return L("Imagem");
    }
    return L("Preto");
}

std::vector<IslandBackground> options(int osMajor)
{
    std::vector<IslandBackground> out;
    for (auto kind : allCases) {
        if (!needsGlass(kind) || osMajor >= glassMinimumMajor) out.push_back(kind);
    }
    return out;
}

IslandBackground resolve(const std::optional<std::string>& stored, int osMajor, bool imageAvailable)
{
    const bool hasGlass = osMajor >= glassMinimumMajor;
    // Nothing stored prefers glass, whereas a stored text that matches no style gives black even
    // where glass exists.
    if (!stored) return hasGlass ? IslandBackground::glass : IslandBackground::black;
    const auto kind = fromRawValue(*stored);
    if (!kind) return IslandBackground::black;
    switch (*kind) {
    case IslandBackground::glass: return hasGlass ? IslandBackground::glass : IslandBackground::black;
    case IslandBackground::blackGlass: return hasGlass ? IslandBackground::blackGlass : IslandBackground::black;
    case IslandBackground::image: return imageAvailable ? IslandBackground::image : IslandBackground::black;
    case IslandBackground::black: return IslandBackground::black;
    }
    return IslandBackground::black;
}

}  // namespace IslandBackgrounds

namespace GlassIntensity {

double minOpenOpacity()
{
    // With the present constants dimming() gives about 0.73 for a backdrop of 0.6, so openFloor,
    // 0.88, decides. A brighter assumed backdrop can raise the result above the floor.
    return std::max(BackgroundContrast::dimming(worstBackdropLuminance, BackgroundContrast::textLuminance()),
                    openFloor);
}

double minTint() { return minOpenOpacity(); }

double clamped(std::optional<double> intensity)
{
    // An infinite intensity gives the default too, not the nearer end of the range.
    if (!intensity || !std::isfinite(*intensity)) return defaultValue;
    if (*intensity <= 0) return 0;
    if (*intensity > 1) return 1;
    return *intensity;
}

double tintOpacity(std::optional<double> intensity, IslandBackground kind)
{
    const double low = minTint();
    // Linear between the two ends: the default intensity 0.35 gives 0.88 + 0.35 * 0.09 = 0.9115.
    const double tint = low + clamped(intensity) * (maxTint - low);
    if (kind == IslandBackground::blackGlass) return std::max(tint, blackGlassFloor);
    return tint;
}

double solidFloor(IslandBackground kind, bool expanded)
{
    return IslandBackgrounds::needsGlass(kind) && expanded ? 0 : 1;
}

bool usesClearGlass(std::optional<double> intensity, IslandBackground kind)
{
    return kind == IslandBackground::glass && clamped(intensity) < clearBelow;
}

}  // namespace GlassIntensity

namespace BackgroundContrast {

namespace {
double linear(double channel)
{
    // Written as a negated comparison so that NaN also counts as 0.
    if (!(channel > 0)) return 0;
    const double s = std::min(channel, 255.0) / 255;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}
}  // namespace

double luminance(double r, double g, double b) { return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b); }

double ratio(double first, double second)
{
    // The order of the arguments does not matter, and 0.05 keeps the divisor above zero: white on
    // black gives 1.05 / 0.05 = 21.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

double textLuminance()
{
    static const double value = luminance(245, 245, 247);
    return value;
}

double dimming(double maxLuminance, double text)
{
    double m = maxLuminance;
    // Must come before the clamp, which would let NaN through.
    if (!std::isfinite(m)) m = 1;
    m = std::clamp(m, 0.0, 1.0);
    // The contrast formula solved for the brightest backdrop that still reaches the target: a text
    // luminance of about 0.914 allows about 0.164.
    const double allowed = (text + 0.05) / target - 0.05;
    // The layer scales the luminance by 1 - d. A white picture (1) needs about 0.84; one at 0.2
    // needs about 0.18, which the clamp raises to minimumDim.
    const double d = allowed < m ? 1 - allowed / m : 0;
    return std::clamp(d, minimumDim, 1.0);
}

}  // namespace BackgroundContrast

}  // namespace skerrow
