#pragma once

#include <QProcess>
#include <QString>

#include <filesystem>

namespace skerrow::test {

/// A D-Bus daemon of the test's own, listening in a temporary folder; it stands for the session or the system
/// bus alike. It starts the programs installed for the session bus, in the environment of the test at its start.
/// Stopped when it goes.
class PrivateBus {
public:
    explicit PrivateBus(const std::filesystem::path& folder);
    /// Under a configuration of the test's own (what it may start, whom it refuses).
    PrivateBus(const std::filesystem::path& folder, const std::filesystem::path& config);
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    /// The bus address, empty when the daemon did not start.
    const QString& address() const { return m_address; }
    /// Ends the daemon now, as a bus that goes away.
    void stop();

private:
    QProcess m_daemon;
    QString m_address;
};

}  // namespace skerrow::test
