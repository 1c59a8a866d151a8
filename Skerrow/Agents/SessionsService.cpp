#include "Skerrow/Agents/SessionsService.h"

#include "SkerrowKit/Agents/HookSocket.h"

#include <QLoggingCategory>

#include <exception>

namespace skerrow {
namespace {
Q_LOGGING_CATEGORY(sessionsLog, "com.vardel.brimlet.sessions")
}

SessionsService::SessionsService(UserFolders folders, QObject* parent) : QObject(parent), m_folders(std::move(folders))
{
}

SessionsService::~SessionsService() = default;

void SessionsService::start()
{
    if (m_started) return;
    m_started = true;
    // Dropping the responder closes the connection unanswered.
    auto server = std::make_unique<HookServer>(HookSocket::path(m_folders), HookSocket::maxMessage, "hook",
                                               [](std::string, std::shared_ptr<HookResponder>) {});
    try {
        server->start();
        m_server = std::move(server);
        qCInfo(sessionsLog, "sessões: ouvindo %s", m_server->path().c_str());
    } catch (const std::exception& error) {
        qCWarning(sessionsLog, "sessões: não foi possível abrir %s: %s", HookSocket::path(m_folders).c_str(),
                  error.what());
    }
}

void SessionsService::suspend()
{
    if (!m_started) return;
    m_started = false;
    if (m_server) m_server->stop();
    m_server.reset();
    qCInfo(sessionsLog, "sessões: suspensas");
    if (!m_pending.empty()) {
        m_pending.clear();
        emit pendingPermissionsChanged(m_pending);
    }
    if (!m_sessions.empty()) {
        m_sessions.clear();
        emit sessionsChanged(m_sessions);
    }
}

void SessionsService::answer(const std::string&, PermissionDecision) {}

}  // namespace skerrow
