#pragma once

#include "Skerrow/Platform/AutostartEntry.h"
#include "SkerrowKit/Config/LoginItemState.h"

#include <QObject>
#include <QString>

#include <optional>
#include <string>

namespace skerrow {

class Preferences;

/// Starting the program at login, through the desktop's autostart entry.
class LoginItemService : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool on READ isOn NOTIFY stateChanged)
    Q_PROPERTY(QString lastError READ lastErrorText NOTIFY lastErrorChanged)

public:
    /// Reads the state, then repairs, from an installed copy only, a registration that the user wanted and lost,
    /// and an entry that starts a program that is gone or not installed (a build in a clone). `executable` is the
    /// running program's path, empty when unknown; `home` is the user's home folder.
    LoginItemService(Preferences& defaults, AutostartEntry entry, std::string executable, std::string home,
                     QObject* parent = nullptr);

    LoginItemState state() const { return m_state; }
    bool isOn() const { return LoginItemStates::isOn(m_state); }
    const std::optional<std::string>& lastError() const { return m_lastError; }

    /// Reads the state: unavailable without a known program path, else whether the entry starts the program.
    void refresh();
    /// Stores the wish, then writes (on) or removes (off) the entry.
    void set(bool on);

    /// Folders from which a copy counts as installed: only such a copy is registered again on its own.
    static bool isInstalledLocation(const std::string& executable, const std::string& home);

signals:
    void stateChanged(skerrow::LoginItemState state);
    void lastErrorChanged(const QString& lastError);

private:
    void repair();
    void setState(LoginItemState state);
    void setLastError(std::optional<std::string> error);
    QString lastErrorText() const { return m_lastError ? QString::fromStdString(*m_lastError) : QString(); }

    Preferences& m_preferences;
    AutostartEntry m_entry;
    std::string m_executable;
    std::string m_home;
    LoginItemState m_state = LoginItemState::disabled;
    std::optional<std::string> m_lastError;
};

}  // namespace skerrow
