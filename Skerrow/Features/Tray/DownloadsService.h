#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"

#include <QObject>

#include <functional>

namespace skerrow {

/// The watch of the Downloads folder. Watches nothing.
class DownloadsService : public QObject {
    Q_OBJECT

public:
    explicit DownloadsService(QObject* parent = nullptr) : QObject(parent) {}

    std::function<void(const ActivityItem&)> onNotice;

    /// Starts watching the Downloads folder.
    void start() { m_started = true; }
    bool isStarted() const { return m_started; }

private:
    bool m_started = false;
};

}  // namespace skerrow
