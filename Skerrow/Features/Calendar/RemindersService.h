#pragma once

#include "SkerrowKit/Support/Service.h"

#include <QObject>

namespace skerrow {

/// The reminder lists. Reads no reminders.
class RemindersService : public QObject, public Service {
    Q_OBJECT

public:
    explicit RemindersService(QObject* parent = nullptr) : QObject(parent) {}

    /// Follows its source while started.
    void start() override { m_active = true; }
    void stop() override { m_active = false; }
    bool isActive() const { return m_active; }
    /// When active, re-reads the access and the lists.
    void reload() {}
    void allow() {}

private:
    bool m_active = false;
};

}  // namespace skerrow
