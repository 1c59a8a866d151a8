/*
 * Keeps the paired peers as one encoded secret, read and rewritten whole; a missing item loads as
 * an empty list, while other store failures and undecodable data throw.
 */
#include "Skerrow/Agents/KeychainPeerKeyStore.h"

namespace skerrow {

std::vector<PairedPeer> KeychainPeerKeyStore::load()
{
    const auto found = m_secrets->read(m_name);
    if (found.status == SecretStore::Status::notFound) return {};
    if (found.status != SecretStore::Status::ok) throw Failure(found.status);
    auto peers = PairedPeer::decodeList(found.secret);
    if (!peers) throw Failure(SecretStore::Status::failed);
    return std::move(*peers);
}

void KeychainPeerKeyStore::save(const std::vector<PairedPeer>& peers)
{
    const auto status = peers.empty() ? m_secrets->remove(m_name)
                                      : m_secrets->write(m_name, PairedPeer::encodeList(peers));
    // Removing an item that is already gone counts as success; notFound from a write still throws.
    if (status != SecretStore::Status::ok && !(peers.empty() && status == SecretStore::Status::notFound))
        throw Failure(status);
}

}  // namespace skerrow
