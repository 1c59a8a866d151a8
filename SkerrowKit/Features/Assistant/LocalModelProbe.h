#pragma once

#include "SkerrowKit/Features/Assistant/LocalModelSettings.h"
#include "SkerrowKit/Features/Assistant/ModelServerDialect.h"
#include "SkerrowKit/Features/Assistant/TextAssist.h"

#include <optional>
#include <string>
#include <vector>

namespace skerrow {

/// What answered at the model server's address the last time it was asked, and what that means for the assistant.
struct LocalModelProbe {
    enum class Outcome {
        /// Nothing listens there, or nothing answered in time.
        silent,
        /// Something answered, but as no model server of either dialect.
        foreign,
        /// The server is up and still loading its model.
        loading,
        /// The server listed its models.
        listed,
    };

    /// Seconds a probe stands for the server's state: reads within it ask the server nothing.
    static constexpr double freshSeconds = 5;

    Outcome outcome = Outcome::silent;
    ModelDialect dialect = ModelDialect::ollama;
    std::vector<std::string> models;
    /// Ollama's version, or the Server field of another server's reply; either may be empty.
    std::string version;

    bool operator==(const LocalModelProbe&) const = default;
};

/// The model state the assistant's views see, and the model its requests name.
struct LocalModelChoice {
    TextAssist::ModelState state = TextAssist::ModelState::unsupported;
    std::string model;
    bool operator==(const LocalModelChoice&) const = default;
};

namespace LocalModelStatus {

/// No probe yet counts as no answer. A server that does not answer is unsupported when the user set nothing (no
/// local model here), and switched off when they did; so is an address refused or no address at all. A listed
/// server without the chosen model, or without any, or still loading, is not ready.
LocalModelChoice choose(const LocalModelSettings& settings, const std::optional<LocalModelProbe>& probe);

/// What the settings page's test says: who answered and what the assistant will use, or why it will use nothing.
std::string report(const LocalModelSettings& settings, const std::optional<LocalModelProbe>& probe);

}  // namespace LocalModelStatus
}  // namespace skerrow
