/*
 * Derives the texts of a permission request from its tool name and input. detailFor prefers a
 * readable form, but falls back to the full input JSON whenever that form would leave out
 * something it does not recognise, and canApproveHere then judges the resulting detail by length.
 * signatureFor works from the compact input instead, so the shown text plays no part in matching.
 * The age functions compare two given moments and read no clock.
 */
#include "SkerrowKit/Agents/PendingPermission.h"

#include "SkerrowKit/Agents/AgentHookEvent.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/Sha256.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace skerrow {

std::string PendingPermission::title() const
{
    if (tool == "Bash") return L("Rodar um comando");
    if (tool == "Edit" || tool == "MultiEdit") return L("Editar um arquivo");
    if (tool == "Write") return L("Criar ou sobrescrever um arquivo");
    if (tool == "Read") return L("Ler um arquivo");
    if (tool == "WebFetch") return L("Abrir uma página");
    if (tool == "WebSearch") return L("Pesquisar na web");
    return L("Usar %@", tool);
}

bool PendingPermission::canApproveHere() const
{
    // With no detail there is nothing for the user to judge, so approval is not offered here.
    if (detail.empty()) return false;
    return TextUnits::hasAtMostCharacters(detail, approvableLimit);
}

std::string PendingPermission::detailFor(std::string_view tool, const nlohmann::json& input, std::string_view inputJSON)
{
    if (tool == "Bash") {
        const auto command = AgentHookEvent::inputText(input, "command");
        if (command && !command->empty()) {
            bool plain = true;
            // One extra member rules out the short form: {"command":"ls","timeout":5} is shown as
            // its whole JSON, so the user sees the timeout too.
            for (const auto& [key, value] : input.items()) {
                plain = plain && std::find(plainBashKeys.begin(), plainBashKeys.end(), key) != plainBashKeys.end();
            }
            if (plain) return std::string(*command);
        }
    }
    if (tool == "AskUserQuestion") {
        if (auto text = questions(input)) return std::move(*text);
    }
    return std::string(inputJSON);
}

std::string PendingPermission::signatureFor(std::string_view tool, std::string_view compactInput)
{
    // The limit counts bytes, and an input of exactly 1024 still goes in verbatim. The tool name
    // stays outside the hash.
    if (compactInput.size() > signedInputLimit) return std::string(tool) + "\nsha256:" + sha256Hex(compactInput);
    return std::string(tool) + "\n" + std::string(compactInput);
}

std::optional<std::string> PendingPermission::questions(const nlohmann::json& input)
{
    const auto allOfObjects = [](const nlohmann::json& value) {
        // An empty array passes this test. For the questions it leads to no text at all, and for
        // the options to a question without option lines.
        return value.is_array() && std::all_of(value.begin(), value.end(), [](const auto& e) { return e.is_object(); });
    };
    if (!input.is_object()) return std::nullopt;
    const auto list = input.find("questions");
    if (list == input.end() || !allOfObjects(*list)) return std::nullopt;

    std::string out;
    bool any = false;
    for (const auto& element : *list) {
        const auto question = element.find("question");
        if (question == element.end() || !question->is_string() || question->get_ref<const std::string&>().empty()) {
            continue;
        }
        // The blank line is added only between questions that were written, so a skipped element
        // leaves no gap.
        if (any) out += "\n\n";
        any = true;
        out += question->get_ref<const std::string&>();
        const auto options = element.find("options");
        if (options == element.end() || !allOfObjects(*options)) continue;
        for (const auto& option : *options) {
            const auto label = option.find("label");
            if (label != option.end() && label->is_string()) out += "\n• " + label->get<std::string>();
        }
    }
    if (!any) return std::nullopt;
    return out;
}

namespace PermissionAge {

// Exactly 10 seconds is no longer fresh.
bool isFresh(Date since, Date now) { return now - since < freshWindow; }

TimeInterval freshRemaining(Date since, Date now)
{
    // After 4 seconds 6 remain, and after 12 the result of -2 becomes 0. A start 5 seconds in the
    // future gives 15, more than the window itself.
    const TimeInterval remaining = freshWindow - (now - since);
    return std::isnan(remaining) ? 0 : std::max<TimeInterval>(0, remaining);
}

}  // namespace PermissionAge
}  // namespace skerrow
