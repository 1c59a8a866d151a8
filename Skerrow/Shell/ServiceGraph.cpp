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

std::set<HomeWidget> refusedWidgets(const ModuleSet& modules)
{
    std::set<HomeWidget> refused;
    for (HomeWidget widget : HomeWidgetInfo::allCases) {
        if (!modules.allows(widget)) refused.insert(widget);
    }
    return refused;
}

/// Home's dates are written in the application's own language, whatever the system's.
QLocale appLocale() { return QLocale(QString::fromStdString(AppLocale::current())); }

/// Where calendar folders usually live; the chooser opens there.
std::string localCalendars(const UserFolders& folders)
{
    const std::string data = folders.xdgDataHome.starts_with('/') ? folders.xdgDataHome
                                                                  : folders.home + "/.local/share";
    return data + "/calendars";
}

/// A time of day, 24-hour, for the meeting strip.
std::string timeOfDay(Date date)
{
    const auto moment = QDateTime::fromMSecsSinceEpoch(qint64(date.secondsSince1970 * 1000));
    return appLocale().toString(moment.time(), QStringLiteral("HH:mm")).toStdString();
}

/// The abbreviated weekday and the day of the month, for the calendar-access strip.
std::string dayOfMonth(Date date)
{
    const auto moment = QDateTime::fromMSecsSinceEpoch(qint64(date.secondsSince1970 * 1000));
    return appLocale().toString(moment.date(), QStringLiteral("ddd d")).toStdString();
}

}  // namespace

template <typename Made, typename... Arguments>
Made* ServiceGraph::make(Arguments&&... arguments)
{
    return new Made(std::forward<Arguments>(arguments)..., this);
}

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
      m_scripting(std::make_unique<MprisPlayers>()),
      m_covers(std::make_unique<CoverDownload>(*m_scheduler)),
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
          .playSound = [sound = std::make_shared<PulseSoundPlayer>()](
                           std::vector<std::uint8_t> wav) { sound->play(std::move(wav)); },
      })),
      m_stayAwake(make<StayAwakeService>()),
      m_downloads(make<DownloadsService>()),
      m_reminders(make<RemindersService>()),
      m_screenshots(make<ScreenshotService>()),
      m_clipboard(make<ClipboardService>()),
      m_weather(make<WeatherService>()),
      m_bluetooth(make<BluetoothService>()),
      m_accessoryBattery(make<AccessoryBatteryService>()),
      m_background(make<BackgroundService>()),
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

void ServiceGraph::makeHome()
{
    m_home = make<HomeModel>(m_defaults, *m_scheduler, m_now);
    m_home->setTimeFormat(timeOfDay);
    m_home->setDayFormat(dayOfMonth);
    m_home->setPendingPermissions(m_sessions->pendingPermissions());
    const auto media = [home = m_home, service = m_media] {
        home->setMedia(service->nowPlaying().has_value(), service->problem().has_value());
    };
    media();
    const auto calendar = [home = m_home, calendar = m_calendar] {
        home->setCalendar(calendar->access() == EventAccess::granted, calendar->ahead());
        home->setCalendarColors(calendar->colors());
    };
    calendar();
    connect(m_calendar, &CalendarService::changed, m_home, calendar);
    connect(m_sessions, &SessionsService::pendingPermissionsChanged, m_home,
            [home = m_home](const std::vector<PendingPermission>& pending) { home->setPendingPermissions(pending); });
    connect(m_media, &MediaService::nowPlayingChanged, m_home, media);
    connect(m_media, &MediaService::problemChanged, m_home, media);
    connect(m_home, &HomeModel::calendarAllowRequested, m_calendar, [calendar = m_calendar] { calendar->allow(); });
    m_home->setArtwork(m_media->artwork());
    connect(m_media, &MediaService::artworkChanged, m_home, &HomeModel::setArtwork);
    const auto mirror = [home = m_home, camera = m_camera] {
        home->setMirror(camera->mirrorOpen(), camera->mirrorPlace() == IslandTab::home);
    };
    mirror();
    connect(m_camera, &CameraService::mirrorOpenChanged, m_home, mirror);
    connect(m_camera, &CameraService::mirrorPlaceChanged, m_home, mirror);
}

void ServiceGraph::connectHome()
{
    m_home->setRefused(refusedWidgets(m_island->modules()));
    connect(m_island.get(), &IslandModel::modulesChanged, m_home,
            [home = m_home](const ModuleSet& modules) { home->setRefused(refusedWidgets(modules)); });
    connect(m_home, &HomeModel::showingChanged, m_island.get(),
            [island = m_island.get()](const std::optional<NowCard>& showing) { island->setNowShowing(showing); });
    // The hotkey clears what Home shows to have the request shown anew; Home then tells it again, a turn later,
    // so the card's time in view starts over.
    connect(
        m_island.get(), &IslandModel::nowShowingChanged, m_home,
        [home = m_home, island = m_island.get()] {
            if (island->nowShowing() != home->showing()) island->setNowShowing(home->showing());
        },
        Qt::QueuedConnection);
    // The meeting service opens the call of an occurrence it knows; any other goes to the browser.
    connect(m_home, &HomeModel::joinRequested, m_meetings, [meetings = m_meetings](const QString& id, const QString& link) {
        if (!meetings->activate(id.toStdString())) QDesktopServices::openUrl(QUrl(link));
    });
    connect(m_home, &HomeModel::closeMirrorRequested, m_island.get(),
            [island = m_island.get()] { island->setMirror(false, IslandTab::home); });
}

void ServiceGraph::makeCards()
{
    SessionsService* sessions = m_sessions;
    IslandModel* island = m_island.get();
    m_approvalCard = new ApprovalCardModel(
        {.scheduler = *m_scheduler,
         .clock = m_now,
         .home = m_folders.home,
         .answer = [sessions](std::string id,
                              PermissionDecision decision) { sessions->answer(std::move(id), decision); }},
        this);
    // Requests reach the user on the open island's Home, whose urgent pane takes the grid's place: the island's
    // own state says so, whatever views come and go while it opens.
    const auto requestsShown = [sessions, island] {
        sessions->setRequestsShown(island->expanded() && island->tab() == IslandTab::home);
    };
    connect(island, &IslandModel::expandedChanged, sessions, requestsShown);
    connect(island, &IslandModel::tabChanged, sessions, requestsShown);
    connect(m_sessions, &SessionsService::pendingPermissionsChanged, m_approvalCard, &ApprovalCardModel::setPending);
    connect(m_sessions, &SessionsService::sessionsChanged, m_approvalCard, &ApprovalCardModel::setSessions);

    // The grid's actions do nothing while it is being edited.
    m_agentsCard = new AgentsCardModel(
        [island] {
            if (!island->editingHome()) island->setTab(IslandTab::sessions);
        },
        this);
    connect(m_sessions, &SessionsService::sessionsChanged, m_agentsCard, &AgentsCardModel::setSessions);

    // The card takes the plan and Codex usage once their glances are built; the status line's limits arrive now.
    // Plan usage is set on the agents' page.
    m_usageCard = new UsageCardModel(
        [this, island] {
            if (!island->editingHome()) {
                openPreferencesSection(qtext(PreferencesView::rawValue(PreferencesView::Section::agents)));
            }
        },
        this);
    connect(m_sessions, &SessionsService::rateLimitsChanged, m_usageCard, &UsageCardModel::setStatusLine);
    m_timerPage = new TimerPageModel(
        *m_timer,
        [island] {
            if (!island->editingHome()) island->setTab(IslandTab::timer);
        },
        this);
    island->setTimerPage(m_timerPage);
    m_calendarCard = new CalendarCardModel(
        {.allow =
             [calendar = m_calendar, island] {
                 if (!island->editingHome()) calendar->allow();
             },
         .openGallery =
             [island] {
                 if (island->editingHome()) return;
                 island->setEditingHome(true);
                 island->setHomeGallery(true);
             },
         .openCalendarApp =
             [island] {
                 if (!island->editingHome()) CalendarApp::open();
             },
         .setBrowseOffset = [calendar = m_calendar](int offset) { calendar->setBrowseOffset(offset); },
         .openLink =
             [island](const std::string& link) {
                 if (island->editingHome()) return;
                 if (const auto url = webLink(link)) QDesktopServices::openUrl(*url);
             }},
        m_now, AppLocale::current(), this);
    const auto calendarCard = [card = m_calendarCard, calendar = m_calendar] {
        card->setCalendar(calendar->access() == EventAccess::granted, calendar->ahead(), calendar->browsed(),
                          calendar->browseOffset(), calendar->colors());
    };
    calendarCard();
    connect(m_calendar, &CalendarService::changed, m_calendarCard, calendarCard);
    connect(island, &IslandModel::expandedChanged, m_calendarCard, &CalendarCardModel::setOpen);
    m_musicCard = new MusicCardModel(*m_media, this);
    m_musicCard->setShown(island->expanded());
    connect(island, &IslandModel::expandedChanged, m_musicCard, &MusicCardModel::setShown);
    m_home->setCards({.approval = m_approvalCard,
                      .agents = m_agentsCard,
                      .usage = m_usageCard,
                      .music = m_musicCard,
                      .timer = m_timerPage,
                      .calendar = m_calendarCard});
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

OnboardingModel& ServiceGraph::onboarding()
{
    if (m_onboarding) return *m_onboarding;
    const std::string executable = QCoreApplication::applicationFilePath().toStdString();
    m_loginItem = make<LoginItemService>(m_defaults, AutostartEntry(m_folders.configHome() + "/autostart", executable),
                                         executable, m_folders.home);
    m_players = std::make_unique<MprisPlayerAutomation>();
    OnboardingModel::LoginItem loginItem{
        .state = [item = m_loginItem] { return item->state(); },
        .refresh = [item = m_loginItem] { item->refresh(); },
        .set = [item = m_loginItem](bool on) { item->set(on); },
    };
    m_onboarding = make<OnboardingModel>(OnboardingModel::Context{
        .calendar = *m_calendar,
        .sessions = *m_sessions,
        .defaults = m_defaults,
        .folders = m_folders,
        .scheduler = *m_scheduler,
        .players = *m_players,
        .loginItem = std::move(loginItem),
    });
    return *m_onboarding;
}

FirstOpenCardModel& ServiceGraph::firstOpenCard(std::function<void()> openModules)
{
    if (m_firstOpenCard) return *m_firstOpenCard;
    m_firstOpenCard = make<FirstOpenCardModel>(FirstOpenCardModel::Context{
        .island = *m_island,
        .onboarding = onboarding(),
        .calendar = *m_calendar,
        .sessions = *m_sessions,
        .defaults = m_defaults,
        // The desktop has no on-device language model to ask.
        .askAvailable = false,
        .openModules = std::move(openModules),
    });
    return *m_firstOpenCard;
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
