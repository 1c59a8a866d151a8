#pragma once

#include "SkerrowKit/Agents/AgentHookEvent.h"
#include "SkerrowKit/Agents/PendingPermission.h"
#include "SkerrowKit/Support/Date.h"

#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// The permission requests waiting for an answer, oldest first. Every request leaves it once: answered
/// (`remove`), settled by a later event of its agent (`resolve`), its helper gone (`release`) or held too long
/// (`expire`); the caller then replies on the request's held connection.
struct PermissionQueue {
    /// The longest a request is held; shorter than the agents' own 150-second timeout of the permission hook.
    static constexpr TimeInterval holdFor = 100;

    std::vector<PendingPermission> pending;

    /// The request an event asks for, without its id and time: its detail, preview and risk, whose cost grows
    /// with the input, so a server may work it out before the event reaches the queue's thread.
    static PendingPermission requestFor(const AgentHookEvent& event);
    /// Appends the request an event asks for; nothing is deduplicated.
    void add(std::string id, const AgentHookEvent& event, Date now);
    /// Appends a request made by `requestFor`.
    void add(std::string id, PendingPermission request, Date now);
    /// Removes the requests that the event shows were settled elsewhere and returns their ids, in queue order.
    std::vector<std::string> resolve(const AgentHookEvent& after);
    /// Removes the first request with the id; false when none has it.
    bool remove(std::string_view id);
    /// Removes every request whose id is listed and returns their ids, in queue order.
    std::vector<std::string> release(const std::vector<std::string>& ids);
    /// Removes every request held `holdFor` or longer and returns their ids, in queue order.
    std::vector<std::string> expire(Date now);

    bool operator==(const PermissionQueue&) const = default;
};

}  // namespace skerrow
