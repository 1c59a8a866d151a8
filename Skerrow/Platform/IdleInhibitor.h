#pragma once

#include "Skerrow/Platform/Descriptor.h"

#include <QDBusConnection>
#include <QString>

namespace skerrow {

/// Keeps the machine from falling asleep while idle, for as long as it is held.
class IdleInhibitor {
public:
    virtual ~IdleInhibitor() = default;

    /// Takes the inhibitor if it is not held; whether it is held afterwards.
    virtual bool hold() = 0;
    /// Gives it back; nothing when it is not held.
    virtual void release() = 0;
};

/// logind's idle lock: `Inhibit("idle", …, "block")` on the system bus gives a descriptor that holds the lock
/// until it is closed (a crash closes it too). The call waits at most a second, so an absent or stuck logind
/// leaves the machine unheld rather than the island frozen.
class LogindIdleInhibitor : public IdleInhibitor {
public:
    LogindIdleInhibitor(QDBusConnection systemBus, QString why);

    bool hold() override;
    void release() override { m_lock.reset(); }

private:
    QDBusConnection m_bus;
    QString m_why;
    Descriptor m_lock;
};

}  // namespace skerrow
