#pragma once

#include <string_view>

namespace skerrow {

/// The folder the downloads watch follows.
namespace DownloadsFolder {

/// Text: a plain path; empty or absent means the user's Downloads folder.
inline constexpr std::string_view key = "downloadsFolder";

}  // namespace DownloadsFolder
}  // namespace skerrow
