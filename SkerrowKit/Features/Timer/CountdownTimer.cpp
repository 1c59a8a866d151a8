#include "SkerrowKit/Features/Timer/CountdownTimer.h"

namespace skerrow {

void Stopwatch::start(Date now, std::optional<std::string> newLabel)
{
    if (running) return;
    running = true;
    startedAt = now;
    label = std::move(newLabel);
}

void Stopwatch::pause(Date now)
{
    if (!running || !startedAt) return;
    elapsed += now - *startedAt;
    running = false;
    startedAt.reset();
}

}  // namespace skerrow
