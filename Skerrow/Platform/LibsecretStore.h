#pragma once

#include "Skerrow/Platform/SecretStore.h"

#include <mutex>

namespace skerrow {

/// Secrets in the desktop's Secret Service (the session bus's "org.freedesktop.secrets"), as items with the
/// attributes "service" and "account". It never prompts: a locked keyring or a session without the service is
/// reported as unavailable, and nothing falls back to a file. One lock serialises every call.
class LibsecretStore : public SecretStore {
public:
    LibsecretStore() = default;

    Lookup read(const SecretName& name) override;
    Status write(const SecretName& name, std::string_view secret) override;
    Status remove(const SecretName& name) override;

private:
    std::mutex m_lock;
};

}  // namespace skerrow
