#include "SkerrowKit/Features/Notifications/AccessNudge.h"

#include "SkerrowKit/Support/Localization.h"

namespace skerrow {

bool AccessNudge::update(bool denied)
{
    if (denied && shown) return false;
    shown = denied;
    return denied;
}

ActivityItem AccessNudge::activity(Date now)
{
    return ActivityItem(std::string(activityID), ActivityKind::usageAlert, L("Permitir notificações"),
                        L("O Brimlet não tem acesso às notificações do sistema"), "lock.open", ActivityTone::warning,
                        now + duration);
}

}  // namespace skerrow
