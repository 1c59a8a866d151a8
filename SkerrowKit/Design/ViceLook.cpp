#include "SkerrowKit/Design/ViceLook.h"

#include "SkerrowKit/Agents/AgentAlert.h"
#include "SkerrowKit/Design/SeasonLook.h"
#include "SkerrowKit/Features/Tray/DurationNotice.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/Preferences.h"

#include <cmath>

namespace skerrow {

namespace ViceLook {

bool isOn(std::string_view key, const Preferences& defaults, Date now, const Calendar& calendar)
{
    if (!SeasonLooks::current(defaults, now, calendar)) return false;
    return defaults.boolean(key).value_or(true);
}

bool inSeason(const Preferences& defaults, Date now, const Calendar& calendar)
{
    return SeasonLooks::current(defaults, now, calendar).has_value();
}

bool triggersBanner(const AgentAlert& alert) { return alert.kind == AgentAlert::Kind::finished; }

std::string bannerSubtitle(std::string_view project, std::optional<double> duration)
{
    std::string subtitle(project);
    const auto time = duration ? DurationNotice::format(*duration) : std::nullopt;
    if (time && !time->empty()) {
        if (!subtitle.empty()) subtitle += " \u00B7 ";
        subtitle += *time;
    }
    return subtitle;
}

ActivityItem bannerActivity(const AgentAlert& alert, Date now)
{
    const std::string title = L("TAREFA CONCLUÍDA");
    const std::string subtitle = bannerSubtitle(alert.project, alert.turnDuration);
    // The id of mirrored notifications: the banner takes a notification card's place.
    ActivityItem item("notification", ActivityKind::notification, title, subtitle, std::nullopt, ActivityTone::success,
                      now + bannerDuration);
    item.card = NotificationCard{title, subtitle};
    item.vice = true;
    return item;
}

}  // namespace ViceLook

int wantedStars(double percent)
{
    if (!std::isfinite(percent)) return 0;
    int lit = 0;
    for (const double threshold : ViceLook::starThresholds) {
        if (percent >= threshold) ++lit;
    }
    return lit;
}

}  // namespace skerrow
