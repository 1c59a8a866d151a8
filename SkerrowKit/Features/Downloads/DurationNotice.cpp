/*
 * Words a duration in its largest fitting units and wraps it in a short-lived notice for a
 * finished download.
 */
#include "SkerrowKit/Features/Downloads/DurationNotice.h"

#include "SkerrowKit/Support/Localization.h"

#include <algorithm>
#include <cmath>

namespace skerrow::DurationNotice {

std::optional<std::string> format(TimeInterval seconds)
{
    // The negated comparison also rejects NaN, which a plain "less than" test would let through.
    if (!(seconds >= minimum)) return std::nullopt;
    // Far beyond any real duration; keeps the conversion defined.
    const auto whole = static_cast<long long>(std::trunc(std::min(seconds, 1e15)));
    if (whole < 60) return L("%ld s", whole);
    if (whole < 3600) return L("%ld min", whole / 60);
    const long long hours = whole / 3600;
    // 3900 s are 65 minutes, and 65 % 60 leaves 5, giving "1 h 5 min"; 3659 s give just "1 h".
    const long long minutes = whole / 60 % 60;
    if (minutes != 0) return L("%ld h %ld min", hours, minutes);
    return L("%ld h", hours);
}

std::optional<ActivityItem> downloadItem(TimeInterval seconds, Date now)
{
    const auto took = format(seconds);
    if (!took) return std::nullopt;
    // The fixed identifier is shared by all these notices, and the last argument ends this one
    // `noticeDuration` after `now`.
    return ActivityItem(std::string(downloadID), ActivityKind::device, L("Feito em %@", *took), std::nullopt,
                        "arrow.down.circle.fill", ActivityTone::success, now + noticeDuration);
}

}  // namespace skerrow::DurationNotice
