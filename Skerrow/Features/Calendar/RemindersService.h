#pragma once

#include <QObject>

namespace skerrow {

/// The reminder lists. Reads no reminders yet.
class RemindersService : public QObject {
    Q_OBJECT

public:
    explicit RemindersService(QObject* parent = nullptr) : QObject(parent) {}

    void setActive(bool active) { m_active = active; }
    bool isActive() const { return m_active; }
    /// When active, re-reads the access and the lists.
    void reload() {}
    void allow() {}

private:
    bool m_active = false;
};

}  // namespace skerrow
