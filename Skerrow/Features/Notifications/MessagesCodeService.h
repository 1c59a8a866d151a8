#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"
#include "SkerrowKit/Support/Service.h"

#include <QObject>

#include <functional>
#include <optional>
#include <string_view>

namespace skerrow {

/// Verification codes from text messages. Linux has no messages store to read, so nothing ever shows.
class MessagesCodeService : public QObject, public Service {
    Q_OBJECT

public:
    static constexpr std::string_view activityID = "otp";

    explicit MessagesCodeService(QObject* parent = nullptr) : QObject(parent) {}

    std::function<void(std::optional<ActivityItem>)> onActivity;

    void start() override { m_started = true; }
    /// Stops both timers and forgets the current code.
    void stop() override { m_started = false; }
    bool isStarted() const { return m_started; }

    /// There is no access setting to open on Linux: nothing happens.
    void openFullDiskAccessSettings() {}

private:
    bool m_started = false;
};

}  // namespace skerrow
