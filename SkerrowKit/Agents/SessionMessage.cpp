/*
 * Picks the session a typed message goes to, prepares the message text and words the field around
 * it. The functions are stateless: the pinned id and whether the user chose it are passed in. The
 * session target finds can be given to destination and placeholder, which also accept none.
 */
#include "SkerrowKit/Agents/SessionMessage.h"

#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <algorithm>

namespace skerrow::SessionMessage {

std::optional<AgentSession> target(const std::vector<AgentSession>& sessions, const std::optional<std::string>& pinned)
{
    const auto found = std::find_if(sessions.begin(), sessions.end(), [&](const AgentSession& session) {
        return !session.remoteHost && (!pinned || session.id == *pinned);
    });
    if (found == sessions.end()) return std::nullopt;
    return *found;
}

std::optional<std::string> prepared(std::string_view text)
{
    const std::string trimmed = TextUnits::trimmed(text);
    if (trimmed.empty()) return std::nullopt;
    return TextUnits::prefixCharacters(trimmed, maxLength);
}

// Trims as prepared does before counting, so this is true exactly when prepared drops characters:
// 4000 pass whole, 4001 do not.
bool isTruncated(std::string_view text) { return TextUnits::characterCount(TextUnits::trimmed(text)) > maxLength; }

std::optional<std::string> destination(const std::optional<AgentSession>& session)
{
    if (!session) return std::nullopt;
    return L("Para %@", session->project());
}

std::string placeholder(const std::optional<AgentSession>& session)
{
    if (!session) return L("Escreva para a sessão…");
    return L("Escreva para %@…", session->project());
}

bool shouldUnpin(bool textEmpty, bool chosenByUser) { return textEmpty && !chosenByUser; }

bool choiceLapses(const std::vector<std::string>& ids, const std::optional<std::string>& pinned)
{
    // With nothing pinned, only the count decides. A single id lapses the choice even when it is
    // the pinned one.
    const bool gone = pinned && std::find(ids.begin(), ids.end(), *pinned) == ids.end();
    return gone || ids.size() < 2;
}

}  // namespace skerrow::SessionMessage
