/*
 * Turns the calendar's upcoming events into the announced meeting, its countdown and the start or
 * pause of the stopwatch. A new event list, a tick, a wake-up or a click ends in update(), which
 * works everything out again from m_events, the clock and the settings. The hourly refresh only
 * asks the calendar to read again; the events come back through upcomingChanged. The tick and
 * wake-up callbacks empty their own CancelAction field before calling update(), so an empty field
 * means nothing is pending.
 */
#include "Skerrow/Features/Calendar/MeetingService.h"

#include "Skerrow/Features/Calendar/CalendarService.h"
#include "Skerrow/Platform/WebLink.h"
#include "SkerrowKit/Features/Calendar/MeetingAlert.h"
#include "SkerrowKit/Features/Calendar/MeetingLink.h"
#include "SkerrowKit/Support/Preferences.h"

#include <QLoggingCategory>

#include <algorithm>

namespace skerrow {
namespace {

Q_LOGGING_CATEGORY(meetingsLog, "com.vardel.brimlet.meetings")

void cancel(CancelAction& action)
{
    // The field is emptied before the action runs, so cancelling twice, or cancelling what was
    // never scheduled, does nothing.
    if (action) std::exchange(action, nullptr)();
}

}  // namespace

MeetingService::MeetingService(CalendarService& calendar, Context context, QObject* parent)
    : QObject(parent), m_calendar(&calendar), m_context(std::move(context))
{
    connect(&calendar, &CalendarService::upcomingChanged, this, [this](const std::vector<CalendarEvent>& upcoming) {
        m_events = upcoming;
        update();
    });
    // The signal brings only later changes, so the present list is copied here. update() is not
    // called: the callbacks are public fields that can be assigned only after construction.
    m_events = calendar.upcoming();
}

MeetingService::~MeetingService()
{
    cancel(m_stopwatchWake);
    cancel(m_wake);
    cancel(m_ticker);
    cancel(m_refresh);
}

int MeetingService::lead() const
{
    const auto stored = m_context.defaults.object(MeetingAlert::leadKey);
    if (!stored || !stored->is_number_integer()) return MeetingAlert::lead(std::nullopt);
    return MeetingAlert::lead(stored->get<long long>());
}

bool MeetingService::stopwatchOn() const
{
    return m_context.defaults.boolean(MeetingStopwatchRule::enabledKey).value_or(false);
}

void MeetingService::update()
{
    const Date now = m_context.clock();
    updateStopwatch(now);
    // A dismissal lasts as long as its occurrence is in the list. Pruning here keeps the set from
    // growing, and also means that stopping the service, which empties m_events, forgets every
    // dismissal.
    std::erase_if(m_dismissed, [this](const std::string& key) {
        return std::none_of(m_events.begin(), m_events.end(),
                            [&key](const CalendarEvent& e) { return MeetingAlert::occurrenceKey(e) == key; });
    });
    const int minutes = lead();
    const auto next = MeetingAlert::next(m_events, now, minutes, m_dismissed);
    // When the announced meeting changes from A to B, A is withdrawn before B is sent. The same id
    // is simply sent again with a new countdown.
    if (m_shown && (!next || MeetingAlert::activityID(*next) != *m_shown)) {
        qCDebug(meetingsLog, "reunião=%s saiu", m_shown->c_str());
        if (onActivity) onActivity(*m_shown, std::nullopt);
        m_shown.reset();
    }
    if (!next) {
        cancel(m_ticker);
    } else {
        m_shown = MeetingAlert::activityID(*next);
        const ActivityItem item = MeetingAlert::activity(*next, now);
        qCDebug(meetingsLog, "reunião=%s %s", m_shown->c_str(), item.title.c_str());
        if (onActivity) onActivity(*m_shown, item);
        // A pending tick is left alone: an update 10 seconds into the 15 does not push the next
        // one back.
        if (!m_ticker) {
            m_ticker = m_context.scheduler.schedule(tick, m_alive.guard([this] {
                m_ticker = nullptr;
                update();
            }));
        }
    }
    cancel(m_wake);
    if (const auto opens = MeetingAlert::nextWindowStart(m_events, now, minutes)) {
        m_wake = m_context.scheduler.schedule(*opens - now + lateBy, m_alive.guard([this] {
            m_wake = nullptr;
            update();
        }));
    }
}

void MeetingService::updateStopwatch(Date now)
{
    cancel(m_stopwatchWake);
    if (!stopwatchState) return;
    const bool enabled = stopwatchOn();
    // The rule is evaluated even when the setting is off, since it takes that as an input; only
    // the wake-up below is skipped.
    const auto action = m_rule.evaluate(m_events, now, enabled, stopwatchState());
    if (action.kind != MeetingStopwatchRule::Action::Kind::none) {
        qCDebug(meetingsLog, "cronômetro=%s",
                action.kind == MeetingStopwatchRule::Action::Kind::start ? "começa" : "pausa");
        if (onStopwatch) onStopwatch(action);
    }
    if (!enabled) return;
    if (const auto at = m_rule.nextWake(m_events, now)) {
        m_stopwatchWake = m_context.scheduler.schedule(*at - now + lateBy, m_alive.guard([this] {
            m_stopwatchWake = nullptr;
            update();
        }));
    }
}

void MeetingService::setActive(bool on)
{
    if (on) {
        if (!m_refresh) scheduleRefresh();
        return;
    }
    // Updating with an empty list withdraws the shown activity and stops the ticker, so no
    // separate teardown is needed.
    cancel(m_refresh);
    m_events.clear();
    update();
}

void MeetingService::scheduleRefresh()
{
    m_refresh = m_context.scheduler.schedule(refreshEvery, m_alive.guard([this] {
        reloadCalendar();
        scheduleRefresh();
    }));
}

void MeetingService::reloadCalendar()
{
    if (m_calendar) m_calendar->reload(m_context.clock());
}

void MeetingService::woke()
{
    if (isActive()) reloadCalendar();
}

bool MeetingService::activate(const std::string& id)
{
    const auto found = std::find_if(m_events.begin(), m_events.end(),
                                    [&id](const CalendarEvent& e) { return MeetingAlert::activityID(e) == id; });
    if (found == m_events.end()) return false;
    // Copied because update() runs outside callbacks, which could change m_events under the
    // iterator. The dismissal comes before the link is looked up, so a meeting without one is
    // dismissed although false is returned.
    const CalendarEvent event = *found;
    m_dismissed.insert(MeetingAlert::occurrenceKey(event));
    update();
    const auto link = MeetingLink::of(event);
    const auto url = link ? webLink(link->url) : std::nullopt;
    if (!url) return false;
    qCDebug(meetingsLog, "reunião=%s aberta", id.c_str());
    m_context.openURL(*url);
    return true;
}

}  // namespace skerrow
