#pragma once

#include "SkerrowKit/Agents/CommandRisk.h"
#include "SkerrowKit/Agents/PermissionDiff.h"
#include "SkerrowKit/Support/Date.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// One permission request that an agent's hook helper holds open until the user answers, with the texts the
/// views show for it. Fixed once added: title, detail and whether it can be approved never change.
struct PendingPermission {
    /// The longest detail, in characters, that may be approved from here rather than in the terminal.
    static constexpr std::size_t approvableLimit = 4000;
    /// The most characters of a detail kept: more than any view shows or may approve, so a longer one still
    /// reads as cut and waits in the terminal.
    static constexpr std::size_t detailLimit = 8192;
    /// An input whose compact JSON is longer than this goes into the signature as its SHA-256.
    static constexpr std::size_t signedInputLimit = 1024;
    /// The input members with which a Bash request is shown as its bare command.
    static constexpr std::array<std::string_view, 2> plainBashKeys = {"command", "description"};
    /// Tools whose requests a later tool event settles by the tool name alone: their input grows the answers.
    static constexpr std::array<std::string_view, 1> answeredInInput = {"AskUserQuestion"};

    std::string id;
    std::string sessionID;
    /// The working folder's name, or "Sessão".
    std::string project;
    /// The tool name, or "ferramenta".
    std::string tool;
    std::string detail;
    std::optional<PermissionDiff> diff;
    /// What the request would do, classified once when it arrives rather than each time it is drawn.
    std::optional<CommandRisk> risk;
    /// What a later tool event of the same request carries (`signatureFor`).
    std::string signature;
    std::optional<std::string> terminalAppID;
    Date createdAt;

    std::string title() const;
    /// A detail that is not empty and not longer than `approvableLimit` characters.
    bool canApproveHere() const;

    /// The detail shown for a request: the bare command of a plain Bash request, the questions of an
    /// AskUserQuestion, otherwise the input JSON as it stands (`inputJSON`, the text of `input`).
    static std::string detailFor(std::string_view tool, const nlohmann::json& input, std::string_view inputJSON);
    /// The readable questions of an AskUserQuestion input, each followed by its "• " option lines.
    static std::optional<std::string> questions(const nlohmann::json& input);
    /// The tool, a line feed and the input's compact JSON (`AgentHookEvent::json`), or its SHA-256 when that is
    /// over `signedInputLimit`: the same for the same input, and short whatever the input.
    static std::string signatureFor(std::string_view tool, std::string_view compactInput);

    bool operator==(const PendingPermission&) const = default;
};

/// Whether a request has only just arrived, for the age element of the approval pane.
namespace PermissionAge {

inline constexpr TimeInterval freshWindow = 10;

/// Less than `freshWindow` since `since`; a moment in the future is fresh too.
bool isFresh(Date since, Date now);
/// The seconds left of the fresh window, never below 0.
TimeInterval freshRemaining(Date since, Date now);

}  // namespace PermissionAge
}  // namespace skerrow
