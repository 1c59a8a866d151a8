#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"

#include <QObject>

#include <functional>
#include <optional>

namespace skerrow {

/// The watch of a screen region of another window. Watches nothing.
class RegionWatchService : public QObject {
    Q_OBJECT

public:
    explicit RegionWatchService(QObject* parent = nullptr) : QObject(parent) {}

    std::function<void(std::optional<ActivityItem>)> onActivity;
};

}  // namespace skerrow
