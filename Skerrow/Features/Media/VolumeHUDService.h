#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"
#include "SkerrowKit/Support/Service.h"

#include <QObject>

#include <functional>
#include <optional>

namespace skerrow {

/// The volume display of the output device. Listens to no device.
class VolumeHUDService : public QObject, public Service {
    Q_OBJECT

public:
    explicit VolumeHUDService(QObject* parent = nullptr) : QObject(parent) {}

    std::function<void(std::optional<ActivityItem>)> onActivity;
    std::function<bool()> isIslandOpen;

    /// Attaches to the default output device; nothing when started.
    void start() override { m_started = true; }
    /// Detaches; nothing when stopped.
    void stop() override { m_started = false; }
    bool isStarted() const { return m_started; }

private:
    bool m_started = false;
};

}  // namespace skerrow
