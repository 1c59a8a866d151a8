#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace skerrow {

/// The one route of a preference change: each reader registers the keys it reads with what to do when one of
/// them changes, and a change runs only the readers of the keys that changed, each once, in the order they were
/// registered. What a change costs grows with the readers of its keys, not with the number of readers.
class PreferenceRoute {
public:
    using Action = std::function<void()>;

    /// Runs `action` when any of `keys` changes. A key ending in "." stands for every key that starts with it.
    void on(const std::vector<std::string>& keys, Action action);
    /// Runs the actions of the changed keys.
    void changed(const std::vector<std::string>& keys) const;
    /// Runs every action, as for a change of every key.
    void all() const;
    /// Whether a change of the key runs an action.
    bool routes(std::string_view key) const;

private:
    std::vector<Action> m_actions;
    std::unordered_map<std::string, std::vector<std::size_t>> m_byKey;
    /// Prefixes are few ("module.", "hotkey."); each is looked up by the part of a key up to its first ".".
    std::unordered_map<std::string, std::vector<std::size_t>> m_byPrefix;
};

inline void PreferenceRoute::on(const std::vector<std::string>& keys, Action action)
{
    const std::size_t index = m_actions.size();
    m_actions.push_back(std::move(action));
    for (const std::string& key : keys) {
        if (!key.empty() && key.back() == '.') m_byPrefix[key].push_back(index);
        else m_byKey[key].push_back(index);
    }
}

inline void PreferenceRoute::changed(const std::vector<std::string>& keys) const
{
    std::vector<std::size_t> due;
    const auto collect = [&due](const auto& table, const std::string& key) {
        if (const auto found = table.find(key); found != table.end()) {
            due.insert(due.end(), found->second.begin(), found->second.end());
        }
    };
    for (const std::string& key : keys) {
        collect(m_byKey, key);
        if (const auto dot = key.find('.'); dot != std::string::npos) collect(m_byPrefix, key.substr(0, dot + 1));
    }
    std::sort(due.begin(), due.end());
    due.erase(std::unique(due.begin(), due.end()), due.end());
    for (const std::size_t index : due) m_actions[index]();
}

inline bool PreferenceRoute::routes(std::string_view key) const
{
    const std::string name(key);
    if (m_byKey.count(name)) return true;
    const auto dot = name.find('.');
    return dot != std::string::npos && m_byPrefix.count(name.substr(0, dot + 1));
}

inline void PreferenceRoute::all() const
{
    for (const Action& action : m_actions) action();
}

}  // namespace skerrow
