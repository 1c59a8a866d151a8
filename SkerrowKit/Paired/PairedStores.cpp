/*
 * Turns the list of paired machines into stored JSON and back, keeps the session lists those
 * machines send, and tells local addresses from others. A stored list is read whole or refused
 * whole. A received list replaces its sender's earlier one under the peer id and carries its
 * arrival time; readers measure age from that stamp against the time they pass in, so a stale
 * entry is skipped even before `expire` drops it. The address functions work on the text alone and
 * look nothing up.
 */
#include "SkerrowKit/Paired/LocalNetwork.h"
#include "SkerrowKit/Paired/PairedPeer.h"
#include "SkerrowKit/Paired/PairedWire.h"
#include "SkerrowKit/Paired/RemoteSessionStore.h"
#include "SkerrowKit/Support/Base64.h"
#include "SkerrowKit/Support/Json.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <nlohmann/json.hpp>

#include <charconv>

namespace skerrow {

std::string PairedPeer::encodeList(const std::vector<PairedPeer>& peers)
{
    nlohmann::json list = nlohmann::json::array();
    for (const auto& p : peers) list.push_back({{"id", p.id}, {"name", p.name}, {"key", Base64::encode(p.key)}});
    return compactJSON(list);
}

std::optional<std::vector<PairedPeer>> PairedPeer::decodeList(std::string_view text)
{
    // A single bad entry refuses the whole list, while an empty array is a valid list of no peers.
    // An empty name passes, an empty id does not.
    const auto list = parseJSON(text);
    if (!list || !list->is_array()) return std::nullopt;
    std::vector<PairedPeer> out;
    for (const auto& item : *list) {
        if (!item.is_object()) return std::nullopt;
        const auto id = item.find("id");
        const auto name = item.find("name");
        const auto key = item.find("key");
        if (id == item.end() || !id->is_string() || id->get_ref<const std::string&>().empty() || name == item.end() ||
            !name->is_string() || key == item.end() || !key->is_string())
            return std::nullopt;
        auto bytes = Base64::decode(key->get_ref<const std::string&>());
        // `keyLength` counts decoded bytes, so the check has to follow the Base64 step.
        if (!bytes || bytes->size() != keyLength) return std::nullopt;
        out.push_back({id->get<std::string>(), name->get<std::string>(), std::move(*bytes)});
    }
    return out;
}

// The limit is exclusive: an entry exactly `expiry` seconds old is no longer live.
bool RemoteSessionStore::live(const Entry& entry, Date now) { return now - entry.receivedAt < PairedWire::expiry; }

void RemoteSessionStore::update(const std::string& peerID, const std::string& name,
                                std::vector<RemoteSessionDTO> sessions, Date now)
{
    // Sessions past the limit are dropped from the end, so the sender's order decides which ones
    // stay.
    if (sessions.size() > PairedWire::maxSessions) sessions.resize(PairedWire::maxSessions);
    m_entries[peerID] = Entry{name, std::move(sessions), now};
}

void RemoteSessionStore::remove(const std::string& peerID) { m_entries.erase(peerID); }

void RemoteSessionStore::expire(Date now)
{
    std::erase_if(m_entries, [&](const auto& item) { return !live(item.second, now); });
}

bool RemoteSessionStore::isLive(const std::string& peerID, Date now) const
{
    const auto it = m_entries.find(peerID);
    return it != m_entries.end() && live(it->second, now);
}

std::vector<AgentSession> RemoteSessionStore::sessions(Date now) const
{
    std::vector<AgentSession> out;
    // std::map keeps the machines in id order.
    for (const auto& [peerID, entry] : m_entries) {
        if (!live(entry, now)) continue;
        for (const auto& dto : entry.sessions) {
            AgentSession s;
            // The peer id in the middle keeps equal session ids from two machines apart.
            s.id = "remote:" + peerID + ":" + dto.id;
            s.cwd = dto.project;
            // 0 is waiting and 1 is working; a number outside these two reads as idle rather than
            // failing.
            s.state = dto.state == 0 ? AgentState::waiting : dto.state == 1 ? AgentState::working : AgentState::idle;
            // Ages count back from the arrival, not from `now`, so the times stay put between
            // calls: received at 1000 with an age of 40 gives 960.
            s.startedAt = s.updatedAt = entry.receivedAt - static_cast<double>(dto.ageSeconds);
            s.remoteHost = entry.name;
            s.remoteAgent = dto.agent;
            out.push_back(std::move(s));
        }
    }
    return out;
}

bool LocalNetwork::isLocal(std::string_view address)
{
    std::string_view text = address.substr(0, address.find('%'));
    if (text.starts_with("::ffff:") || text.starts_with("::FFFF:")) text.remove_prefix(7);
    std::vector<long> numbers;
    bool allNumbers = true;
    std::size_t pieces = 0;
    for (std::size_t start = 0; start <= text.size();) {
        const auto end = std::min(text.find('.', start), text.size());
        const auto field = text.substr(start, end - start);
        if (!field.empty()) {
            ++pieces;
            long value = 0;
            const auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
            if (ec == std::errc() && ptr == field.data() + field.size()) numbers.push_back(value);
            else allNumbers = false;
        }
        start = end + 1;
    }
    if (allNumbers && pieces == 4 && numbers.size() == 4 &&
        std::all_of(numbers.begin(), numbers.end(), [](long n) { return n >= 0 && n <= 255; })) {
        const long a = numbers[0], b = numbers[1];
        return a == 10 || a == 127 || (a == 169 && b == 254) || (a == 172 && b >= 16 && b <= 31) ||
               (a == 192 && b == 168);
    }
    const std::string lower = TextUnits::lowercased(text);
    // Link-local fe80::/10 runs from fe80 to febf, hence four prefixes; fc and fd together make up
    // fc00::/7.
    return lower == "::1" || lower.starts_with("fe8") || lower.starts_with("fe9") || lower.starts_with("fea") ||
           lower.starts_with("feb") || lower.starts_with("fc") || lower.starts_with("fd");
}

std::string LocalNetwork::origin(std::string_view address)
{
    std::string text = TextUnits::lowercased(address.substr(0, address.find('%')));
    if (text.starts_with("::ffff:") && text.find('.') != std::string::npos) text.erase(0, 7);
    if (text.starts_with("127.") || text == "::1") return "loopback";
    return text;
}

}  // namespace skerrow
