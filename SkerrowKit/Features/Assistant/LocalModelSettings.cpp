/*
 * Reads a feature's server settings from the preferences and derives from them where requests may
 * go. The address stays as written and is parsed anew at each query, so changed fields take effect
 * at once.
 */
#include "SkerrowKit/Features/Assistant/LocalModelSettings.h"

#include "SkerrowKit/Support/Preferences.h"
#include "SkerrowKit/Support/TextUnits.h"

namespace skerrow {

LocalModelSettings LocalModelSettings::read(const Preferences& preferences, const ModelServerUse& use)
{
    // Only a pointer to the use is kept, so that object must outlive the settings.
    LocalModelSettings settings{.address = std::string(use.defaultAddress), .use = &use};
    // A blank stored address counts as absent and leaves the default in place.
    if (auto address = preferences.string(use.addressKey); address && !TextUnits::trimmed(*address).empty()) {
        settings.address = std::move(*address);
    }
    settings.model = TextUnits::trimmed(preferences.string(use.modelKey).value_or(""));
    settings.remoteAllowed = preferences.boolean(use.remoteKey).value_or(false);
    return settings;
}

std::optional<ModelServerAddress> LocalModelSettings::target() const
{
    auto parsed = ModelServerAddress::parse(address);
    if (!parsed || (!parsed->isLocal && !remoteAllowed)) return std::nullopt;
    return parsed;
}

bool LocalModelSettings::refused() const
{
    const auto parsed = ModelServerAddress::parse(address);
    return parsed && !parsed->isLocal && !remoteAllowed;
}

bool LocalModelSettings::configured() const
{
    // Consent to a remote server alone does not count as configuring one.
    return !model.empty() || TextUnits::trimmed(address) != use->defaultAddress;
}

}  // namespace skerrow
