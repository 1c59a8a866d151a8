/*
 * Folds hook events into one record per session and keeps those records sorted by how much they
 * need the user. An event finds or creates its session, takes it out of the sorted set, rewrites
 * its state, step and wait reason, and puts it back; resuming and ending a compaction follow the
 * same pattern. The set holds pointers into the session map and compares live fields, so a session
 * must be unlisted before its state or update time changes. A second map saves what a compacting
 * session showed before.
 */
#include "SkerrowKit/Agents/SessionBoard.h"

#include "SkerrowKit/Agents/PendingPermission.h"
#include "SkerrowKit/Agents/SessionTitle.h"
#include "SkerrowKit/Agents/ToolActivity.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/PathComponents.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <algorithm>

namespace skerrow {
namespace {

using Kind = AgentHookEvent::Kind;

constexpr std::size_t oneLineLength = 60;

std::string_view inputMember(const nlohmann::json& input, const char* key)
{
    return AgentHookEvent::inputText(input, key).value_or(std::string_view());
}

bool isASCIILetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isASCIIDigit(char c) { return c >= '0' && c <= '9'; }

/// The host of an absolute URL with an authority ("https://host/..."); nothing for anything else.
std::optional<std::string> urlHost(std::string_view url)
{
    const auto colon = url.find("://");
    if (colon == std::string_view::npos || colon == 0 || !isASCIILetter(url.front())) return std::nullopt;
    const std::string_view scheme = url.substr(0, colon);
    if (!std::all_of(scheme.begin(), scheme.end(),
                     [](char c) { return isASCIILetter(c) || isASCIIDigit(c) || c == '+' || c == '-' || c == '.'; })) {
        return std::nullopt;
    }
    std::string_view authority = url.substr(colon + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    // The cast keeps bytes from 0x80 up out of this test; as a signed char they would be negative
    // and count as control characters.
    if (std::any_of(authority.begin(), authority.end(),
                    [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; })) {
        return std::nullopt;
    }
    // The last '@' ends the user part, so "me@host:80" leaves "host:80" and, once the port is cut,
    // "host".
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
    std::string_view host;
    // A bracketed host holds colons of its own, so it ends at the bracket and not at the first
    // colon; the brackets are dropped, and one left open gives nothing.
    if (authority.starts_with('[')) {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = authority.substr(1, close - 1);
    } else {
        host = authority.substr(0, authority.find(':'));
    }
    if (host.empty()) return std::nullopt;
    return std::string(host);
}

// Walks the pieces between underscores and keeps the last one that isn't empty:
// "mcp__files__search" passes "mcp", "files" and "search" and gives "search". Single and double
// underscores cut alike. A name of nothing but underscores comes back whole.
std::string mcpToolName(const std::string& name)
{
    std::string_view last;
    std::string_view rest = name;
    while (!rest.empty()) {
        const auto cut = rest.find('_');
        const std::string_view piece = rest.substr(0, cut);
        if (!piece.empty()) last = piece;
        if (cut == std::string_view::npos) break;
        rest = rest.substr(cut + 1);
    }
    return last.empty() ? name : std::string(last);
}

// Background subagents may outlast the turn, so only the others are closed here; those already
// done or stale keep their end time.
void endForegroundSubagents(AgentSession& session, Date now)
{
    for (auto& subagent : session.subagents) {
        if (subagent.state == Subagent::State::running && !subagent.background) {
            subagent.state = Subagent::State::done;
            subagent.endedAt = now;
        }
    }
}

// Drops the oldest entries, at the front. Without the size test, `end() - limit` could lie before
// the beginning.
void keepLast(std::vector<std::string>& list, std::size_t limit)
{
    if (list.size() > limit) list.erase(list.begin(), list.end() - static_cast<std::ptrdiff_t>(limit));
}

// A call that names a file but adds and removes nothing sets `currentFile` and joins
// `recentTools`, yet leaves `changedFiles` alone.
void applyToolActivity(AgentSession& session, const AgentHookEvent& event)
{
    const auto activity = ToolActivity::extract(event.toolName, event.toolInput);
    if (!activity) return;
    if (activity->file) session.currentFile = activity->file;
    session.added += activity->added;
    session.removed += activity->removed;
    if (activity->file && activity->added + activity->removed >= 1) {
        std::string name = lastPathComponent(*activity->file);
        if (!name.empty() &&
            std::find(session.changedFiles.begin(), session.changedFiles.end(), name) == session.changedFiles.end()) {
            session.changedFiles.push_back(std::move(name));
            keepLast(session.changedFiles, AgentSession::changedFilesLimit);
        }
    }
    session.recentTools.push_back(activity->summary);
    keepLast(session.recentTools, AgentSession::recentToolsLimit);
}

}  // namespace

const std::string& SessionBoard::readyStep()
{
    static const std::string step = L("Pronto");
    return step;
}

// Copied `m_order` pointers would still point into the other board's map, so the order and both
// counters are rebuilt from the copied sessions.
SessionBoard::SessionBoard(const SessionBoard& other) : m_sessions(other.m_sessions), m_compactions(other.m_compactions)
{
    reindex();
}

SessionBoard& SessionBoard::operator=(const SessionBoard& other)
{
    if (this != &other) {
        m_sessions = other.m_sessions;
        m_compactions = other.m_compactions;
        // Until this call `m_order` may hold pointers to freed nodes; `reindex` clears the set
        // before it inserts, so no comparison reads them.
        reindex();
    }
    return *this;
}

void SessionBoard::reindex()
{
    m_order.clear();
    m_waiting = 0;
    m_working = 0;
    for (const auto& [id, session] : m_sessions) list(session);
}

// The comparator reads state, update time and id, so all three must be set before this call. The
// two counters cover listed sessions only.
void SessionBoard::list(const AgentSession& session)
{
    m_order.insert(&session);
    if (session.state == AgentState::waiting) ++m_waiting;
    if (session.state == AgentState::working) ++m_working;
}

// The set finds the entry by comparing the fields as they are now. Called after a change of state
// or `updatedAt`, the search could miss it, and the wrong counter could go down.
void SessionBoard::unlist(const AgentSession& session)
{
    m_order.erase(&session);
    if (session.state == AgentState::waiting) --m_waiting;
    if (session.state == AgentState::working) --m_working;
}

const AgentSession* SessionBoard::session(const std::string& id) const
{
    const auto found = m_sessions.find(id);
    return found == m_sessions.end() ? nullptr : &found->second;
}

// The id decides last and must: a set treats two entries as equal when neither comes first, so of
// two sessions with the same state and time one would be left out. States sort by enumerator
// value, lower first.
bool SessionBoard::before(const AgentSession& a, const AgentSession& b)
{
    if (a.state != b.state) return a.state < b.state;
    if (a.updatedAt != b.updatedAt) return a.updatedAt > b.updatedAt;
    return a.id < b.id;
}

void SessionBoard::apply(const AgentHookEvent& event, Date now)
{
    if (event.kind == Kind::sessionEnd) {
        remove(event.sessionID);
        return;
    }
    auto [entry, created] = m_sessions.try_emplace(event.sessionID);
    AgentSession& session = entry->second;
    if (!created) unlist(session);
    if (created) {
        session.id = event.sessionID;
        session.cwd = event.cwd;
        session.state = AgentState::idle;
        session.startedAt = now;
        session.updatedAt = now;
    }
    // Any other event of the session ends its compaction; a second one runs from now, and what showed before the
    // first comes back at its end.
    if (event.kind != Kind::preCompact) {
        m_compactions.erase(event.sessionID);
    } else {
        // `try_emplace` leaves an existing entry as it is, so a second compaction can't save the
        // first one's step as the earlier one; only `since` moves. This must run before the switch
        // overwrites state and step.
        m_compactions.try_emplace(event.sessionID, Compaction{now, session.state, session.step, session.waitReason})
            .first->second.since = now;
    }
    if (!event.cwd.empty()) session.cwd = event.cwd;
    if (event.terminalAppID) session.terminalAppID = event.terminalAppID;
    if (event.tty) session.tty = event.tty;
    if (event.entrypoint) session.entrypoint = event.entrypoint;
    if (event.permissionMode) session.permissionMode = event.permissionMode;
    // Reads the previous update time, so it must come before `updatedAt` is overwritten. Last
    // heard at 1000 and again at 2800, the gap is 1800 and running subagents turn stale, ended at
    // 1000. A new session has a gap of zero.
    if (now - session.updatedAt >= staleAfter) {
        for (auto& subagent : session.subagents) {
            if (subagent.state != Subagent::State::running) continue;
            subagent.state = Subagent::State::stale;
            subagent.endedAt = session.updatedAt;
        }
    }
    session.updatedAt = now;
    Subagent::track(session.subagents, event, now);

    switch (event.kind) {
    case Kind::sessionStart:
        session.state = AgentState::idle;
        session.step = L("Sessão aberta");
        break;
    case Kind::userPromptSubmit:
        session.state = AgentState::working;
        session.step = L("Pensando…");
        session.currentFile.reset();
        session.added = 0;
        session.removed = 0;
        session.recentTools.clear();
        session.changedFiles.clear();
        if (event.prompt) {
            if (auto title = SessionTitle::trim(*event.prompt)) session.lastPrompt = std::move(title);
        }
        endForegroundSubagents(session, now);
        break;
    case Kind::preToolUse:
        if (event.toolName == "AskUserQuestion") {
            session.state = AgentState::waiting;
            const auto question = oneLine(PendingPermission::questions(event.toolInput).value_or(""));
            session.step = question ? *question : L("Tem uma pergunta para você");
        } else {
            session.state = AgentState::working;
            session.step = describe(event.toolName, event.toolInput);
        }
        break;
    case Kind::postToolUse:
    case Kind::postToolUseFailure:
    case Kind::subagentStop:
        session.state = AgentState::working;
        session.step = L("Pensando…");
        break;
    case Kind::notification: {
        session.state = AgentState::waiting;
        const auto line = oneLine(event.message.value_or(""));
        session.step = line ? *line : L("Precisa de você");
        break;
    }
    // The totals and lists of the turn stay until the next prompt, so a finished turn still holds
    // them; `currentFile` alone is cleared.
    case Kind::stop:
    case Kind::stopFailure:
        session.state = AgentState::idle;
        session.step = event.kind == Kind::stop ? readyStep() : L("Parou com erro");
        session.currentFile.reset();
        endForegroundSubagents(session, now);
        break;
    case Kind::preCompact:
        session.state = AgentState::working;
        session.step = L("Compactando o contexto");
        break;
    case Kind::permissionRequest:
        session.state = AgentState::waiting;
        session.step = event.toolName ? L("Pedindo para usar %@", *event.toolName)
                                      : L("Pedindo para usar uma ferramenta");
        break;
    case Kind::sessionEnd: break;
    }
    // A failed call arrives as `postToolUseFailure` and so adds nothing to the totals.
    if (event.kind == Kind::postToolUse) applyToolActivity(session, event);
    // The old reason goes in as `previous`, so an event that says nothing new about the wait keeps
    // it. Outside the waiting state the reason is cleared.
    session.waitReason = session.state == AgentState::waiting ? waitReason(event, session.waitReason) : std::nullopt;
    list(session);
}

// Does nothing for an unknown id or a session no longer waiting, so a late answer can't turn an
// idle session back to working. The new update time also puts off pruning.
void SessionBoard::resume(const std::string& id, Date now)
{
    const auto found = m_sessions.find(id);
    if (found == m_sessions.end() || found->second.state != AgentState::waiting) return;
    AgentSession& session = found->second;
    unlist(session);
    session.state = AgentState::working;
    session.step = L("Pensando…");
    session.waitReason.reset();
    session.updatedAt = now;
    list(session);
}

// The order and the compactions are cleaned while the map node still exists: `m_order` points into
// it and `found->first` is its key.
void SessionBoard::remove(std::string_view id)
{
    const auto found = m_sessions.find(std::string(id));
    if (found == m_sessions.end()) return;
    unlist(found->second);
    m_compactions.erase(found->first);
    m_sessions.erase(found);
}

void SessionBoard::prune(Date now)
{
    for (auto entry = m_sessions.begin(); entry != m_sessions.end();) {
        if (now - entry->second.updatedAt < staleAfter) {
            ++entry;
            continue;
        }
        unlist(entry->second);
        m_compactions.erase(entry->first);
        entry = m_sessions.erase(entry);
    }
}

// `updatedAt` stays as it was, since no event came: the session's silence goes on counting towards
// pruning. A compaction begun at 100 is kept at 129 and ends at 130.
std::vector<std::string> SessionBoard::endCompactions(Date now)
{
    std::vector<std::string> ended;
    for (auto entry = m_compactions.begin(); entry != m_compactions.end();) {
        const auto& [id, compaction] = *entry;
        if (now < compaction.since + compactionBound) {
            ++entry;
            continue;
        }
        // `at` throws for an unknown id; `remove` and `prune` erase from both maps together, so an
        // entry here has its session.
        AgentSession& session = m_sessions.at(id);
        unlist(session);
        session.state = compaction.state;
        session.step = compaction.step;
        session.waitReason = compaction.waitReason;
        list(session);
        ended.push_back(id);
        entry = m_compactions.erase(entry);
    }
    return ended;
}

// Calling `endCompactions` at the time given ends that compaction, since its test counts the bound
// itself as over.
std::optional<Date> SessionBoard::nextCompactionEnd() const
{
    std::optional<Date> next;
    for (const auto& [id, compaction] : m_compactions) {
        const Date end = compaction.since + compactionBound;
        if (!next || end < *next) next = end;
    }
    return next;
}

std::vector<AgentSession> SessionBoard::ordered() const
{
    std::vector<AgentSession> list;
    list.reserve(m_order.size());
    for (const AgentSession* session : m_order) list.push_back(*session);
    return list;
}

// Tool names are matched exactly, letter case included. The "mcp__" test must precede the last
// line, which takes any other name as it is.
std::string SessionBoard::describe(const std::optional<std::string>& tool, const nlohmann::json& input)
{
    if (!tool) return L("Trabalhando");
    const std::string& name = *tool;
    const auto filePath = AgentHookEvent::inputText(input, "file_path");
    const std::optional<std::string> file = filePath ? std::optional<std::string>(lastPathComponent(*filePath))
                                                     : std::nullopt;
    const auto withFile = [&](const char* format, const char* fallback) {
        return file ? L(format, *file) : L(fallback);
    };
    const auto withLine = [&](const char* key, const char* format, const char* fallback) {
        const auto line = oneLine(inputMember(input, key));
        return line ? L(format, *line) : L(fallback);
    };

    if (name == "Bash") {
        if (auto description = oneLine(inputMember(input, "description"))) return std::move(*description);
        return withLine("command", "Rodando %@", "Rodando um comando");
    }
    if (name == "Edit" || name == "MultiEdit") return withFile("Editando %@", "Editando um arquivo");
    if (name == "Write") return withFile("Escrevendo %@", "Escrevendo um arquivo");
    if (name == "Read") return withFile("Lendo %@", "Lendo um arquivo");
    if (name == "NotebookEdit") return L("Editando um notebook");
    if (name == "Grep" || name == "Glob") return withLine("pattern", "Buscando %@", "Buscando no código");
    if (name == "WebFetch") {
        const auto host = urlHost(inputMember(input, "url"));
        return host ? L("Lendo %@", *host) : L("Lendo uma página");
    }
    if (name == "WebSearch") return withLine("query", "Pesquisando %@", "Pesquisando na web");
    if (name == "Task" || name == "Agent") return withLine("description", "Agente: %@", "Rodando um agente");
    if (name == "TodoWrite") return L("Atualizando a lista de tarefas");
    if (name.starts_with("mcp__")) return L("Usando %@", mcpToolName(name));
    return L("Usando %@", name);
}

std::optional<std::string> SessionBoard::oneLine(std::string_view text)
{
    const auto lines = TextUnits::nonEmptyLines(text);
    if (lines.empty()) return std::nullopt;
    const std::string line = TextUnits::trimmedSpaces(lines.front());
    if (line.empty()) return std::nullopt;
    return TextUnits::shortened(line, oneLineLength);
}

// Judges the event without the session's state; `apply` discards the result when the session isn't
// waiting, as for a `preToolUse` of another tool.
std::optional<WaitReason> SessionBoard::waitReason(const AgentHookEvent& event, std::optional<WaitReason> previous)
{
    switch (event.kind) {
    case Kind::preToolUse: return event.toolName == "AskUserQuestion" ? std::optional(WaitReason::answer) : previous;
    case Kind::permissionRequest:
        return event.toolName == "AskUserQuestion" ? WaitReason::answer : WaitReason::approval;
    case Kind::notification:
        // Without a type the message decides: "Needs your Permission" is lowercased, contains
        // "permission" and gives approval; other text, or none, gives `answer`.
        if (!event.notificationType) {
            const bool asksPermission = TextUnits::lowercased(event.message.value_or("")).find("permission") !=
                                        std::string::npos;
            return asksPermission ? WaitReason::approval : WaitReason::answer;
        }
        if (*event.notificationType == "permission_prompt") return WaitReason::approval;
        if (*event.notificationType == "idle_prompt" || *event.notificationType == "elicitation_dialog") {
            return WaitReason::answer;
        }
        return previous ? previous : std::optional(WaitReason::answer);
    default: return previous;
    }
}

}  // namespace skerrow
