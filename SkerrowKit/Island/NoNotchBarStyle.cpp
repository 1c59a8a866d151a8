/*
 * Converts the bar style to and from its raw name and gives its localized title, with all the
 * lookups reading one table.
 */
#include "SkerrowKit/Island/NoNotchBarStyle.h"

#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/RawValues.h"

namespace skerrow::NoNotchBarStyles {
namespace {

// The raw names are matched against stored text, so renaming one would send a choice stored under
// it back to `handle`.
constexpr std::array<RawCase<NoNotchBarStyle>, 3> table = {{
    {NoNotchBarStyle::handle, "handle", "Ilha pequena até haver atividade ou mouse"},
    {NoNotchBarStyle::alwaysVisible, "alwaysVisible", "Ilha sempre visível"},
    {NoNotchBarStyle::activityOnly, "activityOnly", "Escondida até haver atividade ou mouse"},
}};

}  // namespace

std::string_view rawValue(NoNotchBarStyle value) { return rowOf(table, value).raw; }
std::optional<NoNotchBarStyle> fromRawValue(std::string_view raw) { return caseNamed(table, raw); }
NoNotchBarStyle fromStored(std::optional<std::string_view> stored) { return storedCase(table, stored, default_); }
std::string title(NoNotchBarStyle value) { return L(rowOf(table, value).title); }

}  // namespace skerrow::NoNotchBarStyles
