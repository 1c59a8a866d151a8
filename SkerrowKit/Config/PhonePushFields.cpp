/*
 * Moves phone push credentials between their stored form and the editable fields of the settings.
 * `load` fills the fields from a stored provider, and `current` builds credentials from whichever
 * service is chosen. The delay label is separate and depends only on the stored number.
 */
#include "SkerrowKit/Config/PhonePushFields.h"

#include "SkerrowKit/Agents/PhonePushGate.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <cmath>

namespace skerrow {

void PhonePushFields::load(const std::optional<PhonePush::Credentials>& stored)
{
    // `provider` and `server` are left alone here, so the chosen service and a typed server
    // survive when nothing is stored.
    if (!stored) {
        topic.clear();
        ntfyToken.clear();
        pushoverUser.clear();
        pushoverToken.clear();
        botToken.clear();
        chat.clear();
        return;
    }
    // Only the stored service's own fields are overwritten; what was typed for the other two
    // stays.
    if (const auto* n = std::get_if<PhonePush::Credentials::Ntfy>(&stored->provider)) {
        provider = ntfy;
        server = n->server;
        topic = n->topic;
        ntfyToken = n->token.value_or("");
    } else if (const auto* p = std::get_if<PhonePush::Credentials::Pushover>(&stored->provider)) {
        provider = pushover;
        pushoverUser = p->user;
        pushoverToken = p->token;
    } else if (const auto* t = std::get_if<PhonePush::Credentials::Telegram>(&stored->provider)) {
        provider = telegram;
        botToken = t->token;
        chat = t->chat;
    }
}

std::optional<PhonePush::Credentials> PhonePushFields::current() const
{
    using TextUnits::trimmed;
    PhonePush::Credentials credentials;
    if (provider == ntfy) {
        // A token of spaces alone trims to empty and becomes no token, which reverses the
        // `value_or("")` in `load`.
        const std::string token = trimmed(ntfyToken);
        credentials.provider = PhonePush::Credentials::Ntfy{trimmed(server), trimmed(topic),
                                                            token.empty() ? std::nullopt : std::optional(token)};
    } else if (provider == pushover) {
        credentials.provider = PhonePush::Credentials::Pushover{trimmed(pushoverUser), trimmed(pushoverToken)};
    } else {
        credentials.provider = PhonePush::Credentials::Telegram{trimmed(botToken), trimmed(chat)};
    }
    // Building the request serves purely as the validity test; its result is dropped.
    if (!PhonePush::request(credentials)) return std::nullopt;
    return credentials;
}

std::string phonePushDelayLabel(double storedDelay)
{
    // The check for NaN and infinity comes before the cast below, as converting such a value to
    // `long` is undefined. Within the allowed range, 12.9 shows as 12.
    const double kept = std::isfinite(storedDelay) ? PhonePush::clampDelay(storedDelay) : PhonePush::defaultDelay;
    return L("Avisar depois de %ld s parado", static_cast<long>(std::trunc(kept)));
}

}  // namespace skerrow
