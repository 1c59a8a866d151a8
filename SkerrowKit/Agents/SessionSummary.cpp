/*
 * Prepares the request for a one-line session summary, cleans the answer and remembers it.
 * needsSummary tells whether to ask; instructions and prompt supply the texts, line reduces the
 * answer, and store keeps it under the session's id. The cache ties an entry to the session's
 * updatedAt, so a later change makes it stale without an explicit removal.
 */
#include "SkerrowKit/Agents/SessionSummary.h"

#include "SkerrowKit/Agents/PermissionExplain.h"
#include "SkerrowKit/Support/TextLimit.h"
#include "SkerrowKit/Support/TextUnits.h"

namespace skerrow {

namespace SessionSummary {

std::string_view instructions()
{
    // The 90 here is plain text, while prompt writes its limit from maxLength; a new limit has to
    // be set in both.
    return "Você resume em UMA linha curta o que um agente de código fez numa sessão, a partir de dados já "
           "registrados (arquivos mudados, linhas e ferramentas). Use só esses dados, não invente nada, não use "
           "aspas nem listas, não comece com \"A sessão\". Frase no passado, direta, com no máximo 90 caracteres.";
}

bool isSummarizable(const AgentSession& session)
{
    return session.state == AgentState::idle && !session.isDiscovered &&
           (session.added > 0 || session.removed > 0 || !session.changedFiles.empty() || !session.recentTools.empty());
}

std::string prompt(const AgentSession& session, std::string_view language)
{
    std::string out = "Projeto: " + session.folderName();
    if (!session.changedFiles.empty()) {
        out += "\nArquivos mudados: ";
        // At most five files are named, each cut to 60 characters, which bounds this part of the
        // prompt however many files changed.
        for (std::size_t i = 0; i < std::min<std::size_t>(5, session.changedFiles.size()); ++i) {
            if (i > 0) out += ", ";
            out += TextUnits::prefixCharacters(session.changedFiles[i], 60);
        }
    }
    // One non-zero count is enough to write both: 12 added and none removed gives "+12 -0".
    if (session.added > 0 || session.removed > 0)
        out += "\nLinhas: +" + std::to_string(session.added) + " -" + std::to_string(session.removed);
    if (!session.recentTools.empty()) {
        out += "\nÚltimas ferramentas: ";
        for (std::size_t i = 0; i < session.recentTools.size(); ++i)
            out += (i > 0 ? ", " : "") + session.recentTools[i];
    }
    return out + "\nEscreva em " + std::string(language) + ", no máximo " + std::to_string(maxLength) + " caracteres.";
}

std::optional<std::string> line(std::string_view answer)
{
    const std::string first = PermissionExplain::firstLine(answer);
    if (first.empty()) return std::nullopt;
    // The limit in the prompt is only a request to the model, so the length is enforced here.
    return TextLimit::cut(first, maxLength);
}

}  // namespace SessionSummary

std::optional<std::string> SummaryCache::text(const AgentSession& session) const
{
    if (session.state != AgentState::idle) return std::nullopt;
    const auto found = m_entries.find(session.id);
    // Any difference in updatedAt, earlier or later, hides the entry. It stays in the map until
    // store overwrites it or prune drops it.
    if (found == m_entries.end() || found->second.updatedAt != session.updatedAt) return std::nullopt;
    return found->second.text;
}

bool SummaryCache::needsSummary(const AgentSession& session) const
{
    // Tests whether a text is present, not what it holds, so a stored empty summary also counts
    // and is not asked for again.
    return SessionSummary::isSummarizable(session) && !text(session);
}

void SummaryCache::store(std::string text, const AgentSession& session)
{
    // Pass the session as it was when the summary was asked for: a newer copy would bring a newer
    // updatedAt and make the old text count as current.
    m_entries[session.id] = {session.updatedAt, std::move(text)};
}

void SummaryCache::prune(const std::set<std::string>& keeping)
{
    std::erase_if(m_entries, [&](const auto& entry) { return !keeping.contains(entry.first); });
}

}  // namespace skerrow
