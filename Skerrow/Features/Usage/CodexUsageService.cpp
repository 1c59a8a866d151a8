/*
 * Finds the current plan usage windows from two sources: a web request made with the stored login,
 * and the session logs in the home folder. refresh runs the remote step first and scans the logs
 * when local usage is on and the remote side has no windows to show. File reading happens on a
 * single low-priority thread, and results return to the service's thread as queued calls before
 * members change. A remote request carries a generation number, so an outdated reply can be told
 * apart, and a failed or refused one falls back to the logs.
 */
#include "Skerrow/Features/Usage/CodexUsageService.h"

#include "SkerrowKit/Features/Usage/CodexUsage.h"
#include "SkerrowKit/Features/Usage/UsageRefreshInterval.h"
#include "SkerrowKit/Island/ModuleSet.h"
#include "SkerrowKit/Support/AtomicFile.h"
#include "SkerrowKit/Support/FolderEntries.h"
#include "SkerrowKit/Support/Preferences.h"

#include <QPointer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <utility>

namespace skerrow {
namespace {

constexpr std::size_t dayFolders = 7;
constexpr std::size_t logsRead = 12;

/// The entries of a folder, hidden ones left out unless asked, newest date name first.
std::vector<std::string> entriesNewestFirst(const std::string& path, bool hidden)
{
    auto names = FolderEntries::namesStartingWith(path, "");
    if (!hidden) std::erase_if(names, [](const std::string& name) { return name.starts_with('.'); });
    // Compared as text, which matches date order for names of equal width: "10" comes before "09",
    // but an unpadded "9" would come before "10".
    std::sort(names.begin(), names.end(), std::greater<>());
    return names;
}

/// The end of a log, at most `tailBytes`; nothing when it cannot be opened or read.
std::optional<std::string> tail(const std::string& path)
{
    // With O_NONBLOCK, opening a named pipe that has no writer returns at once instead of hanging
    // the worker thread.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    const off_t end = ::lseek(fd, 0, SEEK_END);
    const off_t size = end < 0 ? 0 : end;
    // A log shorter than tailBytes is read from its start. A longer one is entered at a byte
    // position, so the text may begin in the middle of a line.
    const off_t tailSize = static_cast<off_t>(CodexUsage::tailBytes);
    ::lseek(fd, size >= tailSize ? size - tailSize : 0, SEEK_SET);
    std::string bytes(CodexUsage::tailBytes, '\0');
    std::size_t filled = 0;
    bool failed = false;
    // One read may return less than asked for, so it repeats until the buffer is full or the end
    // is reached. The fixed buffer also bounds the work when the log grows meanwhile. A read error
    // discards the part already read.
    while (filled < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0) failed = true;
        if (got <= 0) break;
        filled += static_cast<std::size_t>(got);
    }
    ::close(fd);
    if (failed) return std::nullopt;
    bytes.resize(filled);
    return bytes;
}

}  // namespace

CodexUsageService::CodexUsageService(Context context, QObject* parent) : QObject(parent), m_context(std::move(context))
{
    m_work.setMaxThreadCount(1);
    m_work.setThreadPriority(QThread::LowPriority);
}

// Waits for the running task, because tasks post their results to this object.
CodexUsageService::~CodexUsageService() { m_work.waitForDone(); }

// Walks year, month and day from the newest name down, gathers the logs of at most seven day
// entries, and tries the twelve most recently modified until one yields windows. With five logs in
// each of seven days, 35 are sorted and 23 are not opened.
std::optional<std::vector<PlanUsage::Window>> CodexUsageService::read(const std::string& home, Date now)
{
    const std::string root = home + "/.codex/sessions";
    std::vector<std::string> days;
    for (const std::string& year : entriesNewestFirst(root, false)) {
        if (days.size() == dayFolders) break;
        for (const std::string& month : entriesNewestFirst(root + "/" + year, false)) {
            for (const std::string& day : entriesNewestFirst(root + "/" + year + "/" + month, false)) {
                // The limit is tested at all three levels, since a break leaves just one loop;
                // without the outer tests, older months and years would still be listed for
                // nothing.
                if (days.size() == dayFolders) break;
                days.push_back(root + "/" + year + "/" + month + "/" + day);
            }
            if (days.size() == dayFolders) break;
        }
    }
    struct Log {
        std::string path;
        Date modified;
    };
    std::vector<Log> logs;
    for (const std::string& day : days) {
        for (const std::string& name : entriesNewestFirst(day, true)) {
            // Six is the length of ".jsonl" itself, so a name that is nothing but the extension is
            // skipped.
            if (!name.ends_with(".jsonl") || name.size() == 6) continue;
            const std::string path = day + "/" + name;
            struct stat status {};
            // A log whose time cannot be read gets a time far in the past: it sorts last but is
            // still tried if there is room among the twelve.
            logs.push_back({path, ::stat(path.c_str(), &status) == 0 ? FolderEntries::modified(status) : Date{-1e300}});
        }
    }
    // Being stable, the sort keeps logs with equal times in the order found, newest day and name
    // first.
    std::stable_sort(logs.begin(), logs.end(), [](const Log& a, const Log& b) { return a.modified > b.modified; });
    if (logs.size() > logsRead) logs.resize(logsRead);
    for (const Log& log : logs) {
        const auto text = tail(log.path);
        if (!text) continue;
        // A log without usable windows does not end the search; the next older one is tried.
        if (auto windows = CodexUsage::latest(*text, now)) return windows;
    }
    return std::nullopt;
}

bool CodexUsageService::localOn() const
{
    // An unset preference differs from false, so local reading is on until it is switched off. The
    // remote switch below works the other way round: unset counts as off.
    return m_context.defaults.boolean(CodexUsage::enabledKey) != false &&
           ModuleSet(m_context.defaults).isEnabled(AppModule::usage);
}

bool CodexUsageService::remoteOn() const
{
    return m_context.defaults.boolean(CodexRemoteUsage::enabledKey).value_or(false) &&
           ModuleSet(m_context.defaults).isEnabled(AppModule::usage);
}

void CodexUsageService::refresh(bool force)
{
    const Date now = m_context.now();
    // Goes first, because it may reset the remote state, and the choice below depends on whether
    // remote windows remain.
    remoteTick(force, now);
    const bool local = localOn();
    if (local && !(remoteOn() && m_remote.hasWindows())) scanLocal(force, now);
    else if (!local && !m_remote.hasWindows()) setWindows({});
}

void CodexUsageService::remoteTick(bool force, Date now)
{
    if (!remoteOn()) {
        // Already off with nothing held: returning here avoids a needless reset at each refresh.
        if (m_remoteStatus.kind == RemoteStatus::Kind::off && !m_remote.hasWindows()) return;
        m_remote.reset();
        setRemoteStatus({RemoteStatus::Kind::off, std::nullopt});
        return;
    }
    const auto interval = UsageRefreshIntervals::fromStored(
        m_context.defaults.number(UsageRefreshIntervals::storageKey));
    if (m_remote.shouldFetch(true, force, interval, now)) {
        // begin gives the generation that travels with the request and comes back in remoteFinish.
        sendRemote(m_remote.begin());
    } else if (m_remote.blockedUntil && *m_remote.blockedUntil > now) {
        // No request goes out during the block, but the status still shows until when it lasts,
        // also on a forced refresh.
        setRemoteStatus({RemoteStatus::Kind::rateLimited, m_remote.blockedUntil});
    }
}

void CodexUsageService::sendRemote(std::uint64_t generation)
{
    // The login file is read at each request, off the main thread, and forgotten once the request is on its way.
    QPointer<CodexUsageService> self(this);
    m_work.start([self, generation, path = m_context.home + "/" + std::string(CodexRemoteUsage::authFile)] {
        const auto file = readWholeFile(path);
        auto auth = file.readable ? CodexRemoteUsage::parseAuth(file.bytes) : std::nullopt;
        QMetaObject::invokeMethod(
            self,
            [self, generation, auth = std::move(auth)] {
                if (!self) return;
                if (!auth) {
                    // Without a usable login nothing is sent, yet the request still has to be
                    // finished under its generation, which also starts the fallback to the logs.
                    self->remoteFinish({CodexRemoteState::Outcome::Kind::noLogin, {}, std::nullopt}, generation);
                    return;
                }
                HttpRequest request{.method = "GET",
                                    .url = CodexRemoteUsage::endpoint(),
                                    .headers = {{"Authorization", "Bearer " + auth->accessToken}},
                                    .body = {},
                                    .timeout = 60,
                                    .keepBody = bodyLimit};
                if (auth->accountID) request.headers.emplace_back("ChatGPT-Account-Id", *auth->accountID);
                request.headers.emplace_back("Accept", "application/json");
                request.headers.emplace_back("User-Agent", "Brimlet");
                self->m_context.web.send(request, self, [self, generation](const WebSession::Result& reply) {
                    using Kind = CodexRemoteState::Outcome::Kind;
                    CodexRemoteState::Outcome outcome;
                    const Date now = self->m_context.now();
                    if (reply.error || !reply.status) {
                        outcome.kind = Kind::failed;
                    } else if (*reply.status == 200) {
                        // A 200 reply whose body cannot be parsed counts as failed, not as an
                        // empty list of windows.
                        auto windows = CodexRemoteUsage::parse(reply.body, now);
                        outcome = windows ? CodexRemoteState::Outcome{Kind::ok, std::move(*windows), std::nullopt}
                                          : CodexRemoteState::Outcome{Kind::failed, {}, std::nullopt};
                    } else if (*reply.status == 401 || *reply.status == 403) {
                        // A refused login is treated like a missing one, so both lead to the same
                        // status and to the local logs.
                        outcome.kind = Kind::noLogin;
                    } else if (*reply.status == 429) {
                        outcome = {Kind::rateLimited,
                                   {},
                                   UsageRefreshIntervals::blockedUntil(reply.header("retry-after"), now)};
                    } else {
                        outcome.kind = Kind::failed;
                    }
                    self->remoteFinish(outcome, generation);
                });
            },
            Qt::QueuedConnection);
    });
}

void CodexUsageService::remoteFinish(const CodexRemoteState::Outcome& outcome, std::uint64_t generation)
{
    const Date now = m_context.now();
    // When the state does not accept the outcome, for instance by its generation or because remote
    // reading is now off, windows and status stay untouched.
    if (!m_remote.finish(outcome, generation, remoteOn(), now)) return;
    using Kind = CodexRemoteState::Outcome::Kind;
    switch (outcome.kind) {
    case Kind::ok:
        setWindows(outcome.windows);
        setRemoteStatus({RemoteStatus::Kind::ok, std::nullopt});
        break;
    // The windows shown so far are kept, and no scan is started from here.
    case Kind::rateLimited: setRemoteStatus({RemoteStatus::Kind::rateLimited, outcome.until}); break;
    case Kind::noLogin:
        setRemoteStatus({RemoteStatus::Kind::noLogin, std::nullopt});
        // Forced, so that a recent scan does not hold back the fallback. scanLocal still does
        // nothing if local reading is off.
        scanLocal(true, now);
        break;
    case Kind::failed:
        setRemoteStatus({RemoteStatus::Kind::failed, std::nullopt});
        scanLocal(true, now);
        break;
    }
}

void CodexUsageService::scanLocal(bool force, Date now)
{
    if (!localOn()) return;
    // A forced scan skips the time limit but not the next check, so two scans do not run at once.
    // The time is noted when a scan starts, not when it ends.
    if (!force && m_lastScan && now - *m_lastScan < scanThrottle) return;
    if (m_scanning) return;
    m_scanning = true;
    m_lastScan = now;
    QPointer<CodexUsageService> self(this);
    m_work.start([self, home = m_context.home, now] {
        auto windows = read(home, now);
        QMetaObject::invokeMethod(
            self,
            [self, windows = std::move(windows)] {
                if (!self) return;
                self->m_scanning = false;
                // Local reading may have been switched off while the scan ran, in which case its
                // result is dropped and the list emptied. A scan that found nothing leaves the
                // earlier windows in place.
                if (!self->localOn()) self->setWindows({});
                else if (windows) self->setWindows(*windows);
            },
            Qt::QueuedConnection);
    });
}

void CodexUsageService::setWindows(const std::vector<PlanUsage::Window>& windows)
{
    // Equal windows emit nothing, so repeated refreshes with the same numbers do not disturb
    // listeners.
    if (windows == m_windows) return;
    m_windows = windows;
    emit windowsChanged(m_windows);
}

void CodexUsageService::setRemoteStatus(const RemoteStatus& status)
{
    if (status == m_remoteStatus) return;
    // Stored before the signal, so a listener that asks for the status gets the new one.
    m_remoteStatus = status;
    emit remoteStatusChanged();
}

}  // namespace skerrow
