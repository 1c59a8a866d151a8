// What ties the graph's services to each other, to the reports and to the preferences.
#include "Skerrow/Agents/ClaudeHookService.h"
#include "Skerrow/Agents/DiscoveryFeed.h"
#include "Skerrow/Agents/GitHubStatusService.h"
#include "Skerrow/Agents/PermissionDesk.h"
#include "Skerrow/Agents/PhonePushService.h"
#include "Skerrow/Agents/RemoteBridge.h"
#include "Skerrow/Agents/SessionsPageModel.h"
#include "Skerrow/Agents/SessionsService.h"
#include "Skerrow/Design/Theme.h"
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
#include "Skerrow/Features/Notes/NotesMirrorService.h"
#include "Skerrow/Features/Notifications/AppBadgeService.h"
#include "Skerrow/Features/Notifications/MessagesCodeService.h"
#include "Skerrow/Features/Notifications/NotificationMirrorService.h"
#include "Skerrow/Features/PrivacyIndicator/PrivacyUseService.h"
#include "Skerrow/Features/RegionWatch/RegionWatchService.h"
#include "Skerrow/Features/Screenshots/ScreenshotService.h"
#include "Skerrow/Features/Screenshots/ScreenshotThumbnail.h"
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
#include "Skerrow/Island/IslandFace.h"
#include "Skerrow/Island/IslandKeys.h"
#include "Skerrow/Island/IslandModel.h"
#include "Skerrow/Island/IslandPreviewModel.h"
#include "Skerrow/Keys/HotkeyService.h"
#include "Skerrow/Platform/CalendarApp.h"
#include "Skerrow/Platform/Chime.h"
#include "Skerrow/Platform/CoverDownload.h"
#include "Skerrow/Platform/DiskFiles.h"
#include "Skerrow/Platform/FileReveal.h"
#include "Skerrow/Platform/FolderWatch.h"
#include "Skerrow/Platform/IdleInhibitor.h"
#include "Skerrow/Platform/LibsecretStore.h"
#include "Skerrow/Platform/LocalModelServer.h"
#include "Skerrow/Platform/MprisPlayers.h"
#include "Skerrow/Platform/PlainClipboard.h"
#include "Skerrow/Platform/PlayerAutomation.h"
#include "Skerrow/Platform/QtCameraSource.h"
#include "Skerrow/Platform/QtText.h"
#include "Skerrow/Platform/SoundPlayer.h"
#include "Skerrow/Platform/SteadyClock.h"
#include "Skerrow/Platform/VideoDevices.h"
#include "Skerrow/Platform/WebLink.h"
#include "Skerrow/Platform/WebSession.h"
#include "Skerrow/Platform/X11ClipboardWatch.h"
#include "Skerrow/Platform/X11WindowCapture.h"
#include "Skerrow/Settings/ConfigSync.h"
#include "Skerrow/Settings/FirstOpenCardModel.h"
#include "Skerrow/Settings/LoginItemService.h"
#include "Skerrow/Settings/OnboardingModel.h"
#include "Skerrow/Shell/ServiceGraph.h"
#include "Skerrow/Shell/UpdaterService.h"
#include "SkerrowKit/Agents/CodexSessionLog.h"
#include "SkerrowKit/Agents/HookSocket.h"
#include "SkerrowKit/Agents/VPSBridge.h"
#include "SkerrowKit/Config/PreferencesSection.h"
#include "SkerrowKit/Config/SkerrowConfig.h"
#include "SkerrowKit/Design/SeasonLook.h"
#include "SkerrowKit/Design/ViceLook.h"
#include "SkerrowKit/Features/Battery/BatteryTracker.h"
#include "SkerrowKit/Features/Calendar/MeetingAlert.h"
#include "SkerrowKit/Features/Calendar/Reminders.h"
#include "SkerrowKit/Features/Calendar/Weather.h"
#include "SkerrowKit/Features/Camera/PhotoCountdown.h"
#include "SkerrowKit/Features/Camera/PhotoFolder.h"
#include "SkerrowKit/Features/Camera/TeleprompterSettings.h"
#include "SkerrowKit/Features/Clipboard/Clipboard.h"
#include "SkerrowKit/Features/Downloads/DownloadsFolder.h"
#include "SkerrowKit/Features/Home/HomeGrid.h"
#include "SkerrowKit/Features/Notes/QuickNoteStore.h"
#include "SkerrowKit/Features/Notifications/AppBadge.h"
#include "SkerrowKit/Features/Screenshots/Screenshots.h"
#include "SkerrowKit/Features/Tray/TrayStore.h"
#include "SkerrowKit/Features/Usage/UsageGlance.h"
#include "SkerrowKit/Features/Usage/UsageGlanceSettings.h"
#include "SkerrowKit/Island/IslandBackground.h"
#include "SkerrowKit/Island/IslandBehavior.h"
#include "SkerrowKit/Island/ModuleSet.h"
#include "SkerrowKit/Island/PollingState.h"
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
#include <QLoggingCategory>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QThreadPool>
#include <QUrl>
#include <unistd.h>
#include <utility>

namespace skerrow {

// Links services directly to one another, by signals where they have them and otherwise by
// callbacks set on their public members. The services named here must exist already, but the
// island may not, so nothing in this method may use it at once; it is only reached from callbacks
// that run later.
void ServiceGraph::connectNeighbours()
{
    // The permission desk's expiry check also drives the phone push's tick.
    connect(&m_sessions->permissions(), &PermissionDesk::expiryChecked, m_phonePush.get(), &PhonePushService::tick);
    // What goes wrong with Claude Code's settings is the agents' last error; without our status line its last
    // report no longer stands.
    connect(m_claudeHooks, &ClaudeHookService::errorReported, m_sessions, &SessionsService::reportError);
    connect(m_claudeHooks, &ClaudeHookService::statusLineRemoved, m_sessions, &SessionsService::forgetRateLimits);
    // Read once at start, off this thread: whether to greet a new user waits for it.
    m_claudeHooks->refreshInstalledInBackground();
    // One session list feeds both the GitHub status and the stay-awake service, so a single
    // function keeps the two in step.
    const auto sessionsChanged = [this](const std::vector<AgentSession>& sessions) {
        m_github->setSessions(sessions);
        m_stayAwake->setSessionList(sessions);
    };
    connect(m_sessions, &SessionsService::sessionsChanged, this, sessionsChanged);
    // The signal reports only later changes; without this call both services would know no
    // sessions until the next one.
    sessionsChanged(m_sessions->sessions());
    connect(m_sessions, &SessionsService::sessionsChanged, m_insight, &AgentInsightService::setSessions);
    connect(&m_sessions->permissions(), &PermissionDesk::pendingPermissionsChanged, m_insight,
            &AgentInsightService::setPending);
    // The insight service is connected first and then given the current state, sessions before
    // pending permissions, so it does not start out empty.
    m_insight->setSessions(m_sessions->sessions());
    m_insight->setPending(m_sessions->permissions().pendingPermissions());
    // The privacy service asks about the app's own camera through this callback, at the moment it
    // needs the answer, rather than keeping a copy that could go stale.
    m_privacyUse->ownCameraRunning = [this] { return m_camera->isRunning(); };
    // A change in our own mirror alters the answer given by ownCameraRunning, so the privacy
    // service is told to look again. It is left alone while not started, since the module pass may
    // have it switched off.
    m_camera->onMirrorRunning = [this] {
        if (m_privacyUse->isStarted()) m_privacyUse->cameraChanged();
    };
    // The island is made after its neighbours: look it up when access is asked, not now.
    m_calendar->awaitPermission = [this](PermissionGate::Body body) {
        // The island is addressed through its PermissionGate side, and the body is moved on rather
        // than copied. The same is done for the reminders below.
        static_cast<PermissionGate&>(*m_island).awaitPermission(std::move(body));
    };
    m_reminders->awaitPermission = [this](PermissionGate::Body body) {
        static_cast<PermissionGate&>(*m_island).awaitPermission(std::move(body));
    };
    // The meetings read the stopwatch through this callback and act on it through onStopwatch, so
    // neither they nor the timer need to know the other.
    m_meetings->stopwatchState = [this] {
        // A copy is taken first, so that the three fields of the reading describe the same
        // stopwatch.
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
        // Stopping only pauses the stopwatch; nothing here resets it.
        case MeetingStopwatchRule::Action::Kind::stop: m_timer->pauseStopwatch(); break;
        case MeetingStopwatchRule::Action::Kind::none: break;
        }
    };
}

// Gives the services their way to put activities on the island. Unlike connectNeighbours this uses
// the island and its activities at once, so both must be built before it is called. Most services
// get a callback that takes an optional item; those that need the island's open state get a
// question to ask as well.
void ServiceGraph::connectReports()
{
    IslandModel& island = *m_island;
    // The callbacks below capture the object behind this reference, not the local name, so they
    // stay usable after the method returns as long as the graph does not replace its activities.
    IslandActivities& activities = *m_islandActivities;
    // For services that name the activity themselves and so may report under several ids; reportAs
    // serves those with one fixed id.
    const auto reportUnderOwnID = [&activities](const std::string& id, std::optional<ActivityItem> item) {
        activities.report(id, std::move(item));
    };
    // This form takes a whole item and no optional, so a service using it cannot report an absence
    // through it.
    const auto upsert = [&activities](const ActivityItem& item) { activities.upsert(item); };

    // The id is worked out from the event, so the tracker decides which reports share an activity.
    // The time comes from the graph's own clock.
    m_battery->onEvent = [this](const BatteryTracker::Event& event) {
        m_islandActivities->report(BatteryTracker::activityID(event), BatteryTracker::activity(event, m_now()));
    };
    // The level has an id of its own and is therefore reported apart from the events above.
    m_battery->onLevel = reportAs(std::string(BatteryTracker::levelID));
    // The open state is asked at the time of use, so a volume change sees the island as it is
    // then.
    m_volumeHUD->isIslandOpen = [&island] { return island.expanded(); };
    m_volumeHUD->onActivity = reportAs("hud-volume");
    m_privacyUse->onActivity = reportAs(std::string(PrivacyUseService::activityID));
    // Badges go through their own entry in the activities instead of report, and no id is passed
    // along.
    m_appBadge->onActivity = [&activities](std::optional<ActivityItem> item) {
        activities.appBadgeReported(std::move(item));
    };
    m_notificationMirror->onActivity = reportAs(std::string(NotificationMirrorService::activityID));
    m_notificationMirror->onAccessNudge = upsert;
    m_github->isIslandOpen = [&island] { return island.expanded(); };
    // Opening the island asks for a fresh GitHub status; closing it asks for nothing.
    connect(&island, &IslandModel::expandedChanged, m_github, [this](bool open) {
        if (open) m_github->refresh();
    });
    // The arrival gives only a path; the activity is built here from that path and the current
    // time, under one fixed id for all screenshots.
    m_screenshots->onArrived = [this](const std::string& path) {
        m_islandActivities->report(Screenshots::activityID, Screenshots::activity(path, m_now()));
    };
    m_meetings->onActivity = reportUnderOwnID;
    m_weather->onActivity = reportAs("weather");
    m_watch->onActivity = reportAs("regionwatch");
    m_bluetooth->onActivity = reportUnderOwnID;
    m_accessoryBattery->onActivity = reportUnderOwnID;
    m_downloads->onNotice = upsert;
    m_timer->onActivity = reportAs(std::string(CountdownTimer::activityID));
}

// Registers which preference keys lead to which action; the actions run later, through
// applyPreferences. A key may stand in several lists: the media switch is followed by the audio
// consent and by the island, and both must be kept when a list is edited. The callbacks use the
// services without checking them, except for the clipboard page, so the services must exist before
// a route runs.
void ServiceGraph::routePreferences()
{
    // A module's switch is stored under a key derived from the module, so the lists below never
    // spell it out.
    const auto switchOf = [](AppModule module) { return AppModules::storageKey(module); };
    std::vector<std::string> island = {
        std::string(TouchMode::key),
        std::string(IslandBehavior::openOnHoverKey),
        std::string(IslandBehavior::openOnDragKey),
        std::string(IslandBehavior::openDelayKey),
        std::string(IslandBehavior::closeDelayKey),
        std::string(TabLayout::orderKey),
        std::string(TabLayout::hiddenKey),
        "hotkey.",
        // The closed island's usage glance and its alerts.
        std::string(UsageGlance::enabledKey),
        // The wanted stars, which the glance recounts.
        std::string(ViceLook::themeKey),
        std::string(SeasonLooks::choiceKey),
    };
    // The glance's settings list their own keys, so one added there is followed here without a
    // change to this list.
    const std::vector<std::string> glance = UsageGlanceSettings::keys();
    island.insert(island.end(), glance.begin(), glance.end());
    // The island follows every module switch, and the module pass runs after it.
    for (const AppModule module : AppModules::allCases) island.push_back(switchOf(module));
    // The audio depends on the module switch as well as on the stored consents, so either one
    // makes it read its consent again.
    m_preferenceRoute.on({switchOf(AppModule::media), std::string(AudioVisualizerConsents::storageKey)},
                         [this] { m_audio->reloadConsent(); });
    m_preferenceRoute.on(island, [this] {
        // The order matters: the pass takes its modules from the island, so the island must read
        // the preferences first. With the pass ahead of it, a module just switched off would still
        // be planned as on.
        m_island->applyPreferences();
        m_islandKeys->apply();
        runModulePass();
    });
    m_preferenceRoute.on({std::string(TraySettings::keepOnQuitKey), std::string(TraySettings::limitKey),
                          std::string(TraySettings::maxAgeDaysKey)},
                         [this] { m_tray->applyPreferences(); });
    // The switch is listed beside the battery's own settings, so turning the module on also brings
    // a reading. While the module is off, a changed threshold causes no refresh.
    m_preferenceRoute.on({switchOf(AppModule::battery), std::string(BatterySettings::enabledKey),
                          std::string(BatterySettings::thresholdKey), std::string(BatteryTracker::levelKey)},
                         [this] {
                             if (m_island->modules().isEnabled(AppModule::battery)) m_battery->refresh();
                         });
    // The calendar switch reaches the meetings here as well as through the module pass, which
    // covers only starting and stopping.
    m_preferenceRoute.on({switchOf(AppModule::calendar), std::string(MeetingAlert::leadKey),
                          std::string(MeetingStopwatchRule::enabledKey)},
                         [this] { m_meetings->update(); });
    // The weather has no row in the module pass, so this is where its switch reaches it, along
    // with a change of city or place.
    m_preferenceRoute.on({switchOf(AppModule::weather), std::string(Weather::cityKey), std::string(Weather::placeKey)},
                         [this] { m_weather->refresh(); });
    // Only the grouping depends on this choice, so the reminders are regrouped rather than
    // refreshed.
    m_preferenceRoute.on({std::string(Reminders::showUndatedKey)}, [this] { m_reminders->regroup(); });
    m_preferenceRoute.on({std::string(NotesMirror::defaultsKey)}, [this] { m_notesMirror->optionChanged(); });
    // Address, model and the remote choice together describe one server, so a change to any of
    // them reloads it. Dictation has its own three keys and its own server object, and the two are
    // reloaded separately.
    m_preferenceRoute.on({std::string(LocalModelSettings::addressKey), std::string(LocalModelSettings::modelKey),
                          std::string(LocalModelSettings::remoteKey)},
                         [this] { m_onDeviceModel->reload(); });
    m_preferenceRoute.on({std::string(ModelServerUse::dictation.addressKey),
                          std::string(ModelServerUse::dictation.modelKey),
                          std::string(ModelServerUse::dictation.remoteKey)},
                         [this] { m_speechServer->reload(); });
    // The stored text is turned into the list of watched apps here, so the badge service never
    // reads the preference through this route.
    m_preferenceRoute.on({std::string(AppBadge::appsKey)}, [this] {
        m_appBadge->setWatched(AppBadge::watchedApps(m_preferences.string(AppBadge::appsKey)));
    });
    // The Codex logs and the remote bridge, the sessions' feeds beside the hook socket.
    m_preferenceRoute.on({std::string(CodexSessionLog::enabledKey)},
                         [this] { m_sessions->discovery().preferencesChanged(); });
    // The bridge belongs to the sessions service and is reached through it, as the discovery feed
    // is above.
    m_preferenceRoute.on({std::string(VPSBridge::enabledKey)}, [this] { m_sessions->bridge().preferencesChanged(); });
    // One switch governs two services, the Bluetooth devices and the accessory batteries. Neither
    // has a row in the module pass, so both are refreshed here.
    m_preferenceRoute.on({switchOf(AppModule::bluetooth)}, [this] {
        m_bluetooth->refresh();
        m_accessoryBattery->refresh();
    });
    // The style, the chosen image and the glass intensity make one background, so any of them
    // redraws on the same call.
    m_preferenceRoute.on({std::string(IslandBackgrounds::storageKey), std::string(IslandBackgrounds::imageBookmarkKey),
                          std::string(GlassIntensity::storageKey)},
                         [this] { m_background->refresh(); });
    // The screenshot service follows the tray's switch too, because the tray tab shows its recent
    // screenshots.
    m_preferenceRoute.on({switchOf(AppModule::screenshots), switchOf(AppModule::tray)},
                         [this] { m_screenshots->refresh(); });
    // The module switch and the clipboard's own setting are separate keys, and either one makes
    // the service look again.
    m_preferenceRoute.on({switchOf(AppModule::clipboard), std::string(Clipboard::enabledKey)},
                         [this] { m_clipboard->refresh(); });
    m_preferenceRoute.on({std::string(DownloadsFolder::key)}, [this] { m_downloads->folderPreferenceChanged(); });
    // The same setting is registered a second time for the page, which may not have been made yet;
    // hence the check for null.
    m_preferenceRoute.on({std::string(Clipboard::enabledKey)}, [this] {
        if (m_clipboardPage) m_clipboardPage->preferencesChanged();
    });
    // Speed and size go to the teleprompter together; it is told that something changed, not which
    // of the two.
    m_preferenceRoute.on({std::string(TeleprompterSettings::speedKey), std::string(TeleprompterSettings::sizeKey)},
                         [this] { m_prompter->preferencesChanged(); });
    // The camera owns both the countdown and the mirroring of photos, so it takes both keys.
    m_preferenceRoute.on({std::string(PhotoCountdown::secondsKey), std::string(MirrorPhoto::mirroredKey)},
                         [this] { m_camera->preferencesChanged(); });
    // Switched on, the plan usage is asked at once; switched off, what was read is forgotten.
    m_preferenceRoute.on({std::string(PlanUsageSettings::enabledKey)}, [this] { m_plan->enabledChanged(); });
    // The Usage tab words the plan's interval and draws the stars of the season looks.
    m_preferenceRoute.on({std::string(PlanUsageSettings::enabledKey), std::string(UsageRefreshIntervals::storageKey),
                          std::string(ViceLook::starsKey), std::string(SeasonLooks::choiceKey)},
                         [this] { m_usagePage->preferencesChanged(); });
}

// For a caller with no list of changes: the whole route is run.
void ServiceGraph::applyPreferences() { m_preferenceRoute.all(); }

// For known changes. A changed list holding only the Bluetooth switch concerns two routes: the
// island's, which includes all module switches and ends in a module pass, and the one that
// refreshes the Bluetooth services.
void ServiceGraph::applyPreferences(const std::vector<std::string>& changedKeys)
{
    m_preferenceRoute.changed(changedKeys);
}

// The follow methods let objects the graph does not hold join the same preference route. Such an
// object may be destroyed while the route still keeps its callback; the QPointer then turns null
// and the callback does nothing. A plain reference in the capture would dangle.
void ServiceGraph::follow(Theme& theme)
{
    m_preferenceRoute.on(Theme::preferenceKeys, [theme = QPointer<Theme>(&theme)] {
        if (theme) theme->refresh();
    });
}

// The keys come from the face itself, so a preference it starts to read must be added to its own
// list to be followed.
void ServiceGraph::follow(IslandFace& face)
{
    m_preferenceRoute.on(IslandFace::preferenceKeys, [face = QPointer<IslandFace>(&face)] {
        if (face) face->readPreferences();
    });
}

// Nothing is read at this point; the home model is only told of later runs of the route.
void ServiceGraph::follow(HomeModel& home)
{
    m_preferenceRoute.on(HomeModel::preferenceKeys, [home = QPointer<HomeModel>(&home)] {
        if (home) home->preferencesChanged();
    });
}

// The preview brings itself up to date by sync, whichever of its keys changed. Calling this twice
// for one preview would register two callbacks.
void ServiceGraph::follow(IslandPreviewModel& preview)
{
    m_preferenceRoute.on(IslandPreviewModel::preferenceKeys, [preview = QPointer<IslandPreviewModel>(&preview)] {
        if (preview) preview->sync();
    });
}
}  // namespace skerrow
