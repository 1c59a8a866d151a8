#pragma once

#include "Skerrow/Platform/WebSession.h"
#include "SkerrowKit/Features/Usage/CodexRemoteUsage.h"
#include "SkerrowKit/Features/Usage/PlanUsage.h"
#include "SkerrowKit/Support/Date.h"

#include <QObject>
#include <QThreadPool>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace skerrow {

class Preferences;

/// The Codex plan's windows, from the Codex CLI's local logs or, once the user switches it on, from the Codex
/// account's server, which wins while it has windows. Lives on the main thread; the logs are read on a thread of
/// the service's own and the request runs on the web session's. The Codex login is read per request, never kept.
class CodexUsageService : public QObject {
    Q_OBJECT

public:
    /// Unforced local scans are at least this far apart.
    static constexpr TimeInterval scanThrottle = 20;
    static constexpr std::size_t bodyLimit = 1 << 20;

    struct RemoteStatus {
        enum class Kind { rateLimited, off, ok, noLogin, failed };
        Kind kind = Kind::off;
        /// The end of the block, for `rateLimited`.
        std::optional<Date> until;
        bool operator==(const RemoteStatus&) const = default;
    };

    struct Context {
        Preferences& defaults;
        WebSession& web;
        /// The user's home folder, holding ".codex".
        std::string home;
        std::function<Date()> now;
    };

    explicit CodexUsageService(Context context, QObject* parent = nullptr);
    ~CodexUsageService() override;

    const std::vector<PlanUsage::Window>& windows() const { return m_windows; }
    const RemoteStatus& remoteStatus() const { return m_remoteStatus; }
    /// When the last local scan started.
    const std::optional<Date>& lastScan() const { return m_lastScan; }
    bool isScanning() const { return m_scanning; }
    const CodexRemoteState& remote() const { return m_remote; }

    /// Asks the server when it is on and due, then reads the logs unless the server's windows stand; `force`
    /// skips the scans' throttle and lets a manual interval ask.
    void refresh(bool force);

    /// The newest windows in the logs of the seven newest day folders under "<home>/.codex/sessions": the 12
    /// newest logs, the end of each, newest first. Touches only the files.
    static std::optional<std::vector<PlanUsage::Window>> read(const std::string& home, Date now);

signals:
    void windowsChanged(const std::vector<skerrow::PlanUsage::Window>& windows);
    void remoteStatusChanged();

private:
    bool localOn() const;
    bool remoteOn() const;
    void remoteTick(bool force, Date now);
    void scanLocal(bool force, Date now);
    void sendRemote(std::uint64_t generation);
    void remoteFinish(const CodexRemoteState::Outcome& outcome, std::uint64_t generation);
    void setWindows(const std::vector<PlanUsage::Window>& windows);
    void setRemoteStatus(const RemoteStatus& status);

    Context m_context;
    std::vector<PlanUsage::Window> m_windows;
    RemoteStatus m_remoteStatus;
    std::optional<Date> m_lastScan;
    bool m_scanning = false;
    CodexRemoteState m_remote;
    QThreadPool m_work;
};

}  // namespace skerrow
