#include "Skerrow/Platform/OnDeviceModel.h"

#include <QTimer>

#include <memory>

namespace skerrow {

void OnDeviceModel::respond(const std::string&, const std::string&, std::function<void(Answer)> done)
{
    QTimer::singleShot(0, [done = std::move(done)] { done(TextAssist::ModelError::unavailable); });
}

OnDeviceModel::Cancel OnDeviceModel::stream(const std::string&, const std::string&, Snapshot, End end)
{
    auto live = std::make_shared<bool>(true);
    QTimer::singleShot(0, [live, end = std::move(end)] {
        if (*live) end(TextAssist::ModelError::unavailable);
    });
    return [live] { *live = false; };
}

}  // namespace skerrow
