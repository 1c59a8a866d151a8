/*
 * Builds the island's panel and its helpers, ties them to the services, the desktop's events and
 * the preferences, and runs the start and quit sequences. The constructor makes what draws the
 * island and queues the links of the command line; launch makes the panel, connects it, loads its
 * view, starts the services and opens the queued links last. From then on control returns through
 * signals and callbacks, many of which end in relayout, applyConcealment or setManualHide.
 * m_lastScreen keeps the screen settings last applied, so that a change of the preferences can be
 * compared with them.
 */
#include "Skerrow/Shell/AppDelegate.h"

#include "Skerrow/Agents/ClaudeHookService.h"
#include "Skerrow/Agents/PermissionDesk.h"
#include "Skerrow/Agents/SessionsPageModel.h"
#include "Skerrow/Agents/SessionsService.h"
#include "Skerrow/Design/Theme.h"
#include "Skerrow/Features/Calendar/CalendarService.h"
#include "Skerrow/Features/Calendar/MeetingService.h"
#include "Skerrow/Features/Media/AudioTapService.h"
#include "Skerrow/Features/Notes/NotesBoardModel.h"
#include "Skerrow/Features/Screenshots/ScreenshotThumbnail.h"
#include "Skerrow/Features/Shortcuts/ShortcutIcons.h"
#include "Skerrow/Features/Shortcuts/StayAwakeService.h"
#include "Skerrow/Features/Timer/TimerService.h"
#include "Skerrow/Features/Tray/ThumbnailProvider.h"
#include "Skerrow/Home/Cards/FileIcons.h"
#include "Skerrow/Home/Cards/NoteCardModel.h"
#include "Skerrow/Island/AppIcons.h"
#include "Skerrow/Island/IslandDockDrag.h"
#include "Skerrow/Island/IslandFace.h"
#include "Skerrow/Island/IslandGestures.h"
#include "Skerrow/Island/IslandKeys.h"
#include "Skerrow/Island/IslandModel.h"
#include "Skerrow/Island/IslandPanel.h"
#include "Skerrow/Island/IslandPanelController.h"
#include "Skerrow/Island/IslandPanelPlacer.h"
#include "Skerrow/Island/IslandPaths.h"
#include "Skerrow/Island/IslandPresences.h"
#include "Skerrow/Island/PopupHold.h"
#include "Skerrow/Platform/AppNotifications.h"
#include "Skerrow/Platform/Chime.h"
#include "Skerrow/Platform/DesktopWindows.h"
#include "Skerrow/Platform/DisplayOptions.h"
#include "Skerrow/Platform/FileDialogs.h"
#include "Skerrow/Platform/HeapTrim.h"
#include "Skerrow/Platform/KeyCodes.h"
#include "Skerrow/Platform/PreferencesStore.h"
#include "Skerrow/Platform/SoundPlayer.h"
#include "Skerrow/Platform/TouchpadScroll.h"
#include "Skerrow/Platform/WallClock.h"
#include "Skerrow/Platform/WorkspaceEvents.h"
#include "Skerrow/Platform/X11WindowHints.h"
#include "Skerrow/Settings/ConfigSync.h"
#include "Skerrow/Settings/FirstOpenCardModel.h"
#include "Skerrow/Settings/OnboardingModel.h"
#include "Skerrow/Shell/IslandFaceFeed.h"
#include "Skerrow/Shell/ServiceGraph.h"
#include "Skerrow/Shell/ShellLog.h"
#include "Skerrow/Shell/StatusItem.h"
#include "SkerrowKit/Config/DiagnosticsCollector.h"
#include "SkerrowKit/Config/FirstOpenState.h"
#include "SkerrowKit/Config/WelcomeLine.h"
#include "SkerrowKit/Island/ConcealSettings.h"
#include "SkerrowKit/Island/CutoutShape.h"
#include "SkerrowKit/Island/DockStore.h"
#include "SkerrowKit/Island/IslandPanelLayout.h"
#include "SkerrowKit/Island/LaunchArguments.h"
#include "SkerrowKit/Island/URLCommand.h"
#include "SkerrowKit/Support/Preferences.h"

#include <algorithm>
#include <cstdio>

#include <QCoreApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QWindow>

namespace skerrow {

Q_LOGGING_CATEGORY(shellLog, "com.vardel.brimlet.shell")

namespace {
// The third argument sets the lowest level that is on by default: debug messages are off, while
// the info message about an ignored link still gets through.
Q_LOGGING_CATEGORY(linkLog, "com.vardel.brimlet.links", QtInfoMsg)

constexpr double firstRunDelay = 1.0;

}  // namespace

// Members are initialised in the order the header declares them, whatever the order written here.
// m_lastScreen can read through m_preferences because that reference is declared earlier.
AppDelegate::AppDelegate(Context context, QObject* parent)
    : QObject(parent),
      m_services(context.services),
      m_model(context.services.island()),
      m_preferences(context.preferences),
      m_folders(std::move(context.folders)),
      m_notifications(context.notifications),
      m_arguments(std::move(context.arguments)),
      m_workspace(context.workspace),
      m_scheduler(std::move(context.scheduler)),
      m_displayOptions(context.displayOptions),
      m_desktopWindows(context.desktopWindows),
      m_pointer(context.pointer),
      m_islandEngine(context.islandEngine),
      m_renderer(std::move(context.renderer)),
      m_lastScreen(ShellPreferences::Screen::read(m_preferences.preferences()))
{
    m_theme = std::make_unique<Theme>(m_preferences.preferences(), m_displayOptions);
    // The face is given a plain pointer to the theme, so the theme is made first and, being
    // declared first in the header, destroyed after it.
    m_face = std::make_unique<IslandFace>(m_preferences.preferences(), m_theme.get());
    m_services.follow(*m_theme);
    m_services.follow(*m_face);
    feedFace(*m_face, m_services);
    m_chime = std::make_unique<Chime>();
    m_model.onBannerSound = [this] { m_chime->play(); };
    // m_launched is still false here, so open only queues these links; launch handles them once
    // the panel and the services are up.
    open(LaunchArguments::parse(m_arguments).urls);
}

// The window is held by a QPointer, so the delete does nothing when the window was never made or
// is already gone. The other owned objects follow in reverse order of declaration: the helpers,
// then the panel, then the face and the theme.
AppDelegate::~AppDelegate()
{
    // The welcome window draws with the theme, which goes with the delegate.
    delete m_onboardingWindow;
}

void AppDelegate::connectSessionsPage(SessionsPageModel& page)
{
    connect(&page, &SessionsPageModel::showApprovalRequested, this, [this] { m_model.setTab(IslandTab::home); });
    connect(&page, &SessionsPageModel::keyboardRequested, this, [this](bool wanted) {
        // The page is connected before connectPointerAndKeys fills this callback, and calling an
        // empty std::function throws, hence the check.
        if (m_model.onKeyboardFocus) m_model.onKeyboardFocus(wanted);
    });
    connect(&page, &SessionsPageModel::closeRequested, this, [this] {
        m_model.intent().close();
        m_model.setPinned(false);
    });
    DictationHandshake& dictation = m_services.islandKeys().dictation();
    // The signal tells only of later changes, so the warning that stands now is handed over once
    // by hand.
    page.setWarning(dictation.warning());
    connect(&dictation, &DictationHandshake::warningChanged, &page, &SessionsPageModel::setWarning);
    connect(&m_notifications, &AppNotifications::dictateRequested, &page, &SessionsPageModel::dictationRequested);
}

// The order of the steps matters. makePanel creates the panel, placer and controller that the
// following steps dereference, and loadIslandView installs the placer's shape callbacks before the
// first relayout asks for a place. The preferences are followed only after the first layout, and
// m_launched turns true at the very end.
void AppDelegate::launch()
{
    makePanel();
    connectIsland();
    loadIslandView();
    connectWorkspace();
    relayout();
    m_panel->present();
    // Only now the sockets accept: a request that arrives early finds the window made.
    m_services.startServices();

    connectManualHide();
    connectPointerAndKeys();
    applyConcealment();
    connect(&m_workspace, &WorkspaceEvents::applicationActivated, this, &AppDelegate::applyConcealmentTwice);
    connect(&m_workspace, &WorkspaceEvents::spaceChanged, this, &AppDelegate::applyConcealmentTwice);
    updateStatusItem();

    connectFirstRun();
    connect(&m_preferences, &PreferencesStore::changed, this, [this](const QStringList& keys) {
        // The delegate applies the change to the island and the services before the configuration
        // sync is told of it.
        preferencesChanged(keys);
        m_services.configSync().preferencesDidChange();
    });

    m_services.configSync().start();

    makeSettingsWindow();
    // Set before the call below, since open would otherwise put the links straight back into the
    // queue. The exchange empties the queue as it hands the links over, so each is opened once.
    m_launched = true;
    open(std::exchange(m_pendingURLs, {}));
}

// The helpers refer to the panel and the placer, so those two are made first. The placer starts
// with the stored screen settings and dock placements, which lets the first relayout use them.
void AppDelegate::makePanel()
{
    m_panel = std::make_unique<IslandPanel>(m_islandEngine);
    m_placer = std::make_unique<IslandPanelPlacer>(*m_panel);
    m_placer->screen = m_lastScreen;
    m_placer->dockStore = DockStore::fromStored(m_preferences.preferences().string(DockStore::key));
    m_placer->reduceMotion = [this] { return m_displayOptions.reduceMotion(); };
    m_services.audio().reduceMotion = [this] { return m_displayOptions.reduceMotion(); };
    // The placer can call this before the controller below exists; relayout then finds no
    // controller and does nothing.
    m_placer->relayout = [this] { relayout(); };
    m_placer->orderFront = [this] {
        // A request to come to the front must not bring back an island that is concealed.
        if (!m_model.concealed()) m_panel->present();
    };
    m_panelController = std::make_unique<IslandPanelController>(IslandPanelController::Context{
        .model = m_model,
        .panel = *m_panel,
        .placer = *m_placer,
        .defaults = m_preferences.preferences(),
        .scheduler = m_scheduler,
    });

    m_dockDrag = std::make_unique<IslandDockDrag>(IslandDockDrag::Context{
        .panel = *m_panel,
        .placer = *m_placer,
        .model = m_model,
        .defaults = m_preferences.preferences(),
        .relayout = [this] { relayout(); },
        .returnToNotch = [this] { returnToNotch(); },
    });

    // The openedIsland callback uses m_gestures, which is made further down. It is looked up when
    // the callback runs, so the presences must not call it before makePanel has finished.
    m_presences = std::make_unique<IslandPresences>(IslandPresences::Context{
        .model = m_model,
        .placer = *m_placer,
        .face = *m_face,
        .defaults = m_preferences.preferences(),
        .scheduler = m_scheduler,
        .relayout = [this] { relayout(); },
        .applyConcealment = [this] { applyConcealment(); },
        .pointer = [] { return QCursor::pos(); },
        .openedIsland = [this] { m_gestures->setPresenceOpened(true); },
    });
    // Connected only once m_presences exists, because the callback dereferences it without a
    // check.
    m_placer->onPresences = [this](const ScreenList& screens, const std::vector<std::string>& keys,
                                   std::optional<std::size_t> host) { m_presences->update(screens, keys, host); };

    m_gestures = std::make_unique<IslandGestures>(IslandGestures::Context{
        .panel = *m_panel,
        .model = m_model,
        .swipes = m_services.islandSwipes(),
        .defaults = m_preferences.preferences(),
        .scheduler = m_scheduler,
        .pointer = m_pointer,
        .reduceMotion = [this] { return m_displayOptions.reduceMotion(); },
        .touchpad = TouchpadScroll::ofDevice,
    });
}

void AppDelegate::connectIsland()
{
    // The model and the services belong to the service graph, to which the delegate holds only
    // references. The callbacks left in them therefore carry a QPointer, which turns null when the
    // delegate is destroyed and makes a late call do nothing.
    QPointer<AppDelegate> delegate(this);
    m_model.openPreferences = [delegate] {
        if (delegate) delegate->openPreferences();
    };
    m_services.openPreferencesSection = [delegate](const QString& section) {
        if (delegate) delegate->openPreferencesSection(section);
    };
    m_model.returnToNotch = [delegate] {
        if (delegate) delegate->returnToNotch();
    };
    connectSessionsPage(m_services.sessionsPage());
    // Every menu and dialog of the open island holds it open while it is up.
    m_popupHold = std::make_unique<PopupHold>(*m_panel, [this] { return m_model.keepOpen(); });
    // Without a delegate a dialog gets a default DialogStage in place of one based on the island
    // or the preferences window.
    m_services.dialogs().setStage([delegate] { return delegate ? delegate->dialogStage() : DialogStage(); });
    connect(m_panel.get(), &IslandPanel::firstFrameSwapped, &m_model, &IslandModel::islandShown);
}

void AppDelegate::loadIslandView()
{
    // The initial properties and the image providers must be in place before setSource, which
    // creates the view's root object and may start resolving its images at once.
    m_panel->setInitialProperties({{QStringLiteral("model"), QVariant::fromValue<QObject*>(&m_model)},
                                   {QStringLiteral("face"), QVariant::fromValue<QObject*>(m_face.get())}});
    // Where no compositor shows the panel's transparency, the window keeps only what the island draws.
    m_placer->shape = [this](const QRect& island) {
        if (compositorRunning()) return QRegion(island);
        return m_face->windowRegion(island);
    };
    // The closed island draws less than the frame where a hover opens it: the rest of the frame takes the
    // pointer all the same.
    m_placer->shaped = [this](const QRect& island, const QRegion& shape) {
        // Closed means neither expanded, nor with its panel open, nor showing the dock; any one of
        // these clears the extra pointer area.
        const bool closed = !m_face->expanded() && !m_face->panelOpen() && !m_face->showsDock();
        // For a frame of 200 by 40 with a drawn shape of 120 by 10 inside it, the region passed on
        // is the frame with that shape cut out. Together the two cover the whole frame.
        m_panel->setPointerFrame(closed ? QRegion(island) - shape : QRegion());
    };
    // Both shape callbacks read the face's state, so a change of the face calls for a new shape
    // even when the frame stays where it is.
    connect(m_face.get(), &IslandFace::changed, this, [this] { m_placer->reshape(); });
    // The engine takes ownership of the providers added here and below, so nothing in the delegate
    // deletes them.
    m_panel->engine()->addImageProvider(QString::fromLatin1(AppIcons::providerName), new AppIconProvider);
    m_panel->engine()->addImageProvider(QString::fromLatin1(FileIconProvider::providerName), new FileIconProvider);
    m_panel->engine()->addImageProvider(QString::fromLatin1(ScreenshotThumbnail::providerName),
                                        new ScreenshotThumbnailProvider(m_services.screenshotThumbnail()));
    m_face->thumbnailOf = [thumbnail = m_services.screenshotThumbnail()](const std::string& path) {
        return thumbnail->sourceFor(path);
    };
    m_panel->engine()->addImageProvider(QString::fromLatin1(ShortcutIcons::providerName), new ShortcutIconProvider);
    m_panel->engine()->addImageProvider(QString::fromLatin1(ThumbnailProvider::providerName), new ThumbnailProvider);
    m_panel->setSource(IslandPanel::viewSource());
    // The heap trim is a service and can ask for a collection after the panel's engine is gone,
    // which the QPointer detects.
    m_services.heapTrim().collect = [engine = QPointer<QQmlEngine>(m_panel->engine())] {
        if (engine) engine->collectGarbage();
    };
}

// Besides the screens, the timer, stay-awake and the meetings follow the desktop's events here.
// The system bus connection takes its slot as text, so renaming clockChanged would still compile
// and the connection would fail only at run time. That slot takes none of the signal's arguments.
void AppDelegate::connectWorkspace()
{
    // Screens coming, going and changing reach the placer, which relayouts at once and once more when calm; a
    // wake or another workspace may have changed the screens without a word from Qt, so they ask for the calm pass.
    connect(&m_workspace, &WorkspaceEvents::woke, this, [this] { m_placer->requestScreenPoll(); });
    connect(&m_workspace, &WorkspaceEvents::sleeping, &m_services.timer(), &TimerService::willSleep);
    connect(&m_workspace, &WorkspaceEvents::woke, &m_services.timer(), &TimerService::didWake);
    // An hour that ended asleep ends at wake.
    connect(&m_workspace, &WorkspaceEvents::woke, &m_services.stayAwake(), &StayAwakeService::evaluate);
    // A new time zone moves the days of the streak; the name filter keeps other peers' signals out.
    QDBusConnection::systemBus().connect(
        QStringLiteral("org.freedesktop.timedate1"), QStringLiteral("/org/freedesktop/timedate1"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"), &m_services.timer(),
        SLOT(clockChanged()));
    // launch connects the same signal to applyConcealmentTwice as well; this connection looks
    // after the screens only.
    connect(&m_workspace, &WorkspaceEvents::spaceChanged, this, [this] { m_placer->requestScreenPoll(); });
    // After sleep the calendar may have changed without a word from the folder watch.
    connect(&m_workspace, &WorkspaceEvents::woke, &m_services.meetings(), &MeetingService::woke);
}

// The paths that hide or show the island by hand meet in setManualHide, where an empty value means
// show.
void AppDelegate::connectManualHide()
{
    QPointer<AppDelegate> delegate(this);
    m_model.onManualHide = [delegate](std::optional<ManualHide> hide) {
        if (delegate) delegate->setManualHide(hide);
    };
    // A permission request brings back an island that is hidden at that moment; one that is
    // already showing keeps its state.
    m_model.onPermissionArrived = [delegate] {
        if (delegate && delegate->hiddenNow()) delegate->setManualHide(std::nullopt);
    };
    m_model.onToggleManualHide = [delegate] {
        if (!delegate) return;
        // The toggle goes by whether the island is hidden now. Hiding this way has no end time and
        // lasts until the island is shown again.
        if (delegate->hiddenNow()) delegate->setManualHide(std::nullopt);
        else delegate->setManualHide(ManualHide::untilShown());
    };
    m_hideState.onShow = [delegate] {
        if (delegate) delegate->setManualHide(std::nullopt);
    };
}

void AppDelegate::connectPointerAndKeys()
{
    QPointer<AppDelegate> delegate(this);
    // QCursor::pos gives a position on the desktop, so it is compared with the island's frame on
    // the screen. Without a panel the pointer counts as outside.
    m_model.pointerOnIsland = [delegate] {
        return delegate && delegate->m_panel && delegate->m_panel->islandOnScreen().contains(QCursor::pos());
    };
    m_model.onKeyboardFocus = [delegate](bool allowed) {
        if (delegate && delegate->m_panel) delegate->m_panel->setKeyboardAllowed(allowed);
    };
    // Inside the island Control stands for the original's Command key.
    m_panel->onKey = [keys = QPointer<IslandKeys>(&m_services.islandKeys())](int key, Qt::KeyboardModifiers modifiers) {
        // The key counts as taken only when the handler still exists, the Qt key has a code and
        // keyPressed accepts it. In the other cases the answer is false.
        const auto code = KeyCodes::fromQtKey(key);
        return keys && code && keys->keyPressed(*code, modifiers.testFlag(Qt::ControlModifier));
    };
}

void AppDelegate::connectFirstRun()
{
    // The checklist's model is made only once the card is to show.
    const auto handFirstOpenCard = [this] {
        // Runs on each firstOpenChanged, so it returns early when the card is not to show or the
        // pages already hold its model.
        if (!m_model.firstOpen().isVisible() || m_model.pages()->firstOpen()) return;
        m_model.pages()->setFirstOpen(
            &m_services.firstOpenCard([this] { openPreferencesSection(QStringLiteral("modules")); }));
    };
    connect(&m_model, &IslandModel::firstOpenChanged, this, handFirstOpenCard);
    // The card may be due already, with no signal to come, so the check is also run once by hand.
    handFirstOpenCard();
    connect(&m_notifications, &AppNotifications::showOnboarding, this, [this] { showOnboarding(true); });
    connect(&m_notifications, &AppNotifications::showFirstOpen, this, [this] { m_model.reopenFirstOpen(); });
    // The callback holds a plain `this`, so it depends on the scheduler dropping its pending work
    // before the delegate goes.
    m_scheduler->schedule(firstRunDelay, [this] { firstRunDecision(); });
}

// Works through the references to the services and the model, so it must run while the service
// graph still exists.
void AppDelegate::quit()
{
    // Without a hook server the pointer is null and there is nothing to stop.
    if (HookServer* server = m_services.sessions().server()) server->stop();
    m_services.stayAwake().release();
    m_model.trayWillQuit();
    m_services.notes().saveNow();
    // Before the quick note's mirror makes its last copy, which is told of quitting after this.
    m_services.noteCard().saveNow();
}

void AppDelegate::reopen(const QStringList& arguments)
{
    std::vector<std::string> list;
    for (const QString& argument : arguments) list.push_back(argument.toStdString());
    // parse gets the whole list with the program path first, the same form as m_arguments; the log
    // line below drops that path with mid(1).
    const std::vector<std::string> urls = LaunchArguments::parse(list).urls;
    // Links take precedence: when there is at least one, the preferences window stays as it is.
    if (!urls.empty()) {
        open(urls);
        return;
    }
    qCInfo(shellLog, "Brimlet: aberto de novo (%s)", qPrintable(arguments.mid(1).join(QLatin1Char(' '))));
    openPreferences();
}

void AppDelegate::open(const std::vector<std::string>& urls)
{
    if (!m_launched) {
        // Links are appended, so those of the command line come before those that arrive while the
        // launch is under way.
        m_pendingURLs.insert(m_pendingURLs.end(), urls.begin(), urls.end());
        return;
    }
    // A link that cannot be parsed is logged with the reason and skipped; the ones after it are
    // still handled.
    for (const std::string& url : urls) {
        // The link itself stays out of the log: a note's text is the user's own.
        if (const auto command = URLCommand::parse(url)) m_model.handle(*command);
        else qCInfo(linkLog, "Brimlet: URL ignorada (%s)", URLCommand::rejectionReason(url).c_str());
    }
}

// MARK: preferences

void AppDelegate::preferencesChanged(const QStringList& keys)
{
    updateStatusItem();
    std::vector<std::string> changed;
    changed.reserve(std::size_t(keys.size()));
    for (const QString& key : keys) changed.push_back(key.toStdString());
    // The scene asks the desktop for its windows: it is read again only when its own settings change.
    const bool concealment = std::any_of(changed.begin(), changed.end(), [](const std::string& key) {
        return key == ConcealSettings::captureKey || key == ConcealSettings::fullscreenKey ||
               key == ConcealSettings::allowedKey;
    });
    if (concealment) applyConcealment();
    m_services.applyPreferences(changed);

    // The settings are compared with those last applied and not looked up among the changed keys,
    // so a write that leaves the screen settings equal causes no relayout here.
    const auto screen = ShellPreferences::Screen::read(m_preferences.preferences());
    const auto change = ShellPreferences::compare(m_lastScreen, screen);
    if (change.relayout) {
        if (change.clearsDragOverride) m_placer->dragOverride = false;
        // The remembered and the placer's settings are both renewed before relayout, which places
        // the panel by them. Concealment is then decided again, as it depends on the screen the
        // island is on.
        m_lastScreen = screen;
        m_placer->screen = screen;
        relayout();
        applyConcealment();
    }
    m_model.setIslandSize(ShellPreferences::islandSize(m_preferences.preferences()));
    const bool ring = ShellPreferences::notchRing(m_preferences.preferences());
    // The ring needs a new layout only when it turns on or off, so the stored value is checked
    // against the model's before relayout is asked for.
    if (ring != m_model.ringOn()) {
        m_model.setRingOn(ring);
        relayout();
    }
}

// Decides the first-open checklist only while no state of it is stored, then the news of this
// version in either case. Until the Claude hooks have been read, it returns without deciding
// anything.
void AppDelegate::firstRunDecision()
{
    bool isNewInstall = false;
    if (!m_preferences.preferences().string(FirstOpenState::key)) {
        // A user with our hooks in Claude Code is no new user: the decision waits for their first read.
        ClaudeHookService& claude = m_services.claudeHooks();
        if (!claude.isKnown()) {
            // The single-shot connection runs this method again from the top, once, when the hooks
            // are known. The news and the welcome argument below wait for that second run too.
            connect(&claude, &ClaudeHookService::known, this, &AppDelegate::firstRunDecision, Qt::SingleShotConnection);
            return;
        }
        OnboardingModel& onboarding = m_services.onboarding();
        const bool newUser = onboarding.shouldOpenOnLaunch();
        m_model.decideFirstOpen(newUser);
        if (newUser) {
            // Marked after shouldOpenOnLaunch was asked, so the answer kept in newUser dates from
            // before the mark.
            onboarding.markSeen();
            welcomeNewUser();
        }
        isNewInstall = newUser;
    }
    // isNewInstall is true only when this very run found a new user; with a stored first-open
    // state it stays false.
    m_model.decideWhatsNew(DiagnosticsCollector::appVersion(), isNewInstall);
    if (LaunchArguments::parse(m_arguments).welcome) showOnboarding(false);
}

void AppDelegate::welcomeNewUser()
{
    // Closed, the island is a small dark handle that a new user would not know for anything: it opens once on
    // its checklist and closes as it always does, and the terminal that started the program says where it is.
    m_model.reopenFirstOpen();
    const QScreen* screen = panelScreen();
    std::vector<std::string> names;
    std::size_t island = 0;
    for (const QScreen* each : QGuiApplication::screens()) {
        // The index is taken before the name is added: with screens A and B and the panel on B,
        // the names are {A, B} and the index is 1. It stays 0 if no screen matches.
        if (each == screen) island = names.size();
        names.push_back(each->name().toStdString());
    }
    const std::string line = WelcomeLine::text(names, island);
    std::fputs((line + "\n").c_str(), stdout);
    // Standard output that goes to a pipe or a file is buffered in blocks, so without the flush
    // the line could appear much later.
    std::fflush(stdout);
}

ConfigSync& AppDelegate::configSync() const { return m_services.configSync(); }

// MARK: panel layout

QScreen* AppDelegate::panelScreen() const
{
    // The result can still be null when Qt has no screen at all, which is why returnToNotch checks
    // it.
    return m_panel && m_panel->screen() ? m_panel->screen() : QGuiApplication::primaryScreen();
}

void AppDelegate::relayout()
{
    // Callbacks set up in makePanel lead here and may run before the controller is made.
    if (m_panelController) m_panelController->relayout();
}

void AppDelegate::returnToNotch()
{
    QScreen* screen = panelScreen();
    if (!screen) return;
    // Only the placement of the current screen is replaced, under that screen's name; the whole
    // dock store is then written to the preferences, so the change lasts past this run.
    m_placer->dockStore.set(DockPlacement::notch(), screen->name().toStdString());
    m_preferences.preferences().set(DockStore::key, m_placer->dockStore.stored());
    // Set before relayout, so that the flag already holds when the panel is given its new place.
    m_placer->settling = true;
    relayout();
}

}  // namespace skerrow
