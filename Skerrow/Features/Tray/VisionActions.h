#pragma once

#include "Skerrow/Features/Tray/TrayTools.h"
#include "SkerrowKit/Features/Tray/TrayVision.h"

#include <string>
#include <vector>

namespace skerrow {

/// Text read from the tray's pictures and PDFs by tesseract, in Portuguese and English, on this computer. There
/// is no subject-segmentation model here, so cut-outs cannot be made. Blocking: off the main thread.
namespace VisionActions {

struct Recognized {
    std::string text;
    bool truncated = false;
};

/// Whether background removal can run here.
constexpr bool cutoutAvailable() { return false; }

Recognized recognizeText(const std::vector<std::string>& sources, const TrayTools::Cancellation* cancellation);
/// Always `failed`: see `cutoutAvailable`.
TrayVision::CutoutResult removeBackground(const std::string& image);

}  // namespace VisionActions
}  // namespace skerrow
