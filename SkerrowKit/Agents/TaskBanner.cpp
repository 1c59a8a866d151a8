/*
 * Builds the banner item for a finished agent turn. The caller has to ask triggers first, because
 * activity does not check the alert's kind.
 */
#include "SkerrowKit/Agents/TaskBanner.h"

#include "SkerrowKit/Agents/AgentAlert.h"
#include "SkerrowKit/Design/ViceLook.h"
#include "SkerrowKit/Features/Downloads/DurationNotice.h"
#include "SkerrowKit/Support/Localization.h"

namespace skerrow::TaskBanner {

bool triggers(const AgentAlert& alert) { return alert.kind == AgentAlert::Kind::finished; }

std::string subtitle(std::string_view project, std::optional<double> duration)
{
    std::string text(project);
    // A missing duration and one that formats to nothing end alike: the project stands alone, with
    // no separator after it.
    const auto time = duration ? DurationNotice::format(*duration) : std::nullopt;
    if (time && !time->empty()) {
        // Without a project the time stands alone, with no dot in front.
        if (!text.empty()) text += " \u00B7 ";
        text += *time;
    }
    return text;
}

ActivityItem activity(const AgentAlert& alert, Date now)
{
    const std::string title = L("TAREFA CONCLUÍDA");
    const std::string second = subtitle(alert.project, alert.turnDuration);
    // The id of mirrored notifications: the banner takes a notification card's place.
    ActivityItem item("notification", ActivityKind::notification, title, second, std::nullopt, ActivityTone::success,
                      now + ViceLook::bannerDuration);
    // The card repeats the item's own title and second line, so both must come from the same
    // strings.
    item.card = NotificationCard{title, second};
    item.vice = true;
    return item;
}

}  // namespace skerrow::TaskBanner
