#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"
#include "SkerrowKit/Features/Calendar/CalendarEvent.h"
#include "SkerrowKit/Features/Calendar/MeetingStopwatchRule.h"
#include "SkerrowKit/Support/Date.h"
#include "SkerrowKit/Support/Scheduling.h"
#include "SkerrowKit/Support/Service.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QUrl;

namespace skerrow {

class CalendarService;
class Preferences;

/// Announces the next meeting on the closed island a few minutes ahead, counting down every 15 seconds and
/// sleeping until the next announcement window otherwise; joins a meeting with one click; runs the automatic
/// meeting stopwatch. While active it reads the calendar again every hour and after the machine wakes.
class MeetingService : public QObject, public Service {
    Q_OBJECT

public:
    static constexpr double tick = 15;
    static constexpr double refreshEvery = 3600;
    /// Wake-ups come this long after the moment they wait for.
    static constexpr double lateBy = 0.5;

    struct Context {
        Preferences& defaults;
        Scheduling& scheduler;
        std::function<Date()> clock;
        /// Hands a meeting link to the desktop's URL opener.
        std::function<void(const QUrl&)> openURL;
    };

    MeetingService(CalendarService& calendar, Context context, QObject* parent = nullptr);
    ~MeetingService() override;

    /// An activity id and its item, or nothing to remove it.
    std::function<void(const std::string& id, std::optional<ActivityItem>)> onActivity;
    std::function<MeetingStopwatchRule::Reading()> stopwatchState;
    std::function<void(const MeetingStopwatchRule::Action&)> onStopwatch;

    void start() override { setActive(true); }
    void stop() override { setActive(false); }
    void setActive(bool on);
    bool isActive() const { return m_refresh != nullptr; }

    /// Recomputes the stopwatch decision, the meeting to announce, the countdown and the next wake-up.
    void update();
    /// Dismisses the meeting of this activity id and opens its link; false when there is no such meeting or it
    /// has no link.
    bool activate(const std::string& id);
    /// The machine woke from sleep.
    void woke();

private:
    int lead() const;
    bool stopwatchOn() const;
    void updateStopwatch(Date now);
    void scheduleRefresh();
    void reloadCalendar();

    QPointer<CalendarService> m_calendar;
    Context m_context;
    MeetingStopwatchRule m_rule;
    CancelAction m_stopwatchWake;
    std::vector<CalendarEvent> m_events;
    std::set<std::string> m_dismissed;
    std::optional<std::string> m_shown;
    CancelAction m_wake;
    CancelAction m_ticker;
    CancelAction m_refresh;
    Liveness m_alive;
};

}  // namespace skerrow
