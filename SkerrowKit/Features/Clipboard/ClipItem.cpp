#include "SkerrowKit/Features/Clipboard/ClipItem.h"

#include "SkerrowKit/Support/Localization.h"

#include <algorithm>
#include <cmath>

namespace skerrow {

std::string ClipItem::ageLabel(Date since, Date now)
{
    const double seconds = now - since;
    if (!(seconds >= 60)) return L("agora");
    // Far beyond any real age; keeps the conversion defined.
    const auto minutes = static_cast<long>(std::min(std::trunc(seconds / 60), 1e15));
    if (minutes <= 59) return L("%ld min", minutes);
    if (minutes <= 1439) return L("%ld h", minutes / 60);
    return L("%ld d", minutes / 1440);
}

}  // namespace skerrow
