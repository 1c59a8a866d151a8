/*
 * Turns a sleep and its wake into a closed interval in a bounded list, and tests dates against
 * that list and the sleep still open.
 */
#include "SkerrowKit/Features/Timer/SleepLog.h"

#include <algorithm>

namespace skerrow {

void SleepLog::didWake(Date at)
{
    if (!sleepingSince) return;
    const Date start = *sleepingSince;
    // Cleared before the order check, so even a rejected wake ends the sleep.
    sleepingSince.reset();
    if (at < start) return;
    intervals.push_back({start, at});
    if (intervals.size() > kept) intervals.erase(intervals.begin(), intervals.end() - kept);
}

bool SleepLog::covers(Date date) const
{
    if (sleepingSince && date >= *sleepingSince) return true;
    return std::any_of(intervals.begin(), intervals.end(),
                       [date](const Interval& sleep) { return sleep.start <= date && date <= sleep.end; });
}

}  // namespace skerrow
