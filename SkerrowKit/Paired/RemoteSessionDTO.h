#pragma once

#include "SkerrowKit/Support/Date.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace skerrow {

struct AgentSession;

/// One shared session as it travels: the session id never leaves the machine, only a digest of it.
struct RemoteSessionDTO {
    /// 16 lower-case hexadecimal digits: the first 8 bytes of the SHA-256 of the session id.
    std::string id;
    std::string project;
    /// 0 waiting, 1 working, 2 idle.
    std::int64_t state = 2;
    std::string agent;
    std::int64_t ageSeconds = 0;

    RemoteSessionDTO() = default;
    RemoteSessionDTO(std::string id, std::string project, std::int64_t state, std::string agent,
                     std::int64_t ageSeconds)
        : id(std::move(id)), project(std::move(project)), state(state), agent(std::move(agent)), ageSeconds(ageSeconds)
    {
    }
    /// The shared form of a local session at `now`.
    RemoteSessionDTO(const AgentSession& session, Date now);

    /// A copy older by `seconds`; unchanged for a negative count.
    RemoteSessionDTO aged(std::int64_t seconds) const;

    nlohmann::json toJSON() const;
    static std::optional<RemoteSessionDTO> decode(const nlohmann::json& value);

    bool operator==(const RemoteSessionDTO&) const = default;
};

}  // namespace skerrow
