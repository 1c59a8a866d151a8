#pragma once

#include "tests/support/PrivateBus.h"

#include <QDBusConnection>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace skerrow::test {

/// The real Gnote on a session bus of the test's own, which starts it on the first call as a desktop's bus would,
/// with the test's X display and home. The test reads the notes back through Gnote's own remote control; the Gnote
/// started ends with this.
class PrivateGnote {
public:
    explicit PrivateGnote(const std::filesystem::path& folder);
    ~PrivateGnote();
    PrivateGnote(const PrivateGnote&) = delete;
    PrivateGnote& operator=(const PrivateGnote&) = delete;

    /// Whether the bus runs.
    bool isUp() const { return !m_bus.address().isEmpty(); }
    /// A connection of its own to the bus, for the code under test; it ends with this.
    QDBusConnection connect(const QString& name);
    /// Waits for one method of the remote control, tried again while Gnote is still starting; nothing on an error.
    std::optional<QVariant> call(const QString& method, const QVariantList& arguments = {});
    /// Every note's title, as Gnote has it.
    std::vector<std::string> titles();
    std::string contents(const std::string& uri);

private:
    PrivateBus m_bus;
    QStringList m_names;
    QDBusConnection m_test;
};

}  // namespace skerrow::test
