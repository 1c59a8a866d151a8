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

CursorHookService::State CursorHookService::stateOf(const AgentHookContext& context)
{
    const auto file = AgentSettingsFile(context, relativePath).read();
    const std::optional<std::string> bytes(file.bytes);
    if (file.outcome == AgentSettingsFile::Outcome::unreadable) return State::unsupported;
    if (file.outcome == AgentSettingsFile::Outcome::missing) return State::notConnected;
    if (!file.bytes.empty() && !parseJSONObject(file.bytes)) return State::unsupported;
    if (CursorHooks::hasForeignShape(bytes)) return State::unsupported;
    if (CursorHooks::isUpToDate(bytes, context.helperPath)) return State::connected;
    if (CursorHooks::isInstalled(bytes)) return State::outdated;
    return State::notConnected;
}

void CursorHookService::refresh() { publishState(this, m_state, stateOf(m_context), &CursorHookService::stateChanged); }

void CursorHookService::refreshInBackground()
{
    publishInBackground([context = m_context] { return stateOf(context); },
                        [this](State state) { updateState(this, m_state, state, &CursorHookService::stateChanged); });
}

void CursorHookService::install()
{
    editSettings(
        AgentSettingsFile(m_context, relativePath),
        [this](const std::optional<std::string>& old) { return CursorHooks::install(old, m_context.helperPath); },
        "Não deu para ler o hooks.json do Cursor com segurança. Nada foi alterado.",
        "Não deu para ligar: o hooks.json do Cursor não é um JSON válido ou não pôde ser gravado. Nada foi alterado.");
    refresh();
}

void CursorHookService::uninstall()
{
    editSettings(AgentSettingsFile(m_context, relativePath), CursorHooks::uninstall, std::nullopt,
                 "Não deu para desligar: o hooks.json do Cursor não pôde ser gravado.");
    refresh();
}

}  // namespace skerrow
