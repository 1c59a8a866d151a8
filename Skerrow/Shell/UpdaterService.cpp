#include "Skerrow/Shell/UpdaterService.h"

#include "SkerrowKit/Config/UpdaterConfig.h"

namespace skerrow {

// The build has no feed address and no key to read, which the update rules answer with "no updater".
UpdaterService::UpdaterService(QObject* parent)
    : QObject(parent), m_hasController(UpdaterConfig::isEnabled(std::nullopt, std::nullopt))
{
}

}  // namespace skerrow
