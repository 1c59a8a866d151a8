#include "Skerrow/Agents/GeminiHookService.h"

#include "Skerrow/Agents/AgentSettingsFile.h"
#include "SkerrowKit/Agents/GeminiHookSettings.h"
#include "SkerrowKit/Support/Json.h"

#include <nlohmann/json.hpp>

namespace skerrow {
namespace {

constexpr std::string_view relativePath = ".gemini/settings.json";
constexpr std::string_view commentsText =
    "O settings.json do Gemini tem comentários, e gravar o arquivo os apagaria. Nada foi alterado: tire os "
    "comentários ou adicione o hook à mão.";

}  // namespace

GeminiHookService::GeminiHookService(AgentHookContext context, QObject* parent)
    : AgentHookService(std::move(context), parent)
{
}

std::string GeminiHookService::agentFolder() const { return AgentSettingsFile(m_context, relativePath).folder(); }

QString GeminiHookService::installPreview() const
{
    return QString::fromStdString(GeminiHookSettings::preview(GeminiHookSettings::command(m_context.helperPath)));
}

bool GeminiHookService::runsOnlyInTrustedFolders() const
{
    const auto file = AgentSettingsFile(m_context, relativePath).read();
    return GeminiHookSettings::runsOnlyInTrustedFolders(
        file.outcome == AgentSettingsFile::Outcome::contents ? std::optional(file.bytes) : std::nullopt);
}

void GeminiHookService::refresh()
{
    const auto file = AgentSettingsFile(m_context, relativePath).read();
    const std::optional<std::string> bytes(file.bytes);
    const std::string command = GeminiHookSettings::command(m_context.helperPath);
    State state = State::notConnected;
    if (file.outcome == AgentSettingsFile::Outcome::unreadable) state = State::unsupported;
    else if (file.outcome == AgentSettingsFile::Outcome::missing) state = State::notConnected;
    else if (!file.bytes.empty() && !parseJSONObject(file.bytes)) state = State::unsupported;
    // A current hook that Gemini switched off reads as off.
    else if (GeminiHookSettings::isInstalled(bytes) && GeminiHookSettings::isDisabledInGemini(bytes)) state = State::disabledInGemini;
    else if (GeminiHookSettings::isUpToDate(bytes, command)) state = State::connected;
    else if (GeminiHookSettings::isInstalled(bytes)) state = State::outdated;
    publishState(this, m_state, state, &GeminiHookService::stateChanged);
}

void GeminiHookService::install()
{
    // Gemini reads its settings with comments, which a rewrite would drop: such a file is left for the user.
    if (const auto file = AgentSettingsFile(m_context, relativePath).read();
        file.outcome == AgentSettingsFile::Outcome::contents && isJSONObjectWithComments(file.bytes)) {
        setLastError(commentsText);
        refresh();
        return;
    }
    const std::string command = GeminiHookSettings::command(m_context.helperPath);
    editSettings(
        AgentSettingsFile(m_context, relativePath),
        [&command](const std::optional<std::string>& old) { return GeminiHookSettings::install(old, command); },
        "Não deu para ler o settings.json do Gemini com segurança. Nada foi alterado.",
        "Não deu para ligar: o settings.json do Gemini não é um JSON válido ou não pôde ser gravado. Nada foi alterado.");
    refresh();
}

void GeminiHookService::uninstall()
{
    editSettings(AgentSettingsFile(m_context, relativePath), GeminiHookSettings::uninstall, std::nullopt,
                 "Não deu para desligar: o settings.json do Gemini não pôde ser gravado.");
    refresh();
}

}  // namespace skerrow
