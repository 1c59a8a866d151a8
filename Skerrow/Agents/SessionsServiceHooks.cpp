/*
 * Runs changes to the Claude hook installer through changeHooks(), which compares the visible
 * values before and after and emits a signal only for those that differ. Background reads come
 * back the same way, and two counters decide whether their answer still counts.
 */
#include "Skerrow/Agents/SessionsService.h"

// The actions on Claude Code's settings file, and the looks at it.
namespace skerrow {

void SessionsService::changeHooks(const std::function<void()>& action)
{
    // Counted before the action, so a background read begun earlier is dropped even when nothing
    // visible changes.
    ++m_hooksChanges;
    dropFixture();
    const bool installed = hooksInstalled();
    const bool upToDate = hooksUpToDate();
    const auto line = statusLine();
    const QString error = hooksError();
    action();
    if (hooksInstalled() != installed) emit hooksInstalledChanged(hooksInstalled());
    if (hooksUpToDate() != upToDate) emit hooksUpToDateChanged(hooksUpToDate());
    if (statusLine() != line) emit statusLineChanged(statusLine());
    if (hooksError() != error) emit hooksErrorChanged(hooksError());
}

void SessionsService::refreshInstalled()
{
    changeHooks([this] { m_claudeHooks.refreshInstalled(); });
}

void SessionsService::refreshInstalledInBackground()
{
    // Say m_hooksChanges is 4 when the read starts and installHooks() makes it 5 before the answer
    // arrives: the answer is dropped, as it could put back the state from before the install.
    const unsigned read = ++m_hooksReads;
    const unsigned since = m_hooksChanges;
    m_work.start([this, read, since] {
        ClaudeHookInstaller::Installed installed = m_claudeHooks.readInstalled();
        QMetaObject::invokeMethod(
            this,
            [this, read, since, installed] {
                if (read != m_hooksReads || since != m_hooksChanges) return;
                changeHooks([&] { m_claudeHooks.takeInstalled(installed); });
            },
            Qt::QueuedConnection);
    });
}

void SessionsService::installHooks()
{
    changeHooks([this] { m_claudeHooks.installHooks(m_clock()); });
}

void SessionsService::uninstallHooks()
{
    changeHooks([this] { m_claudeHooks.uninstallHooks(m_clock()); });
}

void SessionsService::restoreBackup(const std::string& backupPath)
{
    changeHooks([&] { m_claudeHooks.restoreBackup(backupPath, m_clock()); });
}

void SessionsService::installStatusLine()
{
    changeHooks([this] { m_claudeHooks.installStatusLine(m_clock()); });
}

void SessionsService::uninstallStatusLine()
{
    bool removed = false;
    // The result comes out by reference, which works because changeHooks() runs the action before
    // it returns.
    changeHooks([&] { removed = m_claudeHooks.uninstallStatusLine(m_clock()); });
    // No report will come any more.
    if (removed && m_rateLimits) {
        m_rateLimits.reset();
        emit rateLimitsChanged(m_rateLimits);
    }
}

}  // namespace skerrow
