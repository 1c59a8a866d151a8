/*
 * Reads the reminders of a vdir folder on a worker thread and keeps them, grouped and as dated
 * agenda rows, on the main thread. reload() checks the access and queues a read; the worker fills
 * a Result, which publish() takes over if it is still the newest, and regroup() derives the
 * visible lists from m_items. Creating or completing a reminder writes to the folder directly from
 * the main thread. m_generation ties the steps together: raising it makes every earlier read
 * worthless.
 */
#include "Skerrow/Features/Calendar/RemindersService.h"

#include "Skerrow/Features/Calendar/CalendarService.h"
#include "Skerrow/Platform/FolderWatch.h"
#include "Skerrow/Platform/VdirTodoStore.h"
#include "SkerrowKit/Features/Calendar/CalendarSettings.h"
#include "SkerrowKit/Features/Calendar/NewEventFile.h"
#include "SkerrowKit/Support/Calendar.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/Preferences.h"
#include "SkerrowKit/Support/UUID.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>

namespace skerrow {

// The key table lists these under the kit's names.
static_assert(RemindersService::folderKey == CalendarSettings::remindersFolderKey);
static_assert(RemindersService::defaultListKey == CalendarSettings::defaultListKey);

namespace {

/// Bursts of changes (a sync writing many files) read the folder once.
constexpr double changeQuiet = 0.3;

constexpr std::string_view createFailed = "Não deu para criar o lembrete.";

// A missing key or a value that is not an array gives an empty set, and elements that are not
// strings are skipped: ["a", 3, "a"] gives just "a".
std::set<std::string> stringSet(const Preferences& defaults, std::string_view key)
{
    std::set<std::string> values;
    const auto stored = defaults.object(key);
    if (!stored || !stored->is_array()) return values;
    for (const auto& value : *stored) {
        if (value.is_string()) values.insert(value.get<std::string>());
    }
    return values;
}

// An undated reminder has no place in the agenda and gives no row. Otherwise the due moment is
// passed twice, as a reminder has no length, and the id gets a prefix: item 42 becomes
// "reminder/42".
std::optional<UpcomingItem> agendaRow(const ReminderItem& item)
{
    if (!item.due) return std::nullopt;
    return UpcomingItem{"reminder/" + item.id,       item.title, *item.due, *item.due, !item.hasTime, item.listID,
                        UpcomingItem::Kind::reminder};
}

}  // namespace

/// One read of the folder, made on the worker and handed to the main thread whole.
struct RemindersService::Result {
    // The value m_generation had when the read was asked for; publish() compares the two.
    std::uint64_t generation = 0;
    std::vector<CalendarInfo> lists;
    std::vector<ReminderItem> items;
    std::map<std::string, std::string> files;
    std::vector<std::string> folders;
    std::optional<VdirCollection> newList;
};

RemindersService::RemindersService(Context context, QObject* parent)
    : QObject(parent),
      m_context(std::move(context)),
      m_store(std::make_shared<VdirTodoStore>()),
      m_folders(m_context.scheduler, changeQuiet, [this] { reload(); }),
      m_folderAccess({.defaults = m_context.defaults,
                      .scheduler = m_context.scheduler,
                      .chooseFolder = m_context.chooseFolder,
                      .suggestedFolder = m_context.suggestedFolder,
                      .folderKey = folderKey,
                      .folder = [this] { return folder(); },
                      .pane = PrivacyPane::reminders,
                      .entity = AccessWatch::Entity::reminder,
                      .awaitPermission = [this](PermissionGate::Body body) { awaitPermission(std::move(body)); }},
                     {.chosen =
                          [this] {
                              // Another folder makes what the store holds stale, so the next read
                              // starts from an empty one. Dropping m_newList makes create() fail
                              // until that read is published, instead of writing to the old
                              // folder.
                              m_resetStore = true;
                              m_newList.reset();
                          },
                      .answered =
                          [this] {
                              emit changed();
                              reload();
                          },
                      .changedInSettings =
                          [this] {
                              m_resetStore = true;
                              reload();
                          }})
{
    if (!m_context.worker) {
        m_context.worker = std::make_shared<QThreadPool>();
        // Successive reads share m_store, and a single thread runs them one after another in the
        // order asked. A pool passed in by the caller has to keep to this too.
        m_context.worker->setMaxThreadCount(1);
    }
    m_excluded = stringSet(m_context.defaults, Reminders::excludedListsKey);
    // Until the owner assigns its own, a permission request runs at once. The folder access calls
    // this field through a lambda, so a later assignment takes effect.
    awaitPermission = [](PermissionGate::Body body) { body([] {}); };
}

RemindersService::~RemindersService()
{
    // A read still running holds only its own copies; nothing of it reaches this object once it is gone.
    ++m_generation;
}

std::string RemindersService::chooserTitle() { return L("Escolha a pasta dos seus lembretes (arquivos .ics)"); }

std::optional<std::string> RemindersService::folder() const
{
    // An empty stored path counts as none, and the reminders then share the calendar's folder.
    if (auto own = m_context.defaults.string(folderKey); own && !own->empty()) return own;
    return m_context.defaults.string(CalendarService::folderKey);
}

void RemindersService::setActive(bool on)
{
    if (on == m_active) return;
    m_active = on;
    if (on) {
        reload();
        return;
    }
    // Checking m_active in publish() would not be enough after a quick stop and start. If read 4
    // is running, stopping makes the generation 5 and starting again asks for read 6, so the
    // result of 4 is refused.
    ++m_generation;
    m_folders.follow({});
    m_folders.cancel();
    m_items.clear();
    m_files.clear();
    m_sections = {};
    m_lists.clear();
    m_dated.clear();
    emit changed();
}

void RemindersService::reload()
{
    if (!m_active) return;
    m_folderAccess.refresh();
    if (access() != EventAccess::granted) {
        emit changed();
        return;
    }
    m_context.defaults.set(Reminders::grantedBeforeKey, true);
    // The dereference relies on granted access meaning that a folder is set; a change to either
    // rule must keep that true.
    const std::string root = *folder();
    const std::optional<std::string> preferred = m_context.defaults.string(defaultListKey);
    // Taken by exactly one read. That read still runs on the worker when a newer one overtakes it,
    // so the reset is not lost even if its result is refused.
    const bool reset = std::exchange(m_resetStore, false);
    const std::uint64_t generation = ++m_generation;
    QPointer<RemindersService> self(this);
    // The worker gets copies and a shared hold on the store, so it can outlive the service. The
    // pointer to the service is only carried along here and must not be used on this thread.
    m_context.worker->start([self, store = m_store, root, preferred, reset, generation] {
        auto result = std::make_shared<Result>();
        result->generation = generation;
        if (reset) store->reset();
        store->refresh(root);
        result->items = store->incomplete(Calendar::current());
        result->files = store->files();
        for (const VdirCollection& collection : store->collections()) {
            // A calendar of events only shares the folder; it is no list of reminders.
            if (store->holdsTodo(collection))
                result->lists.push_back({collection.id, collection.title, collection.sourceTitle});
            // Folders of collections without to-dos are watched as well, so a first reminder added
            // to one is noticed. With root "/cal" and source "home", "/cal/home" is watched too.
            result->folders.push_back(collection.path);
            if (!collection.sourceTitle.empty()) result->folders.push_back(root + "/" + collection.sourceTitle);
        }
        result->folders.push_back(root);
        // Collections of one source add the same parent again, and unique() removes only
        // neighbouring duplicates, hence the sort.
        std::sort(result->folders.begin(), result->folders.end());
        result->folders.erase(std::unique(result->folders.begin(), result->folders.end()), result->folders.end());
        result->newList = store->collectionForNew(preferred);
        if (result->newList) result->newList->files.clear();
        // Queued to the application object, so the lambda runs on the main thread. The service is
        // tested there and not on the worker, so it cannot go away between the test and the call.
        QMetaObject::invokeMethod(
            qApp,
            [self, result] {
                if (self) self->publish(*result);
            },
            Qt::QueuedConnection);
    });
}

void RemindersService::publish(const Result& result)
{
    if (!m_active || result.generation != m_generation) return;
    m_lists = result.lists;
    m_items = result.items;
    m_files = result.files;
    m_newList = result.newList;
    m_folders.follow(result.folders);
    regroup();
    emit reloaded();
}

// Works from m_items alone, without reading the folder, so switching a list on or off shows at
// once. Undated reminders are included unless the setting says otherwise, but they never reach
// m_dated.
void RemindersService::regroup()
{
    const bool includeUndated = m_context.defaults.boolean(Reminders::showUndatedKey).value_or(true);
    m_sections = Reminders::group(m_items, m_context.clock(), Calendar::current(), includeUndated, m_excluded);
    m_dated.clear();
    for (const ReminderItem& item : m_items) {
        if (m_excluded.contains(item.listID)) continue;
        if (auto row = agendaRow(item)) m_dated.push_back(std::move(*row));
    }
    emit changed();
}

void RemindersService::setList(const std::string& id, bool enabled)
{
    if (enabled) m_excluded.erase(id);
    else m_excluded.insert(id);
    m_context.defaults.set(Reminders::excludedListsKey,
                           nlohmann::json(std::vector<std::string>(m_excluded.begin(), m_excluded.end())));
    regroup();
}

void RemindersService::allow()
{
    if (m_folderAccess.allow()) reload();
}

void RemindersService::requestAccess() { m_folderAccess.requestAccess(); }

void RemindersService::openSettings() { m_folderAccess.openSettings(); }

bool RemindersService::create(const ReminderDraft& draft)
{
    const auto fail = [this] {
        m_lastError = L(createFailed);
        emit changed();
        return false;
    };
    // Access alone is not enough: m_newList is set only by a published read, so a call before the
    // first one fails.
    if (access() != EventAccess::granted || !m_newList) return fail();
    const std::string uid = newUUID();
    const auto due = ReminderQuickAdd::components(draft, Calendar::current());
    // A value returned by addItem means failure. The same uid goes to the call and into the text,
    // so the two agree.
    if (VdirFolder::addItem(*m_newList, uid,
                            NewEventFile::reminderText(uid, draft.title, due, draft.hasTime, m_context.clock())))
        return fail();
    m_lastError.reset();
    // Nothing is added to m_items here; the new reminder appears when this read is published.
    reload();
    emit changed();
    return true;
}

bool RemindersService::save(const ReminderItem& item)
{
    // m_files dates from the last published read. An id it lacks is treated as gone without
    // touching the disk.
    const auto file = m_files.find(item.id);
    const auto outcome = file == m_files.end() ? VdirTodoStore::Completion::gone
                                               : VdirTodoStore::complete(file->second, m_context.clock());
    switch (outcome) {
    case VdirTodoStore::Completion::done: m_lastError.reset(); return true;
    case VdirTodoStore::Completion::gone:
        m_lastError = L("\"%@\" não está mais no Lembretes.", item.title);
        // The list shown is out of date, so it is read again. A failed write asks for no read and
        // the reminder stays listed.
        reload();
        return false;
    case VdirTodoStore::Completion::failed: m_lastError = L("Não deu para marcar \"%@\" como feito.", item.title);
    }
    return false;
}

void RemindersService::complete(const ReminderItem& item, double after)
{
    // A second click while the reminder is still on its way out must not write the file again.
    if (m_leaving.contains(item.id)) return;
    if (!save(item)) {
        m_completeError = m_lastError;
        emit changed();
        return;
    }
    m_completeError.reset();
    m_leaving.insert(item.id);
    emit changed();
    // The file is already written; the row merely stays for this delay. The id is captured by
    // value because the item may belong to a list that a read replaces meanwhile. If that read has
    // already dropped the reminder, the erase finds nothing and only the m_leaving mark is
    // cleared.
    m_context.scheduler.schedule(after, m_alive.guard([this, id = item.id] {
        std::erase_if(m_items, [&id](const ReminderItem& one) { return one.id == id; });
        m_leaving.erase(id);
        regroup();
    }));
}

}  // namespace skerrow
