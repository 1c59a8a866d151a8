/*
 * Chooses the message field's captions and hints from the text, the target session and a few flags
 * passed in on each call. Nothing is stored, and the fixed wording goes through L() when asked
 * for, not once at start.
 */
#include "SkerrowKit/Agents/MessageFieldText.h"

#include "SkerrowKit/Agents/SessionMessage.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/PathComponents.h"

namespace skerrow::MessageFieldText {

Status status(const std::string& text, const std::optional<AgentSession>& target, bool pinned, bool copied)
{
    Status status;
    if (!text.empty() && !copied) status.destination = SessionMessage::destination(target);
    // All three must hold: a session that was never pinned cannot have ended, and without text
    // nothing is waiting for it.
    status.ended = pinned && !target && !text.empty();
    status.truncated = SessionMessage::isTruncated(text);
    status.copied = copied;
    return status;
}

std::string placeholder(bool newAgent, const std::optional<AgentSession>& target)
{
    // A new agent takes precedence, so a target passed along with it is ignored.
    if (newAgent) return L("Tarefa para o novo agente");
    return SessionMessage::placeholder(target);
}

std::string sendHelp(bool hasTarget, bool hasPreparedText)
{
    // The missing session is reported before the missing text, so with neither the user is told to
    // choose a session first.
    if (!hasTarget) return L("Escolha uma sessão para mandar o texto");
    if (hasPreparedText) return L("Copia o texto e abre o terminal da sessão; lá, cole com Ctrl+Shift+V");
    return L("Escreva o texto primeiro");
}

std::string commandLine(const std::optional<std::string>& command)
{
    return command ? *command : L("Escreva a tarefa para ver o comando.");
}

std::string folderLabel(const std::optional<std::string>& folder)
{
    // "/work/app" is shown as "app", while folderHelp() gives the full path.
    return folder ? lastPathComponent(*folder) : L("Escolher pasta…");
}

std::string folderHelp(const std::optional<std::string>& folder) { return folder ? *folder : L("Escolher pasta…"); }

std::string endedText() { return L("A sessão escolhida terminou"); }
std::string truncatedText() { return L("Texto cortado em 4000 caracteres"); }
std::string copiedText() { return L("Copiado: cole com Ctrl+V"); }
std::string commandCopied() { return L("Comando copiado. Cole no Terminal."); }
std::string terminalMissing() { return L("Terminal não encontrado; o comando não foi copiado."); }

}  // namespace skerrow::MessageFieldText
