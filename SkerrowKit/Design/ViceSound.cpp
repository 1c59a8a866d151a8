#include "SkerrowKit/Design/ViceSound.h"

#include "SkerrowKit/Support/Preferences.h"

namespace skerrow::ViceSound {

bool isEnabled(const Preferences& defaults)
{
    // The timer's own sound settings silence the banner too.
    if (const auto kind = defaults.string(kindKey)) {
        if (*kind == "none") return false;
        if (*kind == "bell" || *kind == "soft") return true;
    }
    return defaults.boolean(enabledKey).value_or(true);
}

}  // namespace skerrow::ViceSound
