#pragma once

#include "SkerrowKit/Agents/ClaudeHookInstaller.h"
#include "SkerrowKit/Support/Date.h"

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <optional>
#include <string>

namespace skerrow {

/// Claude Code's settings file as the app shows and changes it, beside the other agents' hook services: whether
/// our hook entries are there and current, the status line, and the settings window's actions on them. Every
/// action reads and writes on the main thread, as the user pressed for it; a look nobody pressed for (at start,
/// opening the island or the settings window) reads on a thread of the service's own, so that a huge or slow
/// settings file never holds the main thread. What an action finds meanwhile stands over such a look.
class ClaudeHookService : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hooksInstalled READ hooksInstalled NOTIFY hooksInstalledChanged)
    Q_PROPERTY(bool hooksUpToDate READ hooksUpToDate NOTIFY hooksUpToDateChanged)
    Q_PROPERTY(QString hooksError READ hooksError NOTIFY hooksErrorChanged)

public:
    /// `home` holds ".claude/settings.json"; `helperPath` is what the written hooks run; `clock` names backups.
    ClaudeHookService(std::string home, std::string helperPath, std::function<Date()> clock, QObject* parent = nullptr);
    /// The helper beside this program.
    static std::string applicationHelperPath();
    ~ClaudeHookService() override;

    bool hooksInstalled() const { return m_fixture.value_or(m_installer.hooksInstalled()); }
    bool hooksUpToDate() const { return m_fixture.value_or(m_installer.hooksUpToDate()); }
    ClaudeHookSettings::StatusLineState statusLine() const { return m_installer.statusLine(); }
    /// The error of the last change of the hook entries; empty when there was none.
    QString hooksError() const { return QString::fromStdString(m_installer.hooksError().value_or("")); }
    /// The helper beside the app is an executable file: the hooks can work.
    bool canInstall() const { return m_installer.canInstall(); }
    /// What installing adds, for the settings window to show first.
    QString hooksPreview() const { return QString::fromStdString(m_installer.hooksPreview()); }
    /// The whole file as connecting (or `repointing`) would write it, when that changes more than our entries.
    std::optional<std::string> rewrittenFile(bool repointing) const { return m_installer.rewrittenFile(repointing); }
    /// The helper our hook entries run, as the file names it; nothing when none is ours.
    std::optional<std::string> namedHelper() const { return m_fixture ? std::nullopt : m_installer.namedHelper(); }
    /// Where our hooks, once written or repointed, run the helper.
    const std::string& helperPath() const { return m_installer.helperPath(); }
    /// Whether the file has been read at all: before that the state above is only the default.
    bool isKnown() const { return m_known; }

    /// Reads the settings file again; each action below ends with it.
    Q_INVOKABLE void refreshInstalled();
    /// The same, read on the service's thread.
    void refreshInstalledInBackground();
    Q_INVOKABLE void installHooks();
    /// Writes our hooks anew for the helper beside this program, in place of those for another, and our status
    /// line with them when it is there.
    Q_INVOKABLE void repointHooks();
    Q_INVOKABLE void uninstallHooks();
    /// The newest backup made before our entries were added; nothing when there is none.
    std::optional<std::string> restorableBackup() const { return m_installer.restorableBackup(); }
    /// Puts a backup back in place of the settings file, the replaced file kept as a backup too.
    void restoreBackup(const std::string& backupPath);
    /// The status line reports the rate limits; another tool's status line is never replaced.
    Q_INVOKABLE void installStatusLine();
    Q_INVOKABLE void uninstallStatusLine();

    /// Demonstration state for screenshots, shown in place of what the file holds until the next look or action.
    void photoFixture(bool hooksInstalled);

signals:
    void hooksInstalledChanged(bool hooksInstalled);
    void hooksUpToDateChanged(bool hooksUpToDate);
    void statusLineChanged(skerrow::ClaudeHookSettings::StatusLineState statusLine);
    void hooksErrorChanged(const QString& hooksError);
    void namedHelperChanged();
    /// The first state read from the file has been taken.
    void known();
    /// Each text the user should read as the agents' last error (empty to clear it): the status-line failures
    /// and each change of `hooksError`.
    void errorReported(const QString& text);
    /// Our status line was taken out: no rate-limit report will come any more.
    void statusLineRemoved();

private:
    /// Runs one change of the state and announces what it changed.
    void change(const std::function<void()>& action);

    const std::function<Date()> m_clock;
    ClaudeHookInstaller m_installer;
    std::optional<bool> m_fixture;
    bool m_known = false;
    /// The changes made here, and the looks begun on the service's thread: only the newest look, begun after the
    /// last change, is taken.
    unsigned m_changes = 0;
    unsigned m_reads = 0;
    /// Declared last: a look under way ends before the installer it reads goes.
    QThreadPool m_work;
};

}  // namespace skerrow
