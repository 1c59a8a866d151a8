#pragma once

#include "Skerrow/Features/Calendar/CalendarFolderAccess.h"
#include "Skerrow/Platform/FolderSetWatch.h"
#include "Skerrow/Platform/PermissionGate.h"
#include "Skerrow/Platform/VdirFolder.h"
#include "SkerrowKit/Config/EventAccess.h"
#include "SkerrowKit/Features/Calendar/CalendarInfo.h"
#include "SkerrowKit/Features/Calendar/ReminderQuickAdd.h"
#include "SkerrowKit/Features/Calendar/Reminders.h"
#include "SkerrowKit/Features/Calendar/UpcomingDays.h"
#include "SkerrowKit/Support/Date.h"
#include "SkerrowKit/Support/Scheduling.h"
#include "SkerrowKit/Support/Service.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QThreadPool;

namespace skerrow {

class FolderWatch;
class Preferences;
class VdirTodoStore;

/// The user's reminders: the to-dos of a vdir folder the user chose (the calendar's, unless another was chosen
/// for them). Lists them for the reminders card and the agenda, adds one from a quick-add draft as a new file, and
/// marks one done by rewriting its file. The folder is read on the calendar's worker thread; a change in it, from
/// any program, reads it again.
class RemindersService : public QObject, public Service {
    Q_OBJECT

public:
    /// The folder of the reminders; when absent, the calendar's.
    static constexpr std::string_view folderKey = "remindersFolder";
    /// The list new reminders go to, by id; when absent or gone, the first list with to-dos.
    static constexpr std::string_view defaultListKey = "defaultReminderList";
    /// The folder chooser's title, which says what to pick.
    static std::string chooserTitle();

    using FolderChooser = CalendarFolderAccess::FolderChooser;

    struct Context {
        Preferences& defaults;
        Scheduling& scheduler;
        std::function<Date()> clock;
        FolderChooser chooseFolder;
        std::string suggestedFolder;
        /// One thread for every reader of calendar files: the calendar library keeps process-wide state.
        std::shared_ptr<QThreadPool> worker;
    };

    RemindersService(Context context, QObject* parent = nullptr);
    ~RemindersService() override;

    /// Runs the folder chooser as a permission request, so the island stays open while it is up.
    std::function<void(PermissionGate::Body)> awaitPermission;

    void start() override { setActive(true); }
    void stop() override { setActive(false); }
    void setActive(bool on);
    bool isActive() const { return m_active; }

    /// When active, re-reads the access, the lists and the reminders.
    void reload();
    /// The sections and agenda rows again from what was read, without reading.
    void regroup();
    void setList(const std::string& id, bool enabled);
    void allow();
    void requestAccess();
    /// The chooser again, and a watch on the access for ten minutes.
    void openSettings();

    /// Adds a reminder to the list for new ones; false, with `lastError` set, when it could not.
    bool create(const ReminderDraft& draft);
    /// Marks the reminder done at once and keeps it listed, as leaving, for `after` seconds.
    void complete(const ReminderItem& item, double after);

    EventAccess access() const { return m_folderAccess.access(); }
    const ReminderSections& sections() const { return m_sections; }
    /// The lists that hold a to-do, done or not.
    const std::vector<CalendarInfo>& lists() const { return m_lists; }
    const std::vector<UpcomingItem>& dated() const { return m_dated; }
    const std::set<std::string>& excludedIDs() const { return m_excluded; }
    const std::optional<std::string>& lastError() const { return m_lastError; }
    const std::set<std::string>& leaving() const { return m_leaving; }
    const std::optional<std::string>& completeError() const { return m_completeError; }

signals:
    /// After every change of what the service publishes.
    void changed();
    /// A read of the folder was published (tests wait for it).
    void reloaded();

private:
    struct Result;

    std::optional<std::string> folder() const;
    void publish(const Result& result);
    bool save(const ReminderItem& item);

    Context m_context;
    bool m_active = false;
    ReminderSections m_sections;
    std::vector<CalendarInfo> m_lists;
    std::vector<UpcomingItem> m_dated;
    std::set<std::string> m_excluded;
    std::optional<std::string> m_lastError;
    std::set<std::string> m_leaving;
    std::optional<std::string> m_completeError;

    std::vector<ReminderItem> m_items;
    /// The file of each listed reminder, by id, as the last read found it: no path is ever made from an id.
    std::map<std::string, std::string> m_files;
    std::optional<VdirCollection> m_newList;
    std::shared_ptr<VdirTodoStore> m_store;
    std::uint64_t m_generation = 0;
    bool m_resetStore = false;
    FolderSetWatch m_folders;
    CalendarFolderAccess m_folderAccess;
    Liveness m_alive;
};

}  // namespace skerrow
