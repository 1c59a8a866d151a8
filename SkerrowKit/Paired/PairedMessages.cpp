/*
 * Turns the structs of the paired protocol into JSON payloads and back. Going out, an AgentSession
 * is reduced to a RemoteSessionDTO, a list of these goes into a PairedMessage, and encoded gives
 * the bytes; the handshake structs are encoded directly, with their byte fields in Base64. Coming
 * in, each decode first reads its fields and then builds the struct, so a missing or unreadable
 * field yields nullopt and never a half-filled value. The code keeps no state between calls.
 */
#include "SkerrowKit/Agents/AgentSession.h"
#include "SkerrowKit/Paired/MessageFields.h"
#include "SkerrowKit/Paired/PairConfirm.h"
#include "SkerrowKit/Paired/PairReveal.h"
#include "SkerrowKit/Paired/PairWrap.h"
#include "SkerrowKit/Paired/PairedHello.h"
#include "SkerrowKit/Paired/PairedMessage.h"
#include "SkerrowKit/Paired/PairedWire.h"
#include "SkerrowKit/Support/Base64.h"
#include "SkerrowKit/Support/Sha256.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <cmath>

namespace skerrow {

using nlohmann::json;
namespace F = MessageFields;

// A hello built here carries PairedWire::version, while a decoded one keeps the number its sender
// wrote.
PairedHello::PairedHello(Mode mode, std::string id, std::string name, Bytes nonce, std::optional<Bytes> commit,
                         std::optional<Bytes> pub)
    : v(PairedWire::version),
      mode(mode),
      id(std::move(id)),
      name(PairedWire::cut(name)),
      nonce(std::move(nonce)),
      commit(std::move(commit)),
      pub(std::move(pub))
{
}

Bytes PairedHello::encoded() const
{
    json out = {{"v", v},
                {"mode", mode == Mode::session ? "session" : "pair"},
                {"id", id},
                {"name", name},
                {"nonce", Base64::encode(nonce)}};
    // Absent byte members are left out, never written as null.
    if (commit) out["commit"] = Base64::encode(*commit);
    if (pub) out["pub"] = Base64::encode(*pub);
    return F::encode(out);
}

std::optional<PairedHello> PairedHello::decode(const Bytes& payload)
{
    const auto o = F::object(payload);
    if (!o) return std::nullopt;
    const auto v = F::integer(*o, "v");
    const auto mode = F::text(*o, "mode");
    auto id = F::text(*o, "id");
    const auto name = F::text(*o, "name");
    auto nonce = F::bytes(*o, "nonce");
    auto commit = F::optionalBytes(*o, "commit");
    auto pub = F::optionalBytes(*o, "pub");
    // For commit and pub, valid is tested apart from value: an unreadable member rejects the
    // hello, while a valid one without a value is passed on as absent.
    if (!v || !mode || !id || !name || !nonce || !commit.valid || !pub.valid) return std::nullopt;
    PairedHello hello;
    if (*mode == "session") hello.mode = Mode::session;
    else if (*mode == "pair") hello.mode = Mode::pair;
    else return std::nullopt;
    // The version is stored without being compared here, so a caller that cares about it has to
    // look at v.
    hello.v = *v;
    hello.id = std::move(*id);
    // The name is cut again because the sender may not have cut it.
    hello.name = PairedWire::cut(*name);
    hello.nonce = std::move(*nonce);
    hello.commit = std::move(commit.value);
    hello.pub = std::move(pub.value);
    return hello;
}

Bytes PairReveal::encoded() const
{
    // The braces become a JSON object, not an array, because each inner pair starts with a string.
    return F::encode({{"pub", Base64::encode(pub)}, {"nonce", Base64::encode(nonce)}});
}

std::optional<PairReveal> PairReveal::decode(const Bytes& payload)
{
    const auto o = F::object(payload);
    if (!o) return std::nullopt;
    auto pub = F::bytes(*o, "pub");
    auto nonce = F::bytes(*o, "nonce");
    if (!pub || !nonce) return std::nullopt;
    return PairReveal{std::move(*pub), std::move(*nonce)};
}

Bytes PairConfirm::encoded() const { return F::encode({{"mac", Base64::encode(mac)}}); }

// Success means only that a mac was present and readable; whether it matches is for the caller to
// check.
std::optional<PairConfirm> PairConfirm::decode(const Bytes& payload)
{
    const auto o = F::object(payload);
    if (!o) return std::nullopt;
    auto mac = F::bytes(*o, "mac");
    if (!mac) return std::nullopt;
    return PairConfirm{std::move(*mac)};
}

Bytes PairWrap::encoded() const { return F::encode({{"wrap", Base64::encode(wrap)}, {"mac", Base64::encode(mac)}}); }

std::optional<PairWrap> PairWrap::decode(const Bytes& payload)
{
    const auto o = F::object(payload);
    if (!o) return std::nullopt;
    auto wrap = F::bytes(*o, "wrap");
    auto mac = F::bytes(*o, "mac");
    if (!wrap || !mac) return std::nullopt;
    return PairWrap{std::move(*wrap), std::move(*mac)};
}

// The id is the first 16 hex digits, or 64 bits, of the SHA-256 of the session's own id. It stays
// the same from one snapshot to the next, and the original id is not put in the message.
RemoteSessionDTO::RemoteSessionDTO(const AgentSession& session, Date now)
    : id(sha256Hex(session.id).substr(0, 16)),
      project(PairedWire::cut(session.folderName())),
      state(AgentStates::rawValue(session.state)),
      agent(PairedWire::cut(session.agentName()))
{
    // Whole seconds, rounded toward zero: 59.9 becomes 59. An update time in the future gives a
    // negative age and is sent as 0, as are NaN and infinity. The cap of 1e15 keeps the cast
    // within the range of int64_t.
    const double age = std::trunc(now - session.updatedAt);
    ageSeconds = age > 0 && std::isfinite(age) ? static_cast<std::int64_t>(std::min(age, 1e15)) : 0;
}

RemoteSessionDTO RemoteSessionDTO::aged(std::int64_t seconds) const
{
    // Works on a copy, so the snapshot it came from keeps its age; zero or negative seconds change
    // nothing.
    RemoteSessionDTO out = *this;
    if (seconds > 0) out.ageSeconds += seconds;
    return out;
}

json RemoteSessionDTO::toJSON() const
{
    return {{"id", id}, {"project", project}, {"state", state}, {"agent", agent}, {"ageSeconds", ageSeconds}};
}

std::optional<RemoteSessionDTO> RemoteSessionDTO::decode(const nlohmann::json& value)
{
    if (!value.is_object()) return std::nullopt;
    auto id = F::text(value, "id");
    auto project = F::text(value, "project");
    const auto state = F::integer(value, "state");
    auto agent = F::text(value, "agent");
    const auto age = F::integer(value, "ageSeconds");
    if (!id || !project || !state || !agent || !age) return std::nullopt;
    return RemoteSessionDTO(std::move(*id), std::move(*project), *state, std::move(*agent), *age);
}

Bytes PairedMessage::encoded() const
{
    // Starts as an explicit array so that no sessions are written as [] and not as null, which
    // decode would refuse.
    json list = json::array();
    for (const auto& s : sessions) list.push_back(s.toJSON());
    return F::encode({{"v", v}, {"sessions", std::move(list)}});
}

std::optional<PairedMessage> PairedMessage::decode(const Bytes& payload)
{
    const auto o = F::object(payload);
    if (!o) return std::nullopt;
    const auto v = F::integer(*o, "v");
    const auto it = o->find("sessions");
    if (!v || it == o->end() || !it->is_array()) return std::nullopt;
    PairedMessage out;
    out.v = *v;
    out.sessions.reserve(it->size());
    for (const auto& item : *it) {
        auto dto = RemoteSessionDTO::decode(item);
        // One bad entry rejects the whole message, so a viewer never gets a list with sessions
        // silently missing. An empty array is valid and gives an empty list.
        if (!dto) return std::nullopt;
        out.sessions.push_back(std::move(*dto));
    }
    return out;
}

}  // namespace skerrow
