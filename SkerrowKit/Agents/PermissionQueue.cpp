#include "SkerrowKit/Agents/PermissionQueue.h"

#include "SkerrowKit/Agents/PermissionRisk.h"

#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/PathComponents.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <algorithm>
#include <functional>
#include <unordered_set>

namespace skerrow {
namespace {

constexpr std::string_view unnamedTool = "ferramenta";

/// Removes the requests that match in place, keeping the others in order, and returns the removed ids in order.
/// Nothing is copied: the requests that stay are moved up over the gaps.
std::vector<std::string> removeAll(std::vector<PendingPermission>& pending,
                                   const std::function<bool(const PendingPermission&)>& matches)
{
    std::vector<std::string> ids;
    auto kept = pending.begin();
    for (auto request = pending.begin(); request != pending.end(); ++request) {
        if (matches(*request)) {
            ids.push_back(std::move(request->id));
            continue;
        }
        if (kept != request) *kept = std::move(*request);
        ++kept;
    }
    pending.erase(kept, pending.end());
    return ids;
}

}  // namespace

PendingPermission PermissionQueue::requestFor(const AgentHookEvent& event)
{
    PendingPermission request;
    request.sessionID = event.sessionID;
    request.tool = event.toolName.value_or(std::string(unnamedTool));
    request.project = lastPathComponent(event.cwd);
    if (request.project.empty()) request.project = L("Sessão");
    const std::string compact = AgentHookEvent::json(event.toolInput, AgentHookEvent::Layout::compact);
    // Indentation grows with depth, so a deep input would write far more than it holds: only one short enough to
    // approve is shown indented (a longer compact text could not be approved, nor its indented form).
    const std::string detail = PendingPermission::detailFor(
        request.tool, event.toolInput,
        compact.size() > PendingPermission::approvableLimit ? compact : AgentHookEvent::json(event.toolInput));
    request.diff = PermissionDiff::parse(request.tool, event.toolInput);
    // Read whole, kept in part: what lies past what the views show still counts for the risk.
    request.risk = PermissionRisk::assess(request.tool, detail);
    request.detail = TextUnits::prefixCharacters(detail, PendingPermission::detailLimit);
    request.signature = PendingPermission::signatureFor(request.tool, compact);
    request.terminalAppID = event.terminalAppID;
    return request;
}

void PermissionQueue::add(std::string id, const AgentHookEvent& event, Date now)
{
    add(std::move(id), requestFor(event), now);
}

void PermissionQueue::add(std::string id, PendingPermission request, Date now)
{
    request.id = std::move(id);
    request.createdAt = now;
    pending.push_back(std::move(request));
}

std::vector<std::string> PermissionQueue::resolve(const AgentHookEvent& after)
{
    using Kind = AgentHookEvent::Kind;
    const auto ofSession = [&](const PendingPermission& request) { return request.sessionID == after.sessionID; };
    switch (after.kind) {
    case Kind::sessionStart:
    case Kind::userPromptSubmit:
    case Kind::stop:
    case Kind::stopFailure:
    case Kind::sessionEnd: return removeAll(pending, ofSession);
    case Kind::postToolUse:
    case Kind::postToolUseFailure: {
        // The input's text is written only when a request of the session could be settled by it.
        if (std::none_of(pending.begin(), pending.end(), ofSession)) return {};
        const std::string tool = after.toolName.value_or(std::string(unnamedTool));
        const std::string signature = PendingPermission::signatureFor(
            tool, AgentHookEvent::json(after.toolInput, AgentHookEvent::Layout::compact));
        auto settled = std::find_if(pending.begin(), pending.end(), [&](const PendingPermission& request) {
            return ofSession(request) && request.signature == signature;
        });
        const auto& byName = PendingPermission::answeredInInput;
        if (settled == pending.end() && std::find(byName.begin(), byName.end(), tool) != byName.end()) {
            settled = std::find_if(pending.begin(), pending.end(), [&](const PendingPermission& request) {
                return ofSession(request) && request.tool == tool;
            });
        }
        if (settled == pending.end()) return {};
        std::vector<std::string> ids{settled->id};
        pending.erase(settled);
        return ids;
    }
    default: return {};
    }
}

bool PermissionQueue::remove(std::string_view id)
{
    const auto found = std::find_if(pending.begin(), pending.end(),
                                    [&](const auto& request) { return request.id == id; });
    if (found == pending.end()) return false;
    pending.erase(found);
    return true;
}

std::vector<std::string> PermissionQueue::release(const std::vector<std::string>& ids)
{
    // Many helpers may go at once: each request is looked up, not compared with every id.
    const std::unordered_set<std::string_view> listed(ids.begin(), ids.end());
    return removeAll(pending, [&](const PendingPermission& request) { return listed.count(request.id) > 0; });
}

std::vector<std::string> PermissionQueue::expire(Date now)
{
    return removeAll(pending, [&](const PendingPermission& request) { return now - request.createdAt >= holdFor; });
}

}  // namespace skerrow
