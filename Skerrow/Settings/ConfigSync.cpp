#include "Skerrow/Settings/ConfigSync.h"

namespace skerrow {

ConfigSync::ConfigSync(std::string url, std::function<void(const std::string&)> onError, Preferences& defaults,
                       QObject* parent)
    : QObject(parent), m_url(std::move(url)), m_onError(std::move(onError)), m_defaults(defaults)
{
}

void ConfigSync::start() { writeFromDefaults(); }

void ConfigSync::writeFromDefaults() { m_snapshot = SkerrowConfig(m_defaults); }

}  // namespace skerrow
