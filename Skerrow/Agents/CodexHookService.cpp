/*
 * Reads, classifies and edits Codex's configuration as plain text, leaving the text rules to
 * `CodexConfig` and the file access to `AgentSettingsFile`. A look goes from `read()` through
 * `lookOf()` into `m_state`, either directly or by way of the background. Installing and
 * uninstalling compute the whole new text before writing and end with `refresh()`, so the state
 * shown comes from the file and not from what the action meant to do.
 */
#include "Skerrow/Agents/CodexHookService.h"

#include "Skerrow/Agents/AgentSettingsFile.h"
#include "SkerrowKit/Support/TextUnits.h"

namespace skerrow {
namespace {

constexpr std::string_view relativePath = ".codex/config.toml";

}  // namespace

// Static and fed by the context alone, so that it can run away from the object. A missing file
// just means not connected, while one that exists but cannot be read counts as unsupported, and
// neither names a helper.
CodexHookService::Look<CodexHookService::State> CodexHookService::lookOf(const AgentHookContext& context)
{
    const AgentSettingsFile::Read file = read(context);
    if (file.outcome == AgentSettingsFile::Outcome::missing) return {State::notConnected, std::nullopt};
    if (file.outcome != AgentSettingsFile::Outcome::contents) return {State::unsupported, std::nullopt};
    return {CodexConfig::state(file.bytes, context.helperPath), CodexConfig::namedHelper(file.bytes)};
}

CodexHookService::CodexHookService(AgentHookContext context, QObject* parent)
    : AgentHookService(std::move(context), parent)
{
}

std::string CodexHookService::agentFolder() const { return AgentSettingsFile(m_context, relativePath).folder(); }

AgentSettingsFile::Read CodexHookService::read(const AgentHookContext& context)
{
    auto file = AgentSettingsFile(context, relativePath).read();
    // The configuration is edited as text: a byte-order mark or bytes that are no UTF-8 make it unreadable.
    if (file.outcome == AgentSettingsFile::Outcome::contents &&
        (file.bytes.starts_with("\xEF\xBB\xBF") || !TextUnits::isValidUTF8(file.bytes))) {
        // Both callers that edit and the look see one outcome for such a file: the look shows
        // unsupported, `install()` refuses, and `uninstall()` writes nothing.
        return {AgentSettingsFile::Outcome::unreadable, {}};
    }
    return file;
}

void CodexHookService::refresh() { publishLook(this, m_state, lookOf(m_context), &CodexHookService::stateChanged); }

void CodexHookService::refreshInBackground()
{
    // The reading lambda owns a copy of the context and uses no member; only the second one, which
    // takes the result, touches `m_state`.
    publishInBackground(
        [context = m_context] { return lookOf(context); },
        [this](Look<State> look) { takeLook(this, m_state, std::move(look), &CodexHookService::stateChanged); });
}

void CodexHookService::install()
{
    const AgentSettingsFile::Read file = read(m_context);
    // Only an unreadable file stops here. A missing one goes on, so that installing can create it.
    if (file.outcome == AgentSettingsFile::Outcome::unreadable) {
        setLastError("Não deu para ler o config.toml do Codex com segurança. Nada foi alterado.");
        refresh();
        return;
    }
    const auto text = CodexConfig::install(file.bytes, m_context.helperPath);
    if (!text) {
        // No text means the edit was refused. The state is worked out again only to choose the
        // message: a notify slot held by another program, or a format that is not edited.
        setLastError(CodexConfig::state(file.bytes, m_context.helperPath) == State::otherNotify
                         ? "Outro programa já usa o notify do Codex (só cabe um). Nada foi alterado."
                         : "O config.toml do Codex tem um formato que o Brimlet não edita com segurança. Nada foi "
                           "alterado.");
        refresh();
        return;
    }
    // A failed write arrives as an exception, so the last error is cleared only once the write has
    // returned. The lambda makes the same edit on whatever bytes it is handed.
    try {
        // An empty configuration has nothing worth a backup.
        AgentSettingsFile(m_context, relativePath)
            .write(file, *text, !file.bytes.empty(),
                   [this](std::string_view bytes) { return CodexConfig::install(bytes, m_context.helperPath); });
        setLastError(std::nullopt);
    } catch (...) {
        setLastError("Não deu para gravar o config.toml do Codex. Nada foi alterado.");
    }
    refresh();
}

void CodexHookService::uninstall()
{
    const AgentSettingsFile::Read file = read(m_context);
    // A missing or unreadable file, or one `CodexConfig` gives no new text for, skips the write
    // and leaves the last error as it was.
    const auto text = file.outcome == AgentSettingsFile::Outcome::contents ? CodexConfig::uninstall(file.bytes)
                                                                           : std::nullopt;
    if (text) {
        try {
            AgentSettingsFile(m_context, relativePath).write(file, *text, false, [](std::string_view bytes) {
                return CodexConfig::uninstall(bytes);
            });
            setLastError(std::nullopt);
        } catch (...) {
            setLastError("Não deu para desligar: o config.toml não pôde ser gravado.");
        }
    }
    refresh();
}

}  // namespace skerrow
