#pragma once

#include "Skerrow/Island/IslandHideState.h"
#include "Skerrow/Platform/DialogStage.h"
#include "SkerrowKit/Island/Concealment.h"
#include "SkerrowKit/Island/ManualHide.h"
#include "SkerrowKit/Island/ManualHideState.h"
#include "SkerrowKit/Island/ShellPreferences.h"
#include "SkerrowKit/Support/Scheduling.h"
#include "SkerrowKit/Support/UserFolders.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickView>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QScreen;

namespace skerrow {

class AppNotifications;
class Chime;
class ConfigSync;
class DesktopWindows;
class DisplayOptions;
class GlobalPointer;
class IslandDockDrag;
class IslandFace;
class IslandGestures;
class IslandModel;
class IslandPanel;
class IslandPanelController;
class IslandPanelPlacer;
class IslandPresences;
class PopupHold;
class PreferencesStore;
class ServiceGraph;
class SessionsPageModel;
class SettingsWindow;
class StatusItem;
class Theme;
class WorkspaceEvents;

/// The running application: it shows the composition root's island in its panel, owns the program's windows,
/// fills the process-wide hooks at launch, re-applies the preferences when they change and runs the quit sequence.
class AppDelegate : public QObject {
    Q_OBJECT

public:
    struct Context {
        /// Every service and the island model.
        ServiceGraph& services;
        PreferencesStore& preferences;
        UserFolders folders;
        AppNotifications& notifications;
        /// The process arguments, the program path first.
        std::vector<std::string> arguments;
        /// Wake, workspace and activation changes of the desktop.
        WorkspaceEvents& workspace;
        /// Runs the delayed work of the delegate; it must run none once the delegate is gone.
        std::shared_ptr<Scheduling> scheduler;
        DisplayOptions& displayOptions;
        /// The full-screen windows and the active application, for hiding in full screen.
        DesktopWindows& desktopWindows;
        /// Presses anywhere on the desktop, for closing the island on a click elsewhere.
        GlobalPointer& pointer;
        /// The island panel's engine, which may have compiled its view before the renderer was chosen. Its
        /// singletons come to be the delegate's own (the theme): one engine for one delegate, outliving it.
        QQmlEngine& islandEngine;
        /// How the windows draw and why, for the diagnostics report.
        std::string renderer;
    };

    explicit AppDelegate(Context context, QObject* parent = nullptr);
    ~AppDelegate() override;

    IslandModel& model() { return m_model; }
    IslandPanel* panel() const { return m_panel.get(); }
    /// The sync of the configuration file, from launch on.
    ConfigSync& configSync() const;

    /// The launch sequence: the panel, the hooks, the observers, and a second later the first-run decisions.
    void launch();
    /// The quit sequence: stops the hook server, releases stay-awake and applies the tray's keep-on-quit rule.
    void quit();
    /// The program was started again while it runs: its links are opened, or without any the preferences
    /// window comes forward.
    void reopen(const QStringList& arguments);
    /// Opens "brimlet:" links in order; before the launch has finished they wait for its end.
    void open(const std::vector<std::string>& urls);
    /// The tray icon, while the preference shows it.
    StatusItem* statusItem() const { return m_statusItem.get(); }

    void openPreferences();
    /// Opens the preferences on a section by its raw value ("agents", "modules"…).
    void openPreferencesSection(const QString& section);
    void showOnboarding(bool activate);

    QQuickView* preferencesWindow() const;
    QQuickView* onboardingWindow() const { return m_onboardingWindow; }

private:
    // The launch, by what each step makes or connects.
    /// The island's panel and what places it, moves it and reads the pointer on it.
    void makePanel();
    /// What the island model asks of the delegate, and the holds of its menus and dialogs.
    void connectIsland();
    /// The island's view in the panel, with its image providers and its window shape.
    void loadIslandView();
    /// Sleep, wake, workspace and time zone changes to those that follow them.
    void connectWorkspace();
    /// The hide by hand, as the island and the settings ask for it.
    void connectManualHide();
    /// The pointer over the island and the keyboard inside it.
    void connectPointerAndKeys();
    /// The first-open checklist, the welcome window and the first-run decision a second after launch.
    void connectFirstRun();
    /// The preferences window, with its preview of the island; made now, shown on the first request.
    void makeSettingsWindow();

    /// Raises the island over the app's other windows.
    void keepIslandOnTop();
    /// Closes the open island where it covers the preferences window's top.
    void uncoverPreferences();
    /// The open island's frame on the screen, also while it is closed.
    QRect openIslandFrame() const;
    /// Where a file dialog asked for now opens, and what it holds.
    DialogStage dialogStage();
    /// Hands the Sessions page's requests on to the island.
    void connectSessionsPage(SessionsPageModel& page);
    void preferencesChanged(const QStringList& keys);
    void firstRunDecision();
    /// Shows a new user the island, open on its checklist, and says on standard output where it is.
    void welcomeNewUser();
    void installMainMenu(QWindow& window);

    void relayout();
    /// The screen of the island's panel; the primary one before the panel has one.
    QScreen* panelScreen() const;
    /// Undocks the island on its current screen and glides it back under the notch.
    void returnToNotch();

    /// Hides the island while the user hid it by hand or a full-screen window of the active application covers
    /// its screen (unless that application is allowed), and shows it otherwise.
    void applyConcealment();
    /// The settings, windows and screens one concealment pass decides on.
    Concealment::Scene concealmentScene();
    /// Conceals or shows now and once more when the desktop has settled after a switch.
    void applyConcealmentTwice();
    void setManualHide(const std::optional<ManualHide>& hide);
    bool hiddenNow() const;
    void updateStatusItem();

    ServiceGraph& m_services;
    IslandModel& m_model;
    PreferencesStore& m_preferences;
    const UserFolders m_folders;
    AppNotifications& m_notifications;
    const std::vector<std::string> m_arguments;
    WorkspaceEvents& m_workspace;
    std::shared_ptr<Scheduling> m_scheduler;
    DisplayOptions& m_displayOptions;
    DesktopWindows& m_desktopWindows;
    GlobalPointer& m_pointer;
    QQmlEngine& m_islandEngine;
    const std::string m_renderer;
    // The island's views draw with it: it outlives the panel.
    std::unique_ptr<Theme> m_theme;
    std::unique_ptr<IslandFace> m_face;
    std::unique_ptr<Chime> m_chime;
    std::unique_ptr<IslandPanel> m_panel;
    std::unique_ptr<IslandPanelPlacer> m_placer;
    std::unique_ptr<IslandPanelController> m_panelController;
    std::unique_ptr<IslandDockDrag> m_dockDrag;
    std::unique_ptr<IslandPresences> m_presences;
    std::unique_ptr<IslandGestures> m_gestures;
    std::unique_ptr<PopupHold> m_popupHold;
    std::unique_ptr<StatusItem> m_statusItem;
    std::vector<std::string> m_pendingURLs;
    SettingsWindow* m_settings = nullptr;
    QPointer<QQuickView> m_onboardingWindow;
    ManualHideState m_manualHide;
    // What the settings window sees of the hide.
    IslandHideState m_hideState;
    CancelAction m_cancelManualHideEnd;
    CancelAction m_cancelConcealmentRecheck;
    ShellPreferences::Screen m_lastScreen;
    bool m_launched = false;
};

}  // namespace skerrow
