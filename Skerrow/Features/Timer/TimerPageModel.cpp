/*
 * Turns the timer service's state into texts, tick counts and lists for the views, computed afresh
 * at each read; the model itself keeps only whether it is shown and whether a clock step was held
 * back. Every property but `presets` shares the one `changed` signal, so a single emission makes
 * the bindings read them all again. Actions go the other way, into the service, whose own signals
 * then come back through the constructor's connections. The dial, ruler and ring helpers only
 * calculate from their arguments, except `dialTo`, which also writes the draft.
 */
#include "Skerrow/Features/Timer/TimerPageModel.h"

#include "Skerrow/Platform/QtText.h"
#include "SkerrowKit/Features/Timer/TimerTicks.h"
#include "SkerrowKit/Support/Localization.h"

#include <QVariantMap>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace skerrow {
namespace {

using Phase = CountdownTimer::Phase;

}  // namespace

TimerPageModel::TimerPageModel(TimerService& service, std::function<void()> openTab, QObject* parent)
    : QObject(parent), m_service(service), m_openTab(std::move(openTab))
{
    // Clock steps pass through `tick`, which holds them back while hidden; the other signals go
    // straight to `changed`, so a new state reaches even hidden views at once.
    connect(&m_service, &TimerService::nowChanged, this, &TimerPageModel::tick);
    for (const auto signal :
         {&TimerService::draftMinutesChanged, &TimerService::modeChanged, &TimerService::streakChanged}) {
        connect(&m_service, signal, this, &TimerPageModel::changed);
    }
    // Connected outside the loop because these two signals carry a value: their pointer types
    // differ from the list's and from each other. Qt drops the argument on the way to `changed`.
    connect(&m_service, &TimerService::timerChanged, this, &TimerPageModel::changed);
    connect(&m_service, &TimerService::stopwatchChanged, this, &TimerPageModel::changed);
}

void TimerPageModel::setShown(bool shown)
{
    m_shown = shown;
    // The flag is read and cleared in one step, and only when showing: ten steps held back give
    // one `changed`, and an opening with none held back gives no signal.
    if (shown && std::exchange(m_stale, false)) emit changed();
}

void TimerPageModel::tick()
{
    if (!m_shown) {
        m_stale = true;
        return;
    }
    emit changed();
}

QString TimerPageModel::mode() const { return qtext(TimerModes::rawValue(m_service.mode())); }

void TimerPageModel::setMode(const QString& mode)
{
    // A text that names no mode is ignored and the current mode stays.
    if (const auto chosen = TimerModes::fromRawValue(mode.toStdString())) m_service.setMode(*chosen);
}

QString TimerPageModel::state() const
{
    switch (m_service.timer().state.phase) {
    case Phase::running: return QStringLiteral("running");
    case Phase::paused: return QStringLiteral("paused");
    case Phase::finished: return QStringLiteral("finished");
    case Phase::idle: break;
    }
    return QStringLiteral("idle");
}

// The service stores the number as given, so the range is kept here; the property, `dialTo` and
// `adjustDraft` all write through this method.
void TimerPageModel::setDraftMinutes(int minutes) { m_service.setDraftMinutes(TimerRulerMath::clamp(minutes)); }

QString TimerPageModel::timeText() const
{
    const auto& timer = m_service.timer();
    if (timer.state.phase == Phase::finished) return QStringLiteral("0:00");
    // Reads the published `now` rather than the live clock, so all the values read after one
    // update agree on the moment.
    return qtext(CountdownTimer::format(timer.remaining(m_service.now())));
}

int TimerPageModel::lit() const
{
    const auto& timer = m_service.timer();
    // A finished countdown lights the whole ring, whatever fraction is left.
    if (timer.state.phase == Phase::finished) return TimerTicks::count;
    return TimerTicks::lit(timer.fractionLeft(m_service.now()), TimerTicks::count);
}

QString TimerPageModel::totalCaption() const
{
    const auto total = m_service.timer().total();
    return total ? qtext(CountdownTimer::totalCaption(*total)) : QString();
}

QString TimerPageModel::endsAt() const { return qtext(m_service.endsAtLabel().value_or("")); }

// Falls back in steps: a general name without a cycle, then the cycle's own title, then its phase
// label.
QString TimerPageModel::headline() const
{
    const auto& cycle = m_service.timer().cycle;
    if (!cycle) return qtext(L("Timer"));
    return qtext(cycle->title ? *cycle->title : cycle->phaseLabel());
}

// Empty for a cycle without a title, where `headline` would give the phase label.
QString TimerPageModel::cycleTitle() const
{
    const auto& cycle = m_service.timer().cycle;
    return cycle && cycle->title ? qtext(*cycle->title) : QString();
}

QString TimerPageModel::phaseLabel() const
{
    const auto& cycle = m_service.timer().cycle;
    return cycle ? qtext(cycle->phaseLabel()) : QString();
}

QString TimerPageModel::stageLabel() const { return qtext(m_service.timer().stageLabel().value_or("")); }

bool TimerPageModel::inFocus() const
{
    const auto& cycle = m_service.timer().cycle;
    return cycle && cycle->phase == CountdownTimer::Cycle::Phase::focus;
}

int TimerPageModel::setPosition() const
{
    const auto& cycle = m_service.timer().cycle;
    return cycle ? cycle->setPosition() : 1;
}

QString TimerPageModel::streakText() const
{
    const int days = streakDays();
    // Only 1 takes the singular; 0 goes with the plural.
    return qtext(days == 1 ? L("1 dia") : L("%ld dias", days));
}

QString TimerPageModel::streakLabel() const { return qtext(PomodoroStreak::label(streakDays())); }

QString TimerPageModel::stopwatchState() const
{
    const auto& watch = m_service.stopwatch();
    if (watch.isRunning()) return QStringLiteral("running");
    return watch.isPaused() ? QStringLiteral("paused") : QStringLiteral("idle");
}

QString TimerPageModel::stopwatchText() const
{
    return qtext(Stopwatch::format(m_service.stopwatch().elapsed(m_service.now())));
}

int TimerPageModel::stopwatchLit() const
{
    return TimerTicks::stopwatchLit(m_service.stopwatch().elapsed(m_service.now()), TimerTicks::count);
}

QString TimerPageModel::lapLine() const
{
    const auto& watch = m_service.stopwatch();
    if (watch.laps.empty()) return {};
    // Names the lap under way, which is not in `laps` yet: with two laps stored the number is 3.
    return qtext(L("Volta %ld", watch.laps.size() + 1) + " " + Stopwatch::format(watch.currentLap(m_service.now())));
}

QVariantList TimerPageModel::laps() const
{
    const auto& watch = m_service.stopwatch();
    QVariantList rows;
    for (auto lap = watch.laps.rbegin(); lap != watch.laps.rend(); ++lap) {
        // `mark` is a fixed word for views to compare, `markText` its localized form for display;
        // both are empty for a lap without a mark.
        const auto mark = watch.mark(*lap);
        const QString markText = !mark                               ? QString()
                                 : *mark == Stopwatch::Mark::fastest ? qtext(L("Mais rápida"))
                                                                     : qtext(L("Mais lenta"));
        const QString title = qtext(L("Volta %ld", lap->number));
        const QString split = qtext(Stopwatch::format(lap->split));
        rows.append(QVariantMap{
            {QStringLiteral("number"), lap->number},
            {QStringLiteral("title"), title},
            {QStringLiteral("split"), split},
            {QStringLiteral("mark"), !mark                               ? QString()
                                     : *mark == Stopwatch::Mark::fastest ? QStringLiteral("fastest")
                                                                         : QStringLiteral("slowest")},
            {QStringLiteral("markText"), markText},
            {QStringLiteral("accessible"),
             markText.isEmpty() ? title + QStringLiteral(", ") + split
                                : title + QStringLiteral(", ") + split + QStringLiteral(", ") + markText},
        });
    }
    return rows;
}

QVariantList TimerPageModel::presets() const
{
    QVariantList chips;
    for (const double seconds : CountdownTimer::presets) {
        // The cast drops part minutes (90 s would give 1), and the label is built from the cut
        // number so that the two agree.
        const int minutes = static_cast<int>(seconds / 60);
        chips.append(QVariantMap{{QStringLiteral("minutes"), minutes},
                                 {QStringLiteral("label"), qtext(CountdownTimer::durationLabel(minutes * 60.0))}});
    }
    return chips;
}

namespace {

// Shared by the three set-up methods, so time, caption and ring describe the same length. The
// draft is ignored for a pomodoro; otherwise a draft of 10 gives 600 s.
double setupSeconds(bool pomodoro, int draft) { return pomodoro ? CountdownTimer::pomodoroFocus : draft * 60.0; }

}  // namespace

QString TimerPageModel::setupTime(bool pomodoro, int draft) const
{
    return qtext(CountdownTimer::format(setupSeconds(pomodoro, draft)));
}

QString TimerPageModel::setupCaption(bool pomodoro, int draft) const
{
    return qtext(CountdownTimer::totalCaption(setupSeconds(pomodoro, draft)));
}

int TimerPageModel::setupLit(bool pomodoro, int draft) const
{
    // Rounded because a quotient a hair under 25 would become 24 by the cast alone.
    const auto minutes = static_cast<int>(std::round(setupSeconds(pomodoro, draft) / 60));
    return TimerTicks::idleLit(minutes, TimerTicks::count);
}

// Returns the dial's own minute, not the clamped draft, so the next step of a drag goes on from
// the dial's reading even where the clamp stored another number. A negative `previous` means there
// is no earlier reading.
int TimerPageModel::dialTo(double dx, double dy, int previous)
{
    const int minutes = TimerTicks::minutes(dx, dy, previous < 0 ? std::nullopt : std::optional(previous));
    setDraftMinutes(minutes);
    return minutes;
}

void TimerPageModel::adjustDraft(int by) { setDraftMinutes(draftMinutes() + by); }

int TimerPageModel::rulerMinutes(int start, double translation, double step) const
{
    return TimerRulerMath::minutes(start, translation, step);
}

QVariantList TimerPageModel::rulerMarks(double width, double step, int minutes) const
{
    QVariantList marks;
    const double centre = width / 2;
    for (int v = TimerRulerMath::minMinutes; v <= TimerRulerMath::maxMinutes; ++v) {
        // `minutes` sits at the centre and each minute is `step` away: with width 300, step 10 and
        // 25 minutes, 30 lands at 150 + 50 = 200. The test below then keeps 9 to 41, up to 20
        // points past each edge, and being negated it also drops an x that is not a number.
        const double x = centre + step * (v - minutes);
        // Only the visible neighbourhood is made.
        if (!(x > -20 && x < width + 20)) continue;
        marks.append(
            QVariantMap{{QStringLiteral("value"), v}, {QStringLiteral("x"), x}, {QStringLiteral("major"), v % 5 == 0}});
    }
    return marks;
}

QString TimerPageModel::durationLabel(int minutes) const
{
    return qtext(CountdownTimer::durationLabel(minutes * 60.0));
}

// Proportional to a ring of 156 points with ticks of 9: a side of 104 gives 6, and from 52 down
// the length stays at 3.
double TimerPageModel::tickLength(double side) const { return std::max(9 * side / 156, 3.0); }

double TimerPageModel::tickThickness(double side) const { return std::max(2.5 * side / 156, 1.2); }

QVariantList TimerPageModel::ringTicks(double side) const
{
    // For a side of 156 the length is 9, so the outline is 147 wide and each centre moves by 4.5
    // in both directions. Angles arrive in radians and leave in degrees.
    const double length = tickLength(side);
    QVariantList ticks;
    for (const auto& tick : TimerTicks::positions(side - length, side - length, 22 * side / 156, TimerTicks::count)) {
        // Centred on the outline shrunk by one tick length, so no tick reaches past the square.
        ticks.append(QVariantMap{{QStringLiteral("x"), tick.x + length / 2},
                                 {QStringLiteral("y"), tick.y + length / 2},
                                 {QStringLiteral("rotation"), tick.angle * 180 / std::numbers::pi}});
    }
    return ticks;
}

double TimerPageModel::homeRingSide(double width, double height, bool active) const
{
    const double inner = width - 32;
    const double reserve = height >= 130 ? (active ? 70 : 64) : (active ? 60 : 56);
    // The smallest of the three limits wins: an active tile of 160 by 150 allows 120, 128 and 80,
    // so 80. The floor of 44 is applied last and holds even where the tile has less room than
    // that.
    return std::max(44.0, std::min({120.0, inner, height - reserve}));
}

void TimerPageModel::start() { m_service.startCountdown(); }

void TimerPageModel::startPomodoro(const QString& title)
{
    // Only a null text means no title; an empty one that is not null is passed on as a title.
    m_service.startPomodoro(title.isNull() ? std::nullopt : std::optional(title.toStdString()));
}

}  // namespace skerrow
