#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"
#include "SkerrowKit/Features/Calendar/MeetingStopwatchRule.h"
#include "SkerrowKit/Features/Timer/Stopwatch.h"
#include "SkerrowKit/Support/Service.h"

#include <QObject>

#include <functional>
#include <optional>
#include <string>

namespace skerrow {

class CalendarService;

/// Meeting alerts and the automatic meeting stopwatch, from the calendar's events. Raises nothing.
class MeetingService : public QObject, public Service {
    Q_OBJECT

public:
    explicit MeetingService(CalendarService& calendar, QObject* parent = nullptr) : QObject(parent), m_calendar(calendar)
    {
    }

    /// Recomputes the meeting activity.
    void update() {}
    /// Follows its source while started.
    void start() override { m_active = true; }
    void stop() override { m_active = false; }
    bool isActive() const { return m_active; }

    /// An activity id and its item, or nothing to remove it.
    std::function<void(const std::string& id, std::optional<ActivityItem>)> onActivity;
    std::function<Stopwatch()> stopwatchState;
    std::function<void(const MeetingStopwatchRule::Action&)> onStopwatch;

    /// Opens the meeting link of the alert with this id; false when there is no such alert or link.
    bool activate(const std::string& id)
    {
        (void)id;
        return false;
    }

private:
    CalendarService& m_calendar;
    bool m_active = false;
};

}  // namespace skerrow
