/*
 * Keeps the desktop's autostart entry in step with a stored wish to start at login. The state is
 * read from the entry and not from the wish, so each attempt to write the entry is followed by a
 * refresh(). At construction the state is read first and repair() then decides from it whether the
 * entry needs writing again. Signals go out only when a value really changes.
 */
#include "Skerrow/Settings/LoginItemService.h"

#include "SkerrowKit/Support/ExecutableFile.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/PathComponents.h"
#include "SkerrowKit/Support/Preferences.h"

#include <QLoggingCategory>

#include <array>

namespace skerrow {
namespace {
Q_LOGGING_CATEGORY(loginLog, "com.vardel.brimlet.loginitem")

std::string folderOf(const std::string& path)
{
    // "/usr/bin/app" gives "/usr/bin"; "/app" and a bare "app" both give "/".
    const auto slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
}
}  // namespace

LoginItemService::LoginItemService(Preferences& defaults, AutostartEntry entry, std::string executable,
                                   std::string home, QObject* parent)
    : QObject(parent),
      m_preferences(defaults),
      m_entry(std::move(entry)),
      m_executable(std::move(executable)),
      m_home(std::move(home))
{
    // repair() decides by m_state, so the state has to be read before it.
    refresh();
    repair();
}

bool LoginItemService::isInstalledLocation(const std::string& executable, const std::string& home)
{
    // A relative path cannot be matched against the folders below, so it counts as not installed.
    if (executable.empty() || executable.front() != '/') return false;
    const std::string folder = folderOf(executable);
    static constexpr std::array<std::string_view, 2> systemFolders = {"/usr/bin", "/usr/local/bin"};
    for (const auto system : systemFolders) {
        if (folder == system) return true;
    }
    // The other folders must match exactly, but any depth under /opt counts: "/opt/app/bin"
    // passes, while a program directly in "/opt" does not, for lack of the trailing slash. Without
    // a home the last test is skipped, or it would match "/.local/bin".
    return folder.starts_with("/opt/") || (!home.empty() && folder == home + "/.local/bin");
}

void LoginItemService::refresh()
{
    if (m_executable.empty()) return setState(LoginItemState::unavailable);
    setState(m_entry.isRegistered() ? LoginItemState::enabled : LoginItemState::disabled);
}

void LoginItemService::set(bool on)
{
    // The wish is stored even if the entry then cannot be written, so repair() still finds it at
    // the next start.
    m_preferences.set(LoginItemRepair::wantedKey, on);
    const FileError error = on ? m_entry.register_() : m_entry.unregister();
    if (error) {
        qCWarning(loginLog, "Brimlet: item de login não alterado: %s", error.message.c_str());
        setLastError(L("O sistema recusou: %@", error.message));
    } else {
        setLastError(std::nullopt);
    }
    // Runs after a failure too: the switch then shows what the entry holds, not what was asked.
    refresh();
}

void LoginItemService::repair()
{
    if (m_state == LoginItemState::unavailable) return;
    if (!isInstalledLocation(m_executable, m_home)) return;
    const bool wanted = LoginItemRepair::wanted(m_preferences.boolean(LoginItemRepair::wantedKey), m_state);
    // The wish worked out from the stored value and the state is written back, so later starts
    // find it stored.
    m_preferences.set(LoginItemRepair::wantedKey, wanted);
    if (LoginItemRepair::shouldRegister(wanted, m_state)) {
        if (const FileError error = m_entry.register_()) {
            qCInfo(loginLog, "Brimlet: item de login não restaurado: %s", error.message.c_str());
        }
        return refresh();
    }
    // An entry written by a build in a clone, or by a copy since removed, starts this installed copy instead.
    if (m_state != LoginItemState::enabled) return;
    // From here the entry is registered, and the question is which program it starts.
    const auto started = m_entry.startedProgram();
    if (started && samePath(*started, m_executable)) return;
    // Another installed copy that still exists and can run keeps the entry, so two installed
    // copies do not take it from each other at each start. An entry whose program cannot be read
    // falls through and is rewritten.
    if (started && isInstalledLocation(*started, m_home) && isExecutableFile(*started)) return;
    if (const FileError error = m_entry.register_()) {
        qCInfo(loginLog, "Brimlet: item de login não apontado para este programa: %s", error.message.c_str());
    } else {
        qCInfo(loginLog, "Brimlet: o item de login agora inicia %s, não %s", m_executable.c_str(),
               started.value_or("?").c_str());
    }
    refresh();
}

void LoginItemService::setState(LoginItemState state)
{
    // m_state begins as disabled, so a first reading of disabled emits nothing.
    if (state == m_state) return;
    m_state = state;
    emit stateChanged(state);
}

void LoginItemService::setLastError(std::optional<std::string> error)
{
    if (error == m_lastError) return;
    m_lastError = std::move(error);
    emit lastErrorChanged(lastErrorText());
}

}  // namespace skerrow
