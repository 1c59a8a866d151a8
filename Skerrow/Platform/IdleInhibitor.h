#pragma once

#include "Skerrow/Platform/Descriptor.h"
#include "SkerrowKit/Features/Shortcuts/IdleLockRefusal.h"

#include <QDBusConnection>
#include <QString>

#include <optional>

namespace skerrow {

/// Keeps the machine from falling asleep while idle, for as long as it is held.
class IdleInhibitor {
public:
    virtual ~IdleInhibitor() = default;

    /// Takes the inhibitor if it is not held; whether it is held afterwards.
    virtual bool hold() = 0;
    /// Gives it back; nothing when it is not held.
    virtual void release() = 0;
    /// Why the last `hold` did not hold; nothing after one that held.
    virtual std::optional<IdleLockRefusal> refusal() const { return std::nullopt; }
    /// False where no lock can ever be had, known before any is asked for.
    virtual bool available() const { return true; }
};

/// logind's idle lock: `Inhibit("idle", …, "block")` on the system bus gives a descriptor that holds the lock
/// until it is closed (a crash closes it too). The call waits at most a second, so an absent or stuck logind
/// leaves the machine unheld rather than the island frozen.
class LogindIdleInhibitor : public IdleInhibitor {
public:
    LogindIdleInhibitor(QDBusConnection systemBus, QString why);

    bool hold() override;
    void release() override { m_lock.reset(); }
    std::optional<IdleLockRefusal> refusal() const override { return m_refusal; }
    bool available() const override { return m_bus.isConnected(); }

private:
    bool refuse(IdleLockRefusal refusal);

    QDBusConnection m_bus;
    QString m_why;
    Descriptor m_lock;
    std::optional<IdleLockRefusal> m_refusal;
};

}  // namespace skerrow
