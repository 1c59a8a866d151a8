#pragma once

#include "Skerrow/Platform/SecretStore.h"
#include "SkerrowKit/Paired/PeerKeyStore.h"

#include <memory>
#include <string>

namespace skerrow {

/// The paired machines as one secret: a JSON array of peers under a service and the account "peers". A
/// keyring that is locked or absent, or a damaged item, fails; it is never read as an empty list, which a
/// later save would then write over the real one.
class KeychainPeerKeyStore : public PeerKeyStore {
public:
    struct Failure : std::exception {
        explicit Failure(SecretStore::Status status) : status(status) {}
        const char* what() const noexcept override { return "paired keys unavailable"; }
        SecretStore::Status status;
    };

    KeychainPeerKeyStore(std::shared_ptr<SecretStore> secrets, std::string service, std::string account = "peers")
        : m_secrets(std::move(secrets)), m_name{std::move(service), std::move(account)}
    {
    }

    const SecretName& name() const { return m_name; }

    std::vector<PairedPeer> load() override;
    /// An empty list removes the item.
    void save(const std::vector<PairedPeer>& peers) override;

private:
    std::shared_ptr<SecretStore> m_secrets;
    SecretName m_name;
};

}  // namespace skerrow
