#pragma once

#include "Skerrow/Agents/HookServer.h"
#include "SkerrowKit/Agents/AgentSession.h"
#include "SkerrowKit/Agents/SessionBoard.h"
#include "SkerrowKit/Support/Date.h"
#include "SkerrowKit/Support/Preferences.h"
#include "SkerrowKit/Support/UserFolders.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace skerrow {

/// The remote bridge, on the main thread: the sessions of a server's agents, whose hook payloads an SSH tunnel
/// forwards to `vps.sock` beside the hook socket. The socket is open while the bridge is started and its switch is
/// on; its messages are read on the server's thread and folded into a board of the bridge's own on the main
/// thread. Nothing remote decides anything: every connection closes without a reply.
class RemoteBridge : public QObject {
    Q_OBJECT

public:
    /// Opens nothing until `start()`. `clock` dates the forwarded events.
    RemoteBridge(Preferences& preferences, UserFolders folders, std::function<Date()> clock, QObject* parent = nullptr);
    ~RemoteBridge() override;

    /// The socket, beside the hook socket; the settings window builds the tunnel command with it.
    std::string socketPath() const;
    /// The server of the socket while it is open.
    HookServer* server() const { return m_server.get(); }
    /// The forwarded sessions by attention, each published with the remote host.
    std::vector<AgentSession> sessions() const;
    bool hasSessions() const { return !m_board.sessions().empty(); }

    /// Opens the socket when the switch is on; does nothing when already started.
    void start();
    /// Closes the socket and forgets its sessions, without `changed`: the sessions service publishes after.
    void suspend();
    /// The switch may have changed, once started: the socket opens or closes.
    void preferencesChanged();
    /// Drops the sessions silent too long, as the hook board does; without `changed`.
    void prune(Date now);

signals:
    /// The forwarded sessions changed.
    void changed();
    /// The socket could not be opened: the text for the user.
    void errorReported(const QString& text);

private:
    void optionChanged();

    Preferences& m_preferences;
    const UserFolders m_folders;
    const std::function<Date()> m_clock;
    bool m_started = false;
    bool m_optionWas = false;
    SessionBoard m_board;
    std::unique_ptr<HookServer> m_server;
};

}  // namespace skerrow
