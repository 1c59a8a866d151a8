#pragma once

#include "SkerrowKit/Support/Geometry.h"

#include <array>
#include <string_view>

namespace skerrow {

/// The live island preview above some pages of the settings window: which pages get it and how it is scaled.
namespace SettingsPreview {

/// The sections "Início", "Abas" and "Aparência", by raw value.
inline constexpr std::array<std::string_view, 3> sectionIDs = {"now", "tabs", "appearance"};
/// The height of the box the preview is drawn in, in points.
inline constexpr double maxHeight = 190;

/// Exactly the raw values of `sectionIDs`, case-sensitive.
bool isShown(std::string_view sectionID);
/// Fits the content into the width and the height without ever enlarging it; 0 when any size is not positive.
double scale(Size content, double availableWidth, double maxHeight);
Size scaledSize(Size content, double availableWidth, double maxHeight);

}  // namespace SettingsPreview
}  // namespace skerrow
