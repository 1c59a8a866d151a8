#pragma once

#include <string_view>

namespace skerrow {

/// The texts whose wording names a facility of the original platform that this one does not have: each has
/// the wording that is true here. Keys stay the original texts, so a translation table keeps working.
namespace PlatformTexts {

/// The wording for this platform; the text itself when it needs none.
std::string_view here(std::string_view text);

}  // namespace PlatformTexts
}  // namespace skerrow
