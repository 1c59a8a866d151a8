#pragma once

#include "SkerrowKit/Features/Assistant/ModelServerAddress.h"
#include "SkerrowKit/Features/Assistant/ModelServerUse.h"

#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

class Preferences;

/// Which model server a feature asks, and which of its models, as the user set them on the settings page.
struct LocalModelSettings {
    /// The assistant's server's address as written; absent, Ollama's own on this computer.
    static constexpr std::string_view addressKey = ModelServerUse::assistant.addressKey;
    /// The model's name in the server's list; absent or empty, the first the server lists.
    static constexpr std::string_view modelKey = ModelServerUse::assistant.modelKey;
    /// The user agreed that the texts may go to a server off this computer.
    static constexpr std::string_view remoteKey = ModelServerUse::assistant.remoteKey;

    std::string address = std::string(ModelServerAddress::defaultText);
    std::string model;
    bool remoteAllowed = false;
    /// Whose settings these are.
    const ModelServerUse* use = &ModelServerUse::assistant;

    static LocalModelSettings read(const Preferences& preferences,
                                   const ModelServerUse& use = ModelServerUse::assistant);

    /// Where requests go: nothing for an address that names no server, or one off this computer without the
    /// user's consent.
    std::optional<ModelServerAddress> target() const;
    /// The address is one, but off this computer, and the user has not agreed.
    bool refused() const;
    /// The user set something: then a server that does not answer is one switched off, not one never installed.
    bool configured() const;

    bool operator==(const LocalModelSettings&) const = default;
};

}  // namespace skerrow
