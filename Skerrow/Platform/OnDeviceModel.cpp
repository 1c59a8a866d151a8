/*
 * Turns every request away the same way: `respond` goes through `stream`, whose zero-delay timer
 * reports `unavailable` on a later turn of the event loop.
 */
#include "Skerrow/Platform/OnDeviceModel.h"

#include <QTimer>

#include <memory>

namespace skerrow {

OnDeviceModel::Cancel OnDeviceModel::respond(const std::string& instructions, const std::string& prompt,
                                             std::function<void(Answer)> done)
{
    return OnDeviceModel::stream(instructions, prompt, {},
                                 [done = std::move(done)](auto) { done(TextAssist::ModelError::unavailable); });
}

OnDeviceModel::Cancel OnDeviceModel::stream(const std::string&, const std::string&, Snapshot, End end)
{
    // Shared by the timer and the returned cancel, so either may outlive the other.
    auto live = std::make_shared<bool>(true);
    QTimer::singleShot(0, [live, end = std::move(end)] {
        if (*live) end(TextAssist::ModelError::unavailable);
    });
    return [live] { *live = false; };
}

}  // namespace skerrow
