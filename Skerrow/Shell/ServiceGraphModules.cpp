/*
 * Turns the switched-on modules into start, suspend and stop calls on the graph's services.
 * fillModulePass lays down a table of rows with a matching list of services, and runModulePass has
 * the table planned against the island's modules and carries out the resulting steps by row
 * number. The table must be filled before a pass can reach a service, and startServices marks the
 * graph live before its first pass. Polling goes another way: pollingChanged hands the island's
 * current policy straight to the services that poll.
 */
#include "Skerrow/Shell/ServiceGraph.h"

#include "Skerrow/Agents/GitHubStatusService.h"
#include "Skerrow/Agents/SessionsService.h"
#include "Skerrow/Features/Battery/BatteryService.h"
#include "Skerrow/Features/Bluetooth/AccessoryBatteryService.h"
#include "Skerrow/Features/Calendar/CalendarService.h"
#include "Skerrow/Features/Calendar/MeetingService.h"
#include "Skerrow/Features/Calendar/RemindersService.h"
#include "Skerrow/Features/Calendar/WeatherService.h"
#include "Skerrow/Features/Media/MediaService.h"
#include "Skerrow/Features/Media/VolumeHUDService.h"
#include "Skerrow/Features/Notifications/AppBadgeService.h"
#include "Skerrow/Features/Notifications/MessagesCodeService.h"
#include "Skerrow/Features/Notifications/NotificationMirrorService.h"
#include "Skerrow/Features/PrivacyIndicator/PrivacyUseService.h"
#include "Skerrow/Features/Timer/TimerService.h"
#include "Skerrow/Features/Usage/CodexUsageService.h"
#include "Skerrow/Features/Usage/CodexUsageTimer.h"
#include "Skerrow/Features/Usage/PlanUsageService.h"
#include "Skerrow/Island/IslandActivities.h"
#include "Skerrow/Island/IslandModel.h"
#include "SkerrowKit/Features/Usage/UsageGlance.h"
#include "SkerrowKit/Island/PollingState.h"

#include <QLoggingCategory>

// The module pass: which services run, by the modules switched on, and how often they look.
namespace skerrow {
namespace {
Q_LOGGING_CATEGORY(modulesLog, "com.vardel.brimlet.modules")
}  // namespace

void ServiceGraph::switchWith(ModulePass::Row row, Service& service)
{
    // The two lists grow together, so a row and its service share one index; runModulePass relies
    // on that. Only the address is kept, so the service must outlive the passes.
    m_passRows.push_back(row);
    m_passServices.push_back(&service);
}

std::function<void(std::optional<ActivityItem>)> ServiceGraph::reportAs(std::string_view id)
{
    // The id is copied into the callback because the view may point at text that is gone by the
    // time a service reports. An empty item is passed on as it is.
    return [this, id = std::string(id)](std::optional<ActivityItem> item) {
        m_islandActivities->report(id, std::move(item));
    };
}

void ServiceGraph::fillModulePass()
{
    // In this order.
    using ModulePass::Verb;
    switchWith({.module = AppModule::media, .name = "Media"}, *m_media);
    // One calendar switch governs three services, each with its own row and its own name in the
    // log.
    for (const auto& [name, service] : {std::pair<std::string_view, Service*>{"Calendar", m_calendar},
                                        {"Reminders", m_reminders},
                                        {"Meetings", m_meetings}}) {
        switchWith({.module = AppModule::calendar, .name = name, .startsBeforeLive = true}, *service);
    }
    // Sessions and PlanUsage ask to be suspended when their module is off; the other rows keep the
    // default verb.
    switchWith({.module = AppModule::agents, .name = "Sessions", .whenOff = Verb::suspend}, *m_sessions);
    switchWith({.module = AppModule::usage, .name = "PlanUsage", .whenOff = Verb::suspend, .startsBeforeLive = true},
               *m_plan);
    switchWith({.module = AppModule::usage, .name = "CodexTimer"}, *m_codexTimer);
    switchWith({.module = AppModule::battery, .name = "Battery"}, *m_battery);
    switchWith({.module = AppModule::volumeHUD, .name = "VolumeHUD"}, *m_volumeHUD);
    switchWith({.module = AppModule::privacyIndicator, .name = "PrivacyUse"}, *m_privacyUse);
    switchWith({.module = AppModule::appBadge, .name = "AppBadge"}, *m_appBadge);
    switchWith({.module = AppModule::notifications, .name = "NotificationMirror"}, *m_notificationMirror);
    switchWith({.module = AppModule::messagesCode, .name = "MessagesCode"}, *m_otp);
    switchWith({.module = AppModule::github, .name = "GitHub"}, *m_github);
    switchWith({.module = AppModule::timer, .name = "Timer"}, *m_timer);
}

void ServiceGraph::startServices()
{
    // A second call does nothing. The flag is set before the pass because the plan reads it.
    if (m_servicesLive) return;
    m_servicesLive = true;
    qCDebug(modulesLog, "módulos: serviços ativos");
    runModulePass();
}

void ServiceGraph::runModulePass()
{
    const auto steps = ModulePass::plan(m_island->modules(), m_servicesLive, m_passRows);
    std::string names;
    // Each name brings its own leading space, which is why the log format has none after the
    // colon.
    for (const auto& step : steps) names += " " + ModulePass::name(step, m_passRows);
    qCDebug(modulesLog, "módulos:%s", names.c_str());
    for (const auto& step : steps) {
        // The step's row indexes the service list: row 0 is Media and row 4 is Sessions, so a
        // suspend step for row 4 calls m_sessions->suspend().
        Service& service = *m_passServices[step.row];
        switch (step.verb) {
        case ModulePass::Verb::start: service.start(); break;
        case ModulePass::Verb::suspend: service.suspend(); break;
        case ModulePass::Verb::stop: service.stop(); break;
        }
    }
}

void ServiceGraph::pollingChanged(const PollingPolicy& old)
{
    // The new policy is read from the island, which must already hold it when this is called with
    // the old one.
    const PollingPolicy& policy = m_island->pollingPolicy();
    // A preference never set counts as on.
    const bool glance = m_preferences.boolean(UsageGlance::enabledKey).value_or(true);
    if (PollingState::refreshesCodex(old, policy, glance, m_codex->lastScan(), m_now())) m_codex->refresh(false);
    m_media->setPolicy(policy);
    m_weather->setPolicy(policy);
    m_sessions->setPolicy(policy);
    m_plan->setPolicy(policy);
    m_accessoryBattery->setPolicy(policy);
}

}  // namespace skerrow
