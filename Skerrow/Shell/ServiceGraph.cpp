/*
 * Builds the app's whole set of services, page models and island controllers in one constructor
 * and takes them down again in a fixed order. The initialiser list makes the platform adapters and
 * services first, each handed references to those made before it; the constructor body then makes
 * Home, the island model and the pages, and connects the reports. Only after that does it refresh
 * the services and run the module pass. Callbacks that reach the island go through `this` and look
 * up `m_island` when called, because the island is made after the services that call it.
 * Preferences, scheduler and clock are shared by nearly all of them. Ownership is split:
 * unique_ptr members go first at teardown, and QObject children go after them.
 */
#include "Skerrow/Shell/ServiceGraph.h"

#include "Skerrow/Agents/ClaudeHookService.h"
#include "Skerrow/Agents/CodexHookService.h"
#include "Skerrow/Agents/CopilotHookService.h"
#include "Skerrow/Agents/CursorHookService.h"
#include "Skerrow/Agents/DiscoveryFeed.h"
#include "Skerrow/Agents/GeminiHookService.h"
#include "Skerrow/Agents/GitHubStatusService.h"
#include "Skerrow/Agents/GitPlaceCache.h"
#include "Skerrow/Agents/OpenCodePluginService.h"
#include "Skerrow/Agents/PermissionDesk.h"
#include "Skerrow/Agents/PhonePushService.h"
#include "Skerrow/Agents/RemoteBridge.h"
#include "Skerrow/Agents/SessionsPageModel.h"
#include "Skerrow/Agents/SessionsService.h"
#include "Skerrow/Agents/VoiceService.h"
#include "Skerrow/Design/OnDeviceAssistant.h"
#include "Skerrow/Features/Assistant/AgentInsightService.h"
#include "Skerrow/Features/Assistant/AskIslandService.h"
#include "Skerrow/Features/Battery/BatteryService.h"
#include "Skerrow/Features/Bluetooth/AccessoryBatteryService.h"
#include "Skerrow/Features/Bluetooth/BluetoothService.h"
#include "Skerrow/Features/Calendar/CalendarService.h"
#include "Skerrow/Features/Calendar/MeetingService.h"
#include "Skerrow/Features/Calendar/RemindersService.h"
#include "Skerrow/Features/Calendar/WeatherService.h"
#include "Skerrow/Features/Camera/CameraService.h"
#include "Skerrow/Features/Camera/TeleprompterService.h"
#include "Skerrow/Features/Clipboard/ClipboardPageModel.h"
#include "Skerrow/Features/Clipboard/ClipboardService.h"
#include "Skerrow/Features/Downloads/DownloadsService.h"
#include "Skerrow/Features/Media/AudioTapService.h"
#include "Skerrow/Features/Media/MediaService.h"
#include "Skerrow/Features/Media/VolumeHUDService.h"
#include "Skerrow/Features/Notes/NotesBoardModel.h"
#include "Skerrow/Features/Notifications/AppBadgeService.h"
#include "Skerrow/Features/Notifications/MessagesCodeService.h"
#include "Skerrow/Features/Notifications/NotificationMirrorService.h"
#include "Skerrow/Features/PrivacyIndicator/PrivacyUseService.h"
#include "Skerrow/Features/RegionWatch/RegionWatchService.h"
#include "Skerrow/Features/Screenshots/ScreenshotService.h"
#include "Skerrow/Features/Screenshots/ScreenshotThumbnail.h"
#include "Skerrow/Features/Shortcuts/AddressDialog.h"
#include "Skerrow/Features/Shortcuts/ShortcutsService.h"
#include "Skerrow/Features/Shortcuts/StayAwakeService.h"
#include "Skerrow/Features/Timer/TimerPageModel.h"
#include "Skerrow/Features/Timer/TimerService.h"
#include "Skerrow/Features/Tray/TrayPageModel.h"
#include "Skerrow/Features/Tray/TrayService.h"
#include "Skerrow/Features/Usage/CodexUsageService.h"
#include "Skerrow/Features/Usage/CodexUsageTimer.h"
#include "Skerrow/Features/Usage/PlanUsageService.h"
#include "Skerrow/Features/Usage/UsagePageModel.h"
#include "Skerrow/Features/Usage/UsageService.h"
#include "Skerrow/Home/Cards/AgentsCardModel.h"
#include "Skerrow/Home/Cards/ApprovalCardModel.h"
#include "Skerrow/Home/Cards/CalendarCardModel.h"
#include "Skerrow/Home/Cards/MusicCardModel.h"
#include "Skerrow/Home/Cards/UsageCardModel.h"
#include "Skerrow/Home/HomeModel.h"
#include "Skerrow/Island/BackgroundService.h"
#include "Skerrow/Island/IslandActivities.h"
#include "Skerrow/Island/IslandKeys.h"
#include "Skerrow/Island/IslandModel.h"
#include "Skerrow/Island/IslandSwipes.h"
#include "Skerrow/Keys/HotkeyService.h"
#include "Skerrow/Platform/CalendarApp.h"
#include "Skerrow/Platform/CameraUseWatch.h"
#include "Skerrow/Platform/Chime.h"
#include "Skerrow/Platform/ConcealedClipboard.h"
#include "Skerrow/Platform/CoverDownload.h"
#include "Skerrow/Platform/DesktopEntries.h"
#include "Skerrow/Platform/DiskFiles.h"
#include "Skerrow/Platform/FileDialogs.h"
#include "Skerrow/Platform/FileReveal.h"
#include "Skerrow/Platform/FolderWatch.h"
#include "Skerrow/Platform/HeapTrim.h"
#include "Skerrow/Platform/IdleInhibitor.h"
#include "Skerrow/Platform/LibsecretStore.h"
#include "Skerrow/Platform/LocalModelServer.h"
#include "Skerrow/Platform/MprisPlayers.h"
#include "Skerrow/Platform/NotificationBusMonitor.h"
#include "Skerrow/Platform/PlainClipboard.h"
#include "Skerrow/Platform/PlayerAutomation.h"
#include "Skerrow/Platform/QtCameraSource.h"
#include "Skerrow/Platform/QtText.h"
#include "Skerrow/Platform/ServerSpeechRecognizer.h"
#include "Skerrow/Platform/SoundPlayer.h"
#include "Skerrow/Platform/SteadyClock.h"
#include "Skerrow/Platform/VideoDevices.h"
#include "Skerrow/Platform/WebLink.h"
#include "Skerrow/Platform/WebSession.h"
#include "Skerrow/Platform/X11ClipboardPaste.h"
#include "Skerrow/Platform/X11ClipboardWatch.h"
#include "Skerrow/Platform/X11WindowCapture.h"
#include "Skerrow/Settings/ConfigSync.h"
#include "Skerrow/Settings/FirstOpenCardModel.h"
#include "Skerrow/Settings/LoginItemService.h"
#include "Skerrow/Settings/OnboardingModel.h"
#include "Skerrow/Shell/UpdaterService.h"
#include "SkerrowKit/Agents/HookSocket.h"
#include "SkerrowKit/Config/PreferencesSection.h"
#include "SkerrowKit/Config/SkerrowConfig.h"
#include "SkerrowKit/Design/SeasonLook.h"
#include "SkerrowKit/Design/ViceLook.h"
#include "SkerrowKit/Features/Battery/BatteryTracker.h"
#include "SkerrowKit/Features/Calendar/MeetingAlert.h"
#include "SkerrowKit/Features/Calendar/Reminders.h"
#include "SkerrowKit/Features/Calendar/Weather.h"
#include "SkerrowKit/Features/Clipboard/Clipboard.h"
#include "SkerrowKit/Features/Downloads/DownloadsFolder.h"
#include "SkerrowKit/Features/Home/HomeGrid.h"
#include "SkerrowKit/Features/Notes/QuickNoteStore.h"
#include "SkerrowKit/Features/Notifications/AppBadge.h"
#include "SkerrowKit/Features/Screenshots/Screenshots.h"
#include "SkerrowKit/Features/Tray/TrayStore.h"
#include "SkerrowKit/Features/Usage/UsageGlanceSettings.h"
#include "SkerrowKit/Island/IslandBackground.h"
#include "SkerrowKit/Island/IslandBehavior.h"
#include "SkerrowKit/Island/ModuleSet.h"
#include "SkerrowKit/Island/TabLayout.h"
#include "SkerrowKit/Island/TouchMode.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/Preferences.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLocale>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QThreadPool>
#include <QUrl>

#include <unistd.h>
#include <utility>

namespace skerrow {

namespace {
/// One of the user's folders (xdg-user-dir), or `fallback` where there is none.
std::string userFolder(QStandardPaths::StandardLocation location, const std::string& fallback)
{
    // Qt gives an empty string when it can't determine the location, so emptiness is the only
    // failure to handle here. The folder isn't checked for existence, and a caller may get a path
    // that has yet to be created.
    const QString path = QStandardPaths::writableLocation(location);
    // With a fallback of "/home/u/Downloads", an empty answer from Qt gives that path. With a
    // fallback of "" the failure passes through as an empty string, which the screenshots' folder
    // callback relies on to tell its own callee that there is no Pictures folder.
    return path.isEmpty() ? fallback : path.toStdString();
}

/// Where calendar folders usually live; the chooser opens there.
std::string localCalendars(const UserFolders& folders)
{
    // The XDG base directory rules treat a relative path as invalid, so only a value that starts
    // with "/" counts. "/data" gives "/data/calendars"; both "" and "data" fall back to the home
    // folder, so "/home/u" gives "/home/u/.local/share/calendars".
    const std::string data = folders.xdgDataHome.starts_with('/') ? folders.xdgDataHome
                                                                  : folders.home + "/.local/share";
    return data + "/calendars";
}

// Makes a pool that runs one task at a time, so work queued by different services can't overlap.
// The calendar and the reminders receive the same pointer: calling this once for each of them
// would give two threads and lose that.
std::shared_ptr<QThreadPool> oneThread()
{
    auto pool = std::make_shared<QThreadPool>();
    // The limit is what makes the pool serial. By default QThreadPool allows about as many threads
    // as the machine has cores, and two calendar reads could then run side by side.
    pool->setMaxThreadCount(1);
    return pool;
}

}  // namespace

// Members are initialised in the order the header declares them, whatever the order written here,
// so a new member must be declared after everything its initialiser uses. `make` adds `this` as
// the last argument, which makes the new object a child of the graph. During this list `m_island`
// isn't yet constructed: the lambdas that use it (the Codex timer's policy, the screenshots'
// module check, the notes' keyboard and close) may only be stored by the services here, not
// called.
ServiceGraph::ServiceGraph(Context context, QObject* parent)
    : QObject(parent),
      m_preferences(context.defaults),
      m_folders(context.folders),
      m_scheduler(context.scheduler),
      m_now(context.now),
      m_sound(std::make_unique<PulseSoundPlayer>()),
      m_cameraSource(std::make_unique<QtCameraSource>()),
      m_shutter(std::make_unique<Chime>("camera-shutter", "Foto tirada")),
      m_dialogs(context.fileChooser ? std::make_unique<FileDialogs>(context.fileChooser) : FileDialogs::onDesktop()),
      m_scripting(std::make_unique<MprisPlayers>()),
      m_coverWeb(std::make_unique<WebSession>(CoverDownload::webConfiguration())),
      m_covers(std::make_unique<CoverDownload>(*m_coverWeb, *m_scheduler)),
      m_media(make<MediaService>(MediaService::Context{*m_scripting, *m_covers, *m_scheduler, m_now})),
      m_audio(make<AudioTapService>(AudioTapService::Context{
          .defaults = m_preferences,
          .findProcess = [this](MediaSource player,
                                AudioTapService::Found found) { m_scripting->processID(player, std::move(found)); },
      })),
      m_calendarFiles(oneThread()),
      m_calendar(make<CalendarService>(CalendarService::Context{
          .defaults = m_preferences,
          .scheduler = *m_scheduler,
          .clock = m_now,
          .chooseFolder = m_dialogs->folderChooser(CalendarService::chooserTitle()),
          .suggestedFolder = localCalendars(m_folders),
          .worker = m_calendarFiles,
      })),
      m_sessions(make<SessionsService>(
          m_preferences, m_folders, *m_scheduler, m_now, *make<PermissionDesk>(*m_scheduler, m_now),
          SessionFeeds{.discovery = *make<DiscoveryFeed>(m_preferences, m_folders.home, *m_scheduler, m_now),
                       .gitPlaces = *make<GitPlaceCache>(m_now),
                       .bridge = *make<RemoteBridge>(m_preferences, m_folders, m_now)})),
      m_claudeHooks(make<ClaudeHookService>(m_folders.home, ClaudeHookService::applicationHelperPath(), m_now)),
      m_agentHooks(makeAgentHooks()),
      m_secrets(std::make_unique<LibsecretStore>()),
      m_pushWeb(std::make_unique<WebSession>(PhonePushService::webConfiguration())),
      m_phonePush(std::make_unique<PhonePushService>(m_preferences, *m_secrets, *m_pushWeb, m_now)),
      m_onDeviceModel(std::make_unique<LocalModelServer>(LocalModelServer::Context{m_preferences, *m_scheduler})),
      m_speechServer(std::make_unique<LocalModelServer>(
          LocalModelServer::Context{m_preferences, *m_scheduler, ModelServerUse::dictation})),
      m_assistant(make<OnDeviceAssistant>(
          *m_onDeviceModel, [model = m_onDeviceModel.get()] { return std::make_unique<TextAssistService>(*model); })),
      m_insight(make<AgentInsightService>(AgentInsightService::Context{
          .model = *m_onDeviceModel,
          .locale = AppLocale::current,
          .now = m_now,
          .sessions = [sessions = m_sessions]() -> const std::vector<AgentSession>& { return sessions->sessions(); },
      })),
      m_ask(make<AskIslandService>(AskIslandService::Context{
          .model = *m_onDeviceModel,
          .readClipboard = PlainClipboard::text,
          .writeClipboard = PlainClipboard::put,
          .locale = AppLocale::current,
      })),
      m_usage(make<UsageService>(UsageScanner::projectsFolder(m_folders.home), m_now, &Calendar::current)),
      m_usageWeb(std::make_unique<WebSession>(PlanUsageService::webConfiguration())),
      m_plan(make<PlanUsageService>(PlanUsageService::Context{
          .defaults = m_preferences,
          .scheduler = *m_scheduler,
          .web = *m_usageWeb,
          .secrets = *m_secrets,
          .home = m_folders.home,
          .now = m_now,
      })),
      m_codex(make<CodexUsageService>(CodexUsageService::Context{
          .defaults = m_preferences, .web = *m_usageWeb, .home = m_folders.home, .now = m_now})),
      m_codexTimer(make<CodexUsageTimer>(*m_scheduler, *m_codex, m_preferences,
                                         [this]() -> const PollingPolicy& { return m_island->pollingPolicy(); })),
      m_battery(make<BatteryService>(BatteryService::Context{m_preferences, QDBusConnection::systemBus()})),
      m_volumeHUD(make<VolumeHUDService>(VolumeHUDService::Context{m_preferences, *m_scheduler, m_now})),
      m_privacyUse(make<PrivacyUseService>(PrivacyUseService::Context{
          .scheduler = *m_scheduler,
          .cameraHeld =
              [] { return VideoDevices::heldByOthers("/proc", VideoDevices::defaultPrefix, getuid(), getpid()); },
          .ownPID = getpid(),
          .cameraWatch = make<CameraUseWatch>("/dev", "video"),
      })),
      m_notificationBus(make<NotificationBusMonitor>(QString())),
      m_appBadge(make<AppBadgeService>(AppBadgeService::Context{
          .watched = AppBadge::watchedApps(m_preferences.string(AppBadge::appsKey)),
          .name = [applications = DesktopEntries()](const std::string& id) { return applications.appName(id); }})),
      m_notificationMirror(make<NotificationMirrorService>(
          NotificationMirrorService::Context{.defaults = m_preferences, .now = m_now, .monitor = m_notificationBus})),
      m_github(make<GitHubStatusService>(*m_scheduler, m_now)),
      m_timer(make<TimerService>(TimerService::Context{
          .defaults = m_preferences,
          .scheduler = *m_scheduler,
          .now = [steady = SteadyClock()] { return steady.now(); },
          .wallNow = m_now,
          .playSound = [this](std::vector<std::uint8_t> wav) { m_sound->play(std::move(wav)); },
      })),
      m_idleInhibitor(std::make_unique<LogindIdleInhibitor>(QDBusConnection::systemBus(),
                                                            QString::fromUtf8(StayAwakeService::inhibitorName))),
      m_stayAwake(make<StayAwakeService>(StayAwakeService::Context{
          .defaults = m_preferences, .scheduler = *m_scheduler, .now = m_now, .inhibitor = *m_idleInhibitor})),
      m_downloads(make<DownloadsService>(DownloadsService::Context{
          .defaults = m_preferences,
          .scheduler = *m_scheduler,
          .now = m_now,
          .userDownloads = userFolder(QStandardPaths::DownloadLocation, m_folders.home + "/Downloads"),
          .makeWatch = [] { return std::make_unique<InotifyFolderWatch>(InotifyFolderWatch::Changes::entries); }})),
      m_screenshotThumbnail(std::make_shared<ScreenshotThumbnail>()),
      m_reminders(make<RemindersService>(RemindersService::Context{
          .defaults = m_preferences,
          .scheduler = *m_scheduler,
          .clock = m_now,
          .chooseFolder = m_dialogs->folderChooser(RemindersService::chooserTitle()),
          .suggestedFolder = localCalendars(m_folders),
          .worker = m_calendarFiles,
      })),
      m_screenshots(make<ScreenshotService>(ScreenshotService::Context{
          .defaults = m_preferences,
          .scheduler = *m_scheduler,
          .now = m_now,
          .moduleOn = [this] { return m_island->modules().isEnabled(AppModule::screenshots); },
          .folder =
              [home = m_folders.home] {
                  // Worked out at each call, so a change of the Pictures folder can be picked up;
                  // the downloads folder above is worked out once, at construction. The empty
                  // fallback leaves the choice of a substitute to `desktopFolder`, which gets the
                  // home folder for it.
                  return ScreenshotService::desktopFolder(userFolder(QStandardPaths::PicturesLocation, ""), home);
              },
          .makeWatch = [] { return std::make_unique<InotifyFolderWatch>(InotifyFolderWatch::Changes::entries); },
          .thumbnail = m_screenshotThumbnail})),
      m_paste(std::make_unique<X11ClipboardPaste>()),
      m_clipboardWatch(std::make_unique<X11ClipboardWatch>(Clipboard::maxTextBytes, Clipboard::maxImageBytes)),
      m_clipboard(make<ClipboardService>(ClipboardService::Context{
          .defaults = m_preferences,
          .watch = *m_clipboardWatch,
          .folder = HookSocket::directory(m_folders) + "/clipboard",
          .now = m_now,
      })),
      m_weatherWeb(std::make_unique<WebSession>(WeatherService::webConfiguration())),
      m_weather(make<WeatherService>(WeatherService::Context{
          .defaults = m_preferences, .scheduler = *m_scheduler, .web = *m_weatherWeb, .clock = m_now})),
      m_bluetooth(make<BluetoothService>(
          BluetoothService::Context{m_preferences, *m_scheduler, m_now, QDBusConnection::systemBus()})),
      m_accessoryBattery(make<AccessoryBatteryService>(
          AccessoryBatteryService::Context{m_preferences, m_now, QDBusConnection::systemBus()})),
      m_background(make<BackgroundService>(m_preferences)),
      m_hotkeys(make<HotkeyService>(std::move(context.keys))),
      m_camera(make<CameraService>(CameraService::Context{
          .defaults = m_preferences,
          .scheduler = *m_scheduler,
          .source = *m_cameraSource,
          .pictures = userFolder(QStandardPaths::PicturesLocation, m_folders.home + "/Pictures"),
          .now = m_now,
          .playShutter = [shutter = m_shutter.get()] { shutter->play(); },
      })),
      m_prompter(make<TeleprompterService>(TeleprompterService::Context{
          .defaults = m_preferences,
          .store = QuickNoteStore::teleprompter(m_folders),
          .scheduler = *m_scheduler,
          .now = [steady = SteadyClock()] { return steady.now(); },
          .locale = [] { return AppLocale::current(); },
      })),
      m_windowCapture(std::make_unique<X11WindowCapture>()),
      m_watch(make<RegionWatchService>(
          RegionWatchService::Context{.windows = *m_windowCapture, .scheduler = *m_scheduler, .now = m_now})),
      m_diskFiles(std::make_unique<DiskFiles>()),
      m_shortcuts(make<ShortcutsService>(ShortcutsService::Context{
          .defaults = m_preferences,
          .scheduler = *m_scheduler,
          .applications = DesktopEntries(),
          .files = *m_diskFiles,
          .open = [](const std::string& url) { return QDesktopServices::openUrl(QUrl(QString::fromStdString(url))); },
          // Started through GIO from its desktop file: no command line is ever built here.
          .launch =
              [](const std::string& file) {
                  // The arguments go as a list and no shell reads them, so a path with spaces or
                  // quotes stays one argument. The result only says whether `gio` itself was
                  // started: a desktop file that `gio` then fails to launch still gives true here.
                  return QProcess::startDetached(QStringLiteral("gio"),
                                                 {QStringLiteral("launch"), QString::fromStdString(file)});
              },
          .copyHeld = [] { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier); },
          .chooseFiles =
              [dialogs = m_dialogs.get()](std::function<void(std::vector<std::string>)> done) {
                  // The lambda holds the plain pointer of `m_dialogs`, which is made early in the
                  // list and, being a const unique_ptr, keeps the same object for the graph's
                  // whole life. The chosen paths come back through `done`, so the caller must not
                  // expect them when this call returns.
                  dialogs->choose({.kind = FileRequest::Kind::filesAndFolders,
                                   .multiple = true,
                                   .acceptLabel = "Adicionar",
                                   .folder = ShortcutsService::applicationsFolder},
                                  std::move(done));
              },
          .askAddress =
              [dialogs = m_dialogs.get()](std::function<void(std::optional<ShortcutsService::AddressAnswer>)> done) {
                  // The stage is asked for when the dialog opens and not when the graph is built,
                  // since the owner of the windows only sets it later. Capturing its value here
                  // would keep the one from before the windows existed.
                  AddressDialog::ask(dialogs->stage(), std::move(done));
              },
      })),
      m_meetings(make<MeetingService>(*m_calendar,
                                      MeetingService::Context{
                                          .defaults = m_preferences,
                                          .scheduler = *m_scheduler,
                                          .clock = m_now,
                                          .openURL = [](const QUrl& url) { QDesktopServices::openUrl(url); },
                                      })),
      m_notes(make<NotesBoardModel>(NotesBoardModel::Context{
          .store = NotesStore::inDataFolder(m_folders, m_now),
          .scheduler = *m_scheduler,
          .copy = [](const QString& text) { QGuiApplication::clipboard()->setText(text); },
          .chooseFile =
              [dialogs = m_dialogs.get()](const std::string& name,
                                          std::function<void(std::optional<std::string>)> done) {
                  // The answer arrives through `done` as an optional path, so the receiver has to
                  // handle the case without one. The name given is passed on unchanged, with a
                  // filter for files ending in ".md".
                  dialogs->saveFile(name, {"Markdown", {"*.md"}}, std::move(done));
              },
          .requestKeyboard = [this](bool wanted) { m_island->requestKeyboard(wanted); },
          .close = [this] { m_island->closeFromPage(); },
      })),
      m_tray(make<TrayService>(TrayService::Context{
          .defaults = m_preferences,
          .dataFolder = m_folders.dataFolder(),
          .scheduler = *m_scheduler,
          .now = m_now,
          .copyToClipboard = [](const std::string& text) { QGuiApplication::clipboard()->setText(qtext(text)); },
      })),
      m_updater(make<UpdaterService>()),
      m_configSync(
          make<ConfigSync>(
              ConfigSync::Context{
                  .url = SkerrowConfig::defaultURL(m_folders),
                  .onError =
                      [graph = QPointer<ServiceGraph>(this)](const std::string& message) {
                          // Both checks are needed. An error can arrive before the body below has
                          // made the island, when `m_island` is still null. The sync is also a
                          // child of the graph, so it lives on until the QObject base is
                          // destroyed, after `m_island` has gone; by then the QPointer reads null
                          // and the message is dropped.
                          if (graph && graph->m_island) graph->m_island->notice(message, true);
                      },
                  .defaults = m_preferences,
                  .scheduler = m_scheduler,
                  .watch = std::make_unique<InotifyFolderWatch>(),
                  .now = m_now,
              }))
{
    connectNeighbours();
    // Has to come before the island model, which takes the value of `m_home` in its context below.
    // Made later, Home would reach the island as a null pointer.
    makeHome();
    // Takes a copy of `reduceMotion`, while the island model's context just below moves the same
    // function away. Swapping the two steps would leave the activities with a moved-from function.
    // The header declares this member before `m_island`, so it is destroyed after the island that
    // refers to it.
    m_islandActivities = std::make_unique<IslandActivities>(IslandActivities::Context{
        .defaults = m_preferences,
        .sessions = *m_sessions,
        .plan = *m_plan,
        .codex = *m_codex,
        .media = *m_media,
        .scheduler = m_scheduler,
        .now = m_now,
        .reduceMotion = context.reduceMotion,
    });
    // From here on the callbacks stored by the services can reach the island safely in order of
    // construction; up to this line `m_island` was null. The arguments and `reduceMotion` are
    // moved out of the context, so nothing further down may read them from it.
    m_island = std::make_unique<IslandModel>(IslandModel::Context{
        .services = {.media = *m_media,
                     .audio = *m_audio,
                     .calendar = *m_calendar,
                     .sessions = *m_sessions,
                     .claudeHooks = *m_claudeHooks,
                     .stayAwake = *m_stayAwake,
                     .shortcuts = *m_shortcuts,
                     .ask = *m_ask,
                     .usage = *m_usage,
                     .timer = *m_timer,
                     .reminders = *m_reminders,
                     .background = *m_background,
                     .camera = *m_camera,
                     .prompter = *m_prompter,
                     .meetings = *m_meetings,
                     .tray = *m_tray,
                     .assistant = *m_assistant},
        .activities = *m_islandActivities,
        .defaults = m_preferences,
        .folders = m_folders,
        .scheduler = m_scheduler,
        .arguments = std::move(context.arguments),
        .now = m_now,
        .reduceMotion = std::move(context.reduceMotion),
        .home = m_home,
    });
    // The swipes and the keys below hold references to the island and are declared after it, so
    // they are destroyed before it. A new controller that steers the island needs the same place
    // in the header.
    m_islandSwipes = std::make_unique<IslandSwipes>(
        IslandSwipes::Context{.island = *m_island, .media = *m_media, .uptime = std::move(context.uptime)});
    // Must exist before the sessions page is made: the page's dictation callback captures the
    // plain pointer `m_islandKeys.get()` and would otherwise capture null.
    m_islandKeys = std::make_unique<IslandKeys>(IslandKeys::Context{
        .island = *m_island,
        .hotkeys = *m_hotkeys,
        .permissions = m_sessions->permissions(),
        .prompter = *m_prompter,
        .defaults = m_preferences,
        .notifications = context.notifications,
        .scheduler = m_scheduler,
        .now = m_now,
    });
    m_heapTrim = std::make_unique<HeapTrim>(*m_scheduler);
    // One connection carries both opening and closing, as the signal passes the new state. Nothing
    // is passed at connection time, so the trim keeps its own starting state until the island
    // first changes.
    connect(m_island.get(), &IslandModel::expandedChanged, this,
            [trim = m_heapTrim.get()](bool open) { trim->setOpen(open); });
    // The watch service was made in the initialiser list, before there were any pages to give it
    // to, so it is handed over now. The cards and the tray page that follow need the island model
    // too.
    m_island->pages()->setWatch(m_watch);
    makeCards();
    makeTrayPage();
    // The page's callbacks capture the insight service and the island keys as plain pointers.
    // `m_sessionsPage` is the last declared of the unique_ptr members that steer or show the
    // island, so it is destroyed ahead of the keys, the island and the services it refers to.
    m_sessionsPage = std::make_unique<SessionsPageModel>(SessionsPageModel::Context{
        .sessions = *m_sessions,
        .claudeHooks = *m_claudeHooks,
        .github = *m_github,
        .preferences = m_preferences,
        .scheduler = *m_scheduler,
        .clock = m_now,
        .summary = [insight = m_insight](const AgentSession& session) { return insight->summary(session); },
        .runningProgram = QCoreApplication::applicationFilePath().toStdString(),
        .home = m_folders.home,
        .terminals = TerminalApps::fromEnvironment(),
        .chooseFolder = m_dialogs->folderChooser(),
        .takeDictationRequest = [keys = m_islandKeys.get()] { return keys->dictation().take(); },
        .voice =
            [this] {
                // A factory: each call makes a new voice service that owns its own recogniser,
                // while all of them share the one speech server and the scheduler. The desktop's
                // language is read at each call, so a voice service made later uses the language
                // of that moment.
                return std::make_unique<VoiceService>(
                    std::make_unique<ServerSpeechRecognizer>(
                        ServerSpeechRecognizer::Context{.server = *m_speechServer,
                                                        .scheduler = *m_scheduler,
                                                        .language = ServerSpeechRecognizer::desktopLanguage()}),
                    *m_scheduler);
            },
    });
    // A summary made after the list was drawn shows at once, not at the next redraw of the ages.
    connect(m_insight, &AgentInsightService::summariesChanged, m_sessionsPage.get(), &SessionsPageModel::tick);
    m_island->pages()->setSessions(m_sessionsPage.get());
    makeClipboardPage();
    makeShortcutsPage();
    connectReports();
    // Made in the body and not in the initialiser list, so `m_otp` is null until this line and
    // must not be used by any step above. It reads the same notification bus monitor as the
    // notification mirror, with no second one made for it.
    m_otp = make<MessagesCodeService>(MessagesCodeService::Context{
        .now = m_now, .monitor = m_notificationBus, .copySecret = ConcealedClipboard::put});
    // Set before the module pass is filled and run, so the first report already has somewhere to
    // go. The header gives `reportAs` the island as its destination, which is why the island must
    // exist by now.
    m_otp->onActivity = reportAs(MessagesCodeService::activityID);
    m_island->pages()->setOtp(m_otp);
    fillModulePass();

    // Comes after the services, cards and pages above, so that the readers it names exist. Readers
    // made outside the graph, such as the theme of the windows, join the route later through
    // `follow`.
    routePreferences();
    connect(m_island.get(), &IslandModel::pollingPolicyChanged, this, &ServiceGraph::pollingChanged);
    // The signal only tells of later changes, so the starting policy is applied by hand. The
    // slot's parameter is the old policy, and here it receives the current one: in this first call
    // the two are the same.
    pollingChanged(m_island->pollingPolicy());
    m_codex->refresh(false);
    m_meetings->update();
    // A plain, case-sensitive text search in the stored layout: "downloads" matches at any
    // position, "Download" doesn't. With no stored layout the text is empty and nothing starts.
    // The check is made once, at construction; a card added to Home later doesn't pass through
    // this line.
    if (m_preferences.string(HomeGrid::key).value_or("").find("download") != std::string::npos) m_downloads->start();
    // These refreshes wait until the reports and the preference route are connected, so that
    // whatever they report can reach the island. Moving them up among the constructions would let
    // a first report go unseen.
    m_screenshots->refresh();
    m_clipboard->refresh();
    m_weather->refresh();
    m_bluetooth->refresh();
    m_accessoryBattery->refresh();
    // The pass needs its rows, so it comes after `fillModulePass`. `m_servicesLive` is still false
    // at this point; it is `startServices`, called once the window exists, that marks the services
    // live.
    runModulePass();
    // Closes the loop between the two models: Home had to be made before the island, so whatever
    // each needs from the other can only be connected once both exist.
    connectHome();
}

// Called from the initialiser list, while the graph is only partly built. It may use `m_folders`
// and `make`, but no member declared after `m_agentHooks`. The result holds references to children
// of the graph, so copies of it are valid only as long as the graph is.
AgentHookServices ServiceGraph::makeAgentHooks()
{
    const AgentHookContext hooks = AgentHookContext::forApplication(m_folders);
    // Members of a braced list are evaluated from left to right, so the services are made in the
    // order written. All five are built from the same context.
    return {.codex = *make<CodexHookService>(hooks),
            .gemini = *make<GeminiHookService>(hooks),
            .copilot = *make<CopilotHookService>(hooks),
            .cursor = *make<CursorHookService>(hooks),
            .openCode = *make<OpenCodePluginService>(hooks)};
}

// Teardown has three stages. This body runs first, with the island model and every service still
// alive. Then the members are destroyed in the reverse of their declaration, the island and its
// controllers among the first. Last, the QObject base deletes the children that are left, the
// services among them. A model that calls a service or the island while it is destroyed therefore
// has to be deleted here.
ServiceGraph::~ServiceGraph()
{
    // The cards go first: they call into the services.
    delete m_clipboardPage;
    // A child takes itself off its parent's list as it is deleted, so the QObject base doesn't
    // delete these models a second time.
    delete m_musicCard;
    delete m_timerPage;
    delete m_trayPage;
    delete m_calendarCard;
    delete m_usageCard;
    delete m_usagePage;
    delete m_agentsCard;
    delete m_approvalCard;
}

// Makes the Clipboard tab's model with a text assistant of its own, separate from the assistant
// service the rest of the graph uses but asking the same on-device model. It needs the island
// model, whose pages receive the result.
void ServiceGraph::makeClipboardPage()
{
    // The preview's own, as view state: it goes with the page.
    auto* assist = new TextAssistService(*m_onDeviceModel);
    // The assistant comes first because the page's context takes a reference to it, so for this
    // one step it has no parent. The file revealer is made once, as the lambda is built, and is
    // reused at each call.
    m_clipboardPage = new ClipboardPageModel(
        {.clipboard = *m_clipboard,
         .defaults = m_preferences,
         .scheduler = *m_scheduler,
         .now = m_now,
         .preview = {.clipboard = *m_clipboard,
                     .assist = *assist,
                     .scheduler = *m_scheduler,
                     .openURL = [](const QUrl& url) { QDesktopServices::openUrl(url); },
                     .reveal = [reveal = FileReveal::onDesktop()](const QStringList& files) { reveal.reveal(files); }}},
        this);
    // Now that the page exists it can own the assistant. Qt deletes children in the QObject base
    // destructor, after the page's own members are gone, so the assistant outlasts whatever in the
    // page refers to it. Deleting `m_clipboardPage` in the graph's destructor thus removes both
    // while the on-device model is still there.
    assist->setParent(m_clipboardPage);
    m_island->pages()->setClipboard(m_clipboardPage);
}

}  // namespace skerrow
