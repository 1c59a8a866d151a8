#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace skerrow::test {

/// python3-dbusmock's logind on a private system bus: it hands out inhibitor descriptors, lists the inhibitors
/// whose descriptors are still open, and emits the signals it is told to. Stopped when it goes.
class MockLogind {
public:
    static inline const QString service = QStringLiteral("org.freedesktop.login1");

    explicit MockLogind(const QString& busAddress);
    ~MockLogind();
    MockLogind(const MockLogind&) = delete;
    MockLogind& operator=(const MockLogind&) = delete;

    /// Waits until the mock owns its name on the bus.
    static bool cameUp(QDBusConnection& bus);
    static bool emitPrepareForSleep(QDBusConnection& bus, bool starting);
    /// "what|who|why|mode" of every inhibitor held; empty when the call fails.
    static QStringList inhibitors(QDBusConnection& bus);

private:
    QProcess m_process;
};

}  // namespace skerrow::test
