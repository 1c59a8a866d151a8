#pragma once

#include <string>
#include <string_view>

namespace skerrow {

/// Where one secret is kept: a service name and an account within it.
struct SecretName {
    std::string service;
    std::string account;
    bool operator==(const SecretName&) const = default;
};

/// The user's secrets, kept by the system and never in a file of ours. Callable from any thread.
class SecretStore {
public:
    enum class Status {
        ok,
        notFound,
        /// No secret service runs, or the keyring is locked: nothing could be read or changed, and nothing may be
        /// taken as absent.
        unavailable,
        failed,
    };

    struct Lookup {
        Status status = Status::notFound;
        /// The secret when `status` is ok.
        std::string secret;
    };

    virtual ~SecretStore() = default;

    virtual Lookup read(const SecretName& name) = 0;
    /// Replaces the secret under the name, or adds it.
    virtual Status write(const SecretName& name, std::string_view secret) = 0;
    /// Removes the secret; notFound when there was none.
    virtual Status remove(const SecretName& name) = 0;
};

}  // namespace skerrow
