#pragma once

#include "Skerrow/Platform/SecretStore.h"

#include <map>
#include <mutex>
#include <optional>
#include <utility>

namespace skerrow::test {

/// Secrets in memory, for the logic of the services that keep them. A test can make it unavailable.
class MemorySecretStore : public SecretStore {
public:
    /// Every call answers this instead while set.
    std::optional<Status> failure;

    Lookup read(const SecretName& name) override
    {
        const std::lock_guard lock(m_lock);
        if (failure) return {*failure, {}};
        const auto found = m_items.find(key(name));
        if (found == m_items.end()) return {Status::notFound, {}};
        return {Status::ok, found->second};
    }

    Status write(const SecretName& name, std::string_view secret) override
    {
        const std::lock_guard lock(m_lock);
        if (failure) return *failure;
        m_items[key(name)] = std::string(secret);
        return Status::ok;
    }

    Status remove(const SecretName& name) override
    {
        const std::lock_guard lock(m_lock);
        if (failure) return *failure;
        return m_items.erase(key(name)) ? Status::ok : Status::notFound;
    }

    /// The stored secret, without going through a call.
    std::optional<std::string> item(const SecretName& name) const
    {
        const std::lock_guard lock(m_lock);
        const auto found = m_items.find(key(name));
        if (found == m_items.end()) return std::nullopt;
        return found->second;
    }

    std::size_t size() const
    {
        const std::lock_guard lock(m_lock);
        return m_items.size();
    }

private:
    static std::pair<std::string, std::string> key(const SecretName& name) { return {name.service, name.account}; }

    mutable std::mutex m_lock;
    std::map<std::pair<std::string, std::string>, std::string> m_items;
};

}  // namespace skerrow::test
