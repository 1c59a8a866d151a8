#pragma once

#include <QObject>

#include <functional>

namespace skerrow {

class CalendarService;
class Preferences;
class SessionsService;

/// The walkthrough of the onboarding window. Knows only whether it was seen so far; the window shows no steps.
class OnboardingModel : public QObject {
    Q_OBJECT

public:
    struct Progress {
        bool seen = false;
    };

    OnboardingModel(CalendarService& calendar, SessionsService& sessions, Preferences& defaults,
                    QObject* parent = nullptr);

    /// True only while the walkthrough was never seen; otherwise it marks it seen and saves.
    bool shouldOpenOnLaunch();

    Progress progress;
    /// Stores the progress under "onboardingSeen".
    void save();
    /// Re-reads each step's permission state.
    void refreshStates() {}
    /// Marks the walkthrough seen and saves.
    void shown();

    /// Called when the walkthrough finishes.
    std::function<void()> onClose;

private:
    CalendarService& m_calendar;
    SessionsService& m_sessions;
    Preferences& m_defaults;
};

}  // namespace skerrow
