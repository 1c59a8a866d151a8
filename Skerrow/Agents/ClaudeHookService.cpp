/*
 * Keeps the hook state that the app shows in step with the installer that edits the settings file.
 * The user's actions count themselves in `m_changes` and run through `change()`, which compares
 * the state before and after and emits a signal for each value that differs. A background look
 * only reads on the pool's thread; its answer returns through the event queue and goes through
 * `change()` as well, provided both counters still match those it started with.
 */
#include "Skerrow/Agents/ClaudeHookService.h"

#include "Skerrow/Platform/WallClock.h"

#include <QCoreApplication>

namespace skerrow {

ClaudeHookService::ClaudeHookService(std::string home, std::string helperPath, std::function<Date()> clock,
                                     QObject* parent)
    : QObject(parent),
      m_clock(std::move(clock)),
      m_installer(std::move(home), std::move(helperPath), settlingOnWallClock())
{
    m_installer.onLastError = [this](const std::optional<std::string>& text) {
        emit errorReported(QString::fromStdString(text.value_or("")));
    };
    // With one thread the background looks run one after another, never two reads at once.
    m_work.setMaxThreadCount(1);
}

std::string ClaudeHookService::applicationHelperPath()
{
    return (QCoreApplication::applicationDirPath() + QStringLiteral("/brimlet-hook")).toStdString();
}

// A look under way ends before the object its answer is posted to goes away.
ClaudeHookService::~ClaudeHookService() { m_work.waitForDone(); }

// The action must finish its work before it returns, because the comparison follows at once.
// `known()` comes last and only the first time, when slots already see the new state.
void ClaudeHookService::change(const std::function<void()>& action)
{
    const bool installed = hooksInstalled();
    const bool upToDate = hooksUpToDate();
    const auto line = statusLine();
    const QString error = hooksError();
    const auto named = namedHelper();
    const bool wasKnown = m_known;
    // Dropped after the snapshot, so that leaving the demonstration state counts as a change: with
    // a fixture of true over a file without our hooks, `installed` is true, the new value false,
    // and the signal goes out.
    m_fixture.reset();
    action();
    m_known = true;
    if (hooksInstalled() != installed) emit hooksInstalledChanged(hooksInstalled());
    if (hooksUpToDate() != upToDate) emit hooksUpToDateChanged(hooksUpToDate());
    if (statusLine() != line) emit statusLineChanged(statusLine());
    if (hooksError() != error) emit hooksErrorChanged(hooksError());
    if (namedHelper() != named) emit namedHelperChanged();
    if (!wasKnown) emit known();
}

void ClaudeHookService::refreshInstalled()
{
    ++m_changes;
    change([this] { m_installer.refreshInstalled(); });
}

void ClaudeHookService::refreshInstalledInBackground()
{
    const unsigned read = ++m_reads;
    const unsigned since = m_changes;
    m_work.start([this, read, since] {
        const ClaudeHookInstaller::Installed installed = m_installer.readInstalled();
        QMetaObject::invokeMethod(
            this,
            [this, read, since, installed] {
                // Two looks begun in a row carry 1 and 2; the first finds `m_reads` at 2 and is
                // dropped. An action in between raises `m_changes` and drops a look in the same
                // way.
                if (read != m_reads || since != m_changes) return;
                change([&] { m_installer.takeInstalled(installed); });
            },
            Qt::QueuedConnection);
    });
}

void ClaudeHookService::installHooks()
{
    ++m_changes;
    change([this] { m_installer.installHooks(m_clock()); });
}

void ClaudeHookService::repointHooks()
{
    ++m_changes;
    change([this] {
        m_installer.installHooks(m_clock());
        // When the hooks could not be written, the status line is not touched either.
        if (!m_installer.hooksError() && m_installer.statusLine() == ClaudeHookSettings::StatusLineState::ours)
            m_installer.installStatusLine(m_clock());
    });
}

void ClaudeHookService::uninstallHooks()
{
    ++m_changes;
    change([this] { m_installer.uninstallHooks(m_clock()); });
}

void ClaudeHookService::restoreBackup(const std::string& backupPath)
{
    ++m_changes;
    change([&] { m_installer.restoreBackup(backupPath, m_clock()); });
}

void ClaudeHookService::installStatusLine()
{
    ++m_changes;
    change([this] { m_installer.installStatusLine(m_clock()); });
}

void ClaudeHookService::uninstallStatusLine()
{
    ++m_changes;
    bool removed = false;
    change([&] { removed = m_installer.uninstallStatusLine(m_clock()); });
    // Sent after the state signals, so a slot that asks for `statusLine()` gets the new value.
    if (removed) emit statusLineRemoved();
}

void ClaudeHookService::photoFixture(bool hooksInstalled)
{
    const bool installed = this->hooksInstalled();
    const bool upToDate = hooksUpToDate();
    m_fixture = hooksInstalled;
    // Both old values are compared with the one fixture value: hooks installed but outdated, with
    // a fixture of true, announce only `hooksUpToDate`.
    if (hooksInstalled != installed) emit hooksInstalledChanged(hooksInstalled);
    if (hooksInstalled != upToDate) emit hooksUpToDateChanged(hooksInstalled);
}

}  // namespace skerrow
