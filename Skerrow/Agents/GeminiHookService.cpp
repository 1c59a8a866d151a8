/*
 * Reads and edits the Gemini settings file and turns what it finds into a connection state with
 * notes on folder trust and comments. readingOf is static and works from the context alone, so
 * refresh calls it directly and refreshInBackground hands it off; both give the result to take,
 * which stores it and signals. install and uninstall end with refresh, so the state shown comes
 * from a new read of the file and not from the edit.
 */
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

std::optional<std::string> GeminiHookService::rewrittenFile() const
{
    const std::string command = GeminiHookSettings::command(m_context.helperPath);
    // Passes the same transform and command as install(), so the text offered beforehand and the
    // text written follow one rule.
    return AgentHookService::rewrittenFile(
        AgentSettingsFile(m_context, relativePath),
        [&command](const std::optional<std::string>& old) { return GeminiHookSettings::install(old, command); });
}

GeminiHookService::Reading GeminiHookService::readingOf(const AgentHookContext& context)
{
    const auto file = AgentSettingsFile(context, relativePath).read();
    // Holds a value even when the file is missing, so the calls made before the outcome checks
    // pass nullopt themselves unless the outcome is contents.
    const std::optional<std::string> bytes(file.bytes);
    const std::string command = GeminiHookSettings::command(context.helperPath);
    const bool trusted = GeminiHookSettings::runsOnlyInTrustedFolders(
        file.outcome == AgentSettingsFile::Outcome::contents ? bytes : std::nullopt);
    const bool commented = file.outcome == AgentSettingsFile::Outcome::contents && isJSONObjectWithComments(file.bytes);
    const auto reading = [trusted, commented,
                          named = GeminiHookSettings::namedHelper(file.outcome == AgentSettingsFile::Outcome::contents
                                                                      ? bytes
                                                                      : std::nullopt)](State state) {
        return Reading{state, trusted, commented, named};
    };
    if (file.outcome == AgentSettingsFile::Outcome::unreadable) return reading(State::unsupported);
    if (file.outcome == AgentSettingsFile::Outcome::missing) return reading(State::notConnected);
    // An empty file goes on to the hook checks, and so does one with comments that fails the
    // strict parse; other text that is no JSON object ends here.
    if (!file.bytes.empty() && !parseJSONObject(file.bytes) && !commented) return reading(State::unsupported);
    // A current hook that Gemini switched off reads as off.
    if (GeminiHookSettings::isInstalled(bytes) && GeminiHookSettings::isDisabledInGemini(bytes)) {
        return reading(State::disabledInGemini);
    }
    // Comes before the plain isInstalled test, which is not given the command and so cannot tell a
    // current hook from an outdated one.
    if (GeminiHookSettings::isUpToDate(bytes, command)) return reading(State::connected);
    // Hooks the user put in by hand count, those for another helper too; anything else is for the user to write.
    if (GeminiHookSettings::isInstalled(bytes)) return reading(State::outdated);
    // No hook was found, and install refuses a commented file, so notConnected would offer a step
    // that cannot succeed.
    if (commented) return reading(State::unsupported);
    return reading(State::notConnected);
}

void GeminiHookService::take(Reading reading)
{
    // The trust or the comments alone changing are news to the page too.
    const bool noteChanged = reading.trustedFoldersOnly != m_trustedFoldersOnly || reading.commented != m_commented;
    // Stored before either signal, so a slot that asks runsOnlyInTrustedFolders() or hasComments()
    // gets the new values.
    m_trustedFoldersOnly = reading.trustedFoldersOnly;
    m_commented = reading.commented;
    takeNamedHelper(std::move(reading.namedHelper));
    // Covers a note that changes while the state stays, such as connected before and after with
    // commented going from false to true; a change of state is left to updateState.
    if (noteChanged && reading.state == m_state) emit stateChanged(m_state);
    updateState(this, m_state, reading.state, &GeminiHookService::stateChanged);
}

void GeminiHookService::refresh()
{
    notePublished();
    take(readingOf(m_context));
}

void GeminiHookService::refreshInBackground()
{
    // The reading step holds a copy of the context and not this, so it uses no member while it
    // runs.
    publishInBackground([context = m_context] { return readingOf(context); }, [this](Reading r) { take(r); });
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
        "Não deu para ligar: o settings.json do Gemini não é um JSON válido ou não pôde ser gravado. Nada foi "
        "alterado.");
    refresh();
}

void GeminiHookService::uninstall()
{
    editSettings(AgentSettingsFile(m_context, relativePath), GeminiHookSettings::uninstall, std::nullopt,
                 "Não deu para desligar: o settings.json do Gemini não pôde ser gravado.");
    refresh();
}

}  // namespace skerrow
