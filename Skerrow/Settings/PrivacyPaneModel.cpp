/*
 * Turns the state of the calendar, the camera, the plan usage, the Claude Code hooks and the
 * stored preferences into the rows the QML page shows. The rows are not cached: `permissions`
 * reads the sources again at each call, except the camera, whose value came in with the context.
 * Signals from the store, the calendar and the hook service are passed on as `permissionsChanged`,
 * which makes QML read the list again. The status words are localization keys, compared first and
 * translated after.
 */
#include "Skerrow/Settings/PrivacyPaneModel.h"

#include "Skerrow/Agents/ClaudeHookService.h"
#include "Skerrow/Features/Calendar/CalendarService.h"
#include "Skerrow/Features/Usage/PlanUsageService.h"
#include "Skerrow/Platform/PreferencesStore.h"
#include "SkerrowKit/Features/Media/AudioVisualizerConsent.h"
#include "SkerrowKit/Features/Usage/UsageRefreshInterval.h"
#include "SkerrowKit/Island/ConcealSettings.h"
#include "SkerrowKit/Support/Localization.h"

namespace skerrow {
namespace {

// `good` is decided on the untranslated key, so it holds in any language: "Conectado" gives true,
// "Desligado" false. A new status that means in use or granted has to join the comparison, or its
// row reads as not good.
QVariantMap row(std::string_view title, std::string_view help, std::string_view status)
{
    const bool good = status == "Concedida" || status == "Conectado" || status == "Em uso";
    return {{"title", QString::fromStdString(L(title))},
            {"help", QString::fromStdString(L(help))},
            {"status", QString::fromStdString(L(status))},
            {"good", good}};
}

std::string_view accessStatus(EventAccess access)
{
    switch (access) {
    case EventAccess::notDetermined: return "Não pedida";
    case EventAccess::granted: return "Concedida";
    case EventAccess::denied: return "Negada";
    }
    // Reached only by a value outside the enumerators. With no `default` in the switch, a compiler
    // can warn when an enumerator is added and left out.
    return "Não pedida";
}

std::string_view cameraStatus(VideoDevices::Access access)
{
    switch (access) {
    case VideoDevices::Access::none: return "Não pedida";
    case VideoDevices::Access::granted: return "Concedida";
    case VideoDevices::Access::denied: return "Negada";
    }
    return "Não pedida";
}

}  // namespace

// `m_allowed` is built from `m_context`, so the header has to keep declaring `m_context` first:
// members are initialized in declaration order.
PrivacyPaneModel::PrivacyPaneModel(Context context, QObject* parent)
    : QObject(parent),
      m_context(std::move(context)),
      m_allowed(new AppIdentifierList({.store = m_context.store,
                                       .key = ConcealSettings::allowedKey,
                                       .missing = "",
                                       .applications = m_context.applications,
                                       .naming = AppIdentifierList::Naming::windowClass,
                                       .choose = m_context.chooseApp},
                                      this)),
      m_calendar(m_context.calendar),
      m_claudeHooks(m_context.claudeHooks),
      m_plan(m_context.plan)
{
    connect(&m_context.store, &PreferencesStore::changed, this, &PrivacyPaneModel::permissionsChanged);
    if (m_calendar) connect(m_calendar, &CalendarService::changed, this, &PrivacyPaneModel::permissionsChanged);
    if (m_claudeHooks) {
        connect(m_claudeHooks, &ClaudeHookService::hooksInstalledChanged, this, &PrivacyPaneModel::permissionsChanged);
    }
}

QVariantList PrivacyPaneModel::permissions() const
{
    const EventAccess calendar = m_calendar ? m_calendar->access() : EventAccess::notDetermined;
    // A value held by the plan service wins over the stored key, even a false one: with
    // `photoEnabled` holding false and the key true, the row says "Não usado". With neither, it
    // counts as off.
    const bool planOn = m_plan && m_plan->photoEnabled()
                            ? *m_plan->photoEnabled()
                            : m_context.store.preferences().boolean(PlanUsageSettings::enabledKey).value_or(false);
    const bool hooks = m_claudeHooks && m_claudeHooks->hooksInstalled();
    // The players are reached over the session bus, which asks for no permission: the automation has no state
    // to tell.
    const auto visualizer = m_context.store.preferences().string(AudioVisualizerConsents::storageKey);
    const bool listens = AudioVisualizerConsents::stored(visualizer ? std::optional<std::string_view>(*visualizer)
                                                                    : std::nullopt) == AudioVisualizerConsent::allowed;
    return {
        row("Calendário", "Para a agenda na tela inicial.", accessStatus(calendar)),
        row("Câmera", "Para o Espelho. Só liga com o Espelho aberto.", cameraStatus(m_context.camera)),
        row("Captura de áudio", "Para o visualizador. Só liga se você permitir; nada é gravado.",
            listens ? "Em uso" : "Não usado"),
        row("Players de música", "Para ler a faixa tocando, pelo barramento da sessão.", "—"),
        row("Login do Claude Code",
            "Para a % do plano. Lido do chaveiro ou de ~/.claude/.credentials.json, nunca guardado.",
            planOn ? "Em uso" : "Não usado"),
        row("Hooks do Claude Code", "Para ver e aprovar sessões.", hooks ? "Conectado" : "Desligado"),
    };
}

}  // namespace skerrow
