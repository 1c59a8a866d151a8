#pragma once

#include <QObject>

namespace skerrow {

/// Checking for updates. A Linux build carries no update feed, so there is never an updater: the status menu
/// offers no check and nothing is fetched.
class UpdaterService : public QObject {
    Q_OBJECT

public:
    explicit UpdaterService(QObject* parent = nullptr);

    /// Whether an updater exists; only with a valid https feed and public key.
    bool hasController() const { return m_hasController; }
    /// The user's check from the menu; nothing without an updater.
    void checkForUpdates() {}

private:
    bool m_hasController = false;
};

}  // namespace skerrow
