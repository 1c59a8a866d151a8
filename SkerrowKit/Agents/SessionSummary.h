#pragma once

#include "SkerrowKit/Agents/AgentSession.h"

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace skerrow {

/// The one-line summary the on-device model writes of what a finished session did, from what was recorded of it.
namespace SessionSummary {

inline constexpr std::size_t maxLength = 90;

std::string_view instructions();
/// Idle, found through hooks, and with something recorded.
bool isSummarizable(const AgentSession& session);
std::string prompt(const AgentSession& session, std::string_view language);
/// The answer's first line, cleaned and cut; nothing when nothing is left.
std::optional<std::string> line(std::string_view answer);

}  // namespace SessionSummary

/// The summaries made so far, one per session, each valid only for the exact state it was asked for.
class SummaryCache {
public:
    struct Entry {
        Date updatedAt;
        std::string text;
        bool operator==(const Entry&) const = default;
    };

    /// Only for an idle session whose `updatedAt` is the one its summary was asked for.
    std::optional<std::string> text(const AgentSession& session) const;
    bool needsSummary(const AgentSession& session) const;
    void store(std::string text, const AgentSession& session);
    /// Drops the entries of every other session.
    void prune(const std::set<std::string>& keeping);
    std::size_t count() const { return m_entries.size(); }

    bool operator==(const SummaryCache&) const = default;

private:
    std::map<std::string, Entry> m_entries;
};

}  // namespace skerrow
