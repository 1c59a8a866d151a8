/*
 * Keeps the island's state in step with the services, the stored preferences and the launch
 * arguments, and tells the views when it changes. The constructor hooks up the service signals and
 * reads the present state once, since signals report later changes alone; islandShown then starts
 * the timed launch actions. HoverIntent decides whether the island is open and reports back
 * through setExpanded, while applyPreferences brings modules, tabs and delays up to date. Setters
 * compare, store and then emit, so a slot that reads the model back finds the new value.
 */
#include "Skerrow/Island/IslandModel.h"

#include "Skerrow/Agents/PermissionDesk.h"
#include "Skerrow/Agents/SessionsService.h"
#include "Skerrow/Features/Assistant/AskIslandService.h"
#include "Skerrow/Features/Calendar/CalendarService.h"
#include "Skerrow/Features/Calendar/RemindersService.h"
#include "Skerrow/Features/Camera/CameraService.h"
#include "Skerrow/Features/Camera/TeleprompterService.h"
#include "Skerrow/Features/Media/AudioTapService.h"
#include "Skerrow/Features/Media/MediaService.h"
#include "Skerrow/Features/Tray/TrayService.h"
#include "Skerrow/Island/IslandLinks.h"
#include "Skerrow/Platform/QtText.h"
#include "SkerrowKit/Config/DiagnosticsCollector.h"
#include "SkerrowKit/Island/IslandBehavior.h"
#include "SkerrowKit/Island/LaunchArguments.h"
#include "SkerrowKit/Island/ShellPreferences.h"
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
// What the island does, as it happens; the end-to-end tests follow it.
Q_LOGGING_CATEGORY(islandLog, "com.vardel.brimlet.island", QtInfoMsg)

constexpr double openTabDelay = 1.0;
// Longer than openTabDelay, so when both launch arguments are given the tab opens first and the
// mood activity arrives on an island already told to open.
constexpr double moodDelay = 1.5;

std::optional<std::string_view> view(const std::optional<std::string>& text)
{
    // The view points into the caller's string. When that is a temporary, it lives to the end of
    // the full expression, so pass the result straight into a call and never store it.
    return text ? std::optional<std::string_view>(*text) : std::nullopt;
}

/// Stores a published value and announces it, only when it changed.
template <typename Value, typename Signals>
void publish(IslandModel* model, Value& field, Value value, void (Signals::*changed)(Value))
{
    // Besides sparing the views, this ends loops: a slot that writes the same value back stops
    // here.
    if (field == value) return;
    // Stored before the signal, so slots that call the getter see the new value. The signal
    // carries the local copy, which stays the same even if a slot changes the field again.
    field = value;
    emit(model->*changed)(value);
}

}  // namespace

// Members are initialised in the order the class declares them. The arguments must be moved in
// before m_editingHome parses them, and m_pointer needs m_intent to exist. The tab layout builds a
// ModuleSet of its own because m_modules is declared after it and is not ready yet. Keep this in
// mind when moving a field in the header.
IslandModel::IslandModel(Context context, QObject* parent)
    : IslandSurface(parent),
      m_preferences(context.defaults),
      m_folders(std::move(context.folders)),
      m_scheduler(std::move(context.scheduler)),
      m_arguments(std::move(context.arguments)),
      m_now(std::move(context.now)),
      m_reduceMotion(std::move(context.reduceMotion)),
      m_editingHome(LaunchArguments::parse(m_arguments).editHome),
      m_ringOn(ShellPreferences::notchRing(m_preferences)),
      m_tabLayout(view(m_preferences.string(TabLayout::orderKey)), view(m_preferences.string(TabLayout::hiddenKey)),
                  ModuleSet(m_preferences).unavailableTabs()),
      m_modules(m_preferences),
      m_services(context.services),
      m_activities(context.activities),
      m_home(context.home),
      m_pages(new IslandPages(this)),
      m_intent(std::make_unique<HoverIntent>(m_scheduler, HoverIntent::defaultCloseDelay)),
      m_openClose(m_scheduler, m_reduceMotion),
      m_sizes(m_scheduler, m_reduceMotion, ShellPreferences::islandSize(m_preferences)),
      m_cycle(m_scheduler),
      m_pointer(*m_intent),
      m_firstOpen(FirstOpenState::fromStored(view(m_preferences.string(FirstOpenState::key))))
{
    const LaunchArguments launch = LaunchArguments::parse(m_arguments);
    for (const auto& argument : launch.setAside) {
        qCInfo(modelLog, "Brimlet: argumento de início ignorado: %s", argument.c_str());
    }

    connectActivities();
    updateDrawnSizes();
    // The flag pairs each hold with one release: a repeated "reading" takes no second hold, and a
    // "stopped" without a hold releases nothing. The release passes on where the pointer is, so
    // the intent can judge whether the island should stay open.
    m_services.prompter.onReadingChange = [this](bool reading) {
        if (reading && !m_prompterHeld) {
            m_prompterHeld = true;
            m_intent->hold();
        } else if (!reading && m_prompterHeld) {
            m_prompterHeld = false;
            m_intent->release(hovering());
        }
    };
    m_services.camera.onPhoto = [this](const std::string& path) { m_services.tray.add({path}); };
    connect(&m_services.tray, &TrayService::entriesChanged, this,
            [this] { setTrayEntries(m_services.tray.entries()); });
    connect(&m_services.tray, &TrayService::busyChanged, this, &IslandModel::trayBusyChanged);
    // The signal tells of later changes alone, so entries already in the tray are read once here.
    // The track, the denied sources and the pending permissions below are read the same way.
    setTrayEntries(m_services.tray.entries());

    // Runs before the intent's callbacks are attached, so nothing it does to the intent comes back
    // through setExpanded during construction.
    applyPreferences();

    m_intent->onChange = [this](bool open) { setExpanded(open); };
    m_intent->onPrimingChange = [this](bool priming) {
        // The size motion is set before priming is announced, so views that react to the signal
        // already find the right animation. The comparison is needed here because publish makes
        // its own only afterwards.
        if (priming != m_priming) setSizeMotion(IslandAnimations::open(m_reduceMotion()));
        publish(this, m_priming, priming, &IslandModel::primingChanged);
    };

    scheduleDayChange();
    // Null when no application object exists; the model then works without reloading on
    // activation.
    if (qGuiApp) {
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive) return;
            m_services.calendar.reload(now());
            m_services.reminders.reload();
        });
    }

    connect(&m_services.media, &MediaService::nowPlayingChanged, this, &IslandModel::updateShownTrack);
    updateShownTrack();
    // Serves as the slot and is also called once by hand below, so the first state and later
    // changes take the same path.
    const auto deniedChanged = [this](const std::set<MediaSource>& denied) {
        m_mediaDenied = !denied.empty();
        updateStrip();
    };
    connect(&m_services.media, &MediaService::deniedChanged, this, deniedChanged);
    deniedChanged(m_services.media.denied());

    connect(&m_services.sessions.permissions(), &PermissionDesk::pendingPermissionsChanged, this,
            &IslandModel::pendingChanged);
    pendingChanged(m_services.sessions.permissions().pendingPermissions());
}

IslandModel::~IslandModel()
{
    // QObject deletes the timer as a child, but only after this class's own members are gone, so
    // it is stopped while they still exist.
    if (m_dayTimer) m_dayTimer->stop();
}

void IslandModel::islandShown()
{
    if (m_shown) return;
    m_shown = true;
    const LaunchArguments launch = LaunchArguments::parse(m_arguments);
    if (const auto tab = launch.openTab) {
        // The tab is captured by value because the parsed arguments are a local that is gone when
        // the delay ends; the mood below is too.
        m_scheduler->schedule(openTabDelay, m_liveness.guard([this, tab = *tab] {
            // Resolved when the delay ends, against the layout of that moment, and selected before
            // the opening so the island opens on the right tab.
            setTab(m_tabLayout.resolve(tab));
            m_intent->open();
        }));
    }
    if (const auto count = launch.openCloseCount) cycleOpenClose(*count);
    if (const auto mood = launch.mood) {
        m_scheduler->schedule(moodDelay, m_liveness.guard([this, mood = *mood] {
            m_activities.upsert(LaunchArguments::moodActivity(mood));
        }));
    }
}

// MARK: preferences, modules and polling

void IslandModel::applyPreferences()
{
    applyTouchMode();
    m_intent->closeDelay = IslandBehavior::closeDelay(m_preferences.object(IslandBehavior::closeDelayKey));
    m_intent->openDelay = IslandBehavior::openDelay(m_preferences.object(IslandBehavior::openDelayKey));

    const ModuleSet modules(m_preferences);
    // On the call from the constructor both sets come from the same preferences, so the signal is
    // normally held back until a real change.
    if (modules != m_modules) {
        m_modules = modules;
        emit modulesChanged(m_modules);
    }
    // Must follow the update of m_modules, which it is handed. This and the audio update run on
    // each call, even with the modules unchanged, as other preferences may have changed.
    m_activities.applyPreferences(m_modules);
    updateAudio(m_expanded);
    m_openOnDrag = IslandBehavior::flag(m_preferences.object(IslandBehavior::openOnDragKey), true);

    const TabLayout layout(view(m_preferences.string(TabLayout::orderKey)),
                           view(m_preferences.string(TabLayout::hiddenKey)), modules.unavailableTabs());
    // The new layout is stored before the tab is resolved below, so the tab rules run against the
    // layout now in force.
    if (layout != m_tabLayout) {
        m_tabLayout = layout;
        emit tabLayoutChanged(m_tabLayout);
    }
    // An open island keeps a tab that is still available, even one the user has just hidden.
    if (!m_expanded || layout.isUnavailable(m_tab)) setTab(layout.resolve(m_tab));
}

void IslandModel::updatePolling(std::optional<bool> open, std::optional<bool> pending)
{
    // A caller with no news of an input passes nullopt, as setConcealed does for both. The signal
    // goes out on each call without a comparison, so a listener that cares about real changes must
    // compare the old policy with pollingPolicy().
    const PollingPolicy old = m_polling.update(open, pending, m_concealed, activityVisible() || activityPanel());
    emit pollingPolicyChanged(old);
}

void IslandModel::setConcealed(bool concealed)
{
    // Stored first because updatePolling takes the concealed state from the field, not from a
    // parameter.
    m_concealed = concealed;
    updatePolling(std::nullopt, std::nullopt);
}

void IslandModel::updateAudio(bool expanded, std::optional<std::optional<NowPlaying>> nowPlaying)
{
    // The nested optional has three cases: no outer value means ask the media service, an outer
    // value holding nothing means there is no track, and an outer value holding a track means use
    // that one. The last two let a caller pass a track the service may not report yet.
    const std::optional<NowPlaying> track = nowPlaying ? *nowPlaying : m_services.media.nowPlaying();
    const auto& left = activityLayout().left;
    // True only for a closed island whose left wing shows media. With the island open it is false,
    // whatever the wing holds.
    const bool visible = !expanded && left && left->kind == ActivityKind::media;
    m_services.audio.update(track ? std::optional<MediaSource>(track->source) : std::nullopt, track && track->isPlaying,
                            visible);
}

void IslandModel::setMirror(bool open, IslandTab place)
{
    // The place goes in before the mirror is switched, so the camera knows the tab by the time it
    // opens; the update then passes on the island's current state.
    m_services.camera.setMirrorPlace(place);
    m_services.camera.setMirrorOpen(open);
    m_services.camera.update(m_expanded, m_tab);
}

void IslandModel::haptic()
{
    // Linux has no haptic feedback to ask for; the switch is still read, so nothing else taps instead.
    if (m_preferences.boolean(SwipeTracker::hapticKey) == false) return;
}

// MARK: tray file

void IslandModel::trayWillQuit() { m_services.tray.willQuit(); }

bool IslandModel::trayBusy() const { return m_services.tray.busy(); }

void IslandModel::notice(const std::string& text, bool failure)
{
    if (failure) qCWarning(modelLog, "Brimlet: %s", text.c_str());
    else qCInfo(modelLog, "Brimlet: %s", text.c_str());
    m_services.tray.showNotice({text, failure ? TrayNotice::Kind::failure : TrayNotice::Kind::success});
}

// MARK: first open and what's new

void IslandModel::setFirstOpen(FirstOpenState::Status status)
{
    // Written before the comparison, so a choice equal to the status in memory, such as a default
    // that was never saved, still reaches the preferences.
    m_preferences.set(FirstOpenState::key, std::string(FirstOpenState::rawValue(status)));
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
    // This also closes the gallery and gives up the keyboard, through setEditingHome.
    setEditingHome(false);
    setTab(m_tabLayout.resolve(IslandTab::home));
    // Nobody's pointer opened it: left alone it goes, as a click in another window closes it at once.
    m_intent->openFor(FirstOpenState::openAlone, hovering());
}

void IslandModel::finishFirstOpen(bool completed)
{
    setFirstOpen(completed ? FirstOpenState::Status::completed : FirstOpenState::Status::dismissed);
}

void IslandModel::storeSeenVersion()
{
    m_preferences.set(WhatsNew::seenKey, std::string(DiagnosticsCollector::appVersion()));
}

void IslandModel::decideWhatsNew(std::string_view current, bool isNewInstall)
{
    // Opens counted for an earlier decision must not count towards this one.
    m_whatsNewExposure = {};
    setWhatsNew(
        WhatsNew::pending(m_preferences.string(WhatsNew::seenKey), current, isNewInstall, WhatsNew::releases()));
    qCDebug(islandLog, "whatsNew=%s", m_whatsNew ? m_whatsNew->version.c_str() : "none");
    // With nothing to show, the current version counts as seen at once. With a release pending the
    // key is left alone until the island has been opened or the news dismissed, so quitting before
    // then shows it again.
    if (!m_whatsNew) m_preferences.set(WhatsNew::seenKey, std::string(current));
}

void IslandModel::whatsNewExpandedChanged()
{
    if (!m_whatsNew) return;
    if (m_expanded) {
        // Opening marks the version as seen but leaves the news on show; it goes when the island
        // closes, if the exposure says so.
        if (m_whatsNewExposure.islandOpened()) storeSeenVersion();
    } else if (m_whatsNewExposure.islandClosedShouldDismiss()) {
        dismissWhatsNew();
    }
}

QString IslandModel::whatsNewTitles() const
{
    return m_whatsNew ? QString::fromStdString(WhatsNew::titleLine(*m_whatsNew)) : QString();
}

void IslandModel::handle(const URLCommand& command)
{
    // The temporary lives for this one statement, so its references never outlast the members they
    // point to.
    IslandLinks(*this, m_activities, m_services.timer, m_services.stayAwake, m_folders).handle(command);
}

void IslandModel::dismissWhatsNew()
{
    setWhatsNew(std::nullopt);
    qCDebug(islandLog, "whatsNew=none");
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
    // Asking for the start of the next date, rather than adding 24 hours, keeps days with a clock
    // change right: at 22:30 on a plain day the wait is 5400 seconds. If the timer fires 20 ms
    // early, the remaining 0.02 is raised to 1 second, so the next run falls after midnight
    // instead of spinning up to it.
    const double wait = std::max(1.0, at.msecsTo(at.date().addDays(1).startOfDay()) / 1000.0);
    // One single-shot timer is made on the first call and restarted by each timeout, which
    // measures the wait afresh from the clock.
    if (!m_dayTimer) {
        m_dayTimer = new QTimer(this);
        m_dayTimer->setSingleShot(true);
        connect(m_dayTimer, &QTimer::timeout, this, [this] {
            m_services.calendar.reload(now());
            m_services.reminders.reload();
            scheduleDayChange();
        });
    }
    // The cap is 25 hours, the length of a day when clocks go back an hour. That is 90,000,000 ms,
    // which fits the int that start takes.
    m_dayTimer->start(static_cast<int>(std::min(wait, 86400.0 + 3600) * 1000));
}

void IslandModel::setPinned(bool pinned)
{
    // Logged before publish, because afterwards the old value is gone and the comparison would
    // find no change.
    if (pinned != m_pinned) qCDebug(islandLog, "pinned=%d", pinned);
    publish(this, m_pinned, pinned, &IslandModel::pinnedChanged);
}

void IslandModel::setEditingHome(bool editing)
{
    if (editing != m_editingHome) qCDebug(islandLog, "editingHome=%d", editing);
    publish(this, m_editingHome, editing, &IslandModel::editingHomeChanged);
    updateStrip();
    // The hook is empty until the delegate fills it, and calling an empty std::function throws.
    // This step and the strip update run even when the value did not change.
    if (onKeyboardFocus) onKeyboardFocus(m_editingHome);
    // The gallery belongs to editing, so it may not stay open once editing ends.
    if (!m_editingHome) setHomeGallery(false);
}

void IslandModel::setHomeGallery(bool shown) { publish(this, m_homeGallery, shown, &IslandModel::homeGalleryChanged); }

void IslandModel::setAskOpen(bool open)
{
    // Closing a panel that is already closed must stop here, or it would take the keyboard away
    // from whatever holds it, such as Home editing, and dismiss the service again.
    if (open == m_askOpen) return;
    qCDebug(islandLog, "askOpen=%d", open);
    publish(this, m_askOpen, open, &IslandModel::askOpenChanged);
    if (onKeyboardFocus) onKeyboardFocus(open);
    if (!open) m_services.ask.dismiss();
}

void IslandModel::setNowShowing(std::optional<NowCard> card)
{
    if (card == m_nowShowing) return;
    m_nowShowing = card;
    qCDebug(islandLog, "nowShowing=%s", card ? NowCards::rawValue(*card).data() : "none");
    // Two signals for one change: the first carries the card itself, the second the name that the
    // QML property listens to.
    emit nowShowingChanged(m_nowShowing);
    emit nowShowingNameChanged(nowShowingName());
}

QString IslandModel::nowShowingName() const
{
    return m_nowShowing ? qtext(NowCards::rawValue(*m_nowShowing)) : QString();
}

void IslandModel::setNowShowingName(const QString& name) { setNowShowing(NowCards::fromRawValue(name.toStdString())); }

void IslandModel::setRingOn(bool on)
{
    publish(this, m_ringOn, on, &IslandModel::ringOnChanged);
    updateDrawnSizes();
}

void IslandModel::setAwaitingPermission(bool awaiting)
{
    if (awaiting != m_awaitingPermission) qCDebug(islandLog, "awaitingPermission=%d", awaiting);
    publish(this, m_awaitingPermission, awaiting, &IslandModel::awaitingPermissionChanged);
}

void IslandModel::setTrayEntries(std::vector<TrayEntry> entries)
{
    if (entries == m_trayEntries) return;
    m_trayEntries = std::move(entries);
    emit trayEntriesChanged(m_trayEntries);
}

// These getters build their strings anew on each call and keep nothing, so the matching change
// signal must be emitted whenever the value behind one changes.
QString IslandModel::tabName() const { return qtext(IslandTabs::rawValue(m_tab)); }
QString IslandModel::tabTitle() const { return QString::fromStdString(IslandTabs::title(m_tab)); }
QString IslandModel::sizeMotion() const { return qtext(IslandAnimations::rawValue(m_sizeMotion)); }
QString IslandModel::contentMotion() const { return qtext(IslandAnimations::rawValue(m_contentMotion)); }
QString IslandModel::islandSizeName() const { return qtext(IslandSizes::rawValue(islandSize())); }
QString IslandModel::islandSizePanelName() const { return qtext(IslandSizes::rawValue(islandSizePanel())); }
QString IslandModel::firstOpenStatus() const { return qtext(FirstOpenState::rawValue(m_firstOpen.status)); }

std::string IslandModel::diagnosticsState() const
{
    // The card reads true only while the status is pending; completed and dismissed both give
    // false.
    return "tab=" + tabName().toStdString() + " size=" + islandSizeName().toStdString() +
           " firstOpenCard=" + (m_firstOpen.status == FirstOpenState::Status::pending ? "true" : "false");
}

}  // namespace skerrow
