/*
 * Follows one folder and reports new captures in it. refresh() decides whether to watch; a folder
 * change then passes through scheduleScan(), scan() on the worker thread and scanned() on the main
 * thread, which updates the recent list and may send a second job for the thumbnail before
 * onArrived is called. m_watched is the shared key: results carry the folder they were made for
 * and are dropped if it is no longer the watched one. m_lastSeen is the date mark that separates
 * new files from known ones.
 */
#include "Skerrow/Features/Screenshots/ScreenshotService.h"

#include "Skerrow/Features/Screenshots/ScreenshotThumbnail.h"
#include "Skerrow/Platform/FolderWatch.h"
#include "SkerrowKit/Support/FolderEntries.h"
#include "SkerrowKit/Support/PathComponents.h"
#include "SkerrowKit/Support/Preferences.h"

#include <QImageReader>
#include <QLoggingCategory>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace skerrow {
namespace {
// What the watch sees, for the end-to-end tests; names of files are not logged.
Q_LOGGING_CATEGORY(screenshotsLog, "com.vardel.brimlet.screenshots", QtInfoMsg)

Date dateOf(const statx_timestamp& stamp)
{
    // Whole seconds plus the nanosecond part: 10 s and 500000000 ns give 10.5.
    return Date{static_cast<double>(stamp.tv_sec) + static_cast<double>(stamp.tv_nsec) / 1e9};
}

/// The birth of the file, or where the file system keeps none its last change, or the distant past.
Date createdOf(const struct statx& status)
{
    // The mask tells which stamps the file system filled in.
    if (status.stx_mask & STATX_BTIME) return dateOf(status.stx_btime);
    if (status.stx_mask & STATX_MTIME) return dateOf(status.stx_mtime);
    return Date{};
}

}  // namespace

ScreenshotService::ScreenshotService(Context context, QObject* parent) : QObject(parent), m_context(std::move(context))
{
    m_work.setMaxThreadCount(1);
    m_work.setThreadPriority(QThread::LowPriority);
}

ScreenshotService::~ScreenshotService()
{
    if (m_pending) m_pending();
    // Drops jobs that have not started; the next line waits for one that has.
    m_work.clear();
    m_work.waitForDone();
}

QStringList ScreenshotService::recentPaths() const
{
    QStringList paths;
    for (const std::string& path : m_recent) paths.append(QString::fromStdString(path));
    return paths;
}

bool ScreenshotService::enabled() const
{
    return m_context.defaults.boolean(Screenshots::enabledKey).value_or(false) && m_context.moduleOn();
}

void ScreenshotService::refresh()
{
    if (!enabled()) {
        stop();
        setRecent({});
        return;
    }
    const std::string folder = m_context.folder();
    // An unchanged folder keeps its watch and its m_lastSeen, so calling refresh() often costs
    // little.
    if (m_watched == folder) return;
    stop();
    watch(folder);
}

void ScreenshotService::stop()
{
    // Clearing this also makes a pending scan return early and outdates results still on their
    // way.
    m_watched.reset();
    // The watch may be the one reporting right now: it goes once its report is over, and says nothing more.
    if (!m_watch) return;
    m_watch->disconnect(this);
    m_watch.release()->deleteLater();
}

void ScreenshotService::watch(const std::string& folder)
{
    auto watch = m_context.makeWatch();
    // On failure m_watched stays empty, so the next refresh() tries again even for the same
    // folder.
    if (const FileError error = watch->watch(folder); error) {
        qCDebug(screenshotsLog, "screenshots: sem vigia (%s)", error.message.c_str());
        return;
    }
    connect(watch.get(), &FolderWatch::changed, this, &ScreenshotService::scheduleScan);
    // Gone: the next refresh watches again, whatever the folder is by then.
    connect(watch.get(), &FolderWatch::gone, this, &ScreenshotService::stop);
    m_watch = std::move(watch);
    m_watched = folder;
    // Set before the first scan, so files dated up to now are not taken for arrivals later.
    m_lastSeen = m_context.now();
    qCDebug(screenshotsLog, "screenshots: vigiando");
    // Fills the recent list with what is already there and announces nothing.
    scan(false);
}

void ScreenshotService::scheduleScan()
{
    // Each change restarts the wait: changes at 0, 0.3 and 0.6 s lead to one scan at 1.0 s.
    if (m_pending) m_pending();
    m_pending = m_context.scheduler.schedule(settle, m_alive.guard([this] {
        m_pending = {};
        scan(true);
    }));
}

void ScreenshotService::scan(bool announce)
{
    if (!m_watched) return;
    QPointer<ScreenshotService> self(this);
    // The folder is copied into the job, as m_watched may change while it is being listed.
    m_work.start([self, folder = *m_watched, announce] {
        auto found = files(folder);
        QMetaObject::invokeMethod(
            self,
            [self, folder, announce, found = std::move(found)]() mutable {
                if (self) self->scanned(folder, announce, std::move(found));
            },
            Qt::QueuedConnection);
    });
}

void ScreenshotService::scanned(const std::string& folder, bool announce, std::vector<Screenshots::File> found)
{
    if (m_watched != folder) return;
    setRecent(Screenshots::recent(found));
    // Compared with the old mark, so this must come before the mark is raised on the next line.
    const auto arrival = announce ? Screenshots::arrived(found, m_lastSeen) : std::nullopt;
    // The mark only moves forward; deleting the newest file does not bring older ones back as new.
    if (const auto newest = Screenshots::newestDate(found); newest && *newest > m_lastSeen) m_lastSeen = *newest;
    if (!arrival) return;
    QPointer<ScreenshotService> self(this);
    m_work.start([self, folder, path = arrival->path] {
        QImage image = thumbnail(path);
        QMetaObject::invokeMethod(
            self,
            [self, folder, path, image = std::move(image)]() mutable {
                // Checked again, since the watch may have stopped or moved while the thumbnail was
                // made.
                if (!self || self->m_watched != folder) return;
                // An image that does not decode is still announced. Keeping comes before
                // onArrived, so the receiver can already find the thumbnail.
                if (!image.isNull()) self->m_context.thumbnail->keep(path, std::move(image));
                qCDebug(screenshotsLog, "screenshots: novo print (miniatura: %d)",
                        self->m_context.thumbnail->sourceFor(path).isEmpty() ? 0 : 1);
                if (self->onArrived) self->onArrived(path);
            },
            Qt::QueuedConnection);
    });
}

void ScreenshotService::setRecent(std::vector<std::string> recent)
{
    // An equal list emits nothing, which spares views a rebuild after each scan.
    if (recent == m_recent) return;
    m_recent = std::move(recent);
    emit recentChanged();
}

std::string ScreenshotService::desktopFolder(const std::string& pictures, const std::string& home)
{
    std::optional<std::string> stored;
    if (!pictures.empty()) {
        stored = pictures;
        // The first name in the list that exists as a directory wins. With no pictures folder,
        // `stored` stays empty and the choice falls to Screenshots::folder().
        for (const std::string& name : Screenshots::dedicatedFolderNames()) {
            struct stat status {};
            const std::string candidate = pictures + "/" + name;
            if (::stat(candidate.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
                stored = candidate;
                break;
            }
        }
    }
    return Screenshots::folder(stored, home);
}

std::vector<Screenshots::File> ScreenshotService::files(const std::string& folder)
{
    std::vector<Screenshots::File> found;
    const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened gives an empty list, the same as one without images.
    if (directory < 0) return found;
    const auto dedicated = Screenshots::dedicatedFolderNames();
    // The folder's own name takes part in deciding which images are captures, so it is looked up
    // once before the loop.
    const bool isDedicated = std::find(dedicated.begin(), dedicated.end(), lastPathComponent(folder)) !=
                             dedicated.end();
    // Avoids a doubled slash: "/a/b" becomes "/a/b/", while "/" stays as it is.
    const std::string prefix = folder.ends_with('/') ? folder : folder + "/";
    for (const std::string& name : FolderEntries::names(directory)) {
        if (name.starts_with('.') || !Screenshots::isImage(name)) continue;
        struct statx status {};
        // Resolved against the open directory. Links are not followed, so they fail the regular
        // file test, and a file deleted since the listing is skipped.
        if (::statx(directory, name.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &status) != 0 ||
            !S_ISREG(status.stx_mode)) {
            continue;
        }
        found.push_back({prefix + name, createdOf(status), Screenshots::isCapture(name, isDedicated)});
    }
    ::close(directory);
    return found;
}

QImage ScreenshotService::thumbnail(const std::string& path)
{
    QImageReader reader(QString::fromStdString(path));
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    // When the size is known before decoding, the reader is asked for the small size directly,
    // which can save decoding a large picture in full.
    if (full.isValid() && !full.isEmpty()) {
        reader.setScaledSize(
            full.scaled(Screenshots::thumbnailPixels, Screenshots::thumbnailPixels, Qt::KeepAspectRatio));
    }
    QImage image = reader.read();
    if (image.isNull()) return {};
    // Catches images still too large after reading, such as those whose size was not known
    // beforehand.
    const int longer = std::max(image.width(), image.height());
    if (longer > Screenshots::thumbnailPixels) {
        image = image.scaled(Screenshots::thumbnailPixels, Screenshots::thumbnailPixels, Qt::KeepAspectRatio,
                             Qt::SmoothTransformation);
    }
    return image;
}

}  // namespace skerrow
