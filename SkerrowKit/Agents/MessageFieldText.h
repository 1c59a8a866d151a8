#pragma once

#include "SkerrowKit/Agents/AgentSession.h"

#include <optional>
#include <string>

namespace skerrow {

/// The changing texts of the Sessions tab's message field.
namespace MessageFieldText {

/// The status captions beside the text, each only when it applies.
struct Status {
    /// "Para <project>" while there is text and no fresh copy.
    std::optional<std::string> destination;
    /// The pinned session is gone while text waits for it.
    bool ended = false;
    /// The text is longer than a message may be.
    bool truncated = false;
    bool copied = false;
    bool operator==(const Status&) const = default;
};
Status status(const std::string& text, const std::optional<AgentSession>& target, bool pinned, bool copied);

std::string placeholder(bool newAgent, const std::optional<AgentSession>& target);
std::string sendHelp(bool hasTarget, bool hasPreparedText);
/// The command, or the invitation to write the task.
std::string commandLine(const std::optional<std::string>& command);
/// The folder's last component, or the invitation to choose one; its help is the whole path.
std::string folderLabel(const std::optional<std::string>& folder);
std::string folderHelp(const std::optional<std::string>& folder);

std::string endedText();
std::string truncatedText();
std::string copiedText();
std::string commandCopied();
std::string terminalMissing();

}  // namespace MessageFieldText
}  // namespace skerrow
