#include "Skerrow/Agents/PhonePushService.h"

namespace skerrow {

PhonePushService& PhonePushService::shared()
{
    static PhonePushService instance;
    return instance;
}

void PhonePushService::tick(const std::vector<PendingPermission>&) {}

}  // namespace skerrow
