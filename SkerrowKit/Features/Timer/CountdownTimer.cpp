/*
 * Runs one countdown, either plain or as a chain of focus and rest periods. Nothing ticks here: a
 * running state holds its end date, the time left is worked out from the `now` passed in, and
 * `check` has to be called for an ended period to move on. A plain countdown then becomes
 * finished, whereas a chain, marked by `cycle` being set, goes straight into its next period until
 * it is cancelled or replaced. The remaining functions turn the state, seconds and dates into
 * display text.
 */
#include "SkerrowKit/Features/Timer/CountdownTimer.h"

#include "SkerrowKit/Support/Localization.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdint>

namespace skerrow {

TimeInterval CountdownTimer::Cycle::duration() const
{
    switch (phase) {
    case Phase::focus: return pomodoroFocus;
    case Phase::rest: return pomodoroRest;
    case Phase::longRest: return pomodoroLongRest;
    }
    return pomodoroFocus;
}

std::string CountdownTimer::Cycle::phaseLabel() const
{
    switch (phase) {
    case Phase::focus: return L("Foco");
    case Phase::rest: return L("Pausa");
    case Phase::longRest: return L("Pausa longa");
    }
    return L("Foco");
}

int CountdownTimer::Cycle::setPosition() const
{
    // A focus under way isn't in `focusDone` yet, so it takes the next place. With sets of 4 and 2
    // focuses done, a focus is number 3, and a rest still belongs to number 2.
    if (phase == Phase::focus) return focusDone % focusesPerLongRest + 1;
    // The remainder keeps the dividend's sign, so a rest before any counted focus is 1.
    return std::max((focusDone - 1) % focusesPerLongRest, 0) + 1;
}

void CountdownTimer::start(TimeInterval length, Date now)
{
    // Without this, `check` would carry on an earlier chain when the plain countdown ends.
    cycle.reset();
    const TimeInterval clamped = std::min(std::max(length, minimumLength), maximumLength);
    state = State::running(now + clamped, clamped);
}

namespace {

// A title of blanks alone becomes none, so the activity gets no blank detail line.
std::optional<std::string> trimmedTitle(std::optional<std::string> title)
{
    if (!title) return std::nullopt;
    constexpr std::string_view blanks = " \t\n\r\v\f";
    const auto first = title->find_first_not_of(blanks);
    if (first == std::string::npos) return std::nullopt;
    const auto last = title->find_last_not_of(blanks);
    return title->substr(first, last - first + 1);
}

}  // namespace

void CountdownTimer::startPomodoro(std::optional<std::string> title, Date now)
{
    cycle = Cycle{Cycle::Phase::focus, trimmedTitle(std::move(title)), 0, std::nullopt};
    state = State::running(now + pomodoroFocus, pomodoroFocus);
}

void CountdownTimer::pause(Date now)
{
    // Once the end is reached, pausing does nothing and `check` can still complete the period,
    // instead of it freezing with no time left.
    if (state.phase != Phase::running || !(now < state.end)) return;
    state = State::paused(std::max(state.end - now, 0.0), state.total);
}

void CountdownTimer::resume(Date now)
{
    if (state.phase != Phase::paused) return;
    // The total stays as it was, so the fraction continues where it stopped: 300 of 1500 seconds
    // left is still 0.2.
    state = State::running(now + state.remaining, state.total);
}

void CountdownTimer::cancel()
{
    state = State::idle();
    cycle.reset();
}

void CountdownTimer::acknowledge()
{
    // Any other state is left alone, so a late call can't stop a countdown started in the
    // meantime.
    if (state.phase == Phase::finished) state = State::idle();
}

TimeInterval CountdownTimer::remaining(Date now) const
{
    switch (state.phase) {
    case Phase::running: return std::max(state.end - now, 0.0);
    case Phase::paused: return state.remaining;
    case Phase::finished:
    case Phase::idle: return 0;
    }
    return 0;
}

double CountdownTimer::fractionLeft(Date now) const
{
    // Guards the division below; written as a negation, the test also turns away a NaN total.
    if (!isInProgress() || !(state.total > 0)) return 0;
    return remaining(now) / state.total;
}

std::optional<Date> CountdownTimer::end() const
{
    if (state.phase == Phase::running) return state.end;
    return std::nullopt;
}

std::optional<TimeInterval> CountdownTimer::total() const
{
    if (isInProgress()) return state.total;
    return std::nullopt;
}

// True means the state changed. One call advances by one period at most, however long ago the end
// passed.
bool CountdownTimer::check(Date now, const SleepLog& sleepLog)
{
    if (state.phase != Phase::running || now < state.end) return false;
    if (!cycle) {
        state = State::finished(now);
        return true;
    }
    Cycle::Phase next = Cycle::Phase::focus;
    if (cycle->phase == Cycle::Phase::focus) {
        const Date end = state.end;
        // A focus whose end the sleep log covers isn't counted and leaves `lastFocusEnd` alone,
        // yet a rest still follows it.
        const bool counts = !sleepLog.covers(end);
        if (counts) {
            ++cycle->focusDone;
            cycle->lastFocusEnd = end;
        }
        // `counts` is needed here: with `focusDone` still at 0, an uncounted focus would pass the
        // remainder test and get the long rest.
        next = counts && cycle->focusDone % focusesPerLongRest == 0 ? Cycle::Phase::longRest : Cycle::Phase::rest;
    }
    cycle->phase = next;
    // The next period starts when the end was noticed: time asleep is not taken from it.
    state = State::running(now + cycle->duration(), cycle->duration());
    return true;
}

std::optional<ActivityItem> CountdownTimer::activity(Date now) const
{
    const std::string id(activityID);
    switch (state.phase) {
    case Phase::idle: return std::nullopt;
    case Phase::finished:
        return ActivityItem(id, ActivityKind::timerDone, L("Timer"), L("Terminou"), "bell.fill", ActivityTone::timer,
                            state.at + finishedDuration);
    case Phase::running:
    case Phase::paused: break;
    }
    std::string title = format(remaining(now));
    if (cycle) title = cycle->phaseLabel() + " " + title;
    const bool paused = state.phase == Phase::paused;
    // While paused, the pause text takes the place of the chain's title; a plain running countdown
    // has no detail.
    std::optional<std::string> detail = paused ? std::optional(L("Pausado")) : cycle ? cycle->title : std::nullopt;
    return ActivityItem(id, ActivityKind::timerRunning, std::move(title), std::move(detail), "timer",
                        paused ? ActivityTone::neutral : ActivityTone::timer, std::nullopt, cycle.has_value());
}

std::optional<std::string> CountdownTimer::stageLabel() const
{
    if (!cycle) return std::nullopt;
    return L("%@ %ld de %ld", cycle->phaseLabel(), cycle->setPosition(), focusesPerLongRest);
}

std::string CountdownTimer::clockText(std::int64_t s)
{
    // Hours appear from 3600 on, and the leading field isn't padded: 125 gives "2:05" and 3725
    // gives "1:02:05".
    const std::int64_t minutes = s % 3600 / 60;
    if (s < 3600) return formatted("%" PRId64 ":%02" PRId64, {minutes, s % 60});
    return formatted("%" PRId64 ":%02" PRId64 ":%02" PRId64, {s / 3600, minutes, s % 60});
}

std::string CountdownTimer::format(TimeInterval seconds)
{
    // Rounded up, so the text never shows 0 while time is left.
    return clockText(static_cast<std::int64_t>(std::ceil(seconds)));
}

std::string CountdownTimer::totalCaption(TimeInterval seconds)
{
    // At least 1, so 20 seconds, which round to 0, still read as one minute.
    const auto minutes = std::max(static_cast<std::int64_t>(std::round(seconds / 60)), std::int64_t{1});
    return L("%ld MIN", minutes);
}

std::string CountdownTimer::durationLabel(TimeInterval seconds)
{
    // The branches work on rounded minutes: 2700 seconds take the minutes form with 45, 3600 the
    // hours form with 1, and 5400 the mixed form with 1 and 30.
    const auto m = static_cast<std::int64_t>(std::round(seconds / 60));
    if (m < 1) return L("%ld min", std::int64_t{0});
    if (m >= 60 && m % 60 == 0) return L("%ld h", m / 60);
    if (m > 60) return L("%ld h %ld min", m / 60, m % 60);
    return L("%ld min", m);
}

std::string CountdownTimer::endsAtLabel(Date end, const Calendar& calendar)
{
    const auto parts = calendar.components(end);
    // When the calendar gives no components, the label is still built, with an empty clock part.
    const std::string clock = parts ? formatted("%02d:%02d", {parts->hour, parts->minute}) : std::string();
    return L("Termina às %@", clock);
}

}  // namespace skerrow
