#include "Skerrow/Shell/AppDelegate.h"

#include "Skerrow/Agents/GitHubStatusService.h"
#include "Skerrow/Agents/SessionsPageModel.h"
#include "Skerrow/Agents/SessionsService.h"
#include "Skerrow/Design/Theme.h"
#include "Skerrow/Features/Assistant/AgentInsightService.h"
#include "Skerrow/Platform/FolderDialog.h"
#include "Skerrow/Features/Shortcuts/StayAwakeService.h"
#include "Skerrow/Platform/AppNotifications.h"
#include "Skerrow/Platform/DisplayOptions.h"
#include "Skerrow/Platform/FolderWatch.h"
#include "Skerrow/Platform/PreferencesStore.h"
#include "Skerrow/Platform/ProcessHooks.h"
#include "Skerrow/Platform/WorkspaceEvents.h"
#include "Skerrow/Settings/ConfigSync.h"
#include "Skerrow/Settings/OnboardingModel.h"
#include "Skerrow/Shell/IslandModel.h"
#include "Skerrow/Shell/IslandPanel.h"
#include "Skerrow/Shell/IslandPanelPlacer.h"
#include "Skerrow/Shell/UpdaterService.h"
#include "SkerrowKit/Config/DiagnosticsCollector.h"
#include "SkerrowKit/Config/FirstOpenState.h"
#include "SkerrowKit/Island/CutoutShape.h"
#include "SkerrowKit/Island/DockStore.h"
#include "SkerrowKit/Island/IslandPanelLayout.h"
#include "SkerrowKit/Island/LaunchArguments.h"
#include "SkerrowKit/Support/Calendar.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/Preferences.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEasingCurve>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPropertyAnimation>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>

namespace skerrow {
namespace {
Q_LOGGING_CATEGORY(shellLog, "com.vardel.brimlet.shell")

constexpr double firstRunDelay = 1.0;
/// A switch of application or workspace settles after its notice arrives; concealment looks again then.
constexpr double concealmentRecheckDelay = 0.7;
constexpr int openFadeMs = 220;
constexpr int closeFadeMs = 150;

Date wallClock()
{
    return Date{std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count()};
}

QEasingCurve openCurve()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.2, 0.9), QPointF(0.3, 1.0), QPointF(1, 1));
    return curve;
}

/// Closing the preferences window only hides it, with a short fade unless motion is reduced.
class HideOnClose : public QObject {
public:
    HideOnClose(std::function<bool()> reduceMotion, QObject* parent)
        : QObject(parent), m_reduceMotion(std::move(reduceMotion))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Close) return false;
        event->ignore();
        auto* window = static_cast<QWindow*>(watched);
        if (!window->isVisible() || m_reduceMotion()) {
            window->hide();
            return true;
        }
        auto* fade = new QPropertyAnimation(window, "opacity", window);
        fade->setDuration(closeFadeMs);
        fade->setEndValue(0.0);
        connect(fade, &QPropertyAnimation::finished, window, [window] {
            window->hide();
            window->setOpacity(1);
        });
        fade->start(QAbstractAnimation::DeleteWhenStopped);
        return true;
    }

private:
    std::function<bool()> m_reduceMotion;
};

/// A window of the program, holding one view of the settings module.
QQuickView* makeWindow(const QString& title, const QString& source, QSize size, QObject* owner)
{
    auto* window = new QQuickView();
    QObject::connect(owner, &QObject::destroyed, window, &QObject::deleteLater);
    window->setTitle(title);
    window->setResizeMode(QQuickView::SizeRootObjectToView);
    window->setSource(QUrl(source));
    window->resize(size);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        window->setPosition(screen->availableGeometry().center() - QPoint(size.width() / 2, size.height() / 2));
    }
    return window;
}

}  // namespace

AppDelegate::AppDelegate(Context context, QObject* parent)
    : QObject(parent),
      m_preferences(context.preferences),
      m_folders(std::move(context.folders)),
      m_notifications(context.notifications),
      m_arguments(std::move(context.arguments)),
      m_workspace(context.workspace),
      m_scheduler(std::move(context.scheduler)),
      m_lastScreen(ShellPreferences::Screen::read(m_preferences.preferences()))
{
    // Read at start, in-process: nothing waits on the desktop once the user moves the pointer.
    m_displayOptions = std::make_unique<DesktopDisplayOptions>();
    m_model = std::make_unique<IslandModel>(IslandModel::Context{
        .defaults = m_preferences.preferences(),
        .folders = m_folders,
        .notifications = m_notifications,
        .scheduler = m_scheduler,
        .arguments = m_arguments,
        .now = wallClock,
        .reduceMotion = [this] { return displayOptions().reduceMotion(); },
    });
}

AppDelegate::~AppDelegate()
{
    // The hooks must not reach a delegate or model that is gone.
    PermissionGate::run = [](PermissionGate::Body body) { body([] {}); };
    IslandPanelGate::present = [](const IslandPanelGate::Body& body) { return body(); };
    DiagnosticsCollector::islandState = [] { return std::string("unavailable"); };
}

void AppDelegate::makeSessionsPage()
{
    IslandModel& model = *m_model;
    m_sessionsPage = std::make_unique<SessionsPageModel>(SessionsPageModel::Context{
        .sessions = model.sessions(),
        .github = model.github(),
        .preferences = m_preferences.preferences(),
        .scheduler = *m_scheduler,
        .clock = wallClock,
        .summary = [&model](const AgentSession& session) { return model.insight().summary(session); },
        .runningProgram = QCoreApplication::applicationFilePath().toStdString(),
        .home = m_folders.home,
        .terminals = TerminalApps::fromEnvironment(),
        .chooseFolder = FolderDialog::choose,
    });
    SessionsPageModel* page = m_sessionsPage.get();
    connect(page, &SessionsPageModel::showApprovalRequested, this, [this] { m_model->setTab(IslandTab::home); });
    connect(page, &SessionsPageModel::keyboardRequested, this, [this](bool wanted) {
        if (m_model->onKeyboardFocus) m_model->onKeyboardFocus(wanted);
    });
    connect(page, &SessionsPageModel::holdOpenRequested, this, [this](bool hold) {
        if (hold) m_model->intent().hold();
        else m_model->intent().release(m_model->hovering());
    });
    connect(page, &SessionsPageModel::closeRequested, this, [this] {
        m_model->intent().close();
        m_model->setPinned(false);
    });
}

void AppDelegate::launch()
{
    m_updater = new UpdaterService(this);
    m_panel = std::make_unique<IslandPanel>();
    m_placer = std::make_unique<IslandPanelPlacer>(*m_panel);
    m_placer->screen = m_lastScreen;
    m_placer->dockStore = DockStore::fromStored(m_preferences.preferences().string(DockStore::key));
    m_placer->reduceMotion = [this] { return displayOptions().reduceMotion(); };
    m_placer->relayout = [this] { relayout(); };
    m_placer->orderFront = [this] {
        if (!m_model->concealed()) m_panel->present();
    };

    QPointer<AppDelegate> delegate(this);
    QPointer<IslandModel> model(m_model.get());
    m_model->openPreferences = [delegate] {
        if (delegate) delegate->openPreferences();
    };
    DiagnosticsCollector::islandState = [model] {
        if (!model) return std::string("unavailable");
        return "tab=" + model->tabName().toStdString() + " size=" + model->islandSizeName().toStdString() +
               " firstOpenCard=" + (model->firstOpen().status == FirstOpenState::Status::pending ? "true" : "false");
    };
    m_model->returnToNotch = [delegate] {
        if (delegate) delegate->returnToNotch();
    };
    IslandPanelGate::present = [model](const IslandPanelGate::Body& body) {
        if (!model) return body();
        model->setPresentingPanel(true);
        model->intent().close();
        model->setPinned(false);
        const int response = body();
        if (model) {
            model->setPresentingPanel(false);
            model->intent().hoverChanged(model->hovering());
        }
        return response;
    };
    PermissionGate::run = [model](PermissionGate::Body body) {
        if (model) return model->awaitPermission(std::move(body));
        QTimer::singleShot(0, QCoreApplication::instance(), [body = std::move(body)] { body([] {}); });
    };

    if (!m_theme) m_theme = std::make_unique<Theme>(m_preferences.preferences(), displayOptions());
    makeSessionsPage();
    connect(m_panel.get(), &IslandPanel::firstFrameSwapped, m_model.get(), &IslandModel::islandShown);
    m_panel->setInitialProperties({{QStringLiteral("model"), QVariant::fromValue<QObject*>(m_model.get())},
                                   {QStringLiteral("sessionsPage"), QVariant::fromValue<QObject*>(m_sessionsPage.get())}});
    m_panel->setSource(QUrl(QStringLiteral("qrc:/Skerrow/Island/qml/IslandView.qml")));

    // The panel follows the model's open state, wings and sizes.
    const auto layoutNow = [this] {
        layout(m_model->panelOpen(), m_model->activityPanel(), m_model->activityWing(), m_model->stripPanel(),
               m_model->islandSizePanel());
    };
    for (const auto signal : {&IslandModel::panelOpenChanged, &IslandModel::activityPanelChanged,
                              &IslandModel::stripPanelChanged}) {
        connect(m_model.get(), signal, this, layoutNow);
    }
    connect(m_model.get(), &IslandModel::activityWingChanged, this, layoutNow);
    connect(m_model.get(), &IslandModel::activityCardPanelChanged, this,
            [this] { m_scheduler->schedule(0, [this] { relayout(); }); });
    connect(m_model.get(), &IslandModel::activityLayoutChanged, this,
            [this, previous = std::optional<ActivityLayout::CardShape>()](const ActivityLayout& now) mutable {
                const auto shape = now.cardShape();
                if (previous && shape && *previous != *shape) {
                    const bool shorter =
                        IslandPanelLayout::cardHeight(shape) < IslandPanelLayout::cardHeight(previous);
                    m_scheduler->schedule(shorter ? 0.4 : 0, [this] { relayout(); });
                }
                previous = shape;
            });
    for (const auto signal : {&IslandModel::attentionChanged, &IslandModel::dropTargetedChanged}) {
        connect(m_model.get(), signal, this, [this, layoutNow] { m_scheduler->schedule(0, layoutNow); });
    }
    connect(m_model.get(), &IslandModel::islandSizePanelChanged, this, layoutNow);

    // Screens coming, going and changing reach the placer, which relayouts at once and once more when calm; a
    // wake or another workspace may have changed the screens without a word from Qt, so they ask for the calm pass.
    connect(&m_workspace, &WorkspaceEvents::woke, this, [this] { m_placer->requestScreenPoll(); });
    connect(&m_workspace, &WorkspaceEvents::spaceChanged, this, [this] { m_placer->requestScreenPoll(); });
    relayout();
    m_panel->present();

    m_model->onManualHide = [delegate](std::optional<ManualHide> hide) {
        if (delegate) delegate->setManualHide(hide);
    };
    m_model->onPermissionArrived = [delegate] {
        if (delegate && delegate->hiddenNow()) delegate->setManualHide(std::nullopt);
    };
    m_model->onToggleManualHide = [delegate] {
        if (!delegate) return;
        if (delegate->hiddenNow()) delegate->setManualHide(std::nullopt);
        else delegate->setManualHide(ManualHide::untilShown());
    };
    m_model->onKeyboardFocus = [delegate](bool allowed) {
        if (delegate && delegate->m_panel) delegate->m_panel->setKeyboardAllowed(allowed);
    };
    applyConcealment();
    connect(&m_workspace, &WorkspaceEvents::applicationActivated, this, &AppDelegate::applyConcealmentTwice);
    connect(&m_workspace, &WorkspaceEvents::spaceChanged, this, &AppDelegate::applyConcealmentTwice);
    updateStatusItem();

    connect(&m_notifications, &AppNotifications::showOnboarding, this, [this] { showOnboarding(true); });
    connect(&m_notifications, &AppNotifications::showFirstOpen, this, [this] { m_model->reopenFirstOpen(); });
    m_scheduler->schedule(firstRunDelay, [this] { firstRunDecision(); });
    connect(&m_preferences, &PreferencesStore::changed, this, [this] {
        preferencesChanged();
        if (m_configSync) m_configSync->preferencesDidChange();
    });

    m_configSync = new ConfigSync(
        {.url = SkerrowConfig::defaultURL(m_folders),
         .onError =
             [model](const std::string& message) {
                 if (model) model->notice(message, true);
             },
         .defaults = m_preferences.preferences(),
         .scheduler = m_scheduler,
         .watch = std::make_unique<InotifyFolderWatch>(),
         .now = wallClock},
        this);
    m_configSync->start();
    m_launched = true;
}

void AppDelegate::quit()
{
    if (HookServer* server = m_model->sessions().server()) server->stop();
    m_model->stayAwake().release();
    m_model->trayWillQuit();
}

void AppDelegate::reopen(const QStringList& arguments)
{
    qCInfo(shellLog, "Brimlet: aberto de novo (%s)", qPrintable(arguments.mid(1).join(QLatin1Char(' '))));
    openPreferences();
}

// MARK: preferences

void AppDelegate::preferencesChanged()
{
    updateStatusItem();
    applyConcealment();
    m_model->applyPreferences();

    const auto screen = ShellPreferences::Screen::read(m_preferences.preferences());
    const auto change = ShellPreferences::compare(m_lastScreen, screen);
    if (change.relayout) {
        if (change.clearsDragOverride) m_placer->dragOverride = false;
        m_lastScreen = screen;
        m_placer->screen = screen;
        relayout();
        applyConcealment();
    }
    m_model->setIslandSize(ShellPreferences::islandSize(m_preferences.preferences()));
    const bool ring = ShellPreferences::notchRing(m_preferences.preferences());
    if (ring != m_model->ringOn()) {
        m_model->setRingOn(ring);
        relayout();
    }
}

void AppDelegate::firstRunDecision()
{
    bool isNewInstall = false;
    if (!m_preferences.preferences().string(FirstOpenState::key)) {
        OnboardingModel& onboarding = m_model->onboarding();
        const bool newUser = onboarding.shouldOpenOnLaunch();
        m_model->decideFirstOpen(newUser);
        if (newUser) {
            onboarding.progress.seen = true;
            onboarding.save();
        }
        isNewInstall = newUser;
    }
    m_model->decideWhatsNew(DiagnosticsCollector::appVersion(), isNewInstall);
    if (LaunchArguments::parse(m_arguments).welcome) showOnboarding(false);
}

// MARK: windows

void AppDelegate::installMainMenu(QWindow& window)
{
    // Linux has no global menu: the menu's key equivalents live in each window of the program.
    auto* quit = new QShortcut(QKeySequence::Quit, &window);
    connect(quit, &QShortcut::activated, QCoreApplication::instance(), &QCoreApplication::quit);
    auto* hide = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_H), &window);
    connect(hide, &QShortcut::activated, this, [this] {
        for (QQuickView* open : {m_preferencesWindow.data(), m_onboardingWindow.data()}) {
            if (open) open->hide();
        }
    });
}

void AppDelegate::openPreferences()
{
    if (!m_preferencesWindow) {
        m_preferencesWindow = makeWindow(QString::fromStdString(L("Preferências")),
                                         QStringLiteral("qrc:/Skerrow/Settings/qml/PreferencesView.qml"),
                                         QSize(760, 520), this);
        m_preferencesWindow->setMinimumSize(QSize(720, 500));
        m_preferencesWindow->installEventFilter(
            new HideOnClose([this] { return displayOptions().reduceMotion(); }, m_preferencesWindow));
        installMainMenu(*m_preferencesWindow);
    }
    m_model->sessions().refreshInstalled();
    QQuickView& window = *m_preferencesWindow;
    if (window.isVisible()) {
        window.raise();
        window.requestActivate();
        return;
    }
    window.setOpacity(0);
    window.show();
    window.requestActivate();
    const bool reduced = displayOptions().reduceMotion();
    if (QQuickItem* content = window.rootObject(); content && !reduced) {
        content->setTransformOrigin(QQuickItem::Center);
        auto* scale = new QPropertyAnimation(content, "scale", content);
        scale->setDuration(openFadeMs);
        scale->setStartValue(0.97);
        scale->setEndValue(1.0);
        scale->setEasingCurve(openCurve());
        scale->start(QAbstractAnimation::DeleteWhenStopped);
    }
    auto* fade = new QPropertyAnimation(&window, "opacity", &window);
    fade->setDuration(openFadeMs);
    fade->setEndValue(1.0);
    fade->setEasingCurve(openCurve());
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void AppDelegate::showOnboarding(bool activate)
{
    OnboardingModel& onboarding = m_model->onboarding();
    if (!m_onboardingWindow) {
        m_onboardingWindow = makeWindow(QString::fromStdString(L("Boas-vindas")),
                                        QStringLiteral("qrc:/Skerrow/Settings/qml/OnboardingView.qml"),
                                        QSize(420, 420), this);
        installMainMenu(*m_onboardingWindow);
        onboarding.onClose = [window = m_onboardingWindow] {
            if (window) window->close();
        };
    }
    onboarding.refreshStates();
    onboarding.shown();
    if (m_onboardingWindow->isVisible()) m_onboardingWindow->raise();
    else m_onboardingWindow->show();
    if (activate) m_onboardingWindow->requestActivate();
}

DisplayOptions& AppDelegate::displayOptions() { return *m_displayOptions; }

// MARK: panel layout

void AppDelegate::relayout()
{
    layout(m_model->panelOpen(), m_model->activityPanel(), m_model->activityWing(), m_model->stripPanel(),
           m_model->islandSizePanel());
}

void AppDelegate::layout(bool panelOpen, bool activity, double wing, bool strip, IslandSize sizeChoice)
{
    if (!m_panel) return;
    IslandPanelLayout::Input input;
    input.panelOpen = panelOpen;
    input.activity = activity;
    input.wing = wing;
    input.strip = strip;
    input.sizeChoice = sizeChoice;
    input.activityCard = m_model->activityCardPanel();
    input.cardShape = m_model->activityLayout().cardShape();
    input.ringOn = m_model->ringOn();
    input.attention = m_model->attention();
    input.dropTargeted = m_model->dropTargeted();
    input.cutoutOverride = CutoutShapes::override(m_preferences.preferences().string(CutoutShapes::overrideKey));
    const auto placement = m_placer->layout(input);
    if (!placement) return;
    const auto& result = placement->result;
    m_model->setScreenGeometry(result.collapsedSize, result.hasNotch, result.shape, placement->screenSize,
                               result.dockEdge);
    m_model->setMaxClosedWing(result.maxClosedWing);
    m_panel->setIslandRect(placement->island);
}

void AppDelegate::returnToNotch()
{
    QScreen* screen = m_panel && m_panel->screen() ? m_panel->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    m_placer->dockStore.set(DockPlacement::notch(), screen->name().toStdString());
    m_preferences.preferences().set(DockStore::key, m_placer->dockStore.stored());
    m_placer->settling = true;
    relayout();
}

// MARK: concealment

bool AppDelegate::hiddenNow() const
{
    return m_manualHide.isActive(wallClock());
}

void AppDelegate::setManualHide(const std::optional<ManualHide>& hide)
{
    const Date now = wallClock();
    if (!m_manualHide.set(hide, m_model->sessions().pendingPermissions().size(), now,
                          Calendar::current().timeZoneIdentifier())) {
        return;
    }
    if (m_cancelManualHideEnd) m_cancelManualHideEnd();
    m_cancelManualHideEnd = nullptr;
    if (m_manualHide.until) {
        m_cancelManualHideEnd = m_scheduler->schedule(*m_manualHide.until - now, [this] { applyConcealment(); });
    }
    applyConcealment();
}

void AppDelegate::applyConcealment()
{
    const bool hidden = hiddenNow();
    if (m_panel && m_panel->isVisible() == hidden) {
        if (hidden) m_panel->hide();
        else m_panel->present();
    }
    if (hidden != m_model->concealed()) m_model->setConcealed(hidden);
}

void AppDelegate::applyConcealmentTwice()
{
    applyConcealment();
    if (m_cancelConcealmentRecheck) m_cancelConcealmentRecheck();
    m_cancelConcealmentRecheck = m_scheduler->schedule(concealmentRecheckDelay, [this] { applyConcealment(); });
}

void AppDelegate::updateStatusItem()
{
    // The status item arrives with the status menu.
}

}  // namespace skerrow
