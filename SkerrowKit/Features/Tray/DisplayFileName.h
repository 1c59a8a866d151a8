#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace skerrow::DisplayFileName {

/// Whether a text fits where the name is shown.
using Fits = std::function<bool(std::string_view text)>;

/// The one way a file name is cut to its room: the name itself when it fits; else as much of it as fits, cut in
/// the middle with "…" and its extension kept whole: "relatorio-f…jeto.pdf". An extension that leaves no room for
/// a character of the name before it goes too, and then the whole name is cut in the middle. Cuts fall between
/// characters only.
std::string elided(std::string_view name, const Fits& fits);

}  // namespace skerrow::DisplayFileName
