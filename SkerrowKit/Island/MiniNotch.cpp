/*
 * Maps each handle size and border to its raw name and localized title, and each size to its
 * dimensions. The name, title and stored-value functions of an enum share one table, so a new case
 * needs a row here besides its entry in allCases, and a new size also needs a branch in the
 * switch.
 */
#include "SkerrowKit/Island/MiniNotch.h"

#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/RawValues.h"

namespace skerrow {
namespace {

// The second column is matched against stored text, so renaming an entry would turn a choice
// already stored under the old name into the default. The third is the text handed to L.
constexpr std::array<RawCase<MiniNotchSize>, 3> sizeTable = {{
    {MiniNotchSize::small, "small", "Pequeno"},
    {MiniNotchSize::medium, "medium", "Médio"},
    {MiniNotchSize::large, "large", "Grande"},
}};

constexpr std::array<RawCase<MiniNotchBorder>, 3> borderTable = {{
    {MiniNotchBorder::none, "none", "Sem borda"},
    {MiniNotchBorder::sides, "sides", "Laterais e fundo"},
    {MiniNotchBorder::full, "full", "Completa"},
}};

}  // namespace

namespace MiniNotchSizes {

std::string_view rawValue(MiniNotchSize value) { return rowOf(sizeTable, value).raw; }
std::optional<MiniNotchSize> fromRawValue(std::string_view raw) { return caseNamed(sizeTable, raw); }
MiniNotchSize fromStored(std::optional<std::string_view> stored) { return storedCase(sizeTable, stored, default_); }
std::string title(MiniNotchSize value) { return L(rowOf(sizeTable, value).title); }

Size size(MiniNotchSize value)
{
    switch (value) {
    case MiniNotchSize::small: return {100, 14};
    case MiniNotchSize::medium: return {140, 18};
    case MiniNotchSize::large: return {190, 24};
    }
    // Reached only by a value outside the enumerators, such as one made by a cast; it gets the
    // medium dimensions.
    return {140, 18};
}

// Half the height rounds the corners into a half circle: medium is 18 high, so its radius is 9.
double radius(MiniNotchSize value) { return size(value).height / 2; }

}  // namespace MiniNotchSizes

namespace MiniNotchBorders {

std::string_view rawValue(MiniNotchBorder value) { return rowOf(borderTable, value).raw; }
std::optional<MiniNotchBorder> fromRawValue(std::string_view raw) { return caseNamed(borderTable, raw); }
MiniNotchBorder fromStored(std::optional<std::string_view> stored) { return storedCase(borderTable, stored, default_); }
std::string title(MiniNotchBorder value) { return L(rowOf(borderTable, value).title); }

}  // namespace MiniNotchBorders
}  // namespace skerrow
