/*
 * Holds logind's idle lock as an open file descriptor: hold asks for it over the system bus and
 * keeps a copy, and release closes that copy. Each failure is recorded with its reason, which the
 * next success clears. The call blocks the calling thread until logind answers or the timeout
 * passes.
 */
#include "Skerrow/Platform/IdleInhibitor.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QLoggingCategory>

#include <fcntl.h>

namespace skerrow {
namespace {

Q_LOGGING_CATEGORY(inhibitLog, "com.vardel.brimlet.awake")

constexpr int callTimeout = 1000;

}  // namespace

LogindIdleInhibitor::LogindIdleInhibitor(QDBusConnection systemBus, QString why)
    : m_bus(std::move(systemBus)), m_why(std::move(why))
{
}

bool LogindIdleInhibitor::hold()
{
    // Asking twice keeps the one lock, so a single release is enough.
    if (m_lock) return true;
    if (!m_bus.isConnected()) {
        qCInfo(inhibitLog, "no system bus: the machine is not kept awake");
        return refuse(IdleLockRefusal::noSystemBus);
    }
    auto call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
    // In logind's order: what is inhibited, who asks, why, and the mode.
    call << QStringLiteral("idle") << QStringLiteral("Brimlet") << m_why << QStringLiteral("block");
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, callTimeout);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1) {
        qCInfo(inhibitLog, "logind refused the idle lock: %s", qPrintable(reply.errorMessage()));
        return refuse(IdleLockRefusals::fromBusError(reply.errorName().toStdString()));
    }
    const auto descriptor = qdbus_cast<QDBusUnixFileDescriptor>(reply.arguments().constFirst());
    // The message's descriptor closes with it: keep a copy of our own.
    const int fd = descriptor.isValid() ? ::fcntl(descriptor.fileDescriptor(), F_DUPFD_CLOEXEC, 0) : -1;
    // Covers both an answer of another type, which casts to an invalid descriptor, and a copy that
    // failed.
    if (fd < 0) {
        qCInfo(inhibitLog, "logind's answer carried no descriptor");
        return refuse(IdleLockRefusal::denied);
    }
    m_lock.reset(fd);
    m_refusal.reset();
    qCDebug(inhibitLog, "holding the idle lock");
    return true;
}

// Gives false in every case, so that hold can record the reason and return in one statement.
bool LogindIdleInhibitor::refuse(IdleLockRefusal refusal)
{
    m_refusal = refusal;
    return false;
}

}  // namespace skerrow
