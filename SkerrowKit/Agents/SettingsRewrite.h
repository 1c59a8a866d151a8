#pragma once

#include <string_view>

namespace skerrow {

/// How much of a settings file the user also edits a write of ours changes. The writers lay the whole file out
/// anew (keys sorted, one value a line), so a file laid out otherwise changes far beyond our entries.
namespace SettingsRewrite {

/// Whether `after` keeps every line of `before` but those of our hooks (the ones that name our helper), in their
/// order: the write only adds lines, and rewrites our own.
bool keepsTheRest(std::string_view before, std::string_view after);

}  // namespace SettingsRewrite
}  // namespace skerrow
