/*
 * Walks the listed keys until one holds a value; the tray file counts only when none does.
 */
#include "SkerrowKit/Config/PriorUse.h"

#include "SkerrowKit/Support/Preferences.h"

namespace skerrow::PriorUse {

bool found(const Preferences& defaults, bool trayFileExists)
{
    for (const std::string_view key : keys) {
        if (defaults.object(key)) return true;
    }
    return trayFileExists;
}

}  // namespace skerrow::PriorUse
