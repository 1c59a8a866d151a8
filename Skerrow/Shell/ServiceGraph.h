#pragma once

#include "Skerrow/Agents/AgentHookServices.h"
#include "Skerrow/Platform/DesktopKeys.h"
#include "Skerrow/Platform/FileChooser.h"
#include "SkerrowKit/Activity/ActivityItem.h"
#include "SkerrowKit/Activity/PollingPolicy.h"
#include "SkerrowKit/Island/ModulePass.h"
#include "SkerrowKit/Support/Date.h"
#include "SkerrowKit/Support/PreferenceRoute.h"
#include "SkerrowKit/Support/Scheduling.h"
#include "SkerrowKit/Support/Service.h"
#include "SkerrowKit/Support/UserFolders.h"

#include <QObject>

class QThreadPool;

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace skerrow {

class AccessoryBatteryService;
class AgentInsightService;
class AgentsCardModel;
class ApprovalCardModel;
class AppBadgeService;
class AppNotifications;
class AskIslandService;
class AudioOutputService;
class AudioTapService;
class BackgroundService;
class BatteryService;
class BluetoothService;
class AwakeCardModel;
class NoteCardModel;
class CalendarCardModel;
class DaySummaryCardModel;
class DownloadsCardModel;
class CalendarService;
class CameraService;
class CameraSource;
class Chime;
class ClaudeHookService;
class ClipboardPageModel;
class ClipboardService;
class ClipboardWatch;
class CodexUsageService;
class CodexUsageTimer;
class ConfigSync;
class PulseSoundPlayer;
class CoverDownload;
class DownloadsService;
class GitHubStatusService;
class HeapTrim;
class HomeModel;
class HotkeyService;
class IslandActivities;
class IslandFace;
class IslandKeys;
class IslandModel;
class IslandSwipes;
class IslandPreviewModel;
class LyricsService;
class MediaService;
class MeetingService;
class NotesBoardModel;
class NotesMirrorService;
class MessagesCodeService;
class MusicCardModel;
class NotificationBusMonitor;
class NotificationMirrorService;
class OnDeviceAssistant;
class LocalModelServer;
class OnboardingModel;
class FirstOpenCardModel;
class PhonePushService;
class PlanUsageService;
class PlayerScripting;
class Preferences;
class PrivacyUseService;
class RegionWatchService;
class WindowCapture;
class RemindersService;
class ScreenshotService;
class ScreenshotThumbnail;
class SecretStore;
class SessionsPageModel;
class ShortcutsPageModel;
class SessionsService;
class StackCardModel;
class SystemCardModel;
class DiskFiles;
class FileDialogs;
class IdleInhibitor;
class ShortcutsService;
class StayAwakeService;
class TeleprompterService;
class Theme;
class TimerPageModel;
class TimerService;
class TrayPageModel;
class TrayService;
class LoginItemService;
class PlayerAutomation;
class UpdaterService;
class UsageCardModel;
class UsagePageModel;
class UsageService;
class VolumeHUDService;
class WeatherService;
class WebSession;
class X11ClipboardPaste;
class RemindersCardModel;
class ReminderQuickFieldModel;
class WeatherCardModel;

/// The composition root: builds every service once, in a fixed order, hands each its neighbours and owns them
/// all, then builds the island model on top of them and connects the services' reports to it. It also runs the
/// module pass, which starts and stops the services with their modules. Nothing else constructs a service.
class ServiceGraph : public QObject {
    Q_OBJECT

public:
    struct Context {
        Preferences& defaults;
        UserFolders folders;
        AppNotifications& notifications;
        /// The main-thread clock of every delayed step.
        std::shared_ptr<Scheduling> scheduler;
        /// The process arguments, the program path first.
        std::vector<std::string> arguments;
        std::function<Date()> now;
        /// The desktop's wish for reduced motion, read as each animated step starts.
        std::function<bool()> reduceMotion = [] { return false; };
        /// The route of the hotkeys and its desktop-wide key grabs; X11's, with none, by default.
        DesktopKeys keys{.route = HotkeyRoute::x11Grabs, .grabs = std::make_shared<NoKeyGrabs>()};
        /// Seconds of a monotonic clock, for the island's gestures.
        std::function<double()> uptime = [] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        };
        /// What shows every file dialog; the desktop's own (its portal, else the toolkit's) without one.
        std::shared_ptr<FileChooser> fileChooser{};
    };

    explicit ServiceGraph(Context context, QObject* parent = nullptr);
    ~ServiceGraph() override;

    IslandModel& island() { return *m_island; }
    IslandKeys& islandKeys() { return *m_islandKeys; }
    IslandActivities& islandActivities() { return *m_islandActivities; }
    /// The swipe recognisers the island's pointer monitors feed.
    IslandSwipes& islandSwipes() { return *m_islandSwipes; }
    /// What the island's Sessions tab shows.
    SessionsPageModel& sessionsPage() { return *m_sessionsPage; }
    ShortcutsPageModel& shortcutsPage() { return *m_shortcutsPage; }
    /// Gives the heap back once the island has stayed closed.
    HeapTrim& heapTrim() { return *m_heapTrim; }
    HomeModel& home() { return *m_home; }
    /// The models of the Home cards that show the agents and their usage, fed from the services.
    ApprovalCardModel& approvalCard() { return *m_approvalCard; }
    AgentsCardModel& agentsCard() { return *m_agentsCard; }
    UsageCardModel& usageCard() { return *m_usageCard; }
    MusicCardModel& musicCard() { return *m_musicCard; }
    TimerPageModel& timerPage() { return *m_timerPage; }
    /// What the island's Usage tab shows.
    UsagePageModel& usagePage() { return *m_usagePage; }
    SystemCardModel& systemCard() { return *m_systemCard; }
    StackCardModel& stackCard() { return *m_stackCard; }

    bool servicesLive() const { return m_servicesLive; }
    /// Marks the services live and starts those of the enabled modules (the hook socket among them). Called
    /// once the island's window exists, so nothing that arrives meets a window still being built.
    void startServices();
    /// Lets every reader re-read its preferences, and runs the module pass; at construction.
    void applyPreferences();
    /// The one route of a preference change: only the readers of the changed keys re-read them.
    void applyPreferences(const std::vector<std::string>& changedKeys);
    /// Whether a change of the key reaches a reader.
    bool routes(std::string_view key) const { return m_preferenceRoute.routes(key); }
    /// Puts a reader made beside the graph on the route, for its own keys: the theme and the closed island's face
    /// of the windows, the settings preview's island and its Home. It may go before the graph.
    void follow(Theme& theme);
    void follow(IslandFace& face);
    void follow(HomeModel& home);
    void follow(IslandPreviewModel& preview);

    MediaService& media() { return *m_media; }
    AudioTapService& audio() { return *m_audio; }
    CalendarService& calendar() { return *m_calendar; }
    SessionsService& sessions() { return *m_sessions; }
    /// Claude Code's hook entries and status line.
    ClaudeHookService& claudeHooks() { return *m_claudeHooks; }
    /// The other agents' hook entries.
    AgentHookServices agentHooks() const { return m_agentHooks; }
    PhonePushService& phonePush() { return *m_phonePush; }
    AgentInsightService& insight() { return *m_insight; }
    AskIslandService& ask() { return *m_ask; }
    UsageService& usage() { return *m_usage; }
    PlanUsageService& plan() { return *m_plan; }
    /// The assistant's model server, which its settings test and list.
    LocalModelServer& modelServer() { return *m_onDeviceModel; }
    /// Dictation's speech server, which its settings test and list.
    LocalModelServer& speechServer() { return *m_speechServer; }
    CodexUsageService& codex() { return *m_codex; }
    BatteryService& battery() { return *m_battery; }
    VolumeHUDService& volumeHUD() { return *m_volumeHUD; }
    PrivacyUseService& privacyUse() { return *m_privacyUse; }
    AppBadgeService& appBadge() { return *m_appBadge; }
    NotificationMirrorService& notificationMirror() { return *m_notificationMirror; }
    MessagesCodeService& otp() { return *m_otp; }
    GitHubStatusService& github() { return *m_github; }
    TimerService& timer() { return *m_timer; }
    /// The one player of the app's sounds: the timer's bell and the settings' previews.
    PulseSoundPlayer& sound() { return *m_sound; }
    StayAwakeService& stayAwake() { return *m_stayAwake; }
    DownloadsService& downloads() { return *m_downloads; }
    RemindersService& reminders() { return *m_reminders; }
    ScreenshotService& screenshots() { return *m_screenshots; }
    std::shared_ptr<const ScreenshotThumbnail> screenshotThumbnail() const { return m_screenshotThumbnail; }
    ClipboardService& clipboard() { return *m_clipboard; }
    ClipboardPageModel& clipboardPage() { return *m_clipboardPage; }
    WeatherService& weather() { return *m_weather; }
    BluetoothService& bluetooth() { return *m_bluetooth; }
    AccessoryBatteryService& accessoryBattery() { return *m_accessoryBattery; }
    BackgroundService& background() { return *m_background; }
    HotkeyService& hotkeys() { return *m_hotkeys; }
    CameraService& camera() { return *m_camera; }
    TeleprompterService& prompter() { return *m_prompter; }
    RegionWatchService& watch() { return *m_watch; }
    ShortcutsService& shortcuts() { return *m_shortcuts; }
    MeetingService& meetings() { return *m_meetings; }
    NotesBoardModel& notes() { return *m_notes; }
    /// The quick note's copy in Gnote, whose switch the General page shows.
    NotesMirrorService& notesMirror() { return *m_notesMirror; }
    NoteCardModel& noteCard() { return *m_noteCard; }
    TrayService& tray() { return *m_tray; }
    TrayPageModel& trayPage() { return *m_trayPage; }
    /// Every file dialog of the app; the windows' owner gives it their stage.
    FileDialogs& dialogs() { return *m_dialogs; }
    /// Made on first use: it reads its progress then.
    OnboardingModel& onboarding();
    /// Starting the program at login, made on first use: it reads the autostart entry and mends it then.
    LoginItemService& loginItem();
    /// The first-open checklist, made on first use with the onboarding model; `openModules` opens the settings
    /// window on its modules.
    FirstOpenCardModel& firstOpenCard(std::function<void()> openModules);
    UpdaterService& updater() { return *m_updater; }
    /// Opens the settings window on a section, by its raw value; the application delegate sets it at launch.
    std::function<void(const QString& section)> openPreferencesSection = [](const QString&) {};
    /// The sync of the configuration file; it touches no file until started.
    ConfigSync& configSync() { return *m_configSync; }

protected:
    // The three steps of every feature (ARCHITECTURE.md's walk of a new feature, which a test compiles): made,
    // its reports shown on the island, put in the module pass.
    /// A service owned by the graph.
    template <typename Made, typename... Arguments>
    Made* make(Arguments&&... arguments)
    {
        return new Made(std::forward<Arguments>(arguments)..., this);
    }
    /// What a feature reports, shown on the island under that id.
    std::function<void(std::optional<ActivityItem>)> reportAs(std::string_view id);
    /// Puts a service in the module pass, after those put there before.
    void switchWith(ModulePass::Row row, Service& service);

private:
    /// The other agents' hook services, each once.
    AgentHookServices makeAgentHooks();
    /// Home's cards and the tabs they lead to, by what they show; once the island model exists.
    void makeCards();
    /// The approval, agents and usage cards, and the Usage tab.
    void makeAgentCards();
    /// The Timer tab, which is also its card.
    void makeTimerPage();
    /// The calendar, reminders and weather cards, and the reminders' quick field.
    void makeAgendaCards();
    /// The music card with its outputs and lyrics.
    void makeMusicCard();
    /// The system, smart stack and stay-awake cards.
    void makeSystemCards();
    NoteCardModel* makeNoteCard();
    DownloadsCardModel* makeDownloadsCard();
    DaySummaryCardModel* makeDaySummaryCard();
    /// The Tray tab's model, with its file panels run through the island; once the island model exists.
    void makeTrayPage();
    void makeStackCard();
    /// The Home tab's model, fed by the services; made before the island model that carries it.
    void makeHome();
    /// What Home shows goes to the island model, and the modules to Home; once the island model exists.
    void connectHome();
    /// The Shortcuts tab's model, handed to the island model; once the island model exists.
    void makeShortcutsPage();

    void makeClipboardPage();
    void connectReports();
    void connectNeighbours();
    /// Puts every feature's services in the module pass, in the order they start.
    void fillModulePass();
    void runModulePass();
    /// Each reader of the preferences, with the keys it reads.
    void routePreferences();
    void pollingChanged(const PollingPolicy& old);

    Preferences& m_preferences;
    const UserFolders m_folders;
    const std::shared_ptr<Scheduling> m_scheduler;
    const std::function<Date()> m_now;
    const std::unique_ptr<PulseSoundPlayer> m_sound;
    const std::unique_ptr<CameraSource> m_cameraSource;
    const std::unique_ptr<Chime> m_shutter;
    const std::unique_ptr<FileDialogs> m_dialogs;
    std::vector<ModulePass::Row> m_passRows;
    std::vector<Service*> m_passServices;
    PreferenceRoute m_preferenceRoute;
    bool m_servicesLive = false;

    // The media service's players and covers; they go before it.
    const std::unique_ptr<PlayerScripting> m_scripting;
    const std::unique_ptr<WebSession> m_coverWeb;
    const std::unique_ptr<CoverDownload> m_covers;
    // The services, in the order they are made; each is a child of the graph.
    MediaService* const m_media;
    AudioTapService* const m_audio;
    /// The one thread that reads calendar files, for the calendar and the reminders.
    const std::shared_ptr<QThreadPool> m_calendarFiles;
    CalendarService* const m_calendar;
    SessionsService* const m_sessions;
    ClaudeHookService* const m_claudeHooks;
    const AgentHookServices m_agentHooks;
    // The phone push and what it needs; it goes before them.
    const std::unique_ptr<SecretStore> m_secrets;
    const std::unique_ptr<WebSession> m_pushWeb;
    const std::unique_ptr<PhonePushService> m_phonePush;
    /// The one on-device model every assistant feature asks.
    const std::unique_ptr<LocalModelServer> m_onDeviceModel;
    /// The speech server of the message field's dictation.
    const std::unique_ptr<LocalModelServer> m_speechServer;
    OnDeviceAssistant* const m_assistant;
    AgentInsightService* const m_insight;
    AskIslandService* const m_ask;
    UsageService* const m_usage;
    // The plan and Codex usage ask their servers through one session of their own.
    const std::unique_ptr<WebSession> m_usageWeb;
    PlanUsageService* const m_plan;
    CodexUsageService* const m_codex;
    CodexUsageTimer* const m_codexTimer;
    BatteryService* const m_battery;
    VolumeHUDService* const m_volumeHUD;
    PrivacyUseService* const m_privacyUse;
    /// The session bus's notifications, which the mirror and the codes read; it goes before them.
    NotificationBusMonitor* const m_notificationBus;
    AppBadgeService* const m_appBadge;
    NotificationMirrorService* const m_notificationMirror;
    GitHubStatusService* const m_github;
    TimerService* const m_timer;
    /// logind's idle lock, which stay-awake holds.
    const std::unique_ptr<IdleInhibitor> m_idleInhibitor;
    StayAwakeService* const m_stayAwake;
    DownloadsService* const m_downloads;
    /// The newest screenshot's thumbnail, which the watch keeps and the closed island's wing shows.
    const std::shared_ptr<ScreenshotThumbnail> m_screenshotThumbnail;
    RemindersService* const m_reminders;
    ScreenshotService* const m_screenshots;
    /// Pastes of other programs' copies, read off the main thread.
    const std::unique_ptr<X11ClipboardPaste> m_paste;
    /// The desktop's clipboard as the history reads it; goes after the history.
    const std::unique_ptr<ClipboardWatch> m_clipboardWatch;
    ClipboardService* const m_clipboard;
    const std::unique_ptr<WebSession> m_weatherWeb;
    WeatherService* const m_weather;
    BluetoothService* const m_bluetooth;
    AccessoryBatteryService* const m_accessoryBattery;
    BackgroundService* const m_background;
    HotkeyService* const m_hotkeys;
    CameraService* const m_camera;
    TeleprompterService* const m_prompter;
    const std::unique_ptr<WindowCapture> m_windowCapture;
    RegionWatchService* const m_watch;
    /// The folder drops' file system, which the shortcuts use.
    const std::unique_ptr<DiskFiles> m_diskFiles;
    ShortcutsService* const m_shortcuts;
    MeetingService* const m_meetings;
    NotesBoardModel* const m_notes;
    TrayService* const m_tray;
    UpdaterService* const m_updater;
    ConfigSync* const m_configSync;
    /// Plugged in with the module pass.
    MessagesCodeService* m_otp = nullptr;
    std::unique_ptr<PlayerAutomation> m_players;
    LoginItemService* m_loginItem = nullptr;
    OnboardingModel* m_onboarding = nullptr;
    FirstOpenCardModel* m_firstOpenCard = nullptr;
    HomeModel* m_home = nullptr;
    /// Outlives the island model, which shows it.
    std::unique_ptr<IslandActivities> m_islandActivities;
    /// Goes first, before the services it steers.
    std::unique_ptr<IslandModel> m_island;
    /// Goes before the island it steers.
    std::unique_ptr<IslandKeys> m_islandKeys;
    std::unique_ptr<HeapTrim> m_heapTrim;
    std::unique_ptr<IslandSwipes> m_islandSwipes;
    /// Goes before the island and the services it shows.
    std::unique_ptr<SessionsPageModel> m_sessionsPage;
    ShortcutsPageModel* m_shortcutsPage = nullptr;
    // Children of the graph, made after the island model whose tab and preferences they open.
    ApprovalCardModel* m_approvalCard = nullptr;
    AgentsCardModel* m_agentsCard = nullptr;
    UsageCardModel* m_usageCard = nullptr;
    MusicCardModel* m_musicCard = nullptr;
    /// The outputs the music card's chip offers.
    AudioOutputService* m_outputs = nullptr;
    /// The music card's synced lyrics.
    LyricsService* m_lyrics = nullptr;
    TimerPageModel* m_timerPage = nullptr;
    /// The Clipboard tab, with its preview's text actions through the on-device model.
    ClipboardPageModel* m_clipboardPage = nullptr;
    UsagePageModel* m_usagePage = nullptr;
    TrayPageModel* m_trayPage = nullptr;
    /// Holds the open island open while tray work runs and while its result shows.
    std::shared_ptr<void> m_trayWorkHold;
    CalendarCardModel* m_calendarCard = nullptr;
    SystemCardModel* m_systemCard = nullptr;
    StackCardModel* m_stackCard = nullptr;
    AwakeCardModel* m_awakeCard = nullptr;
    RemindersCardModel* m_remindersCard = nullptr;
    ReminderQuickFieldModel* m_reminderField = nullptr;
    WeatherCardModel* m_weatherCard = nullptr;
    NotesMirrorService* m_notesMirror = nullptr;
    NoteCardModel* m_noteCard = nullptr;
};

}  // namespace skerrow
