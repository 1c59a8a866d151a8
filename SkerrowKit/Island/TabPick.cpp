/*
 * Maps a pointer position to a slot number and filters out quick repeats of a pick.
 */
#include "SkerrowKit/Island/TabPick.h"

#include <cmath>

namespace skerrow {

int TabPick::slot(double x, double inset, double slot, int count)
{
    if (count <= 0 || !(slot > 0)) return 0;
    const double index = std::floor((x - inset) / slot);
    if (!(index >= 1)) return 0;  // also a position that is not a number
    if (index > count - 1) return count - 1;
    return static_cast<int>(index);
}

bool TabPick::shouldSelect(IslandTab tab, IslandTab current, Date now)
{
    // A time earlier than the last pick, as after a clock change, does not count as a repeat.
    if (last && last->tab == tab && now >= last->at && now - last->at < dedupWindow) return false;
    last = Pick{tab, now};
    return tab != current;
}

}  // namespace skerrow
