#pragma once

#include "Skerrow/Features/Tray/TrayTools.h"
#include "SkerrowKit/Features/Tray/TrayConvert.h"

#include <optional>
#include <string>
#include <vector>

namespace skerrow {

/// The tray's conversions carried out: pictures re-encoded with Qt's codecs (HEIC through libheif's programs),
/// PDF pages drawn by poppler's pdftoppm, pictures gathered into one PDF, and video and sound by ffmpeg. Every
/// file is made beside its source under a free name and takes that name only once whole. Blocking: off the
/// main thread; `cancellation` stops the running program and skips the files left.
namespace ConvertActions {

struct Outcome {
    std::vector<std::string> files;
    int done = 0;
    int total = 0;
    /// The last failure's text, or the page cap's note.
    std::optional<std::string> message;
    /// A PDF had more pages than were drawn.
    bool truncated = false;
};

Outcome convert(const std::vector<std::string>& sources, TrayConvert::Format format,
                const TrayTools::Cancellation* cancellation);

}  // namespace ConvertActions
}  // namespace skerrow
