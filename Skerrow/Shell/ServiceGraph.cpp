#include "Skerrow/Shell/ServiceGraph.h"

#include "Skerrow/Agents/GitHubStatusService.h"
#include "Skerrow/Agents/PhonePushService.h"
#include "Skerrow/Agents/SessionsPageModel.h"
#include "Skerrow/Agents/SessionsService.h"
#include "Skerrow/Features/Assistant/AgentInsightService.h"
#include "Skerrow/Features/Assistant/AskIslandService.h"
#include "Skerrow/Features/Calendar/CalendarService.h"
#include "Skerrow/Features/Calendar/MeetingService.h"
#include "Skerrow/Features/Calendar/RemindersService.h"
#include "Skerrow/Features/Calendar/WeatherService.h"
#include "Skerrow/Features/Camera/CameraService.h"
#include "Skerrow/Features/Camera/RegionWatchService.h"
#include "Skerrow/Features/Camera/TeleprompterService.h"
#include "Skerrow/Features/Clipboard/ClipboardService.h"
#include "Skerrow/Features/Media/AudioTapService.h"
#include "Skerrow/Features/Media/MediaService.h"
#include "Skerrow/Features/Media/VolumeHUDService.h"
#include "Skerrow/Features/Notes/NotesBoardModel.h"
#include "Skerrow/Features/Notifications/AccessoryBatteryService.h"
#include "Skerrow/Features/Notifications/AppBadgeService.h"
#include "Skerrow/Features/Notifications/BatteryService.h"
#include "Skerrow/Features/Notifications/BluetoothService.h"
#include "Skerrow/Features/Notifications/MessagesCodeService.h"
#include "Skerrow/Features/Notifications/NotificationMirrorService.h"
#include "Skerrow/Features/Notifications/PrivacyUseService.h"
#include "Skerrow/Features/Shortcuts/ShortcutsService.h"
#include "Skerrow/Features/Shortcuts/StayAwakeService.h"
#include "Skerrow/Features/Timer/TimerPageModel.h"
#include "Skerrow/Features/Timer/TimerService.h"
#include "Skerrow/Features/Tray/DownloadsService.h"
#include "Skerrow/Features/Tray/ScreenshotService.h"
#include "Skerrow/Features/Usage/CodexUsageService.h"
#include "Skerrow/Features/Usage/CodexUsageTimer.h"
#include "Skerrow/Features/Usage/PlanUsageService.h"
#include "Skerrow/Features/Usage/UsageService.h"
#include "Skerrow/Home/Cards/AgentsCardModel.h"
#include "Skerrow/Home/Cards/ApprovalCardModel.h"
#include "Skerrow/Home/Cards/MusicCardModel.h"
#include "Skerrow/Home/Cards/CalendarCardModel.h"
#include "Skerrow/Home/Cards/UsageCardModel.h"
#include "Skerrow/Home/HomeModel.h"
#include "Skerrow/Island/BackgroundService.h"
#include "Skerrow/Island/IslandModel.h"
#include "Skerrow/Keys/HotkeyService.h"
#include "Skerrow/Platform/CoverDownload.h"
#include "Skerrow/Platform/CalendarApp.h"
#include "Skerrow/Platform/FolderDialog.h"
#include "Skerrow/Platform/FolderWatch.h"
#include "Skerrow/Platform/LibsecretStore.h"
#include "Skerrow/Platform/MprisPlayers.h"
#include "Skerrow/Platform/PlayerAutomation.h"
#include "Skerrow/Platform/QtText.h"
#include "Skerrow/Platform/SoundPlayer.h"
#include "Skerrow/Platform/SteadyClock.h"
#include "Skerrow/Platform/WebLink.h"
#include "Skerrow/Platform/WebSession.h"
#include "Skerrow/Settings/ConfigSync.h"
#include "Skerrow/Settings/FirstOpenCardModel.h"
#include "Skerrow/Settings/LoginItemService.h"
#include "Skerrow/Settings/OnboardingModel.h"
#include "Skerrow/Shell/UpdaterService.h"
#include "SkerrowKit/Config/PreferencesSection.h"
#include "SkerrowKit/Config/SkerrowConfig.h"
#include "SkerrowKit/Features/Calendar/MeetingAlert.h"
#include "SkerrowKit/Features/Home/HomeGrid.h"
#include "SkerrowKit/Features/Notifications/BatteryTracker.h"
#include "SkerrowKit/Features/Tray/Screenshots.h"
#include "SkerrowKit/Features/Tray/TrayStore.h"
#include "SkerrowKit/Features/Usage/UsageGlance.h"
#include "SkerrowKit/Island/IslandBackground.h"
#include "SkerrowKit/Island/IslandBehavior.h"
#include "SkerrowKit/Island/ModuleSet.h"
#include "SkerrowKit/Island/PollingState.h"
#include "SkerrowKit/Island/TabLayout.h"
#include "SkerrowKit/Island/TouchMode.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/Preferences.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QLocale>
#include <QLoggingCategory>
#include <QPointer>
#include <QUrl>

#include <utility>

namespace skerrow {

namespace {
Q_LOGGING_CATEGORY(modulesLog, "com.vardel.brimlet.modules")

/// Where calendar folders usually live; the chooser opens there.
std::string localCalendars(const UserFolders& folders)
{
    const std::string data = folders.xdgDataHome.starts_with('/') ? folders.xdgDataHome
                                                                  : folders.home + "/.local/share";
    return data + "/calendars";
}

}  // namespace

void ServiceGraph::switchWith(ModulePass::Row row, Service& service)
{
    m_passRows.push_back(row);
    m_passServices.push_back(&service);
}

template <typename Feature>
Feature* ServiceGraph::plugIn(AppModule module, std::string_view name)
{
    Feature* feature = make<Feature>();
    feature->onActivity = [this](std::optional<ActivityItem> item) {
        m_island->report(Feature::activityID, std::move(item));
    };
    switchWith({.module = module, .name = name}, *feature);
    return feature;
}

ServiceGraph::ServiceGraph(Context context, QObject* parent)
    : QObject(parent),
      m_defaults(context.defaults),
      m_folders(context.folders),
      m_scheduler(context.scheduler),
      m_now(context.now),
      m_sound(std::make_unique<PulseSoundPlayer>()),
      m_scripting(std::make_unique<MprisPlayers>()),
      m_coverWeb(std::make_unique<WebSession>(CoverDownload::webConfiguration())),
      m_covers(std::make_unique<CoverDownload>(*m_coverWeb, *m_scheduler)),
      m_media(make<MediaService>(MediaService::Context{*m_scripting, *m_covers, *m_scheduler, m_now})),
      m_audio(make<AudioTapService>()),
      m_calendar(make<CalendarService>(CalendarService::Context{
          .defaults = m_defaults,
          .scheduler = *m_scheduler,
          .clock = m_now,
          .chooseFolder = FolderDialog::choose,
          .suggestedFolder = localCalendars(m_folders),
      })),
      m_sessions(make<SessionsService>(m_defaults, m_folders, *m_scheduler, m_now)),
      m_secrets(std::make_unique<LibsecretStore>()),
      m_pushWeb(std::make_unique<WebSession>(PhonePushService::webConfiguration())),
      m_phonePush(std::make_unique<PhonePushService>(m_defaults, *m_secrets, *m_pushWeb, m_now)),
      m_insight(make<AgentInsightService>()),
      m_ask(make<AskIslandService>()),
      m_usage(make<UsageService>(UsageScanner::projectsFolder(m_folders.home), m_now, &Calendar::current)),
      m_usageWeb(std::make_unique<WebSession>(PlanUsageService::webConfiguration())),
      m_plan(make<PlanUsageService>(PlanUsageService::Context{
          .defaults = m_defaults,
          .scheduler = *m_scheduler,
          .web = *m_usageWeb,
          .secrets = *m_secrets,
          .home = m_folders.home,
          .now = m_now,
      })),
      m_codex(make<CodexUsageService>(CodexUsageService::Context{
          .defaults = m_defaults, .web = *m_usageWeb, .home = m_folders.home, .now = m_now})),
      m_codexTimer(make<CodexUsageTimer>(*m_scheduler, *m_codex, m_defaults,
                                         [this]() -> const PollingPolicy& { return m_island->pollingPolicy(); })),
      m_battery(make<BatteryService>()),
      m_volumeHUD(make<VolumeHUDService>()),
      m_privacyUse(make<PrivacyUseService>()),
      m_appBadge(make<AppBadgeService>()),
      m_notificationMirror(make<NotificationMirrorService>()),
      m_github(make<GitHubStatusService>(*m_scheduler, m_now)),
      m_timer(make<TimerService>(TimerService::Context{
          .defaults = m_defaults,
          .scheduler = *m_scheduler,
          .now = [steady = SteadyClock()] { return steady.now(); },
          .wallNow = m_now,
          .playSound = [this](std::vector<std::uint8_t> wav) { m_sound->play(std::move(wav)); },
      })),
      m_stayAwake(make<StayAwakeService>()),
      m_downloads(make<DownloadsService>()),
      m_reminders(make<RemindersService>()),
      m_screenshots(make<ScreenshotService>()),
      m_clipboard(make<ClipboardService>()),
      m_weather(make<WeatherService>()),
      m_bluetooth(make<BluetoothService>()),
      m_accessoryBattery(make<AccessoryBatteryService>()),
      m_background(make<BackgroundService>(m_defaults)),
      m_hotkeys(make<HotkeyService>(std::move(context.keyGrabs))),
      m_camera(make<CameraService>()),
      m_prompter(make<TeleprompterService>()),
      m_watch(make<RegionWatchService>()),
      m_shortcuts(make<ShortcutsService>()),
      m_meetings(make<MeetingService>(*m_calendar,
                                      MeetingService::Context{
                                          .defaults = m_defaults,
                                          .scheduler = *m_scheduler,
                                          .clock = m_now,
                                          .openURL = [](const QUrl& url) { QDesktopServices::openUrl(url); },
                                      })),
      m_notes(make<NotesBoardModel>()),
      m_updater(make<UpdaterService>()),
      m_configSync(make<ConfigSync>(ConfigSync::Context{
          .url = SkerrowConfig::defaultURL(m_folders),
          .onError =
              [graph = QPointer<ServiceGraph>(this)](const std::string& message) {
                  if (graph && graph->m_island) graph->m_island->notice(message, true);
              },
          .defaults = m_defaults,
          .scheduler = m_scheduler,
          .watch = std::make_unique<InotifyFolderWatch>(),
          .now = m_now,
      }))
{
    connectNeighbours();
    makeHome();
    m_island = std::make_unique<IslandModel>(IslandModel::Context{
        .services = {.media = *m_media,
                     .audio = *m_audio,
                     .calendar = *m_calendar,
                     .sessions = *m_sessions,
                     .stayAwake = *m_stayAwake,
                     .shortcuts = *m_shortcuts,
                     .ask = *m_ask,
                     .usage = *m_usage,
                     .plan = *m_plan,
                     .codex = *m_codex,
                     .timer = *m_timer,
                     .reminders = *m_reminders,
                     .background = *m_background,
                     .hotkeys = *m_hotkeys,
                     .camera = *m_camera,
                     .prompter = *m_prompter,
                     .meetings = *m_meetings,
                     .notes = *m_notes},
        .defaults = m_defaults,
        .folders = m_folders,
        .notifications = context.notifications,
        .scheduler = m_scheduler,
        .arguments = std::move(context.arguments),
        .now = m_now,
        .reduceMotion = std::move(context.reduceMotion),
        .home = m_home,
        .uptime = std::move(context.uptime),
    });
    makeCards();
    m_sessionsPage = std::make_unique<SessionsPageModel>(SessionsPageModel::Context{
        .sessions = *m_sessions,
        .github = *m_github,
        .preferences = m_defaults,
        .scheduler = *m_scheduler,
        .clock = m_now,
        .summary = [insight = m_insight](const AgentSession& session) { return insight->summary(session); },
        .runningProgram = QCoreApplication::applicationFilePath().toStdString(),
        .home = m_folders.home,
        .terminals = TerminalApps::fromEnvironment(),
        .chooseFolder = FolderDialog::choose,
        .takeDictationRequest = [island = m_island.get()] { return island->takeDictationRequest(); },
    });
    m_island->setSessionsPage(m_sessionsPage.get());
    connectReports();

    // The module pass, in this order.
    using ModulePass::Verb;
    switchWith({.module = AppModule::media, .name = "Media"}, *m_media);
    for (const auto& [name, service] : {std::pair<std::string_view, Service*>{"Calendar", m_calendar},
                                        {"Reminders", m_reminders},
                                        {"Meetings", m_meetings}}) {
        switchWith({.module = AppModule::calendar, .name = name, .startsBeforeLive = true}, *service);
    }
    switchWith({.module = AppModule::agents, .name = "Sessions", .whenOff = Verb::suspend}, *m_sessions);
    switchWith({.module = AppModule::usage, .name = "PlanUsage", .whenOff = Verb::suspend, .startsBeforeLive = true},
               *m_plan);
    switchWith({.module = AppModule::usage, .name = "CodexTimer"}, *m_codexTimer);
    switchWith({.module = AppModule::battery, .name = "Battery"}, *m_battery);
    switchWith({.module = AppModule::volumeHUD, .name = "VolumeHUD"}, *m_volumeHUD);
    switchWith({.module = AppModule::privacyIndicator, .name = "PrivacyUse"}, *m_privacyUse);
    switchWith({.module = AppModule::appBadge, .name = "AppBadge"}, *m_appBadge);
    switchWith({.module = AppModule::notifications, .name = "NotificationMirror"}, *m_notificationMirror);
    m_otp = plugIn<MessagesCodeService>(AppModule::messagesCode, "MessagesCode");
    switchWith({.module = AppModule::github, .name = "GitHub"}, *m_github);
    switchWith({.module = AppModule::timer, .name = "Timer"}, *m_timer);

    routePreferences();
    connect(m_island.get(), &IslandModel::pollingPolicyChanged, this, &ServiceGraph::pollingChanged);
    pollingChanged(m_island->pollingPolicy());
    m_codex->refresh(false);
    m_meetings->update();
    if (m_defaults.string(HomeGrid::key).value_or("").find("download") != std::string::npos) m_downloads->start();
    m_screenshots->refresh();
    m_clipboard->refresh();
    m_weather->refresh();
    runModulePass();
    connectHome();
}

ServiceGraph::~ServiceGraph()
{
    // The cards go first: they call into the services.
    delete m_musicCard;
    delete m_timerPage;
    delete m_calendarCard;
    delete m_usageCard;
    delete m_agentsCard;
    delete m_approvalCard;
}

void ServiceGraph::connectNeighbours()
{
    connect(m_sessions, &SessionsService::expiryChecked, m_phonePush.get(), &PhonePushService::tick);
    const auto sessionsChanged = [this](const std::vector<AgentSession>& sessions) {
        m_github->setSessions(sessions);
        m_stayAwake->setSessionList(sessions);
    };
    connect(m_sessions, &SessionsService::sessionsChanged, this, sessionsChanged);
    sessionsChanged(m_sessions->sessions());
    m_insight->start(*m_sessions);
    m_privacyUse->ownCameraRunning = [this] { return m_camera->isRunning(); };
    m_camera->onMirrorRunning = [this] {
        if (m_privacyUse->isStarted()) m_privacyUse->cameraChanged();
    };
    // The island is made after its neighbours: look it up when access is asked, not now.
    m_calendar->awaitPermission = [this](PermissionGate::Body body) {
        static_cast<PermissionGate&>(*m_island).awaitPermission(std::move(body));
    };
    m_meetings->stopwatchState = [this] {
        const Stopwatch stopwatch = m_timer->stopwatch();
        return MeetingStopwatchRule::Reading{
            .started = stopwatch.started,
            .label = stopwatch.label,
            .isRunning = stopwatch.isRunning(),
        };
    };
    m_meetings->onStopwatch = [this](const MeetingStopwatchRule::Action& action) {
        switch (action.kind) {
        case MeetingStopwatchRule::Action::Kind::start: m_timer->startStopwatch(action.title); break;
        case MeetingStopwatchRule::Action::Kind::stop: m_timer->pauseStopwatch(); break;
        case MeetingStopwatchRule::Action::Kind::none: break;
        }
    };
}

void ServiceGraph::connectReports()
{
    IslandModel& island = *m_island;
    const auto reportAs = [&island](std::string id) {
        return [&island, id = std::move(id)](std::optional<ActivityItem> item) { island.report(id, std::move(item)); };
    };
    const auto reportUnderOwnID = [&island](const std::string& id, std::optional<ActivityItem> item) {
        island.report(id, std::move(item));
    };
    const auto upsert = [&island](const ActivityItem& item) { island.upsertActivity(item); };

    m_battery->onEvent = [this](const BatteryTracker::Event& event) {
        m_island->report(BatteryTracker::activityID(event), BatteryTracker::activity(event, m_now()));
    };
    m_battery->onLevel = reportAs(std::string(BatteryTracker::levelID));
    m_volumeHUD->isIslandOpen = [&island] { return island.expanded(); };
    m_volumeHUD->onActivity = reportAs("hud-volume");
    m_privacyUse->onActivity = reportAs(std::string(PrivacyUseService::activityID));
    m_appBadge->onActivity = [&island](std::optional<ActivityItem> item) { island.appBadgeReported(std::move(item)); };
    m_notificationMirror->onActivity = reportAs(std::string(NotificationMirrorService::activityID));
    m_notificationMirror->onAccessNudge = upsert;
    m_github->isIslandOpen = [&island] { return island.expanded(); };
    connect(&island, &IslandModel::expandedChanged, m_github, [this](bool open) {
        if (open) m_github->refresh();
    });
    m_screenshots->onArrived = [this](const std::string& path) {
        m_island->report(Screenshots::activityID, Screenshots::activity(path, m_now()));
    };
    m_meetings->onActivity = reportUnderOwnID;
    m_weather->onActivity = reportAs("weather");
    m_watch->onActivity = reportAs("regionwatch");
    m_bluetooth->onActivity = reportUnderOwnID;
    m_accessoryBattery->onActivity = reportUnderOwnID;
    m_downloads->onNotice = upsert;
    m_timer->onActivity = reportAs(std::string(CountdownTimer::activityID));
}

void ServiceGraph::startServices()
{
    if (m_servicesLive) return;
    m_servicesLive = true;
    qCDebug(modulesLog, "módulos: serviços ativos");
    runModulePass();
}

void ServiceGraph::routePreferences()
{
    const auto switchOf = [](AppModule module) { return AppModules::storageKey(module); };
    std::vector<std::string> island = {
        std::string(TouchMode::key),
        std::string(IslandBehavior::openOnHoverKey),
        std::string(IslandBehavior::openOnDragKey),
        std::string(IslandBehavior::openDelayKey),
        std::string(IslandBehavior::closeDelayKey),
        std::string(TabLayout::orderKey),
        std::string(TabLayout::hiddenKey),
        std::string(TraySettings::keepOnQuitKey),
        std::string(TraySettings::limitKey),
        std::string(TraySettings::maxAgeDaysKey),
        "hotkey.",
    };
    // The island follows every module switch, and the module pass runs after it.
    for (const AppModule module : AppModules::allCases) island.push_back(switchOf(module));
    m_preferenceRoute.on({switchOf(AppModule::media)}, [this] { m_audio->reloadConsent(); });
    m_preferenceRoute.on(island, [this] {
        m_island->applyPreferences();
        runModulePass();
    });
    m_preferenceRoute.on({switchOf(AppModule::battery)}, [this] {
        if (m_island->modules().isEnabled(AppModule::battery)) m_battery->refresh();
    });
    m_preferenceRoute.on({switchOf(AppModule::calendar), std::string(MeetingAlert::leadKey),
                          std::string(MeetingStopwatchRule::enabledKey)},
                         [this] { m_meetings->update(); });
    m_preferenceRoute.on({switchOf(AppModule::weather)}, [this] { m_weather->refresh(); });
    m_preferenceRoute.on({switchOf(AppModule::bluetooth)}, [this] {
        m_bluetooth->refresh();
        m_accessoryBattery->refresh();
    });
    m_preferenceRoute.on({std::string(IslandBackgrounds::storageKey), std::string(IslandBackgrounds::imageBookmarkKey),
                          std::string(GlassIntensity::storageKey)},
                         [this] { m_background->refresh(); });
    m_preferenceRoute.on({switchOf(AppModule::screenshots), switchOf(AppModule::tray)},
                         [this] { m_screenshots->refresh(); });
    m_preferenceRoute.on({switchOf(AppModule::clipboard)}, [this] { m_clipboard->refresh(); });
    // Switched on, the plan usage is asked at once; switched off, what was read is forgotten.
    m_preferenceRoute.on({std::string(PlanUsageSettings::enabledKey)}, [this] {
        if (m_defaults.boolean(PlanUsageSettings::enabledKey).value_or(false)) m_plan->fetch();
        else if (m_plan->status().kind != PlanUsageService::Status::Kind::off) m_plan->disable();
    });
}

void ServiceGraph::applyPreferences() { m_preferenceRoute.all(); }

void ServiceGraph::applyPreferences(const std::vector<std::string>& changedKeys)
{
    m_preferenceRoute.changed(changedKeys);
}

void ServiceGraph::runModulePass()
{
    const auto steps = ModulePass::plan(m_island->modules(), m_servicesLive, m_passRows);
    std::string names;
    for (const auto& step : steps) names += " " + ModulePass::name(step, m_passRows);
    qCDebug(modulesLog, "módulos:%s", names.c_str());
    for (const auto& step : steps) {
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
    const PollingPolicy& policy = m_island->pollingPolicy();
    const bool glance = m_defaults.boolean(UsageGlance::enabledKey).value_or(true);
    if (PollingState::refreshesCodex(old, policy, glance, m_codex->lastScan(), m_now())) m_codex->refresh(false);
    m_media->setPolicy(policy);
    m_weather->setPolicy(policy);
    m_sessions->setPolicy(policy);
    m_plan->setPolicy(policy);
    m_accessoryBattery->setPolicy(policy);
}

}  // namespace skerrow
