#pragma once

#include "SkerrowKit/Features/Clipboard/ClipItem.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// The Clipboard tab's filter chips, in the order shown.
enum class ClipFilter { recent, images, colors, text, files, favorites };

namespace ClipFilters {

inline constexpr std::array allCases = {ClipFilter::recent, ClipFilter::images, ClipFilter::colors,
                                        ClipFilter::text,   ClipFilter::files,  ClipFilter::favorites};

/// Its identity: "recent", "images", "colors", "text", "files", "favorites".
std::string_view id(ClipFilter filter);
std::optional<ClipFilter> fromID(std::string_view id);
/// "Recentes", "Imagens", …, localised.
std::string title(ClipFilter filter);
/// The chip's symbol.
std::string_view symbol(ClipFilter filter);
bool matches(ClipFilter filter, const ClipItem& item);

}  // namespace ClipFilters
}  // namespace skerrow
