#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"

#include <QObject>

#include <functional>
#include <optional>
#include <string>

namespace skerrow {

/// Connect and disconnect notices of Bluetooth devices. Follows no adapter.
class BluetoothService : public QObject {
    Q_OBJECT

public:
    explicit BluetoothService(QObject* parent = nullptr) : QObject(parent) {}

    std::function<void(const std::string& id, std::optional<ActivityItem>)> onActivity;

    /// Re-reads whether the Bluetooth module is on and follows the devices or stops.
    void refresh() {}
};

}  // namespace skerrow
