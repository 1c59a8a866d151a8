/*
 * Translates a decision between its enum, its one-word form and the JSON an agent reads.
 * fromRawValue reports an unknown word as nothing, while fromReply turns it into terminal, so a
 * broken reply can neither allow nor deny.
 */
#include "SkerrowKit/Agents/PermissionDecision.h"

#include "SkerrowKit/Support/Json.h"
#include "SkerrowKit/Support/RawValues.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <nlohmann/json.hpp>

namespace skerrow::PermissionDecisions {
namespace {

constexpr std::array<RawCase<PermissionDecision>, 3> rawCases{{
    {PermissionDecision::allow, "allow"},
    {PermissionDecision::deny, "deny"},
    {PermissionDecision::terminal, "terminal"},
}};

}  // namespace

std::string_view rawValue(PermissionDecision decision) { return rowOf(rawCases, decision).raw; }

std::optional<PermissionDecision> fromRawValue(std::string_view raw) { return caseNamed(rawCases, raw); }

PermissionDecision fromReply(std::string_view bytes)
{
    // Trimming lets a reply such as "allow" with a line feed after it count.
    const std::string word = TextUnits::trimmed(bytes);
    if (word == "allow") return PermissionDecision::allow;
    if (word == "deny") return PermissionDecision::deny;
    return PermissionDecision::terminal;
}

std::optional<std::string> hookOutput(PermissionDecision decision)
{
    if (decision == PermissionDecision::terminal) return std::nullopt;
    // The table's raw value goes straight into the agent's JSON, so renaming a row changes that
    // output too.
    nlohmann::json behavior = {{"behavior", rawValue(decision)}};
    // A fixed text, not localised: the agent shows it to its model.
    if (decision == PermissionDecision::deny) behavior["message"] = "Negado pelo usuário no Brimlet.";
    const nlohmann::json document = {
        {"hookSpecificOutput", {{"hookEventName", "PermissionRequest"}, {"decision", std::move(behavior)}}}};
    return compactJSON(document);
}

}  // namespace skerrow::PermissionDecisions
