/*
 * Opens a socket when a preference switch is on, and folds the messages that arrive there into a
 * session board. A message is parsed on the server's thread and then queued to the main thread,
 * where the board is changed and the change announced. Starting and preference changes both end in
 * one function, which compares the switch with the value it last acted on.
 */
#include "Skerrow/Agents/RemoteBridge.h"

#include "SkerrowKit/Agents/HookSocket.h"
#include "SkerrowKit/Agents/VPSBridge.h"
#include "SkerrowKit/Support/Localization.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>

#include <cstdint>
#include <utility>

namespace skerrow {
namespace {

Q_LOGGING_CATEGORY(bridgeLog, "com.vardel.brimlet.hooks")

}  // namespace

RemoteBridge::RemoteBridge(Preferences& preferences, UserFolders folders, std::function<Date()> clock, QObject* parent)
    : QObject(parent), m_preferences(preferences), m_folders(std::move(folders)), m_clock(std::move(clock))
{
}

// The server's thread ends before anything it could hand over goes away.
RemoteBridge::~RemoteBridge() { m_server.reset(); }

std::string RemoteBridge::socketPath() const
{
    return HookSocket::directory(m_folders) + "/" + std::string(VPSBridge::socketName);
}

std::vector<AgentSession> RemoteBridge::sessions() const
{
    // The host is written into this local list, so the sessions on the board stay as they were
    // folded.
    std::vector<AgentSession> sessions = AgentSession::byAttention(m_board.ordered());
    for (auto& session : sessions) session.remoteHost = std::string(VPSBridge::remoteHost);
    return sessions;
}

void RemoteBridge::start()
{
    if (m_started) return;
    m_started = true;
    optionChanged();
}

void RemoteBridge::suspend()
{
    m_started = false;
    m_server.reset();
    m_board = SessionBoard{};
    // With the remembered value back at false, the next start sees a switch that is on as a
    // change; left at true, the socket would stay closed.
    m_optionWas = false;
}

void RemoteBridge::preferencesChanged()
{
    if (m_started) optionChanged();
}

void RemoteBridge::prune(Date now) { m_board.prune(now); }

void RemoteBridge::optionChanged()
{
    const bool on = m_preferences.boolean(VPSBridge::enabledKey).value_or(false);
    if (on == m_optionWas) return;
    // Remembered before the attempt, so a failed opening is not repeated at each preference
    // change: it takes the switch going off and on again, or a suspend and a start.
    m_optionWas = on;
    if (!on) {
        // The switch was on but the socket never opened, so there are no sessions to forget and
        // nothing to announce.
        if (!m_server) return;
        m_server.reset();
        m_board = SessionBoard{};
        emit changed();
        return;
    }
    // The queued call may run after the bridge is gone; the pointer is then null. The call is
    // posted to the application object, so it runs on that object's thread.
    const QPointer<RemoteBridge> bridge(this);
    // The responder is dropped here: the connection closes without a word, so nothing remote decides anything.
    auto server = std::make_unique<HookServer>(socketPath(), static_cast<std::int64_t>(VPSBridge::maxMessage),
                                               "brimlet.vps",
                                               [bridge](std::string message, std::shared_ptr<HookResponder>) {
                                                   auto event = VPSBridge::event(message);
                                                   if (!event) return;
                                                   QMetaObject::invokeMethod(
                                                       QCoreApplication::instance(),
                                                       [bridge, event = std::move(*event)] {
                                                           // A message queued before the socket closed can
                                                           // arrive after it; applying it would put a session
                                                           // back on the emptied board.
                                                           if (!bridge || !bridge->m_server) return;
                                                           VPSBridge::apply(event, bridge->m_board, bridge->m_clock());
                                                           emit bridge->changed();
                                                       },
                                                       Qt::QueuedConnection);
                                               });
    try {
        server->start();
        m_server = std::move(server);
    } catch (const std::exception& error) {
        qCWarning(bridgeLog, "not listening for the remote bridge: %s", error.what());
        emit errorReported(
            QString::fromStdString(L("Não deu para abrir o canal do VPS (%@).", HookServer::openFailure(error))));
    }
}

}  // namespace skerrow
