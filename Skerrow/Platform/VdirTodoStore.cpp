#include "Skerrow/Platform/VdirTodoStore.h"

#include "Skerrow/Platform/LeasedSwap.h"
#include "SkerrowKit/Features/Calendar/TodoCompletion.h"
#include "SkerrowKit/Support/AtomicFile.h"

#include "Skerrow/Platform/IcalLibrary.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>

namespace skerrow {
namespace {

const IcalLibrary& libical() { return IcalLibrary::get(); }

/// A to-do is open while it has no COMPLETED time and its status is neither completed nor cancelled.
bool isOpen(icalcomponent* todo)
{
    if (libical().component_get_first_property(todo, ICAL_COMPLETED_PROPERTY)) return false;
    const icalproperty_status status = libical().component_get_status(todo);
    return status != ICAL_STATUS_COMPLETED && status != ICAL_STATUS_CANCELLED;
}

/// The to-do a file stands for: the one without RECURRENCE-ID, else the first.
icalcomponent* mainTodo(icalcomponent* root)
{
    if (libical().component_isa(root) == ICAL_VTODO_COMPONENT) return root;
    icalcomponent* first = nullptr;
    for (icalcomponent* todo = libical().component_get_first_component(root, ICAL_VTODO_COMPONENT); todo;
         todo = libical().component_get_next_component(root, ICAL_VTODO_COMPONENT)) {
        if (!libical().component_get_first_property(todo, ICAL_RECURRENCEID_PROPERTY)) return todo;
        if (!first) first = todo;
    }
    return first;
}

/// The due moment, and whether it has a time of day: a date is due at the start of its local day, a floating time
/// at that wall time in the calendar's zone, a time in UTC or in a named zone at that instant.
std::optional<std::pair<Date, bool>> dueOf(icalcomponent* todo, icalcomponent* root, const Calendar& calendar)
{
    icalproperty* property = libical().component_get_first_property(todo, ICAL_DUE_PROPERTY);
    if (!property) return std::nullopt;
    const icaltimetype time = libical().property_get_due(property);
    if (libical().time_is_null_time(time) || !libical().time_is_valid_time(time)) return std::nullopt;
    if (time.is_date) {
        const auto day = calendar.date(time.year, time.month, time.day);
        return day ? std::optional(std::pair{*day, false}) : std::nullopt;
    }
    icaltimezone* zone = libical().time_is_utc(time) ? libical().timezone_get_utc_timezone() : nullptr;
    if (!zone) {
        icalparameter* tzid = libical().property_get_first_parameter(property, ICAL_TZID_PARAMETER);
        const char* name = tzid ? libical().parameter_get_tzid(tzid) : nullptr;
        if (name && *name) {
            zone = libical().component_get_timezone(root, name);
            if (!zone) zone = libical().timezone_get_builtin_timezone(name);
        }
    }
    if (zone) return std::pair{Date{double(libical().time_as_timet_with_zone(time, zone))}, true};
    const auto wall = calendar.date(
        Calendar::Components{time.year, time.month, time.day, time.hour, time.minute, time.second});
    return wall ? std::optional(std::pair{*wall, true}) : std::nullopt;
}

std::string fileName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

}  // namespace

void VdirTodoStore::refresh(const std::string& root)
{
    m_collections = VdirFolder::scan(root);
    m_files.update(m_collections);
}

void VdirTodoStore::reset()
{
    m_collections.clear();
    m_files.clear();
    m_paths.clear();
}

std::vector<ReminderItem> VdirTodoStore::incomplete(const Calendar& calendar)
{
    std::vector<ReminderItem> items;
    m_paths.clear();
    for (const VdirCollection& collection : m_collections) {
        for (const VdirFile& file : collection.files) {
            icalcomponent* root = m_files.root(file.path);
            icalcomponent* todo = root ? mainTodo(root) : nullptr;
            if (!todo || !isOpen(todo)) continue;
            ReminderItem item;
            item.id = collection.id + "/" + fileName(file.path);
            const char* summary = libical().component_get_summary(todo);
            item.title = summary ? summary : "";
            if (const auto due = dueOf(todo, root, calendar)) {
                item.due = due->first;
                item.hasTime = due->second;
            }
            item.listID = collection.id;
            item.listTitle = collection.title;
            m_paths[item.id] = file.path;
            items.push_back(std::move(item));
        }
    }
    return items;
}

bool VdirTodoStore::holdsTodo(const VdirCollection& collection) const
{
    return std::any_of(collection.files.begin(), collection.files.end(), [this](const VdirFile& file) {
        icalcomponent* root = m_files.root(file.path);
        return root && mainTodo(root);
    });
}

std::optional<VdirCollection> VdirTodoStore::collectionForNew(const std::optional<std::string>& preferred) const
{
    const auto named = std::find_if(m_collections.begin(), m_collections.end(),
                                    [&](const VdirCollection& c) { return preferred && c.id == *preferred; });
    if (named != m_collections.end()) return *named;
    const auto withTodos = std::find_if(m_collections.begin(), m_collections.end(),
                                        [this](const VdirCollection& collection) { return holdsTodo(collection); });
    if (withTodos != m_collections.end()) return *withTodos;
    if (m_collections.empty()) return std::nullopt;
    return m_collections.front();
}

VdirTodoStore::Completion VdirTodoStore::complete(const std::string& path, Date now, const CompletionSteps& steps)
{
    const std::string target = resolvedLinkTarget(path);
    if (target.empty()) return Completion::gone;
    const auto redo = [now](std::string_view bytes) { return TodoCompletion::completed(bytes, now); };
    bool leases = true;
    // Each round reads the file as it is now; another program's edit between the read and the write makes the
    // write refuse, and the next round applies the completion to that edit.
    for (int round = 0; round < 40; ++round) {
        const FileRead read = readWholeFile(target);
        if (!read.exists) return Completion::gone;
        if (!read.readable) return Completion::failed;
        const auto done = redo(read.bytes);
        if (!done) return Completion::gone;
        struct stat info {};
        const mode_t mode = stat(target.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0600;
        if (leases) {
            switch (LeasedSwap::swap(target, *done, mode, read.stamp, redo, steps)) {
            case LeasedSwap::Outcome::done: return Completion::done;
            case LeasedSwap::Outcome::changed: continue;
            case LeasedSwap::Outcome::busy:
                // Someone has it open this moment: a reader, or a writer halfway through.
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            case LeasedSwap::Outcome::unleased: leases = false; break;
            case LeasedSwap::Outcome::failed: return Completion::failed;
            }
        }
        // Where the file system (or the file's owner) allows no lease: the swap that looks again afterwards,
        // which a writer acting in the moment around it can still defeat.
        const FileError error = writeFileAtomicallyIfUnchanged(target, *done, mode, read.stamp);
        if (!error) return Completion::done;
        if (error.code != fileChangedSinceRead) return Completion::failed;
    }
    return Completion::failed;
}

}  // namespace skerrow
