/*
 * Holds the list of files a person has put in the tray, saves it between runs and carries out the
 * actions on those files. A change to the store sets a dirty flag; publish then rebuilds the
 * visible entries from the store and the last look-up, signals a difference and sends off a save.
 * Slow work goes to two pools of one thread, and its results return as queued calls, so members
 * are changed on the service's own thread and tasks work on copies. Conversions, text readings and
 * cut-outs also carry a generation token, which decides whether the result or the timeout ends the
 * work.
 */
#include "Skerrow/Features/Tray/TrayService.h"

#include "Skerrow/Features/Tray/ConvertActions.h"
#include "Skerrow/Features/Tray/FileActions.h"
#include "Skerrow/Features/Tray/VisionActions.h"
#include "Skerrow/Platform/FileBookmarks.h"
#include "SkerrowKit/Features/Tray/ImageCompression.h"
#include "SkerrowKit/Features/Tray/TrayActionMenu.h"
#include "SkerrowKit/Features/Tray/TrayVision.h"
#include "SkerrowKit/Support/AtomicFile.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/Preferences.h"

#include <QLoggingCategory>
#include <QMetaObject>
#include <QPointer>

#include <sys/stat.h>

#include <atomic>
#include <cmath>
#include <cstdio>

namespace skerrow {
namespace {
// What the tray does, as it happens; the end-to-end tests follow it.
Q_LOGGING_CATEGORY(trayLog, "com.vardel.brimlet.tray", QtInfoMsg)

/// A larger file is no tray of ours; it is set aside unread.
constexpr long long maxFileBytes = 16 << 20;

// A preference that is missing or of another type counts as unset: a stored 80 gives 80, while
// 80.5 or the text "80" gives nothing.
std::optional<long long> integer(const std::optional<nlohmann::json>& value)
{
    if (!value || !value->is_number_integer()) return std::nullopt;
    return value->get<long long>();
}

}  // namespace

// The store is built on m_references, so that member has to stay declared before m_store in the
// class.
TrayService::TrayService(Context context, QObject* parent)
    : QObject(parent),
      m_preferences(context.defaults),
      m_dataFolder(std::move(context.dataFolder)),
      m_scheduler(context.scheduler),
      m_copyToClipboard(std::move(context.copyToClipboard)),
      m_store(m_references, std::move(context.now))
{
    // One thread per pool makes tasks run one by one in the order they were started. The order of
    // saves, deletions and look-ups relies on this, so a higher count would let an old save land
    // after a newer one. It is set before load, which may already start a task.
    m_fileThread.setMaxThreadCount(1);
    m_workThread.setMaxThreadCount(1);
    load();
    // Set after load, so filling and pruning the store at start does not mark it dirty.
    m_store.onChange = [this] { m_dirty = true; };
}

TrayService::~TrayService()
{
    // Stops a running conversion, so the wait below is short. A text reading has no cancellation
    // and is waited for to its end. Both waits come before the members go, because tasks still
    // post their results to this object.
    if (m_longCancellation) m_longCancellation->cancel();
    m_workThread.waitForDone();
    m_fileThread.waitForDone();
}

// Read from the preferences at each call and not cached, so a changed limit or age counts from the
// next prune or save on.
TraySettings TrayService::settings() const
{
    return TraySettings(m_preferences.object(TraySettings::keepOnQuitKey), m_preferences.object(TraySettings::limitKey),
                        m_preferences.object(TraySettings::maxAgeDaysKey));
}

// MARK: the store and its file

void TrayService::load()
{
    m_keptOnQuit = settings().keepOnQuit;
    // With keeping off, a file left from before is deleted unread and the store starts empty. No
    // look-up starts here; the first add or refresh makes one.
    if (!m_keptOnQuit) {
        deleteFile();
        return;
    }
    const std::string file = trayFile();
    struct stat info {};
    // No file means nothing was kept: the store stays empty and nothing is looked up yet.
    if (::stat(file.c_str(), &info) != 0) return;
    // Kept the user's alone even when another program (or an older copy) left it readable to others.
    if ((info.st_mode & 07777) != 0600) ::chmod(file.c_str(), 0600);
    std::optional<std::string> bytes;
    // The size is checked before reading, so an oversized file is not pulled into memory. The
    // limit itself still passes: 16 << 20 is 16,777,216 bytes, and one byte more leaves `bytes`
    // empty, which below counts the same as unreadable content.
    if (info.st_size <= maxFileBytes) {
        auto read = readWholeFile(file);
        if (read.readable) bytes = std::move(read.bytes);
    }
    auto items = bytes ? TrayStore::read(*bytes) : std::nullopt;
    // A file that is no tray (corrupt, too large, too deep) is kept aside before the next save replaces it.
    if (!items) {
        // The stamp comes from the file's own modification time, not from the present moment, so
        // the name tells when the content was last written.
        const std::string aside = file + ".corrupt-" + backupStamp(Date{static_cast<double>(info.st_mtime)});
        if (std::rename(file.c_str(), aside.c_str()) == 0)
            qCWarning(trayLog, "tray file set aside as %s", aside.c_str());
    }
    m_store.load(items.value_or(std::vector<TrayItem>{}));
    // Items may have passed the age limit while the program was not running, and the item limit
    // may have changed, so the loaded list is pruned before it is first looked up.
    m_store.prune(settings());
    refresh();
}

// Resolves the bookmarks of the stored items, plus the given new paths, on the file thread, then
// runs `then` back on the service's thread. The bookmarks are copied first because the store may
// change while the look-up runs.
void TrayService::lookUp(std::vector<std::string> paths, std::function<void()> then)
{
    std::vector<Bookmark> bookmarks;
    bookmarks.reserve(m_store.items().size());
    for (const auto& item : m_store.items()) bookmarks.push_back(item.bookmark);
    QPointer<TrayService> service(this);
    m_fileThread.start([service, bookmarks = std::move(bookmarks), paths = std::move(paths), then = std::move(then)] {
        auto answers = TrayReferences::lookUp(bookmarks, paths);
        QMetaObject::invokeMethod(
            service.data(),
            [service, answers = std::move(answers), then]() mutable {
                if (!service) return;
                // The answers go in before `then` runs, since the callbacks add to the store or
                // publish and need them. m_lookedUp is set first for the same reason: publish
                // shows nothing while it is false.
                service->m_references.take(std::move(answers));
                service->m_lookedUp = true;
                then();
            },
            Qt::QueuedConnection);
    });
}

void TrayService::add(const std::vector<std::string>& paths)
{
    if (paths.empty()) return;
    // The paths join the store when their look-up has answered, not when add returns, so entries()
    // is unchanged right after the call.
    lookUp(paths, [this, paths] {
        const auto made = m_store.add(paths);
        // Pruned after adding, so the new files count towards the limit too.
        m_store.prune(settings());
        qCInfo(trayLog, "tray added=%zu items=%zu", made.size(), m_store.items().size());
        publish();
    });
}

// Merges calls that come close together. If two more calls arrive during a look-up, both set the
// same flag and one further look-up follows, so the last state on disk is seen without a queue
// building up.
void TrayService::refresh()
{
    if (m_lookingUp) {
        m_refreshAgain = true;
        return;
    }
    m_lookingUp = true;
    lookUp({}, [this] {
        // Cleared before the repeated call below, which would otherwise take the early return and
        // just set the flag again.
        m_lookingUp = false;
        publish();
        if (m_refreshAgain) {
            m_refreshAgain = false;
            refresh();
        }
    });
}

void TrayService::remove(const std::string& id)
{
    m_store.remove(id);
    publish();
}

void TrayService::removeAll()
{
    m_store.removeAll();
    publish();
}

// The common end of each change to the tray. Entries are compared with the last ones, so a look-up
// that finds nothing new emits no signal, while a dirty store is still saved even if the visible
// entries are the same.
void TrayService::publish()
{
    // Until the stored files have been looked up off the main thread there is nothing to show.
    if (!m_lookedUp) {
        // A removal before the first look-up must still reach the file, so it is saved although no
        // entries are shown.
        if (m_dirty) save();
        m_dirty = false;
        return;
    }
    auto entries = m_store.entries();
    if (entries != m_entries) {
        m_entries = std::move(entries);
        const auto missing = std::count_if(m_entries.begin(), m_entries.end(),
                                           [](const auto& e) { return e.isMissing(); });
        qCInfo(trayLog, "tray entries=%zu missing=%zu", m_entries.size(), static_cast<std::size_t>(missing));
        emit entriesChanged();
    }
    if (m_dirty) {
        m_dirty = false;
        save();
    }
}

void TrayService::save()
{
    // With keeping off the change is dropped here without a write, yet the caller has already
    // cleared the dirty flag. That is why applyPreferences has to save explicitly when keeping is
    // switched on again.
    if (!settings().keepOnQuit) return;
    // The store is encoded here, on the calling thread, so the task holds a fixed snapshot. With
    // two quick changes, two snapshots are written in order and the later one stays on disk.
    m_fileThread.start([folder = m_dataFolder, file = trayFile(), bytes = m_store.encoded()] {
        if (const auto error = createFolder(folder, 0700)) {
            qCWarning(trayLog, "tray folder: %s", error.message.c_str());
            return;
        }
        ::chmod(folder.c_str(), 0700);
        if (const auto error = writeFileAtomically(file, bytes, 0600)) {
            qCWarning(trayLog, "tray file: %s", error.message.c_str());
        } else {
            qCInfo(trayLog, "tray file written");
        }
    });
}

void TrayService::deleteFile()
{
    // Queued behind earlier saves instead of done at once; a save still waiting would otherwise
    // bring the file back after its removal.
    m_fileThread.start([file = trayFile()] { std::remove(file.c_str()); });
}

void TrayService::applyPreferences()
{
    const TraySettings current = settings();
    // Compared with the value last applied, before that value is overwritten: off to on gives
    // true, on to on gives false.
    const bool keepingAgain = current.keepOnQuit && !m_keptOnQuit;
    m_keptOnQuit = current.keepOnQuit;
    // Pruned and published first, so that a lowered limit is in the store before the file is
    // written.
    m_store.prune(current);
    publish();
    // The file follows the store: written when it changed (as publish does) or when keeping it starts again,
    // never for preferences that change nothing, so an untouched tray leaves no file behind.
    if (!current.keepOnQuit) deleteFile();
    else if (keepingAgain) save();
}

void TrayService::willQuit()
{
    // A store still dirty here has a change that publish has not yet saved. The wait then covers
    // this task and those queued before it, so the process does not end in the middle of a write.
    if (!settings().keepOnQuit) deleteFile();
    else if (m_dirty) save();
    m_fileThread.waitForDone();
}

// Covers tasks already started. Files made by an action join the tray through a further look-up,
// which begins when the action's result is delivered, so one call does not wait for that.
void TrayService::waitForWork()
{
    m_workThread.waitForDone();
    m_fileThread.waitForDone();
}

// MARK: notices and the busy state

void TrayService::showNotice(TrayNotice notice)
{
    // The previous notice's timer is cancelled first; it would otherwise clear this newer notice
    // too early.
    if (m_noticeClear) m_noticeClear();
    m_noticeClear = nullptr;
    const auto seconds = TrayVision::noticeSeconds(notice.kind == TrayNotice::Kind::working,
                                                   notice.kind == TrayNotice::Kind::failure);
    qCInfo(trayLog, "notice %s", notice.text.c_str());
    m_notice = std::move(notice);
    emit noticeChanged();
    // Without a number of seconds no timer is set, and the notice stays until another one replaces
    // it.
    if (seconds) {
        m_noticeClear = m_scheduler.schedule(*seconds, m_liveness.guard([this] {
            m_noticeClear = nullptr;
            m_notice.reset();
            emit noticeChanged();
        }));
    }
}

void TrayService::setBusy(bool busy)
{
    if (busy == m_busy) return;
    m_busy = busy;
    emit busyChanged();
}

void TrayService::setProgress(std::optional<double> progress)
{
    // Nothing and 0 are different values here, so starting an archive at 0 is signalled as a
    // change.
    if (progress == m_progress) return;
    m_progress = progress;
    emit progressChanged();
}

// The callbacks passed as `done` hold a bare `this`; the check of `service` before calling them is
// what keeps them from running on a destroyed object. Work must capture copies, as it runs while
// the service's members may change.
template <typename Result>
void TrayService::run(std::function<Result()> work, std::function<void(Result)> done)
{
    QPointer<TrayService> service(this);
    m_workThread.start([service, work = std::move(work), done = std::move(done)] {
        Result result = work();
        QMetaObject::invokeMethod(
            service.data(),
            [service, result = std::move(result), done]() mutable {
                if (service) done(std::move(result));
            },
            Qt::QueuedConnection);
    });
}

void TrayService::addMade(const std::vector<std::string>& made)
{
    if (!made.empty()) add(made);
}

std::vector<std::string> TrayService::presentFiles() const { return TrayActionMenu::presentFiles(m_entries); }

// Starts work with a time limit and returns its token. From a generation of 0 the token is 1; when
// the result arrives, endLongWork moves the generation to 2, so the timer, still holding 1, finds
// its work no longer current and does nothing.
int TrayService::beginLongWork(std::shared_ptr<BoundedProcess::Cancellation> cancellation)
{
    const int token = ++m_generation;
    m_longCancellation = std::move(cancellation);
    showNotice(TrayNotices::working());
    setBusy(true);
    m_scheduler.schedule(TrayVision::workTimeout, m_liveness.guard([this, token] {
        if (!TrayVision::resultIsCurrent(token, m_generation)) return;
        // Moving the generation on makes the token stale, so when the late result comes,
        // endLongWork returns false and the timeout notice stays.
        ++m_generation;
        // A conversion stops here; a reading runs on, and its late result is dropped.
        if (m_longCancellation) m_longCancellation->cancel();
        m_longCancellation.reset();
        setBusy(false);
        showNotice(TrayNotices::timedOut());
    }));
    return token;
}

// True for the result that comes in time. Callers must check it before they show a notice, because
// false means the timeout has already ended the busy state and newer work may be running.
bool TrayService::endLongWork(int token)
{
    if (!TrayVision::resultIsCurrent(token, m_generation)) return false;
    ++m_generation;
    m_longCancellation.reset();
    setBusy(false);
    return true;
}

// MARK: the actions

void TrayService::trayAction(DropZone zone)
{
    // Taken from the entries last published, without a new look-up, so a file deleted since then
    // may still be in the list.
    const auto files = presentFiles();
    if (files.empty()) {
        showNotice(TrayNotices::emptyTray());
        return;
    }
    perform(zone, files);
}

void TrayService::perform(DropZone zone, const std::vector<std::string>& files)
{
    if (zone == DropZone::tray) return;
    if (m_busy) {
        // One action at a time: while one runs the files wait in the tray.
        add(files);
        showNotice({L("Trabalhando, aguarde"), TrayNotice::Kind::failure});
        return;
    }
    switch (zone) {
    case DropZone::tray: return;
    case DropZone::archive: {
        showNotice(TrayNotices::working());
        setBusy(true);
        setProgress(0);
        QPointer<TrayService> service(this);
        // Shared with the progress callback, which may outlive this call. It starts at 0 like the
        // progress set above, so the first report sent on is 1 percent or more.
        auto shown = std::make_shared<std::atomic<int>>(0);
        const auto progress = [service, shown](double share) {
            // Told in whole percents, so a large archive does not flood the main thread.
            const int percent = static_cast<int>(std::floor(share * 100));
            // For example, shares of 0.125 and 0.127 both floor to 12: the first is posted, the
            // second finds 12 already stored and is not.
            if (percent > shown->exchange(percent)) {
                QMetaObject::invokeMethod(
                    service.data(),
                    [service, percent] {
                        // A report that lands when the work has ended must not put a progress
                        // value back after it was cleared.
                        if (service && service->m_busy) service->setProgress(percent / 100.0);
                    },
                    Qt::QueuedConnection);
            }
            return true;
        };
        run<FileActions::Archived>([files, progress] { return FileActions::archive(files, progress); },
                                   [this](FileActions::Archived archived) {
                                       setBusy(false);
                                       setProgress(std::nullopt);
                                       addMade(archived.made);
                                       showNotice(TrayNotices::archived(archived.made, archived.extracting));
                                   });
        return;
    }
    case DropZone::compress: {
        // A stored value of the wrong type is passed on as nothing, the same as one that was not
        // set.
        const auto settings = ImageCompression::stored(
            m_preferences.string(ImageCompression::formatKey),
            integer(m_preferences.object(ImageCompression::qualityKey)),
            integer(m_preferences.object(ImageCompression::maxSideKey)),
            m_preferences.object(ImageCompression::keepLocationKey) &&
                    m_preferences.object(ImageCompression::keepLocationKey)->is_boolean()
                ? std::optional<bool>(m_preferences.object(ImageCompression::keepLocationKey)->get<bool>())
                : std::nullopt);
        // Counted before the work and carried to the result, so the closing notice can mention
        // them: five files of which two are not accepted give 2.
        const int ignored = static_cast<int>(
            std::count_if(files.begin(), files.end(), [](const auto& f) { return !ImageCompression::accepts(f); }));
        showNotice(TrayNotices::working());
        setBusy(true);
        run<std::vector<ImageCompressor::Outcome>>([files, settings] { return FileActions::compress(files, settings); },
                                                   [this, ignored](std::vector<ImageCompressor::Outcome> outcomes) {
                                                       setBusy(false);
                                                       TrayNotices::CompressCounts counts{.ignored = ignored};
                                                       std::vector<std::string> made;
                                                       // One outcome each of made, already optimal and
                                                       // failed gives counts of 1, 1 and 1, and one new
                                                       // file for the tray.
                                                       for (const auto& outcome : outcomes) {
                                                           if (outcome.kind == ImageCompressor::Outcome::Kind::made)
                                                               made.push_back(outcome.file);
                                                           if (outcome.kind ==
                                                               ImageCompressor::Outcome::Kind::alreadyOptimal)
                                                               ++counts.alreadyOptimal;
                                                           if (outcome.kind == ImageCompressor::Outcome::Kind::failed)
                                                               ++counts.failed;
                                                       }
                                                       counts.made = static_cast<int>(made.size());
                                                       addMade(made);
                                                       showNotice(TrayNotices::compressed(counts));
                                                   });
        return;
    }
    }
}

void TrayService::convert(const std::vector<std::string>& files, TrayConvert::Format format)
{
    // Filtered before the busy state begins, so a selection with nothing to convert ends with a
    // notice and starts no work.
    const auto sources = TrayConvert::sources(format, files);
    if (sources.empty()) {
        showNotice({L("Não há nada para converter nesse formato."), TrayNotice::Kind::failure});
        return;
    }
    // Shared between the service and the task: the timeout lets go of the service's pointer while
    // the conversion may still be looking at the object.
    auto cancellation = std::make_shared<BoundedProcess::Cancellation>();
    const int token = beginLongWork(cancellation);
    qCInfo(trayLog, "convert %s sources=%zu", TrayConvert::rawValue(format).data(), sources.size());
    run<ConvertActions::Outcome>(
        [sources, format, cancellation] { return ConvertActions::convert(sources, format, cancellation.get()); },
        [this, token](ConvertActions::Outcome outcome) {
            // Added before the token is checked, so files that were finished still join the tray
            // when the result comes after the timeout.
            addMade(outcome.files);
            if (!endLongWork(token)) return;
            showNotice(TrayNotices::converted(outcome.done, outcome.total, outcome.message, outcome.truncated));
        });
}

void TrayService::copyText(const std::vector<std::string>& files)
{
    const auto sources = TrayVision::textSources(files);
    if (sources.empty()) {
        showNotice({L("Não há imagem nem PDF para ler."), TrayNotice::Kind::failure});
        return;
    }
    // There is nothing to cancel here, so after a timeout the reading still holds the one action
    // thread and later actions queue behind it.
    const int token = beginLongWork(nullptr);
    run<VisionActions::Recognized>([sources] { return VisionActions::recognizeText(sources, nullptr); },
                                   [this, token](VisionActions::Recognized recognized) {
                                       // Checked before the clipboard is touched: text that
                                       // arrives after the timeout must not replace what has been
                                       // copied since. Empty text leaves the clipboard alone as
                                       // well.
                                       if (!endLongWork(token)) return;
                                       if (!recognized.text.empty()) m_copyToClipboard(recognized.text);
                                       showNotice(
                                           TrayNotices::textCopied(!recognized.text.empty(), recognized.truncated));
                                   });
}

void TrayService::removeBackground(const std::vector<std::string>& files)
{
    const auto sources = TrayVision::cutoutSources(files);
    if (sources.empty()) {
        showNotice({L("Não há imagem para recortar."), TrayNotice::Kind::failure});
        return;
    }
    const int token = beginLongWork(nullptr);
    run<std::vector<TrayVision::CutoutResult>>(
        [sources] {
            std::vector<TrayVision::CutoutResult> results;
            for (const auto& source : sources) results.push_back(VisionActions::removeBackground(source));
            return results;
        },
        [this, token](std::vector<TrayVision::CutoutResult> results) {
            if (!endLongWork(token)) return;
            showNotice(TrayNotices::cutout(TrayVision::summarize(results), 0));
        });
}

void TrayService::moveTray(const std::string& folder)
{
    // Entries without a path are missing files; they stay in the tray and are left out of the
    // move.
    std::vector<std::pair<Bookmark, std::string>> present;
    for (const auto& entry : m_entries) {
        if (entry.url) present.emplace_back(entry.item.bookmark, *entry.url);
    }
    if (present.empty()) {
        showNotice(TrayNotices::emptyTray());
        return;
    }
    // No token and no timeout here: the tray stays busy until the move reports back.
    showNotice(TrayNotices::working());
    setBusy(true);
    struct Moved {
        std::vector<std::string> targets;
        std::vector<std::tuple<Bookmark, std::string, std::optional<Bookmark>>> bookmarks;
    };
    run<Moved>(
        [present, folder] {
            std::vector<std::string> paths;
            for (const auto& [bookmark, path] : present) paths.push_back(path);
            Moved moved;
            for (const auto& [from, to] : FileActions::move(paths, folder)) {
                moved.targets.push_back(to);
                // The inner loop runs to its end without a break, so two items that lead to the
                // same file both get the new place.
                for (const auto& [bookmark, path] : present) {
                    if (path == from) moved.bookmarks.emplace_back(bookmark, to, FileBookmarks::bookmark(to));
                }
            }
            return moved;
        },
        [this](Moved moved) {
            setBusy(false);
            // The items follow their files: each bookmark now leads to where the file went.
            for (auto& [bookmark, to, renewed] : moved.bookmarks) m_references.moved(bookmark, to, std::move(renewed));
            // The references already know the new paths, so the entries can be rebuilt at once
            // without another look-up.
            publish();
            showNotice(TrayNotices::moved(moved.targets));
        });
}

}  // namespace skerrow
