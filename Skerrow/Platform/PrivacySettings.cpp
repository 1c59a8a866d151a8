#include "Skerrow/Platform/PrivacySettings.h"

#include <optional>
#include <string_view>
#include <utility>

namespace skerrow {

namespace {

/// The pane an address names, when it is exactly one of the two forms of a privacy pane's address.
std::optional<PrivacyPane> paneOf(std::string_view address)
{
    for (const PrivacyPane pane : {PrivacyPane::calendars, PrivacyPane::reminders}) {
        if (address == PrivacyPanes::url(pane) || address == PrivacyPanes::legacyURL(pane)) return pane;
    }
    return std::nullopt;
}

}  // namespace

bool PrivacySettings::open(PrivacyPane pane, const Opener& workspace)
{
    if (!workspace) return false;
    if (workspace(PrivacyPanes::url(pane))) return true;
    return workspace(PrivacyPanes::legacyURL(pane));
}

PrivacySettings::Opener PrivacySettings::standIn(std::function<void(PrivacyPane)> grant)
{
    return [grant = std::move(grant)](const std::string& address) {
        const auto pane = paneOf(address);
        if (!pane || !grant) return false;
        grant(*pane);
        return true;
    };
}

}  // namespace skerrow
