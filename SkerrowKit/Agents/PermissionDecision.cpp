#include "SkerrowKit/Agents/PermissionDecision.h"

#include "SkerrowKit/Support/Json.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <nlohmann/json.hpp>

namespace skerrow::PermissionDecisions {

std::string_view rawValue(PermissionDecision decision)
{
    switch (decision) {
    case PermissionDecision::allow: return "allow";
    case PermissionDecision::deny: return "deny";
    case PermissionDecision::terminal: return "terminal";
    }
    return {};
}

std::optional<PermissionDecision> fromRawValue(std::string_view raw)
{
    for (const auto decision : allCases) {
        if (rawValue(decision) == raw) return decision;
    }
    return std::nullopt;
}

PermissionDecision fromReply(std::string_view bytes)
{
    const std::string word = TextUnits::trimmed(bytes);
    if (word == "allow") return PermissionDecision::allow;
    if (word == "deny") return PermissionDecision::deny;
    return PermissionDecision::terminal;
}

std::optional<std::string> hookOutput(PermissionDecision decision)
{
    if (decision == PermissionDecision::terminal) return std::nullopt;
    nlohmann::json behavior = {{"behavior", rawValue(decision)}};
    // A fixed text, not localised: the agent shows it to its model.
    if (decision == PermissionDecision::deny) behavior["message"] = "Negado pelo usuário no Brimlet.";
    const nlohmann::json document = {
        {"hookSpecificOutput", {{"hookEventName", "PermissionRequest"}, {"decision", std::move(behavior)}}}};
    return compactJSON(document);
}

}  // namespace skerrow::PermissionDecisions
