#pragma once

#include <string>
#include <string_view>

namespace skerrow::DisplayFileName {

/// A long name without spaces cut in the middle to exactly `limit` characters, keeping a short extension:
/// "IMG…6.heic" for "IMG_20240101_123456.heic" at 10.
std::string shortened(std::string_view name, int limit);

}  // namespace skerrow::DisplayFileName
