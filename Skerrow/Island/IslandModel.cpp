#include "Skerrow/Island/IslandModel.h"

#include "Skerrow/Agents/GitHubStatusService.h"
#include "Skerrow/Agents/SessionsService.h"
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
#include "Skerrow/Features/Timer/TimerService.h"
#include "Skerrow/Features/Tray/DownloadsService.h"
#include "Skerrow/Features/Tray/ScreenshotService.h"
#include "Skerrow/Features/Usage/CodexUsageService.h"
#include "Skerrow/Features/Usage/PlanUsageService.h"
#include "Skerrow/Features/Usage/UsageService.h"
#include "Skerrow/Island/BackgroundService.h"
#include "Skerrow/Keys/HotkeyService.h"
#include "Skerrow/Platform/AppNotifications.h"
#include "SkerrowKit/Agents/AgentIndicator.h"
#include "SkerrowKit/Agents/SessionStars.h"
#include "SkerrowKit/Agents/TaskBanner.h"
#include "SkerrowKit/Config/DiagnosticsCollector.h"
#include "SkerrowKit/Config/FocusNotice.h"
#include "SkerrowKit/Design/ViceLook.h"
#include "SkerrowKit/Design/ViceSound.h"
#include "SkerrowKit/Features/Home/HomeGrid.h"
#include "SkerrowKit/Features/Tray/DroppedFiles.h"
#include "SkerrowKit/Features/Tray/Screenshots.h"
#include "SkerrowKit/Features/Usage/UsageGlance.h"
#include "SkerrowKit/Island/IslandBehavior.h"
#include "SkerrowKit/Island/IslandClick.h"
#include "SkerrowKit/Island/IslandPanelLayout.h"
#include "SkerrowKit/Island/IslandShell.h"
#include "SkerrowKit/Island/IslandShown.h"
#include "SkerrowKit/Island/ModulePass.h"
#include "SkerrowKit/Island/OpenTabPreference.h"
#include "SkerrowKit/Island/ShellPreferences.h"
#include "SkerrowKit/Island/TabStrip.h"
#include "SkerrowKit/Support/Calendar.h"
#include "SkerrowKit/Support/Preferences.h"

#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace skerrow {
namespace {
Q_LOGGING_CATEGORY(modelLog, "com.vardel.brimlet.model")
Q_LOGGING_CATEGORY(modulesLog, "com.vardel.brimlet.modules")
// What the island does, as it happens; the end-to-end tests follow it.
Q_LOGGING_CATEGORY(islandLog, "com.vardel.brimlet.island", QtInfoMsg)

constexpr double codexInterval = 300;
constexpr double openTabDelay = 1.0;
constexpr double moodDelay = 1.5;

std::optional<std::string_view> view(const std::optional<std::string>& text)
{
    return text ? std::optional<std::string_view>(*text) : std::nullopt;
}

QString qtext(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

/// Stores a published value and announces it, only when it changed.
template <typename Value>
void publish(IslandModel* model, Value& field, Value value, void (IslandModel::*changed)(Value))
{
    if (field == value) return;
    field = value;
    emit(model->*changed)(value);
}

}  // namespace

IslandModel::IslandModel(Context context, QObject* parent)
    : QObject(parent),
      m_defaults(context.defaults),
      m_folders(std::move(context.folders)),
      m_notifications(context.notifications),
      m_scheduler(std::move(context.scheduler)),
      m_arguments(std::move(context.arguments)),
      m_now(std::move(context.now)),
      m_reduceMotion(std::move(context.reduceMotion)),
      m_editingHome(LaunchArguments::parse(m_arguments).editHome),
      m_ringOn(ShellPreferences::notchRing(m_defaults)),
      m_tabLayout(view(m_defaults.string(TabLayout::orderKey)), view(m_defaults.string(TabLayout::hiddenKey)),
                  ModuleSet(m_defaults).unavailableTabs()),
      m_modules(m_defaults),
      m_tray(m_now),
      m_media(&context.services.media),
      m_audio(&context.services.audio),
      m_calendar(&context.services.calendar),
      m_sessions(&context.services.sessions),
      m_ask(&context.services.ask),
      m_usage(&context.services.usage),
      m_plan(&context.services.plan),
      m_codex(&context.services.codex),
      m_battery(&context.services.battery),
      m_volumeHUD(&context.services.volumeHUD),
      m_privacyUse(&context.services.privacyUse),
      m_appBadge(&context.services.appBadge),
      m_notificationMirror(&context.services.notificationMirror),
      m_otp(&context.services.otp),
      m_github(&context.services.github),
      m_timer(&context.services.timer),
      m_stayAwake(&context.services.stayAwake),
      m_downloads(&context.services.downloads),
      m_reminders(&context.services.reminders),
      m_screenshots(&context.services.screenshots),
      m_clipboard(&context.services.clipboard),
      m_weather(&context.services.weather),
      m_bluetooth(&context.services.bluetooth),
      m_accessoryBattery(&context.services.accessoryBattery),
      m_background(&context.services.background),
      m_hotkeys(&context.services.hotkeys),
      m_camera(&context.services.camera),
      m_prompter(&context.services.prompter),
      m_watch(&context.services.watch),
      m_shortcuts(&context.services.shortcuts),
      m_meetings(&context.services.meetings),
      m_intent(std::make_unique<HoverIntent>(m_scheduler, HoverIntent::defaultCloseDelay)),
      m_openClose(m_scheduler, m_reduceMotion),
      m_sizes(m_scheduler, m_reduceMotion, ShellPreferences::islandSize(m_defaults)),
      m_cycle(m_scheduler),
      m_pointer(*m_intent),
      m_presenter(m_scheduler, m_now, m_reduceMotion),
      m_mediaActivity(m_presenter, m_scheduler, m_now, [this] { return m_media->nowPlaying(); }),
      m_permissions(m_presenter),
      m_firstOpen(FirstOpenState::fromStored(view(m_defaults.string(FirstOpenState::key))))
{
    m_home = context.home;
    const LaunchArguments launch = LaunchArguments::parse(m_arguments);
    for (const auto& argument : launch.setAside) {
        qCInfo(modelLog, "Brimlet: argumento de início ignorado: %s", argument.c_str());
    }

    connectActivities();
    updateDrawnSizes();
    loadTray();
    m_prompter->onReadingChange = [this](bool reading) {
        if (reading && !m_prompterHeld) {
            m_prompterHeld = true;
            m_intent->hold();
        } else if (!reading && m_prompterHeld) {
            m_prompterHeld = false;
            m_intent->release(hovering());
        }
    };
    m_camera->onPhoto = [this](const std::string& path) {
        m_tray.add({path});
        m_tray.prune(traySettings());
        setTrayEntries(m_tray.entries());
    };
    m_tray.onChange = m_liveness.guard([this] {
        setTrayEntries(m_tray.entries());
        saveTray();
    });

    applyPreferences();

    m_intent->onChange = [this](bool open) { setExpanded(open); };
    m_intent->onPrimingChange = [this](bool priming) {
        if (priming != m_priming) setSizeMotion(IslandAnimations::open(m_reduceMotion()));
        publish(this, m_priming, priming, &IslandModel::primingChanged);
    };

    scheduleDayChange();
    if (qGuiApp) {
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive) return;
            m_calendar->reload(now());
            m_reminders->reload();
        });
    }

    connect(m_media, &MediaService::nowPlayingChanged, this, &IslandModel::mediaChanged);
    connect(m_media, &MediaService::nowPlayingChanged, this, &IslandModel::nowPlayingChanged);
    mediaChanged(m_media->nowPlaying());
    const auto deniedChanged = [this](const std::set<MediaSource>& denied) {
        m_mediaDenied = !denied.empty();
        updateStrip();
    };
    connect(m_media, &MediaService::deniedChanged, this, deniedChanged);
    deniedChanged(m_media->denied());

    m_sessions->onAlert = [this](const AgentAlert& alert) { agentAlert(alert); };
    if (m_modules.isEnabled(AppModule::usage)) m_plan->start();
    else m_plan->suspend();

    connect(m_plan, &PlanUsageService::usageChanged, this, [this](const std::optional<PlanUsage>& usage) {
        glanceChanged(usage, m_sessions->rateLimits(), m_codex->windows());
    });
    connect(m_sessions, &SessionsService::rateLimitsChanged, this, [this](const std::optional<RateLimits>& line) {
        glanceChanged(m_plan->usage(), line, m_codex->windows());
    });
    connect(m_codex, &CodexUsageService::windowsChanged, this, [this](const std::vector<PlanUsage::Window>& windows) {
        glanceChanged(m_plan->usage(), m_sessions->rateLimits(), windows);
    });
    glanceChanged(m_plan->usage(), m_sessions->rateLimits(), m_codex->windows());
    m_codex->refresh(false);

    connectServices();

    m_hotkeys->onPress = [this](HotkeyAction action) { hotkeyPressed(action); };
    connect(&m_notifications, &AppNotifications::hotkeyRecording, this, &IslandModel::hotkeyRecording);
    applyHotkeys(std::nullopt);
    m_meetings->update();
    if (m_defaults.string(HomeGrid::key).value_or("").find("download") != std::string::npos) m_downloads->start();

    m_timer->onActivity = [this](std::optional<ActivityItem> item) { report(CountdownTimer::activityID, std::move(item)); };
    connect(m_sessions, &SessionsService::sessionsChanged, this, &IslandModel::sessionsChanged);
    sessionsChanged(m_sessions->sessions());
    connect(m_sessions, &SessionsService::pendingPermissionsChanged, this, &IslandModel::pendingChanged);
    pendingChanged(m_sessions->pendingPermissions());
}

void IslandModel::startServices()
{
    if (m_servicesLive) return;
    m_servicesLive = true;
    qCDebug(modulesLog, "módulos: serviços ativos");
    applyModules(m_modules);
}

IslandModel::~IslandModel()
{
    if (m_dayTimer) m_dayTimer->stop();
    // The hotkeys outlive the model in the composition root.
    m_hotkeys->onPress = nullptr;
}

void IslandModel::connectServices()
{
    m_battery->onEvent = [this](const BatteryTracker::Event& event) {
        report(BatteryTracker::activityID(event), BatteryTracker::activity(event, now()));
    };
    m_battery->onLevel = [this](std::optional<ActivityItem> item) { report(BatteryTracker::levelID, std::move(item)); };
    m_volumeHUD->isIslandOpen = [this] { return m_expanded; };
    m_volumeHUD->onActivity = [this](std::optional<ActivityItem> item) { report("hud-volume", std::move(item)); };
    m_privacyUse->ownCameraRunning = [this] { return m_camera->isRunning(); };
    m_camera->onMirrorRunning = [this] {
        if (m_privacyUse->isStarted()) m_privacyUse->cameraChanged();
    };
    m_privacyUse->onActivity = [this](std::optional<ActivityItem> item) {
        report(PrivacyUseService::activityID, std::move(item));
    };
    m_appBadge->onActivity = [this](std::optional<ActivityItem> item) {
        if (item != m_appBadgeItem) {
            m_appBadgeItem = item;
            emit appBadgeItemChanged(m_appBadgeItem);
        }
        report(AppBadgeService::activityID, std::move(item));
    };
    m_notificationMirror->onActivity = [this](std::optional<ActivityItem> item) {
        report(NotificationMirrorService::activityID, std::move(item));
    };
    m_notificationMirror->onAccessNudge = [this](const ActivityItem& item) { m_presenter.upsert(item); };
    m_otp->onActivity = [this](std::optional<ActivityItem> item) {
        report(MessagesCodeService::activityID, std::move(item));
    };
    m_github->isIslandOpen = [this] { return m_expanded; };

    m_screenshots->onArrived = [this](const std::string& path) {
        report(Screenshots::activityID, Screenshots::activity(path, now()));
    };
    m_screenshots->refresh();
    m_clipboard->refresh();

    m_meetings->onActivity = [this](const std::string& id, std::optional<ActivityItem> item) {
        report(id, std::move(item));
    };
    m_weather->onActivity = [this](std::optional<ActivityItem> item) { report("weather", std::move(item)); };
    m_weather->refresh();
    m_watch->onActivity = [this](std::optional<ActivityItem> item) { report("regionwatch", std::move(item)); };
    m_bluetooth->onActivity = [this](const std::string& id, std::optional<ActivityItem> item) {
        report(id, std::move(item));
    };
    m_downloads->onNotice = [this](const ActivityItem& item) { m_presenter.upsert(item); };
    m_meetings->stopwatchState = [this] { return m_timer->stopwatch(); };
    m_meetings->onStopwatch = [this](const MeetingStopwatchRule::Action& action) {
        Stopwatch stopwatch = m_timer->stopwatch();
        switch (action.kind) {
        case MeetingStopwatchRule::Action::Kind::start: stopwatch.start(now(), action.title); break;
        case MeetingStopwatchRule::Action::Kind::stop: stopwatch.pause(now()); break;
        case MeetingStopwatchRule::Action::Kind::none: return;
        }
        m_timer->setStopwatch(stopwatch);
    };
    m_accessoryBattery->onActivity = [this](const std::string& id, std::optional<ActivityItem> item) {
        report(id, std::move(item));
    };

    NotesBoardModel::onModal = [model = QPointer<IslandModel>(this)](bool modal) {
        if (!model) return;
        if (modal) model->m_intent->hold();
        else model->m_intent->release(model->hovering());
    };
}

void IslandModel::islandShown()
{
    if (m_shown) return;
    m_shown = true;
    const LaunchArguments launch = LaunchArguments::parse(m_arguments);
    if (const auto tab = launch.openTab) {
        m_scheduler->schedule(openTabDelay, m_liveness.guard([this, tab = *tab] {
            setTab(m_tabLayout.resolve(tab));
            m_intent->open();
        }));
    }
    if (const auto count = launch.openCloseCount) cycleOpenClose(*count);
    if (const auto mood = launch.mood) {
        m_scheduler->schedule(moodDelay, m_liveness.guard([this, mood = *mood] {
            m_presenter.upsert(LaunchArguments::moodActivity(mood));
        }));
    }
}

// MARK: preferences, modules and polling

TraySettings IslandModel::traySettings() const
{
    return TraySettings(m_defaults.object(TraySettings::keepOnQuitKey), m_defaults.object(TraySettings::limitKey),
                        m_defaults.object(TraySettings::maxAgeDaysKey));
}

void IslandModel::applyPreferences()
{
    applyTouchMode();
    m_intent->closeDelay = IslandBehavior::closeDelay(m_defaults.object(IslandBehavior::closeDelayKey));
    m_intent->openDelay = IslandBehavior::openDelay(m_defaults.object(IslandBehavior::openDelayKey));

    const ModuleSet modules(m_defaults);
    if (modules != m_modules) {
        m_modules = modules;
        emit modulesChanged(m_modules);
    }
    applyModules(modules);
    if (modules.isEnabled(AppModule::battery)) m_battery->refresh();
    m_meetings->update();
    refreshGlance();
    m_weather->refresh();
    m_audio->reloadConsent();
    updateAudio(m_expanded);
    m_bluetooth->refresh();
    m_accessoryBattery->refresh();
    m_background->refresh();
    applyHotkeys(std::nullopt);
    m_screenshots->refresh();
    m_clipboard->refresh();
    m_openOnDrag = IslandBehavior::flag(m_defaults.object(IslandBehavior::openOnDragKey), true);

    const TabLayout layout(view(m_defaults.string(TabLayout::orderKey)), view(m_defaults.string(TabLayout::hiddenKey)),
                           modules.unavailableTabs());
    if (layout != m_tabLayout) {
        m_tabLayout = layout;
        emit tabLayoutChanged(m_tabLayout);
    }
    // An open island keeps a tab that is still available, even one the user has just hidden.
    if (!m_expanded || layout.isUnavailable(m_tab)) setTab(layout.resolve(m_tab));

    const TraySettings settings = traySettings();
    m_tray.prune(settings);
    if (!settings.keepOnQuit) deleteTrayFile();
    else saveTray();
}

void IslandModel::applyModules(const ModuleSet& modules)
{
    const ModulePass::State state{
        .servicesLive = m_servicesLive,
        .mediaTask = m_media->isRunning(),
        .mediaActive = m_media->isActive(),
        .codexTimer = m_codexTimer.has_value(),
    };
    using Step = ModulePass::Step;
    const std::initializer_list<Service*> calendarServices{m_calendar, m_reminders, m_meetings};
    const std::vector<Step> plan = ModulePass::plan(modules, state);
    std::string names;
    for (const Step step : plan) names += " " + std::string(ModulePass::name(step));
    qCDebug(modulesLog, "módulos:%s", names.c_str());
    for (const Step step : plan) {
        switch (step) {
        case Step::startMedia: m_media->start(); break;
        case Step::cancelMedia:
        case Step::shutDownMedia: m_media->stop(); break;
        case Step::activateCalendar:
            for (Service* service : calendarServices) service->start();
            break;
        case Step::deactivateCalendar:
            for (Service* service : calendarServices) service->stop();
            break;
        case Step::startSessions: m_sessions->start(); break;
        case Step::suspendSessions: m_sessions->suspend(); break;
        case Step::resumePlanUsage: m_plan->start(); break;
        case Step::suspendPlanUsage: m_plan->suspend(); break;
        case Step::startCodexTimer: startCodexTimer(); break;
        case Step::stopCodexTimer:
            if (m_codexTimer) (*m_codexTimer)();
            m_codexTimer.reset();
            break;
        case Step::refreshCodex: m_codex->refresh(false); break;
        case Step::startBattery: m_battery->start(); break;
        case Step::stopBattery: m_battery->stop(); break;
        case Step::startVolumeHUD: m_volumeHUD->start(); break;
        case Step::stopVolumeHUD: m_volumeHUD->stop(); break;
        case Step::startPrivacyUse: m_privacyUse->start(); break;
        case Step::stopPrivacyUse: m_privacyUse->stop(); break;
        case Step::startAppBadge: m_appBadge->start(); break;
        case Step::stopAppBadge: m_appBadge->stop(); break;
        case Step::startNotificationMirror: m_notificationMirror->start(); break;
        case Step::stopNotificationMirror: m_notificationMirror->stop(); break;
        case Step::startMessagesCode: m_otp->start(); break;
        case Step::stopMessagesCode: m_otp->stop(); break;
        case Step::startGitHub: m_github->start(); break;
        case Step::stopGitHub: m_github->stop(); break;
        case Step::resetTimer: m_timer->stop(); break;
        }
    }
}

void IslandModel::startCodexTimer()
{
    m_codexTimer = m_scheduler->schedule(codexInterval, m_liveness.guard([this] {
        startCodexTimer();
        if (m_polling.policy.interval(PollingPolicy::Reading::codexUsage).isStopped()) return;
        if (m_defaults.boolean(UsageGlance::enabledKey) == false) return;
        m_codex->refresh(false);
    }));
}

void IslandModel::updatePolling(std::optional<bool> open, std::optional<bool> pending)
{
    const PollingPolicy old = m_polling.update(open, pending, m_concealed, activityVisible() || activityPanel());
    const PollingPolicy& policy = m_polling.policy;
    const bool glance = m_defaults.boolean(UsageGlance::enabledKey).value_or(true);
    if (PollingState::refreshesCodex(old, policy, glance, m_codex->lastScan(), now())) m_codex->refresh(false);
    m_media->setPolicy(policy);
    m_weather->setPolicy(policy);
    m_sessions->setPolicy(policy);
    m_plan->setPolicy(policy);
    m_accessoryBattery->setPolicy(policy);
}

void IslandModel::setConcealed(bool concealed)
{
    m_concealed = concealed;
    updatePolling(std::nullopt, std::nullopt);
}

void IslandModel::updateAudio(bool expanded, std::optional<std::optional<NowPlaying>> nowPlaying)
{
    const std::optional<NowPlaying> track = nowPlaying ? *nowPlaying : m_media->nowPlaying();
    const auto& left = activityLayout().left;
    const bool visible = !expanded && left && left->kind == ActivityKind::media;
    m_audio->update(track ? std::optional<MediaSource>(track->source) : std::nullopt, track && track->isPlaying,
                    visible);
}

void IslandModel::setMirror(bool open, IslandTab place)
{
    m_camera->setMirrorPlace(place);
    m_camera->setMirrorOpen(open);
    m_camera->update(m_expanded, m_tab);
}

void IslandModel::haptic()
{
    // Linux has no haptic feedback to ask for; the switch is still read, so nothing else taps instead.
    if (m_defaults.boolean("islandHaptic") == false) return;
}

// MARK: activities

void IslandModel::report(std::string_view id, std::optional<ActivityItem> item)
{
    m_presenter.report(id, std::move(item));
}

void IslandModel::focusChanged(bool on, const std::optional<std::string>& name)
{
    report(FocusNotice::activityID, FocusNotice::activity(on, name, now()));
}

void IslandModel::agentAlert(const AgentAlert& alert)
{
    const Date at = now();
    const Calendar calendar = Calendar::current();
    if (TaskBanner::triggers(alert) && ViceLook::isOn(ViceLook::bannerKey, m_defaults, at, calendar)) {
        // The season banner takes the notification card's place.
        report(NotificationMirrorService::activityID, TaskBanner::activity(alert, at));
        if (m_presenter.queue().isShownCard(NotificationMirrorService::activityID, at) && ViceSound::isEnabled(m_defaults)) {
            qCDebug(modelLog, "vice sound");
            if (onBannerSound) onBannerSound();
        }
        return;
    }
    report("alert-" + alert.sessionID, alert.activity(at));
}

void IslandModel::sessionsChanged(const std::vector<AgentSession>& sessions)
{
    updateWantedStars(sessions);
    m_github->setSessions(sessions);
    m_stayAwake->setSessionList(sessions);
    if (const auto indicator = AgentIndicator::make(sessions, now())) m_presenter.upsert(indicator->activity());
    else m_presenter.remove("agents");
}

void IslandModel::pendingChanged(const std::vector<PendingPermission>& pending)
{
    updatePolling(std::nullopt, !pending.empty());
    permissionsChanged(pending);
    if (pending.empty()) {
        m_seenPendingIDs.clear();
        return;
    }
    // Requests only ever join at the end of the queue, so a new one is a last request not seen before: only the
    // new ones are read, however many wait.
    const bool arrived = ManualHide::revealForRequest(m_seenPendingIDs, {pending.back().id});
    for (auto request = pending.rbegin(); request != pending.rend() && m_seenPendingIDs.insert(request->id).second;
         ++request) {
    }
    // The ids of requests that left go now and then, so the set stays about as large as the queue.
    if (m_seenPendingIDs.size() > 2 * pending.size() + 16) {
        m_seenPendingIDs.clear();
        for (const auto& request : pending) m_seenPendingIDs.insert(request.id);
    }
    if (arrived && onPermissionArrived) onPermissionArrived();
}

void IslandModel::refreshActivities() { m_presenter.refresh(); }

void IslandModel::dismissCard() { m_presenter.dismissCard(); }

void IslandModel::setMaxClosedWing(double wing)
{
    if (wing == m_presenter.maxClosedWing) return;
    m_presenter.maxClosedWing = wing;
    m_scheduler->schedule(0, m_liveness.guard([this] { refreshActivities(); }));
}

double IslandModel::layoutWing() const
{
    const ActivityLayout& layout = activityLayout();
    return layout.isEmpty() ? 0 : layout.wing();
}

double IslandModel::cardHeight() const
{
    const auto shape = activityLayout().cardShape();
    return shape ? IslandPanelLayout::cardHeight(shape) : 0;
}

void IslandModel::connectActivities()
{
    m_presenter.onLayout = [this](const ActivityLayout& layout, IslandAnimation animation) {
        setSizeMotion(animation);
        qCDebug(islandLog, "wings drawn %g%s", layout.isEmpty() ? 0 : layout.wing(),
                layout.cardItem() ? " with card" : "");
        emit activityLayoutChanged(layout);
        updateAudio(m_expanded);
    };
    m_presenter.onWing = [this](double wing) {
        qCDebug(islandLog, "activityWing=%g", wing);
        emit activityWingChanged(wing);
    };
    m_presenter.onCardPanel = [this](bool on) {
        qCDebug(islandLog, "activityCardPanel=%d", on);
        emit activityCardPanelChanged(on);
    };
    m_presenter.onPanel = [this](bool on) {
        qCDebug(islandLog, "activityPanel=%d", on);
        emit activityPanelChanged(on);
    };
    m_presenter.onVisible = [this](bool on, IslandAnimation animation) {
        setSizeMotion(animation);
        qCDebug(islandLog, "activityVisible=%d", on);
        emit activityVisibleChanged(on);
    };
    m_presenter.onPolling = [this] { updatePolling(std::nullopt, std::nullopt); };

    m_mediaActivity.onPlayingChange = [this] { refreshGlance(); };
    m_mediaActivity.onStrip = [this] { updateStrip(); };
    m_mediaActivity.onAudio = [this](const std::optional<NowPlaying>& track) { updateAudio(m_expanded, track); };

    m_permissions.onAttention = [this](bool attention) {
        emit attentionChanged(attention);
        updateDrawnSizes();
    };
    m_permissions.onShowHome = [this] { setTab(IslandTab::home); };

    m_openClose.onAssign = [this](OpenCloseSequence::Field field, bool value, IslandAnimation animation) {
        phaseAssigned(field, value, animation);
    };
    m_openClose.onHaptic = [this] { haptic(); };
    m_openClose.onOpening = [this] {
        m_background->refresh();
        // With a request waiting, the island opens where the approval card is.
        if (attention()) setTab(IslandTab::home);
    };
    m_openClose.onRefresh = [this] { refreshAfterOpen(); };
    m_openClose.onPanelClosed = [this] { tabAfterClosing(); };

    m_sizes.onDrawn = [this](IslandSize size, IslandAnimation animation) {
        setSizeMotion(animation);
        qCDebug(islandLog, "islandSize=%s", IslandSizes::rawValue(size).data());
        emit islandSizeChanged(islandSizeName());
        updateDrawnSizes();
    };
    m_sizes.onPanel = [this](IslandSize size) {
        qCDebug(islandLog, "islandSizePanel=%s", IslandSizes::rawValue(size).data());
        emit islandSizePanelChanged(islandSizePanelName());
    };

    m_cycle.open = [this] {
        m_intent->open();
        // An island already drawn open reports no new opening.
        if (m_expanded) m_cycle.shellOpened();
    };
    m_cycle.close = [this] { m_intent->close(); };
}

void IslandModel::mediaChanged(const std::optional<NowPlaying>& nowPlaying) { m_mediaActivity.changed(nowPlaying); }

void IslandModel::glanceChanged(const std::optional<PlanUsage>&, const std::optional<RateLimits>&,
                                const std::vector<PlanUsage::Window>&)
{
    // The usage glance arrives with plan usage.
}

void IslandModel::refreshGlance() {}

void IslandModel::updateWantedStars(const std::vector<AgentSession>& sessions)
{
    // The stars are part of the season look and stand only beside the agents' indicator.
    const Date at = now();
    const bool shown = ViceLook::isOn(ViceLook::themeKey, m_defaults, at, Calendar::current()) &&
                       AgentIndicator::make(sessions, at).has_value();
    m_presenter.setWantedStars(shown ? SessionStars::stars(sessions, std::nullopt) : 0);
}

void IslandModel::permissionsChanged(const std::vector<PendingPermission>& pending)
{
    m_permissions.changed(pending.empty() ? std::nullopt : std::optional(pending.front().id), pending.size(), m_expanded,
                          now());
    applyHotkeys(!pending.empty());
}

void IslandModel::awaitPermission(std::function<void(std::function<void()> finished)> body)
{
    m_intent->hold();
    setAwaitingPermission(true);
    QPointer<IslandModel> model(this);
    QTimer::singleShot(0, this, [model, body = std::move(body)] {
        body([model] {
            if (!model) return;
            model->m_intent->release(model->hovering());
            model->setAwaitingPermission(model->m_intent->holds() > 0);
        });
    });
}

// MARK: open and close

void IslandModel::hoverChanged(bool inside)
{
    qCDebug(islandLog, "hover %s", inside ? "in" : "out");
    const IslandPointer::Context context{
        .dockDragging = m_dockDragging,
        .cardShowing = cardShowing(),
        .cardHovered = m_presenter.cardHovered(),
        .presentingPanel = m_presentingPanel,
    };
    if (const auto hold = m_pointer.hoverChanged(inside, context)) m_presenter.holdCard(*hold);
}

void IslandModel::clickOpen()
{
    const IslandClick click = IslandClick::plan(activityLayout(), m_tabLayout);
    if (click.remove) m_presenter.remove(*click.remove);
    if (click.openAccessSettings) {
        // Linux keeps no such access list: the nudge goes and nothing else opens.
        qCInfo(modelLog, "Brimlet: não há ajustes de acesso para abrir");
        return;
    }
    if (click.meetingID && m_meetings->activate(*click.meetingID)) return;
    if (click.finishTimer && m_timer->timer().state.phase == CountdownTimer::Phase::finished) {
        CountdownTimer timer = m_timer->timer();
        timer.state = CountdownTimer::State::idle();
        m_timer->setTimer(timer);
    }
    // Bringing the source of a notification forward has no Linux counterpart yet.
    if (click.tab) setTab(*click.tab);
    m_intent->open();
}

void IslandModel::togglePin() { setPinned(m_pointer.togglePin()); }

void IslandModel::clickedOutside() { setPinned(m_pointer.clickedOutside()); }

void IslandModel::setExpanded(bool open)
{
    if (!open) {
        if (onKeyboardFocus) onKeyboardFocus(false);
        setEditingHome(false);
        setAskOpen(false);
    }
    updatePolling(open, std::nullopt);
    updateAudio(open);
    m_openClose.setExpanded(open);
}

void IslandModel::phaseAssigned(OpenCloseSequence::Field field, bool value, IslandAnimation animation)
{
    using Field = OpenCloseSequence::Field;
    switch (field) {
    case Field::panelOpen:
        if (value == m_panelOpen) return;
        qCDebug(islandLog, "panelOpen=%d", value);
        emit panelOpenChanged(m_panelOpen = value);
        return;
    case Field::closing:
        if (value == m_closing) return;
        qCDebug(islandLog, "closing=%d", value);
        emit closingChanged(m_closing = value);
        return;
    case Field::expanded: {
        const bool opened = value && !m_expanded;
        if (value != m_expanded) {
            setSizeMotion(animation);
            qCDebug(islandLog, "expanded=%d", value);
            emit expandedChanged(m_expanded = value);
        }
        whatsNewExpandedChanged();
        if (value) m_cycle.shellOpened();
        if (opened) {
            // Its cooldown keeps a scroll that is still running from closing the island at once.
            m_bodyClose.noteOpened(std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count());
            m_github->refresh();
        }
        updateShown();
        return;
    }
    case Field::contentVisible:
        if (value != m_contentVisible) {
            if (animation != m_contentMotion) emit contentMotionChanged(static_cast<int>(m_contentMotion = animation));
            qCDebug(islandLog, "contentVisible=%d", value);
            emit contentVisibleChanged(m_contentVisible = value);
        }
        updateShown();
        return;
    }
}

void IslandModel::refreshAfterOpen()
{
    m_calendar->reload(now());
    m_reminders->reload();
    if (m_modules.isEnabled(AppModule::agents)) m_sessions->refreshInstalled();
    if (m_modules.isEnabled(AppModule::usage)) m_usage->refresh(false);
}

void IslandModel::tabAfterClosing()
{
    const auto preference = OpenTabPreferences::fromStored(view(m_defaults.string(OpenTabPreferences::storageKey)));
    setTab(m_tabLayout.resolve(OpenTabPreferences::tabAfterClosing(preference, m_tab)));
}

void IslandModel::updateShown()
{
    const auto shown = IslandShown::decide({
        .expanded = m_expanded,
        .contentVisible = m_contentVisible,
        .tab = m_tab,
        .nowShowing = m_nowShowing,
        .mirrorOpen = m_camera->mirrorOpen(),
        .mirrorPlace = m_camera->mirrorPlace(),
        .prompterActive = m_prompter->mode() != TeleprompterService::Mode::idle,
        .sessionsShownSince = m_sessionsShownSince,
        .now = now(),
    });
    if (shown.closeMirror) m_camera->setMirrorOpen(false);
    m_camera->update(m_expanded, m_tab);
    if (shown.closePrompter) {
        m_prompter->close(false);
        if (onKeyboardFocus) onKeyboardFocus(false);
    }
    m_sessionsShownSince = shown.sessionsShownSince;
}

void IslandModel::setTab(IslandTab tab)
{
    if (tab != m_tab) {
        m_tab = tab;
        qCDebug(islandLog, "tab=%s", IslandTabs::rawValue(tab).data());
        emit tabChanged(tabName());
    }
    runTabRules();
}

void IslandModel::runTabRules()
{
    if (m_tab == IslandTab::agenda) {
        setTab(IslandTab::home);
        return;
    }
    updateShown();
    updateStrip();
    // Leaving Home always ends its edit mode and gives the keyboard back.
    if (m_tab != IslandTab::home) setEditingHome(false);
}

void IslandModel::setTabVisible(IslandTab tab, bool visible)
{
    TabLayout layout = m_tabLayout;
    if (!layout.setVisible(tab, visible)) return;
    m_tabLayout = layout;
    emit tabLayoutChanged(m_tabLayout);
    m_defaults.apply({{std::string(TabLayout::orderKey), m_tabLayout.storedOrder()},
                      {std::string(TabLayout::hiddenKey), m_tabLayout.storedHidden()}});
}

void IslandModel::setIslandSize(IslandSize size) { m_sizes.set(size); }

void IslandModel::cycleOpenClose(int remaining) { m_cycle.start(remaining); }

void IslandModel::setScreenGeometry(Size collapsed, bool hasNotch, CutoutShape shape, Size screen,
                                    std::optional<DockEdge> dockEdge)
{
    if (shape != m_cutoutShape) emit cutoutShapeChanged(m_cutoutShape = shape);
    const QSizeF closed(collapsed.width, collapsed.height);
    // Written every time, as the layout does.
    m_collapsedSize = closed;
    emit collapsedSizeChanged(closed);
    const bool notchChanged = hasNotch != m_hasNotch;
    m_hasNotch = hasNotch;
    emit hasNotchChanged(hasNotch);
    if (notchChanged) refreshGlance();
    const QSizeF screenSize(screen.width, screen.height);
    if (screenSize != m_screenSize) emit screenSizeChanged(m_screenSize = screenSize);
    if (dockEdge != m_dockEdge) emit dockEdgeChanged(m_dockEdge = dockEdge);
    updateDrawnSizes();
}

QSizeF IslandModel::openSize() const { return m_openSize; }

QSizeF IslandModel::shellSize() const { return m_shellSize; }

void IslandModel::updateDrawnSizes()
{
    const Size open = IslandShell::openSize(islandSize(), {m_screenSize.width(), m_screenSize.height()}, false);
    const Size shell = IslandShell::shellSize({m_collapsedSize.width(), m_collapsedSize.height()}, m_hasNotch,
                                              m_ringOn, attention(), m_dropTargeted);
    if (const QSizeF size(open.width, open.height); size != m_openSize) emit openSizeChanged(m_openSize = size);
    if (const QSizeF size(shell.width, shell.height); size != m_shellSize) emit shellSizeChanged(m_shellSize = size);
}

void IslandModel::setSizeMotion(IslandAnimation motion)
{
    if (motion == m_sizeMotion) return;
    m_sizeMotion = motion;
    emit sizeMotionChanged(static_cast<int>(motion));
}

void IslandModel::updateStrip() {}

void IslandModel::applyTouchMode()
{
    m_intent->opensOnHover = IslandBehavior::flag(m_defaults.object(IslandBehavior::openOnHoverKey), true);
    m_intent->closesOnExit = true;
}

// MARK: tray file

std::string IslandModel::trayFile() const { return m_folders.dataFolder() + "/tray.json"; }

void IslandModel::loadTray()
{
    // The tray keeps nothing in its file yet; the file is left as it is.
}

void IslandModel::saveTray() {}

void IslandModel::deleteTrayFile() { std::remove(trayFile().c_str()); }

void IslandModel::trayWillQuit()
{
    if (!traySettings().keepOnQuit) deleteTrayFile();
    else saveTray();
}

void IslandModel::notice(const std::string& text, bool failure)
{
    if (failure) qCWarning(modelLog, "Brimlet: %s", text.c_str());
    else qCInfo(modelLog, "Brimlet: %s", text.c_str());
}

// MARK: first open and what's new

void IslandModel::setFirstOpen(FirstOpenState::Status status)
{
    m_defaults.set(FirstOpenState::key, std::string(FirstOpenState::rawValue(status)));
    if (status == m_firstOpen.status) return;
    m_firstOpen.status = status;
    emit firstOpenChanged(firstOpenStatus());
}

void IslandModel::decideFirstOpen(bool isNewUser)
{
    setFirstOpen(isNewUser ? FirstOpenState::Status::pending : FirstOpenState::Status::dismissed);
}

void IslandModel::reopenFirstOpen()
{
    setFirstOpen(FirstOpenState::Status::pending);
    setEditingHome(false);
    setTab(m_tabLayout.resolve(IslandTab::home));
    m_intent->open();
}

void IslandModel::finishFirstOpen(bool completed)
{
    setFirstOpen(completed ? FirstOpenState::Status::completed : FirstOpenState::Status::dismissed);
}

void IslandModel::storeSeenVersion() { m_defaults.set(WhatsNew::seenKey, std::string(DiagnosticsCollector::appVersion())); }

void IslandModel::decideWhatsNew(std::string_view current, bool isNewInstall)
{
    m_whatsNewExposure = {};
    setWhatsNew(WhatsNew::pending(m_defaults.string(WhatsNew::seenKey), current, isNewInstall, WhatsNew::releases()));
    if (!m_whatsNew) m_defaults.set(WhatsNew::seenKey, std::string(current));
}

void IslandModel::whatsNewExpandedChanged()
{
    if (!m_whatsNew) return;
    if (m_expanded) {
        if (m_whatsNewExposure.islandOpened()) storeSeenVersion();
    } else if (m_whatsNewExposure.islandClosedShouldDismiss()) {
        dismissWhatsNew();
    }
}

void IslandModel::dismissWhatsNew()
{
    setWhatsNew(std::nullopt);
    m_whatsNewExposure = {};
    storeSeenVersion();
}

void IslandModel::setWhatsNew(std::optional<WhatsNewRelease> release)
{
    if (release == m_whatsNew) return;
    m_whatsNew = std::move(release);
    emit whatsNewChanged(m_whatsNew);
}

// MARK: small setters

void IslandModel::scheduleDayChange()
{
    // The calendars reload at each local midnight.
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(now().secondsSince1970 * 1000));
    const double wait = std::max(1.0, at.msecsTo(at.date().addDays(1).startOfDay()) / 1000.0);
    if (!m_dayTimer) {
        m_dayTimer = new QTimer(this);
        m_dayTimer->setSingleShot(true);
        connect(m_dayTimer, &QTimer::timeout, this, [this] {
            m_calendar->reload(now());
            m_reminders->reload();
            scheduleDayChange();
        });
    }
    m_dayTimer->start(static_cast<int>(std::min(wait, 86400.0 + 3600) * 1000));
}

void IslandModel::setPinned(bool pinned)
{
    if (pinned != m_pinned) qCDebug(islandLog, "pinned=%d", pinned);
    publish(this, m_pinned, pinned, &IslandModel::pinnedChanged);
}

void IslandModel::setEditingHome(bool editing)
{
    publish(this, m_editingHome, editing, &IslandModel::editingHomeChanged);
    updateStrip();
    if (onKeyboardFocus) onKeyboardFocus(m_editingHome);
    if (!m_editingHome) setHomeGallery(false);
}

void IslandModel::setHomeGallery(bool shown) { publish(this, m_homeGallery, shown, &IslandModel::homeGalleryChanged); }

void IslandModel::setAskOpen(bool open)
{
    if (open == m_askOpen) return;
    publish(this, m_askOpen, open, &IslandModel::askOpenChanged);
    if (onKeyboardFocus) onKeyboardFocus(open);
    if (!open) m_ask->dismiss();
}

void IslandModel::setNowShowing(std::optional<NowCard> card)
{
    if (card == m_nowShowing) return;
    m_nowShowing = card;
    qCDebug(islandLog, "nowShowing=%s", card ? NowCards::rawValue(*card).data() : "none");
    emit nowShowingChanged(m_nowShowing);
    emit nowShowingNameChanged(nowShowingName());
    updateShown();
}

QString IslandModel::nowShowingName() const
{
    return m_nowShowing ? qtext(NowCards::rawValue(*m_nowShowing)) : QString();
}

void IslandModel::setNowShowingName(const QString& name)
{
    setNowShowing(NowCards::fromRawValue(name.toStdString()));
}

void IslandModel::setRingOn(bool on)
{
    publish(this, m_ringOn, on, &IslandModel::ringOnChanged);
    updateDrawnSizes();
}

void IslandModel::setAwaitingPermission(bool awaiting)
{
    publish(this, m_awaitingPermission, awaiting, &IslandModel::awaitingPermissionChanged);
}

void IslandModel::setTrayEntries(std::vector<TrayEntry> entries)
{
    if (entries == m_trayEntries) return;
    m_trayEntries = std::move(entries);
    emit trayEntriesChanged(m_trayEntries);
}

QString IslandModel::tabName() const { return qtext(IslandTabs::rawValue(m_tab)); }
QString IslandModel::tabTitle() const { return QString::fromStdString(IslandTabs::title(m_tab)); }
QString IslandModel::islandSizeName() const { return qtext(IslandSizes::rawValue(islandSize())); }
QString IslandModel::islandSizePanelName() const { return qtext(IslandSizes::rawValue(islandSizePanel())); }
QString IslandModel::firstOpenStatus() const { return qtext(FirstOpenState::rawValue(m_firstOpen.status)); }

// MARK: the open island's chrome

QStringList IslandModel::visibleTabNames() const
{
    QStringList names;
    for (const IslandTab tab : m_tabLayout.visible()) names << QString::fromUtf8(IslandTabs::rawValue(tab).data());
    return names;
}

void IslandModel::selectTab(const QString& name)
{
    const auto tab = IslandTabs::fromRawValue(name.toStdString());
    if (!tab) return;
    m_tabDirection = TabStrip::direction(m_tabLayout.visible(), m_tab, *tab);
    setTab(*tab);
}

QString IslandModel::dockEdgeName() const
{
    return m_dockEdge ? QString::fromUtf8(DockEdges::rawValue(*m_dockEdge).data()) : QString();
}

QVariant IslandModel::appBadgeValue() const
{
    if (!m_appBadgeItem) return {};
    return QVariantMap{
        {QStringLiteral("title"), QString::fromStdString(m_appBadgeItem->title)},
        {QStringLiteral("detail"), QString::fromStdString(m_appBadgeItem->detail.value_or(""))},
        {QStringLiteral("symbol"), QString::fromStdString(m_appBadgeItem->symbol.value_or(""))},
    };
}

QString IslandModel::hoverZoneName() const
{
    return m_hoverZone ? QString::fromUtf8(DropZones::rawValue(*m_hoverZone).data()) : QString();
}

QVariant IslandModel::nowPlayingValue() const
{
    const auto& playing = m_media->nowPlaying();
    if (!playing) return {};
    return QVariantMap{
        {QStringLiteral("title"), QString::fromStdString(playing->title)},
        {QStringLiteral("artist"), QString::fromStdString(playing->artist)},
        {QStringLiteral("playing"), playing->isPlaying},
    };
}

void IslandModel::playPause() { m_media->send(MediaCommands::PlayPause{}); }

namespace {

bool dropGoesToShortcuts(bool expanded, IslandTab tab) { return expanded && tab == IslandTab::shortcuts; }

}  // namespace

void IslandModel::dragTargetChanged(bool targeted)
{
    const bool shortcuts = dropGoesToShortcuts(m_expanded, m_tab);
    const auto setZone = [this](std::optional<DropZone> zone) {
        if (zone == m_hoverZone) return;
        m_hoverZone = zone;
        emit hoverZoneChanged();
    };
    if (!trayEnabled() && !shortcuts) {
        publish(this, m_dropTargeted, false, &IslandModel::dropTargetedChanged);
        setZone(std::nullopt);
        updateDrawnSizes();
        return;
    }
    publish(this, m_dropTargeted, targeted, &IslandModel::dropTargetedChanged);
    updateDrawnSizes();
    if (!targeted) {
        setZone(std::nullopt);
        m_dragPoint.reset();
        m_shortcuts->dragMoved(std::nullopt);
    } else if (!shortcuts && (m_openOnDrag || m_expanded)) {
        setTab(IslandTab::tray);
    }
    if (m_openOnDrag || m_expanded) m_intent->hoverChanged(targeted);
}

void IslandModel::dragMoved(double x, double y, double islandWidth)
{
    m_dragPoint = Point{x, y};
    const bool shortcuts = dropGoesToShortcuts(m_expanded, m_tab);
    if (shortcuts) m_shortcuts->dragMoved(m_dragPoint);
    const auto zone = m_expanded && !shortcuts ? DropZones::underPointer(x, islandWidth) : std::nullopt;
    if (zone == m_hoverZone) return;
    m_hoverZone = zone;
    emit hoverZoneChanged();
}

void IslandModel::drop(const QList<QUrl>& urls)
{
    const auto zone = m_hoverZone;
    if (m_hoverZone) {
        m_hoverZone.reset();
        emit hoverZoneChanged();
    }
    std::vector<std::optional<std::string>> local;
    local.reserve(static_cast<std::size_t>(urls.size()));
    for (const QUrl& url : urls) {
        if (url.isLocalFile()) local.emplace_back(url.toLocalFile().toStdString());
        else local.emplace_back(std::nullopt);
    }
    const auto exists = [](const std::string& path) { return QFileInfo::exists(QString::fromStdString(path)); };
    const std::vector<std::string> files = DroppedFiles::usable(local, exists);
    if (dropGoesToShortcuts(m_expanded, m_tab)) {
        qCDebug(islandLog, "drop shortcuts files=%zu", files.size());
        m_shortcuts->drop(files, m_dragPoint);
        return;
    }
    if (files.empty() || !trayEnabled()) return;
    setTab(IslandTab::tray);
    const DropZone target = zone.value_or(DropZone::tray);
    qCDebug(islandLog, "drop zone=%s files=%zu", DropZones::rawValue(target).data(), files.size());
    if (target != DropZone::tray) {
        // The zone actions belong to the tray, which has none yet: the files stay where they are.
        qCWarning(modelLog, "no action for the %s zone", DropZones::rawValue(target).data());
        return;
    }
    m_tray.add(files);
    m_tray.prune(traySettings());
    setTrayEntries(m_tray.entries());
}

void IslandModel::requestKeyboard(bool wanted)
{
    if (onKeyboardFocus) onKeyboardFocus(wanted);
}

void IslandModel::closeFromPage()
{
    m_intent->close();
    setPinned(false);
}

void IslandModel::holdOpen(bool hold)
{
    if (hold) m_intent->hold();
    else m_intent->release(hovering());
}

}  // namespace skerrow
