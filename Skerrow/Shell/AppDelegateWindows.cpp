#include "Skerrow/Shell/AppDelegate.h"

#include "Skerrow/Agents/ClaudeHookService.h"
#include "Skerrow/Island/IslandModel.h"
#include "Skerrow/Island/IslandPanel.h"
#include "Skerrow/Island/IslandPreviewModel.h"
#include "Skerrow/Platform/DisplayOptions.h"
#include "Skerrow/Platform/PreferencesStore.h"
#include "Skerrow/Platform/SoundPlayer.h"
#include "Skerrow/Platform/WallClock.h"
#include "Skerrow/Settings/OnboardingModel.h"
#include "Skerrow/Settings/SettingsWindow.h"
#include "Skerrow/Shell/PreviewScene.h"
#include "Skerrow/Shell/ServiceGraph.h"
#include "SkerrowKit/Support/Localization.h"

#include <algorithm>
#include <cmath>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLocale>
#include <QQmlEngine>
#include <QQuickView>
#include <QScreen>
#include <QShortcut>

// The delegate's windows: the settings window, the welcome window, and where a dialog stands.
namespace skerrow {
namespace {

/// A window of the program, holding one view of the settings module.
QQuickView* makeWindow(const QString& title, const QString& source, QSize size, QObject* owner,
                       const QVariantMap& properties = {})
{
    auto* window = new QQuickView();
    QObject::connect(owner, &QObject::destroyed, window, &QObject::deleteLater);
    window->setTitle(title);
    window->setResizeMode(QQuickView::SizeRootObjectToView);
    // Our modules live at the root of the resources: found there, they share the program's one theme.
    window->engine()->addImportPath(QStringLiteral("qrc:/"));
    window->setInitialProperties(properties);
    window->setSource(QUrl(source));
    window->resize(size);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        window->setPosition(screen->availableGeometry().center() - QPoint(size.width() / 2, size.height() / 2));
    }
    return window;
}

}  // namespace

void AppDelegate::makeSettingsWindow()
{
    const QSize screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size()
                                                          : QSize(1920, 1080);
    auto* preview = new IslandPreviewModel(m_preferences, m_scheduler,
                                           Size{double(screen.width()), double(screen.height())},
                                           [this] { return m_displayOptions.reduceMotion(); });
    // The preview shows the demo scene, never the user's own data; it goes with the preview.
    auto* scene = new PreviewScene({.preview = *preview,
                                    .defaults = m_preferences.preferences(),
                                    .scheduler = *m_scheduler,
                                    .now = wallClock,
                                    .language = QLocale::system().uiLanguages().value(0)},
                                   preview);
    m_services.follow(*preview);
    m_services.follow(scene->home());
    m_settings = new SettingsWindow(
        {.preferences = m_preferences,
         .folders = m_folders,
         .notifications = m_notifications,
         .displayOptions = m_displayOptions,
         .sessions = m_services.sessions(),
         .claudeHooks = m_services.claudeHooks(),
         .phonePush = m_services.phonePush(),
         .agentHooks = m_services.agentHooks(),
         .scheduler = m_scheduler,
         .preview = preview,
         .followTheme = [this](Theme& theme) { m_services.follow(theme); },
         .islandState = [this] { return m_model.diagnosticsState(); },
         .renderer = m_renderer,
         .hotkeys = &m_services.hotkeys(),
         .configSync = &m_services.configSync(),
         .hideState = &m_hideState,
         .modelServer = &m_services.modelServer(),
         .speechServer = &m_services.speechServer(),
         .notesMirror = &m_services.notesMirror(),
         .playSound = [this](std::vector<std::uint8_t> wav) { m_services.sound().play(std::move(wav)); },
         .calendar = &m_services.calendar(),
         .reminders = &m_services.reminders(),
         .shortcuts = &m_services.shortcuts(),
         .plan = &m_services.plan(),
         .loginItem = [this]() -> LoginItemService& { return m_services.loginItem(); },
         .screen = [this] { return panelScreen(); },
         .islandFrame = [this] { return openIslandFrame(); },
         .dialogs = &m_services.dialogs()},
        this);
}

void AppDelegate::installMainMenu(QWindow& window)
{
    // Linux has no global menu: the menu's key equivalents live in each window of the program.
    auto* quit = new QShortcut(QKeySequence::Quit, &window);
    connect(quit, &QShortcut::activated, QCoreApplication::instance(), &QCoreApplication::quit);
    auto* hide = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_H), &window);
    connect(hide, &QShortcut::activated, this, [this] {
        if (m_onboardingWindow) m_onboardingWindow->hide();
    });
}

void AppDelegate::openPreferences()
{
    m_services.claudeHooks().refreshInstalledInBackground();
    m_settings->open();
    uncoverPreferences();
}

void AppDelegate::openPreferencesSection(const QString& section)
{
    m_services.claudeHooks().refreshInstalledInBackground();
    m_settings->openSection(section);
    uncoverPreferences();
}

void AppDelegate::uncoverPreferences()
{
    // Where the screen had no room for the window below the open island, the island makes way for its top.
    const QQuickView* window = m_settings->window();
    if (m_model.expanded() && window && window->frameGeometry().intersects(openIslandFrame())) {
        m_model.closeFromPage();
    }
}

QRect AppDelegate::openIslandFrame() const
{
    if (!m_panel) return {};
    // Closed, the panel is as wide as the open island but only as tall as the closed one.
    QRect frame = m_panel->geometry();
    const int openHeight = m_panel->islandRect().y() + int(std::ceil(m_model.openSize().height()));
    frame.setHeight(std::max(frame.height(), openHeight));
    return frame;
}

DialogStage AppDelegate::dialogStage()
{
    // A dialog asked from the open island belongs to it and keeps it open; any other, to the window in use.
    if (m_panel && m_model.expanded()) return {m_panel.get(), openIslandFrame(), m_model.keepOpen()};
    QWindow* focused = QGuiApplication::focusWindow();
    if (!focused || focused == m_panel.get()) return {m_panel.get(), openIslandFrame(), {}};
    return {focused, {}, {}};
}

void AppDelegate::keepIslandOnTop()
{
    // Without a window manager the window shown last covers the others: the island stays above the app's own.
    if (m_panel && m_panel->isVisible()) m_panel->present();
}

QQuickView* AppDelegate::preferencesWindow() const { return m_settings ? m_settings->window() : nullptr; }

void AppDelegate::showOnboarding(bool activate)
{
    OnboardingModel& onboarding = m_services.onboarding();
    if (!m_onboardingWindow) {
        m_onboardingWindow = makeWindow(QString::fromStdString(L("Boas-vindas")),
                                        QStringLiteral("qrc:/Skerrow/Settings/qml/OnboardingView.qml"), QSize(420, 420),
                                        this, {{QStringLiteral("model"), QVariant::fromValue(&onboarding)}});
        installMainMenu(*m_onboardingWindow);
        onboarding.onClose = [window = m_onboardingWindow] {
            if (window) window->close();
        };
    }
    onboarding.refreshStates();
    onboarding.shown();
    if (m_onboardingWindow->isVisible()) m_onboardingWindow->raise();
    else m_onboardingWindow->show();
    keepIslandOnTop();
    if (activate) m_onboardingWindow->requestActivate();
}

}  // namespace skerrow
