#pragma once

#include <QProcess>
#include <QString>

#include <filesystem>

namespace skerrow::test {

/// A real Secret Service for a test: gnome-keyring's daemon on the test's own bus, with a login keyring made
/// and unlocked under the test's home. The process's own session bus becomes that bus (libsecret reads no
/// other). Stopped when it goes.
class PrivateKeyring {
public:
    PrivateKeyring(const std::filesystem::path& home, const QString& busAddress);
    ~PrivateKeyring();
    PrivateKeyring(const PrivateKeyring&) = delete;
    PrivateKeyring& operator=(const PrivateKeyring&) = delete;

    /// The service answers on the bus.
    bool isRunning() const { return m_running; }
    /// Locks the login keyring, as the desktop does on a screen lock; true when it did.
    bool lock();

private:
    QString m_address;
    QProcess m_daemon;
    bool m_running = false;
};

}  // namespace skerrow::test
