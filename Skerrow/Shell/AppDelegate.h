#pragma once

#include "SkerrowKit/Features/Home/IslandSize.h"
#include "SkerrowKit/Island/ManualHide.h"
#include "SkerrowKit/Island/ManualHideState.h"
#include "SkerrowKit/Island/Scheduling.h"
#include "SkerrowKit/Island/ShellPreferences.h"
#include "SkerrowKit/Support/UserFolders.h"

#include <QObject>
#include <QPointer>
#include <QQuickView>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace skerrow {

class AppNotifications;
class ConfigSync;
class DisplayOptions;
class IslandModel;
class IslandPanel;
class IslandPanelPlacer;
class PreferencesStore;
class SessionsPageModel;
class Theme;
class UpdaterService;
class WorkspaceEvents;

/// The running application: it owns the island model, the island panel and the program's windows, fills the
/// process-wide hooks at launch, re-applies the preferences when they change and runs the quit sequence.
class AppDelegate : public QObject {
    Q_OBJECT

public:
    struct Context {
        PreferencesStore& preferences;
        UserFolders folders;
        AppNotifications& notifications;
        /// The process arguments, the program path first.
        std::vector<std::string> arguments;
        /// Wake, workspace and activation changes of the desktop.
        WorkspaceEvents& workspace;
        /// Runs the delayed work of the delegate and its model; it must run none once the delegate is gone.
        std::shared_ptr<Scheduling> scheduler;
    };

    /// Creates the island model, which starts the services of the enabled modules.
    explicit AppDelegate(Context context, QObject* parent = nullptr);
    ~AppDelegate() override;

    IslandModel& model() { return *m_model; }
    IslandPanel* panel() const { return m_panel.get(); }
    bool launched() const { return m_launched; }
    /// The sync of the configuration file, from launch on.
    ConfigSync* configSync() const { return m_configSync; }

    /// The launch sequence: the panel, the hooks, the observers, and a second later the first-run decisions.
    void launch();
    /// The quit sequence: stops the hook server, releases stay-awake and applies the tray's keep-on-quit rule.
    void quit();
    /// The program was started again while it runs: the preferences window comes forward.
    void reopen(const QStringList& arguments);

    void openPreferences();
    void showOnboarding(bool activate);

    QQuickView* preferencesWindow() const { return m_preferencesWindow; }
    QQuickView* onboardingWindow() const { return m_onboardingWindow; }

private:
    /// The Sessions tab's page, handed to the island's view.
    void makeSessionsPage();
    void preferencesChanged();
    void firstRunDecision();
    void installMainMenu(QWindow& window);
    DisplayOptions& displayOptions();

    // The island panel's layout.
    void layout(bool panelOpen, bool activity, double wing, bool strip, IslandSize sizeChoice);
    void relayout();
    /// Undocks the island on its current screen and glides it back under the notch.
    void returnToNotch();

    // Concealment and manual hide (minimal until concealment arrives).
    void applyConcealment();
    /// Conceals or shows now and once more when the desktop has settled after a switch.
    void applyConcealmentTwice();
    void setManualHide(const std::optional<ManualHide>& hide);
    bool hiddenNow() const;
    void updateStatusItem();

    PreferencesStore& m_preferences;
    const UserFolders m_folders;
    AppNotifications& m_notifications;
    const std::vector<std::string> m_arguments;
    WorkspaceEvents& m_workspace;
    std::shared_ptr<Scheduling> m_scheduler;
    std::unique_ptr<IslandModel> m_model;
    // Before the panel, after the model: the views go first, then the page, then the services it shows.
    std::unique_ptr<SessionsPageModel> m_sessionsPage;
    /// The island's colours and fonts; made before its views, gone after them.
    std::unique_ptr<Theme> m_theme;
    std::unique_ptr<IslandPanel> m_panel;
    std::unique_ptr<IslandPanelPlacer> m_placer;
    std::unique_ptr<DisplayOptions> m_displayOptions;
    UpdaterService* m_updater = nullptr;
    ConfigSync* m_configSync = nullptr;
    QPointer<QQuickView> m_preferencesWindow;
    QPointer<QQuickView> m_onboardingWindow;
    ManualHideState m_manualHide;
    CancelAction m_cancelManualHideEnd;
    CancelAction m_cancelConcealmentRecheck;
    ShellPreferences::Screen m_lastScreen;
    bool m_launched = false;
};

}  // namespace skerrow
