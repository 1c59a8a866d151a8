#pragma once

#include "Skerrow/Features/Tray/ImageCompressor.h"
#include "Skerrow/Platform/ZipArchives.h"

#include <string>
#include <utility>
#include <vector>

namespace skerrow {

/// The tray's file work: zip or unpack, move into a folder, compress pictures. Sources are never changed,
/// nothing is ever replaced. Blocking: off the main thread.
namespace FileActions {

struct Archived {
    std::vector<std::string> made;
    bool extracting = false;
};
/// Packs the files into one archive beside the first, or unpacks every zip archive into a free folder beside
/// it. A failing archive stops there: what was unpacked before stays and is answered.
Archived archive(const std::vector<std::string>& paths, const ZipArchives::Progress& progress = {});

/// Moves each file into the folder under a free name; answers the moves made, as (from, to).
std::vector<std::pair<std::string, std::string>> move(const std::vector<std::string>& paths, const std::string& folder);

/// One outcome per picture `ImageCompression::accepts`, in order.
std::vector<ImageCompressor::Outcome> compress(const std::vector<std::string>& paths, const ImageCompression& settings);

}  // namespace FileActions
}  // namespace skerrow
