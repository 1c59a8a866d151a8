#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"
#include "SkerrowKit/Support/Service.h"

#include <QObject>

#include <functional>
#include <optional>
#include <string_view>

namespace skerrow {

/// Whether the camera or the microphone is in use. Follows no device.
class PrivacyUseService : public QObject, public Service {
    Q_OBJECT

public:
    static constexpr std::string_view activityID = "privacy";

    explicit PrivacyUseService(QObject* parent = nullptr) : QObject(parent) {}

    std::function<void(std::optional<ActivityItem>)> onActivity;
    /// Whether the program's own camera runs, which is not counted.
    std::function<bool()> ownCameraRunning;

    bool isStarted() const { return m_started; }
    /// Re-reads the camera state.
    void cameraChanged() {}
    void start() override { m_started = true; }
    void stop() override { m_started = false; }

private:
    bool m_started = false;
};

}  // namespace skerrow
