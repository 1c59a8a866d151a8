#pragma once

#include "SkerrowKit/Agents/PhonePush.h"

#include <optional>
#include <string>

namespace skerrow {

/// What the user types in the phone push section, before any of it is stored: the chosen service and the fields
/// of all three, so that switching the service keeps what was typed for the others.
struct PhonePushFields {
    enum Provider { ntfy = 0, pushover = 1, telegram = 2 };
    /// The public ntfy server.
    static constexpr std::string_view defaultServer = "https://ntfy.sh";

    /// 0 ntfy, 1 Pushover, any other value Telegram.
    int provider = ntfy;
    std::string server = std::string(defaultServer);
    std::string topic;
    std::string ntfyToken;
    std::string pushoverUser;
    std::string pushoverToken;
    std::string botToken;
    std::string chat;

    /// The stored credentials copied in; with none stored, the secrets empty and the service and server kept.
    void load(const std::optional<PhonePush::Credentials>& stored);
    /// The credentials of the chosen service, every field trimmed (an empty ntfy token is none); nothing when
    /// they would give no request.
    std::optional<PhonePush::Credentials> current() const;

    bool operator==(const PhonePushFields&) const = default;
};

/// "Avisar depois de %ld s parado" for a stored delay, kept within the stepper's range and cut to whole seconds.
std::string phonePushDelayLabel(double storedDelay);

}  // namespace skerrow
