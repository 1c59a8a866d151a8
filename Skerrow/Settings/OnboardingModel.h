#pragma once

#include "SkerrowKit/Config/LoginItemState.h"
#include "SkerrowKit/Config/OnboardingPage.h"
#include "SkerrowKit/Config/OnboardingProgress.h"
#include "SkerrowKit/Features/Home/HomeWidgets.h"
#include "SkerrowKit/Support/Scheduling.h"
#include "SkerrowKit/Support/UserFolders.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace skerrow {

class CalendarService;
class PlayerAutomation;
class Preferences;
class ClaudeHookService;

/// The welcome walkthrough: its steps, each step's permission state, the saved progress and the launch test that
/// tells a new user from a returning one. The walkthrough window and the first-open card drive the same one.
class OnboardingModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the service graph makes it")
    Q_PROPERTY(int stepIndex READ stepIndex NOTIFY pageChanged)
    Q_PROPERTY(int stepCount READ stepCount CONSTANT)
    Q_PROPERTY(QString note READ note NOTIFY pageChanged)
    /// Each {kind, title, primary}, left to right.
    Q_PROPERTY(QVariantList buttons READ buttons NOTIFY pageChanged)
    /// Each Home widget {name, title, on}, in case order.
    Q_PROPERTY(QVariantList widgetTiles READ widgetTiles NOTIFY pageChanged)
    /// Every page in step order, each {step, symbol, title, does, reads, badge, badgeTone, badgeLabel, denied}, so
    /// that a page on its way out keeps showing its own step.
    Q_PROPERTY(QVariantList pages READ pages NOTIFY pageChanged)

public:
    /// The login item as the walkthrough needs it.
    struct LoginItem {
        std::function<LoginItemState()> state = [] { return LoginItemState::unavailable; };
        std::function<void()> refresh = [] {};
        std::function<void(bool)> set = [](bool) {};
    };

    struct Context {
        CalendarService& calendar;
        ClaudeHookService& claudeHooks;
        Preferences& defaults;
        UserFolders folders;
        Scheduling& scheduler;
        PlayerAutomation& players;
        LoginItem loginItem;
    };

    explicit OnboardingModel(Context context, QObject* parent = nullptr);

    const OnboardingProgress& progress() const { return m_progress; }
    /// The page on screen.
    OnboardingStep currentStep() const { return m_step.value_or(OnboardingStep::welcome); }
    const HomeWidgets& widgets() const { return m_widgets; }
    const std::optional<std::string>& noteText() const { return m_note; }

    /// Re-reads every step's state and starts a silent check of the players.
    void refreshStates();
    PermissionState state(OnboardingStep step) const;
    /// The step's "allow" action; false only when no music player runs to be asked about.
    bool request(OnboardingStep step);
    /// Where a refused permission is given again.
    void openSettings(OnboardingStep step);
    /// Switches one Home widget and stores the selection.
    Q_INVOKABLE void toggleWidget(const QString& name);
    void toggle(HomeWidget widget);
    /// Each showing of the window: marks the walkthrough seen and picks the page.
    void shown();
    /// Marks the step handled and moves to the next page, or ends the walkthrough after the last.
    void advance(OnboardingStep from);
    /// The new-user test of the launch decision. A returning user is marked seen; the four legacy keys go.
    bool shouldOpenOnLaunch();
    /// Marks the walkthrough seen, as the launch decision does for a new user, and saves.
    void markSeen();
    void save();

    /// "Passo 2 de 6" for the dot at `index`.
    Q_INVOKABLE QString dotLabel(int index) const;
    /// A progress dot: shows that page without handling any step.
    Q_INVOKABLE void goTo(int index);
    /// A footer button, by its `OnboardingButton` value.
    Q_INVOKABLE void press(int button);

    /// Called when the walkthrough ends.
    std::function<void()> onClose;

signals:
    void pageChanged();

private:
    void checkAutomation(bool ask);
    void scheduleRefresh();
    HomeWidgets storedWidgets() const;
    bool trayFileExists() const;
    QVariantMap pageValue(OnboardingStep step) const;

    int stepIndex() const;
    int stepCount() const;
    QString note() const;
    QVariantList buttons() const;
    QVariantList widgetTiles() const;
    QVariantList pages() const;

    CalendarService& m_calendar;
    ClaudeHookService& m_claudeHooks;
    Preferences& m_preferences;
    const UserFolders m_folders;
    Scheduling& m_scheduler;
    PlayerAutomation& m_players;
    LoginItem m_loginItem;

    OnboardingProgress m_progress;
    std::optional<OnboardingStep> m_step;
    std::map<OnboardingStep, PermissionState> m_states;
    std::optional<std::string> m_note;
    HomeWidgets m_widgets;
    PermissionState m_automation = PermissionState::unknown;
    bool m_checkingAutomation = false;
    bool m_askingAutomation = false;
    std::int64_t m_automationGeneration = 0;
    Liveness m_alive;
};

}  // namespace skerrow
