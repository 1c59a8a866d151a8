#pragma once

#include "SkerrowKit/Features/Downloads/DownloadSnapshot.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace skerrow {

/// The texts of the downloads card.
namespace DownloadFormat {

/// A file size in decimal units with the locale's decimal mark: "999 bytes", "12 KB", "3,4 MB", "1,25 GB".
std::string size(std::int64_t bytes, std::string_view locale);
/// "42% · 1,2 MB de 3 MB", or the size alone without an expected one.
std::string progress(const DownloadInProgress& download, std::string_view locale);

}  // namespace DownloadFormat
}  // namespace skerrow
