#pragma once

#include <exception>
#include <string>

namespace skerrow {

/// A fault of the configuration file that its own code words: a message for the user, nothing else.
struct ConfigError : std::exception {
    explicit ConfigError(std::string message) : message(std::move(message)) {}

    const char* what() const noexcept override { return message.c_str(); }
    bool operator==(const ConfigError& other) const { return message == other.message; }

    std::string message;
};

/// A failure of the file system under the configuration file: the user's wording of what failed and why, and the
/// errno behind it.
struct ConfigFileFailure : std::exception {
    ConfigFileFailure(std::string description, int code) : description(std::move(description)), code(code) {}

    const char* what() const noexcept override { return description.c_str(); }

    std::string description;
    int code;
};

}  // namespace skerrow
