#include "Skerrow/Shell/ServiceGraph.h"

#include "Skerrow/Agents/GitHubStatusService.h"
#include "Skerrow/Agents/PhonePushService.h"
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
#include "Skerrow/Features/Notifications/AccessoryBatteryService.h"
#include "Skerrow/Features/Notifications/AppBadgeService.h"
#include "Skerrow/Features/Notifications/BatteryService.h"
#include "Skerrow/Features/Notifications/BluetoothService.h"
#include "Skerrow/Features/Notifications/MessagesCodeService.h"
#include "Skerrow/Features/Notifications/NotificationMirrorService.h"
#include "Skerrow/Features/Notifications/PrivacyUseService.h"
#include "Skerrow/Features/Shortcuts/ShortcutsService.h"
#include "Skerrow/Features/Shortcuts/StayAwakeService.h"
#include "Skerrow/Features/Timer/TimerService.h"
#include "Skerrow/Features/Tray/DownloadsService.h"
#include "Skerrow/Features/Tray/ScreenshotService.h"
#include "Skerrow/Features/Usage/CodexUsageService.h"
#include "Skerrow/Features/Usage/PlanUsageService.h"
#include "Skerrow/Features/Usage/UsageService.h"
#include "Skerrow/Home/Cards/AgentsCardModel.h"
#include "Skerrow/Home/Cards/ApprovalCardModel.h"
#include "Skerrow/Home/Cards/UsageCardModel.h"
#include "Skerrow/Island/BackgroundService.h"
#include "Skerrow/Island/IslandModel.h"
#include "Skerrow/Keys/HotkeyService.h"
#include "Skerrow/Platform/FolderWatch.h"
#include "Skerrow/Platform/LibsecretStore.h"
#include "Skerrow/Platform/PlayerAutomation.h"
#include "Skerrow/Platform/WebSession.h"
#include "Skerrow/Settings/ConfigSync.h"
#include "Skerrow/Settings/OnboardingModel.h"
#include "Skerrow/Shell/LoginItemService.h"
#include "Skerrow/Shell/UpdaterService.h"
#include "SkerrowKit/Config/SkerrowConfig.h"

#include <QCoreApplication>
#include <QPointer>

namespace skerrow {

template <typename Service, typename... Arguments>
Service* ServiceGraph::make(Arguments&&... arguments)
{
    return new Service(std::forward<Arguments>(arguments)..., this);
}

ServiceGraph::ServiceGraph(Context context, QObject* parent)
    : QObject(parent),
      m_defaults(context.defaults),
      m_folders(context.folders),
      m_scheduler(context.scheduler),
      m_now(context.now),
      m_media(make<MediaService>()),
      m_audio(make<AudioTapService>()),
      m_calendar(make<CalendarService>()),
      m_sessions(make<SessionsService>(m_defaults, m_folders, *m_scheduler, m_now)),
      m_secrets(std::make_unique<LibsecretStore>()),
      m_pushWeb(std::make_unique<WebSession>(PhonePushService::webConfiguration())),
      m_phonePush(std::make_unique<PhonePushService>(m_defaults, *m_secrets, *m_pushWeb, m_now)),
      m_insight(make<AgentInsightService>()),
      m_ask(make<AskIslandService>()),
      m_usage(make<UsageService>()),
      m_plan(make<PlanUsageService>()),
      m_codex(make<CodexUsageService>()),
      m_battery(make<BatteryService>()),
      m_volumeHUD(make<VolumeHUDService>()),
      m_privacyUse(make<PrivacyUseService>()),
      m_appBadge(make<AppBadgeService>()),
      m_notificationMirror(make<NotificationMirrorService>()),
      m_otp(make<MessagesCodeService>()),
      m_github(make<GitHubStatusService>(*m_scheduler, m_now)),
      m_timer(make<TimerService>()),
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
      m_meetings(make<MeetingService>(*m_calendar)),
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
    // Neighbours that talk to each other directly.
    connect(m_sessions, &SessionsService::expiryChecked, m_phonePush.get(), &PhonePushService::tick);
    m_insight->start(*m_sessions);

    m_island = std::make_unique<IslandModel>(IslandModel::Context{
        .services = {.media = *m_media,
                     .audio = *m_audio,
                     .calendar = *m_calendar,
                     .sessions = *m_sessions,
                     .ask = *m_ask,
                     .usage = *m_usage,
                     .plan = *m_plan,
                     .codex = *m_codex,
                     .battery = *m_battery,
                     .volumeHUD = *m_volumeHUD,
                     .privacyUse = *m_privacyUse,
                     .appBadge = *m_appBadge,
                     .notificationMirror = *m_notificationMirror,
                     .otp = *m_otp,
                     .github = *m_github,
                     .timer = *m_timer,
                     .stayAwake = *m_stayAwake,
                     .downloads = *m_downloads,
                     .reminders = *m_reminders,
                     .screenshots = *m_screenshots,
                     .clipboard = *m_clipboard,
                     .weather = *m_weather,
                     .bluetooth = *m_bluetooth,
                     .accessoryBattery = *m_accessoryBattery,
                     .background = *m_background,
                     .hotkeys = *m_hotkeys,
                     .camera = *m_camera,
                     .prompter = *m_prompter,
                     .watch = *m_watch,
                     .shortcuts = *m_shortcuts,
                     .meetings = *m_meetings},
        .defaults = m_defaults,
        .folders = m_folders,
        .notifications = context.notifications,
        .scheduler = m_scheduler,
        .arguments = std::move(context.arguments),
        .now = m_now,
        .reduceMotion = std::move(context.reduceMotion),
    });
    makeCards();
}

void ServiceGraph::makeCards()
{
    SessionsService* sessions = m_sessions;
    IslandModel* island = m_island.get();
    m_approvalCard = new ApprovalCardModel(
        {.scheduler = *m_scheduler,
         .clock = m_now,
         .home = m_folders.home,
         .answer = [sessions](std::string id, PermissionDecision decision) { sessions->answer(std::move(id), decision); },
         .requestsShown = [sessions](bool shown) { sessions->setRequestsShown(shown); }},
        this);
    connect(m_sessions, &SessionsService::pendingPermissionsChanged, m_approvalCard, &ApprovalCardModel::setPending);
    connect(m_sessions, &SessionsService::sessionsChanged, m_approvalCard, &ApprovalCardModel::setSessions);

    // The grid's actions do nothing while it is being edited.
    m_agentsCard = new AgentsCardModel(
        [island] {
            if (!island->editingHome()) island->setTab(IslandTab::sessions);
        },
        this);
    connect(m_sessions, &SessionsService::sessionsChanged, m_agentsCard, &AgentsCardModel::setSessions);

    // The plan and Codex usage services publish nothing yet; the status line's rate limits already arrive.
    m_usageCard = new UsageCardModel(
        [island] {
            if (!island->editingHome()) island->openPreferences();
        },
        this);
    connect(m_sessions, &SessionsService::rateLimitsChanged, m_usageCard, &UsageCardModel::setStatusLine);
}

ServiceGraph::~ServiceGraph()
{
    // The cards go first: the approval card tells the sessions service as it goes.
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

}  // namespace skerrow
