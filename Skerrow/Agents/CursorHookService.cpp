/*
 * Judges and edits Cursor's hook file as JSON, with `CursorHooks` making each edit on the file's
 * bytes. `lookOf()` turns one read into a state and a helper name, which `refresh()` publishes at
 * once and `refreshInBackground()` later. `installing()` supplies the edit both for the preview of
 * the rewritten file and for the real installation, so the two cannot drift apart. Each action
 * ends by reading the file again.
 */
#include "Skerrow/Agents/CursorHookService.h"

#include "Skerrow/Agents/AgentSettingsFile.h"
#include "SkerrowKit/Agents/CursorHooks.h"
#include "SkerrowKit/Support/Json.h"

#include <nlohmann/json.hpp>

namespace skerrow {
namespace {

constexpr std::string_view relativePath = ".cursor/hooks.json";

}  // namespace

CursorHookService::CursorHookService(AgentHookContext context, QObject* parent)
    : AgentHookService(std::move(context), parent)
{
}

std::string CursorHookService::agentFolder() const { return AgentSettingsFile(m_context, relativePath).folder(); }

// The order of the tests decides the state. Files that cannot be read or parsed are sorted out
// first, since the later tests look at their hooks.
CursorHookService::Look<CursorHookService::State> CursorHookService::lookOf(const AgentHookContext& context)
{
    const auto file = AgentSettingsFile(context, relativePath).read();
    const std::optional<std::string> bytes(file.bytes);
    // Used once the bytes can be examined, so that even a file with a foreign shape still names
    // the helper of our entries, if there is one.
    const auto look = [&bytes](State state) { return Look<State>{state, CursorHooks::namedHelper(bytes)}; };
    if (file.outcome == AgentSettingsFile::Outcome::unreadable) return {State::unsupported, std::nullopt};
    if (file.outcome == AgentSettingsFile::Outcome::missing) return {State::notConnected, std::nullopt};
    // An empty file is no valid JSON but is not held against the user: it passes this test and can
    // still be connected.
    if (!file.bytes.empty() && !parseJSONObject(file.bytes)) return {State::unsupported, std::nullopt};
    if (CursorHooks::hasForeignShape(bytes)) return look(State::unsupported);
    // Asked before `isInstalled`, so that entries which are there but not current for this helper
    // are what remains for outdated.
    if (CursorHooks::isUpToDate(bytes, context.helperPath)) return look(State::connected);
    if (CursorHooks::isInstalled(bytes)) return look(State::outdated);
    return look(State::notConnected);
}

void CursorHookService::refresh() { publishLook(this, m_state, lookOf(m_context), &CursorHookService::stateChanged); }

void CursorHookService::refreshInBackground()
{
    publishInBackground(
        [context = m_context] { return lookOf(context); },
        [this](Look<State> look) { takeLook(this, m_state, std::move(look), &CursorHookService::stateChanged); });
}

std::function<std::string(const std::optional<std::string>&)> CursorHookService::installing() const
{
    // Holds its own copy of the helper path, so the function does not depend on this object
    // staying alive.
    return [helper = m_context.helperPath](const std::optional<std::string>& old) {
        return CursorHooks::install(old, helper);
    };
}

std::optional<std::string> CursorHookService::rewrittenFile() const
{
    return AgentHookService::rewrittenFile(AgentSettingsFile(m_context, relativePath), installing());
}

void CursorHookService::install()
{
    editSettings(
        AgentSettingsFile(m_context, relativePath), installing(),
        "Não deu para ler o hooks.json do Cursor com segurança. Nada foi alterado.",
        "Não deu para ligar: o hooks.json do Cursor não é um JSON válido ou não pôde ser gravado. Nada foi alterado.");
    refresh();
}

void CursorHookService::uninstall()
{
    // Unlike installing, this passes no text for a file that cannot be read, only one for a failed
    // write.
    editSettings(AgentSettingsFile(m_context, relativePath), CursorHooks::uninstall, std::nullopt,
                 "Não deu para desligar: o hooks.json do Cursor não pôde ser gravado.");
    refresh();
}

}  // namespace skerrow
