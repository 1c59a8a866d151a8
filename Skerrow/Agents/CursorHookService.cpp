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

void CursorHookService::refresh()
{
    const auto file = AgentSettingsFile(m_context, relativePath).read();
    const std::optional<std::string> bytes(file.bytes);
    State state = State::notConnected;
    if (file.outcome == AgentSettingsFile::Outcome::unreadable) state = State::unsupported;
    else if (file.outcome == AgentSettingsFile::Outcome::missing) state = State::notConnected;
    else if (!file.bytes.empty() && !parseJSONObject(file.bytes)) state = State::unsupported;
    else if (CursorHooks::hasForeignShape(bytes)) state = State::unsupported;
    else if (CursorHooks::isUpToDate(bytes, m_context.helperPath)) state = State::connected;
    else if (CursorHooks::isInstalled(bytes)) state = State::outdated;
    publishState(this, m_state, state, &CursorHookService::stateChanged);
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
