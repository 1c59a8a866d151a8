/*
 * Reads a folder of calendar files on a worker and keeps the resulting event lists for the main
 * thread, and writes new events and reminders into it. reload() checks the access and start()
 * copies the settings into a Read; Result::of() works through it on the worker, and publish()
 * takes the result back on the main thread if it is still current. Full reads replace all lists,
 * while browse reads replace only the browsed one. Generation counters shared through Stop end
 * outdated reads early and keep their results out.
 */
#include "Skerrow/Features/Calendar/CalendarService.h"

#include "Skerrow/Platform/FolderWatch.h"
#include "Skerrow/Platform/VdirEventStore.h"
#include "SkerrowKit/Features/Calendar/CalendarSettings.h"
#include "SkerrowKit/Features/Calendar/DayBrowse.h"
#include "SkerrowKit/Features/Calendar/NewEventFile.h"
#include "SkerrowKit/Support/Calendar.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/Preferences.h"
#include "SkerrowKit/Support/TextUnits.h"
#include "SkerrowKit/Support/UUID.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QThreadPool>

#include <algorithm>
#include <atomic>

namespace skerrow {

// The key table lists these under the kit's names.
static_assert(CalendarService::folderKey == CalendarSettings::folderKey);
static_assert(CalendarService::excludedKey == CalendarSettings::excludedKey);
static_assert(CalendarService::defaultCalendarKey == CalendarSettings::defaultCalendarKey);
static_assert(CalendarService::ownerAddressesKey == CalendarSettings::ownerAddressesKey);

namespace {

Q_LOGGING_CATEGORY(calendarLog, "com.vardel.brimlet.calendar")

/// Bursts of changes (a sync writing many files) read the folder once.
constexpr double changeQuiet = 0.3;

// A missing or non-array value gives an empty set, and entries that are not strings are skipped.
std::set<std::string> stringSet(const Preferences& defaults, std::string_view key, bool lowercase = false)
{
    std::set<std::string> values;
    const auto stored = defaults.object(key);
    if (!stored || !stored->is_array()) return values;
    for (const auto& value : *stored) {
        if (value.is_string())
            values.insert(lowercase ? TextUnits::lowercased(value.get<std::string>()) : value.get<std::string>());
    }
    return values;
}

}  // namespace

/// Shared with the worker: a read whose generation is no longer the latest, or any read once the service goes,
/// stops where it is.
struct CalendarService::Stop {
    std::atomic<bool> quit = false;
    std::atomic<std::uint64_t> generation = 0;
    // Counted apart, so that browsing to another day does not abort a full read under way.
    std::atomic<std::uint64_t> browseGeneration = 0;
};

/// What one read on the worker needs; copied, so the worker shares nothing with the main thread but its `Stop`.
struct CalendarService::Read {
    std::string root;
    Date now;
    int weekOffset = 0;
    int browseOffset = 0;
    std::set<std::string> excluded;
    std::set<std::string> owners;
    std::optional<std::string> preferredCalendar;
    Calendar calendar = Calendar::current();
    bool browsedOnly = false;
    bool reset = false;
    std::uint64_t generation = 0;
};

// Filled on the worker and handed to publish(). When stopped is set the lists may be incomplete,
// and start() drops the whole result.
struct CalendarService::Result {
    std::uint64_t generation = 0;
    bool browsedOnly = false;
    int browseOffset = 0;
    std::vector<CalendarInfo> calendars;
    std::map<std::string, std::uint32_t> colors;
    std::vector<CalendarEvent> events, upcoming, ahead, browsed;
    std::vector<std::string> folders;
    std::vector<std::string> problems;
    std::optional<VdirCollection> newEvents;
    bool stopped = false;

    static Result of(VdirEventStore& store, const Read& read, const Stop& stop)
    {
        Result result{read.generation, read.browsedOnly, read.browseOffset};
        const auto stopped = [&stop, &read] {
            // A read is compared with the counter of its own kind only: full read 4 stops once
            // full read 5 has begun, whatever browse reads do meanwhile.
            const auto& latest = read.browsedOnly ? stop.browseGeneration : stop.generation;
            return stop.quit.load() || latest.load() != read.generation;
        };
        if (read.reset) store.reset();
        // A browse read skips the refresh and works with the collections the store already holds.
        if (!read.browsedOnly && !store.refresh(read.root, stopped)) {
            result.stopped = true;
            return result;
        }
        store.setOwnerAddresses(read.owners);
        std::set<std::string> included;
        for (const VdirCollection& collection : store.collections()) {
            if (read.excluded.contains(collection.id)) continue;
            included.insert(collection.id);
            result.colors[collection.id] = collection.color.value_or(systemBlue);
        }
        const Calendar& calendar = read.calendar;
        // Every list of the read from one pass over the files, each window walked on its own.
        std::vector<VdirEventStore::Window> windows;
        // Gives back the index under which this range's events are found after the read, so the
        // order in which windows are added does not matter.
        const auto window = [&windows](std::pair<Date, Date> range) {
            windows.push_back({range.first, range.second});
            return windows.size() - 1;
        };
        std::optional<std::size_t> browsed;
        if (read.browseOffset != 0) browsed = window(DayBrowse::loadRange(read.browseOffset, read.now, calendar));
        // These indexes stay 0 for a browse read, which returns before they are used.
        std::size_t week = 0, upcoming = 0, ahead = 0;
        if (!read.browsedOnly) {
            week = window(WeekStrip::loadRange(read.now, calendar, read.weekOffset));
            upcoming = window({read.now, read.now + 86400});
            const Date today = calendar.startOfDay(read.now).value_or(read.now);
            // Counted in calendar days from the start of today, so a clock change does not shift
            // the end; the fallback is 14 times 86400 seconds. The upcoming window is a plain 24
            // hours from now instead.
            ahead = window({today, calendar.addingDays(today, 14).value_or(today + 1209600)});
        }
        VdirEventStore::Read found;
        if (!included.empty()) found = store.read(windows, included, calendar, stopped);
        // With every calendar excluded nothing was read and there are no windows; resizing makes
        // each index valid, with an empty list behind it.
        found.windows.resize(windows.size());
        result.stopped = found.stopped;
        result.problems = std::move(found.problems);
        if (browsed) result.browsed = std::move(found.windows[*browsed]);
        if (read.browsedOnly) return result;

        // Excluded calendars are listed too, so that they can be switched on again with
        // setCalendar(), though they have neither a colour nor events here.
        for (const VdirCollection& collection : store.collections()) {
            result.calendars.push_back({collection.id, collection.title, collection.sourceTitle});
            result.folders.push_back(collection.path);
            if (!collection.sourceTitle.empty()) result.folders.push_back(read.root + "/" + collection.sourceTitle);
        }
        std::stable_sort(result.calendars.begin(), result.calendars.end(), [](const auto& a, const auto& b) {
            if (a.sourceTitle != b.sourceTitle) return TextUnits::plainLess(a.sourceTitle, b.sourceTitle);
            return TextUnits::plainLess(a.title, b.title);
        });
        result.folders.push_back(read.root);
        // Sorted first because unique() removes only neighbours; two calendars of one source add
        // that source's folder twice.
        std::sort(result.folders.begin(), result.folders.end());
        result.folders.erase(std::unique(result.folders.begin(), result.folders.end()), result.folders.end());

        result.events = std::move(found.windows[week]);
        result.upcoming = std::move(found.windows[upcoming]);
        result.ahead = std::move(found.windows[ahead]);
        const auto stored = store.problems();
        result.problems.insert(result.problems.begin(), stored.begin(), stored.end());
        result.newEvents = store.collectionForNewEvents(read.preferredCalendar);
        if (result.newEvents) result.newEvents->files.clear();
        return result;
    }
};

CalendarService::CalendarService(Context context, QObject* parent)
    : QObject(parent),
      m_context(std::move(context)),
      m_worker(m_context.worker ? m_context.worker : std::make_shared<QThreadPool>()),
      m_store(std::make_shared<VdirEventStore>()),
      m_stop(std::make_shared<Stop>()),
      m_folders(m_context.scheduler, changeQuiet, [this] { reload(m_context.clock()); }),
      m_folderAccess({.defaults = m_context.defaults,
                      .scheduler = m_context.scheduler,
                      .chooseFolder = m_context.chooseFolder,
                      .suggestedFolder = m_context.suggestedFolder,
                      .folderKey = folderKey,
                      .folder = [this] { return folder(); },
                      .pane = PrivacyPane::calendars,
                      .entity = AccessWatch::Entity::event,
                      .awaitPermission = [this](PermissionGate::Body body) { awaitPermission(std::move(body)); }},
                     {.chosen =
                          [this] {
                              m_resetStore = true;
                              // Dropped at once, so that create() refuses to write into the old
                              // folder until the new one has been read.
                              m_newEvents.reset();
                          },
                      // The change is told once the folder is read, with the calendar for new events: a creation
                      // that waited for the access goes on from that telling.
                      .answered =
                          [this] {
                              if (m_active) reload(m_context.clock());
                              else emit changed();
                          },
                      .changedInSettings =
                          [this] {
                              m_resetStore = true;
                              reload(m_context.clock());
                          }})
{
    // One worker: the calendar library keeps process-wide state.
    if (!m_context.worker) m_worker->setMaxThreadCount(1);
    // Kept in memory from here on and changed by setCalendar(), unlike the owner addresses and the
    // default calendar, which start() fetches for each read.
    m_excluded = stringSet(m_context.defaults, excludedKey);
    // Until this is replaced, a request runs at once and its end is ignored. m_folderAccess calls
    // through the member each time, so a function set later is used.
    awaitPermission = [](PermissionGate::Body body) { body([] {}); };
}

CalendarService::~CalendarService()
{
    // A read under way ends at its next look, not at its last file.
    m_stop->quit = true;
    // Waits for everything in the pool, including other work when the context supplied it. A
    // publish() still queued afterwards finds its pointer null.
    m_worker->waitForDone();
}

std::string CalendarService::chooserTitle() { return L("Escolha a pasta dos seus calendários (arquivos .ics)"); }

std::optional<std::string> CalendarService::folder() const { return m_context.defaults.string(folderKey); }

void CalendarService::setActive(bool on)
{
    if (on == m_active) return;
    m_active = on;
    if (on) {
        reload(m_context.clock());
        return;
    }
    // Makes a full read under way stale; a browse read that still finishes is turned away by
    // publish(), which checks m_active.
    ++m_stop->generation;
    m_folders.follow({});
    m_folders.cancel();
    clearLists();
    m_calendars.clear();
    m_colors.clear();
    emit upcomingChanged(m_upcoming);
    emit changed();
}

void CalendarService::clearLists()
{
    m_events.clear();
    m_upcoming.clear();
    m_ahead.clear();
    m_browsed.clear();
    m_newEvents.reset();
}

void CalendarService::reload(Date now)
{
    if (!m_active) return;
    m_folderAccess.refresh();
    if (access() != EventAccess::granted) {
        // The lists are emptied as when switched off, but the service stays active, so a later
        // reload() can fill them again.
        ++m_stop->generation;
        m_folders.follow({});
        clearLists();
        m_calendars.clear();
        m_colors.clear();
        emit upcomingChanged(m_upcoming);
        emit changed();
        return;
    }
    // The dereference relies on granted access meaning that a folder is set.
    start({.root = *folder(), .now = now, .weekOffset = m_weekOffset, .browseOffset = m_browseOffset});
}

void CalendarService::start(Read read)
{
    read.excluded = m_excluded;
    read.owners = stringSet(m_context.defaults, ownerAddressesKey, true);
    read.preferredCalendar = m_context.defaults.string(defaultCalendarKey);
    // Taken and cleared together, so one change of folder resets the store once.
    read.reset = std::exchange(m_resetStore, false);
    // Raising the counter gives this read its number and makes the previous read of the same kind
    // stale in one step.
    read.generation = read.browsedOnly ? ++m_stop->browseGeneration : ++m_stop->generation;
    QPointer<CalendarService> self(this);
    // The task owns its Read and shares the store and Stop, and never touches the service itself
    // from the worker thread.
    m_worker->start([self, store = m_store, stop = m_stop, read = std::move(read)] {
        auto result = std::make_shared<Result>(Result::of(*store, read, *stop));
        if (result->stopped) return;
        // Queued to the application object, so the pointer is tested and publish() runs on the
        // main thread, where the service lives.
        QMetaObject::invokeMethod(
            qApp,
            [self, result] {
                if (self) self->publish(*result);
            },
            Qt::QueuedConnection);
    });
}

void CalendarService::publish(const Result& result)
{
    // The service may have been switched off or lost its access while the result was queued.
    if (!m_active || access() != EventAccess::granted) return;
    const bool current = result.browsedOnly ? result.generation == m_stop->browseGeneration
                                            : result.generation == m_stop->generation;
    if (!current) return;
    // Each file left out or unreadable is told once, not at every read.
    for (const std::string& problem : result.problems) {
        // insert() reports true only the first time a problem is seen, so m_reported limits each
        // text to one warning for the life of the service.
        if (m_reported.insert(problem).second) qCWarning(calendarLog, "agenda: %s", problem.c_str());
    }
    if (result.browsedOnly) {
        if (result.browseOffset != m_browseOffset) return;
        m_browsed = result.browsed;
        emit changed();
        return;
    }
    m_calendars = result.calendars;
    m_colors = result.colors;
    m_events = result.events;
    m_upcoming = result.upcoming;
    m_ahead = result.ahead;
    m_newEvents = result.newEvents;
    // Browsing does not make a full read stale, so one begun at offset 2 may arrive when offset 3
    // is shown; its other lists are still good, but its browsed list is left out.
    if (result.browseOffset == m_browseOffset) m_browsed = result.browsed;
    m_folders.follow(result.folders);
    qCDebug(calendarLog, "agenda: lida, %zu nas próximas 24 h, %zu em 14 dias", m_upcoming.size(), m_ahead.size());
    emit upcomingChanged(m_upcoming);
    emit changed();
    emit reloaded();
}

void CalendarService::allow()
{
    // True means the folder is already readable. Otherwise the user is being asked, and the
    // answered handler reloads later.
    if (m_folderAccess.allow()) reload(m_context.clock());
}

void CalendarService::requestAccess() { m_folderAccess.requestAccess(); }

void CalendarService::openSettings() { m_folderAccess.openSettings(); }

void CalendarService::setCalendar(const std::string& id, bool enabled)
{
    if (enabled) m_excluded.erase(id);
    else m_excluded.insert(id);
    // What is stored is the calendars switched off, so one that appears later starts switched on.
    m_context.defaults.set(excludedKey, nlohmann::json(std::vector<std::string>(m_excluded.begin(), m_excluded.end())));
    reload(m_context.clock());
}

bool CalendarService::create(const std::string& title, Date start, Date end, bool isAllDay)
{
    // m_newEvents is set only by a published full read, so nothing can be created before the first
    // one or when no collection takes new events.
    if (access() != EventAccess::granted || !m_newEvents) return false;
    const std::string uid = newUUID();
    const Date now = m_context.clock();
    // A true value from addItem() is taken as failure, and the lists are then left as they are.
    if (VdirFolder::addItem(*m_newEvents, uid,
                            NewEventFile::text(uid, title, start, end, isAllDay, now, Calendar::current())))
        return false;
    // The read runs on the worker, so a true result means the file was written, not that the lists
    // show the event yet.
    reload(now);
    return true;
}

bool CalendarService::createReminder(const std::string& title, std::optional<Date> due, bool hasTime)
{
    // Reminders go into the same collection as new events, as to-do text and with an optional due
    // date.
    if (access() != EventAccess::granted || !m_newEvents) return false;
    const std::string uid = newUUID();
    const Date now = m_context.clock();
    if (VdirFolder::addItem(*m_newEvents, uid,
                            NewEventFile::todoText(uid, title, due, hasTime, now, Calendar::current())))
        return false;
    reload(now);
    return true;
}

void CalendarService::setWeekOffset(int offset)
{
    if (offset == m_weekOffset) return;
    m_weekOffset = offset;
    reload(m_context.clock());
}

void CalendarService::setBrowseOffset(int offset)
{
    if (offset == m_browseOffset) return;
    m_browseOffset = offset;
    // Offset 0 needs no list of its own. A browse read still running for the former offset is
    // dropped by publish(), as its offset no longer matches.
    if (!m_active || access() != EventAccess::granted || offset == 0) {
        m_browsed.clear();
        emit changed();
        return;
    }
    // The previous browsed list stays until this read is published. No week offset is passed, as a
    // browse read does not build the week.
    start({.root = *folder(), .now = m_context.clock(), .browseOffset = offset, .browsedOnly = true});
}

}  // namespace skerrow
