#pragma once

#include "Skerrow/Features/Tray/TrayTools.h"
#include "SkerrowKit/Features/Tray/ImageCompression.h"

#include <optional>
#include <string>

namespace skerrow {

/// A smaller copy of one picture beside it: turned upright, its long side held to the settings' size,
/// re-encoded as JPEG or HEIC, its location removed unless kept. A copy no better than the original is deleted.
namespace ImageCompressor {

struct Outcome {
    enum class Kind { made, alreadyOptimal, failed } kind = Kind::failed;
    std::string file;
    bool operator==(const Outcome&) const = default;
};

Outcome outcome(const std::string& source, const ImageCompression& settings,
                const TrayTools::Cancellation* cancellation = nullptr);

}  // namespace ImageCompressor
}  // namespace skerrow
