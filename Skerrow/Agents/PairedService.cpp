#include "Skerrow/Agents/PairedService.h"

#include "SkerrowKit/Config/ModuleCost.h"

namespace skerrow {

PairedService::PairedService(KeychainPeerKeyStore store, const Preferences& preferences)
    : m_store(std::move(store)), m_enabled(preferences.boolean(PairedSharing::enabledKey).value_or(false))
{
}

void PairedService::start() {}

void PairedService::stop()
{
    if (onRemoteChange) onRemoteChange({});
}

void PairedService::localSessionsChanged(std::span<const AgentSession>) {}

}  // namespace skerrow
