#include "SkerrowKit/Island/TimerEdge.h"

#include <algorithm>
#include <cmath>

namespace skerrow::TimerEdge {

double fractionLeft(const CountdownTimer::State& state, Date now)
{
    if (state.total <= 0) return 0;
    switch (state.phase) {
    case CountdownTimer::Phase::running: return std::clamp(std::max(state.end - now, 0.0) / state.total, 0.0, 1.0);
    case CountdownTimer::Phase::paused: return std::clamp(state.remaining / state.total, 0.0, 1.0);
    case CountdownTimer::Phase::finished:
    case CountdownTimer::Phase::idle: return 0;
    }
    return 0;
}

std::optional<Progress> progress(const CountdownTimer& timer, const Stopwatch& stopwatch, Date now)
{
    const auto phase = timer.state.phase;
    if (phase == CountdownTimer::Phase::running || phase == CountdownTimer::Phase::paused) {
        return Progress{fractionLeft(timer.state, now), phase == CountdownTimer::Phase::paused};
    }
    const bool running = stopwatch.running && stopwatch.startedAt;
    if (!running && stopwatch.elapsed <= 0) return std::nullopt;
    const double elapsed = stopwatch.elapsed + (running ? std::max(now - *stopwatch.startedAt, 0.0) : 0.0);
    return Progress{std::fmod(elapsed, 60.0) / 60.0, !running};
}

std::vector<Bar> bars(double width, double inset, double gap, double fraction)
{
    if (!(width > 2 * inset) || !std::isfinite(fraction)) return {};
    const double lit = std::clamp(fraction, 0.0, 1.0);
    const double span = width - 2 * inset;
    const double notch = std::min(gap, span);
    if (!(notch > 0)) return {{inset, span, lit * span}};
    const double length = (width - notch) / 2 - 2 * inset;
    if (!(length > 0)) return {};
    const double total = lit * 2 * length;
    return {{inset, length, std::min(length, total)}, {inset + (width + notch) / 2, length, std::max(total - length, 0.0)}};
}

}  // namespace skerrow::TimerEdge
