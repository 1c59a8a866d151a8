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
#include "Skerrow/Home/HomeModel.h"
#include "Skerrow/Island/BackgroundService.h"
#include "Skerrow/Island/IslandModel.h"
#include "Skerrow/Keys/HotkeyService.h"
#include "Skerrow/Platform/FolderWatch.h"
#include "Skerrow/Platform/LibsecretStore.h"
#include "Skerrow/Platform/WebSession.h"
#include "Skerrow/Settings/ConfigSync.h"
#include "Skerrow/Settings/OnboardingModel.h"
#include "Skerrow/Shell/UpdaterService.h"
#include "SkerrowKit/Config/SkerrowConfig.h"
#include "SkerrowKit/Island/ModuleSet.h"

#include <QDateTime>
#include <QLocale>

#include <QPointer>

namespace skerrow {

namespace {

std::set<HomeWidget> refusedWidgets(const ModuleSet& modules)
{
    std::set<HomeWidget> refused;
    for (HomeWidget widget : HomeWidgetInfo::allCases) {
        if (!modules.allows(widget)) refused.insert(widget);
    }
    return refused;
}

/// A time of day as the user's locale writes it, for the meeting strip.
std::string timeOfDay(Date date)
{
    const auto moment = QDateTime::fromMSecsSinceEpoch(qint64(date.secondsSince1970 * 1000));
    return QLocale().toString(moment.time(), QLocale::ShortFormat).toStdString();
}

}  // namespace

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

    m_home = make<HomeModel>(m_defaults, *m_scheduler, m_now);
    m_home->setTimeFormat(timeOfDay);
    m_home->setPendingPermissions(m_sessions->pendingPermissions());
    m_home->setMedia(m_media->nowPlaying().has_value(), false);
    m_home->setCalendar(false, m_calendar->upcoming());
    connect(m_sessions, &SessionsService::pendingPermissionsChanged, m_home,
            [home = m_home](const std::vector<PendingPermission>& pending) { home->setPendingPermissions(pending); });
    connect(m_media, &MediaService::nowPlayingChanged, m_home,
            [home = m_home](const std::optional<NowPlaying>& playing) { home->setMedia(playing.has_value(), false); });
    connect(m_home, &HomeModel::calendarAllowRequested, m_calendar, [calendar = m_calendar] { calendar->allow(); });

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
        .home = m_home,
    });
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
}

ServiceGraph::~ServiceGraph() = default;

OnboardingModel& ServiceGraph::onboarding()
{
    if (!m_onboarding) m_onboarding = make<OnboardingModel>(*m_calendar, *m_sessions, m_defaults);
    return *m_onboarding;
}

}  // namespace skerrow
