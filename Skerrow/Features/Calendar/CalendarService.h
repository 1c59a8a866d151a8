#pragma once

#include "Skerrow/Features/Calendar/CalendarFolderAccess.h"
#include "Skerrow/Platform/FolderSetWatch.h"
#include "Skerrow/Platform/PermissionGate.h"
#include "Skerrow/Platform/VdirFolder.h"
#include "SkerrowKit/Config/EventAccess.h"
#include "SkerrowKit/Features/Calendar/CalendarEvent.h"
#include "SkerrowKit/Features/Calendar/CalendarInfo.h"
#include "SkerrowKit/Support/Date.h"
#include "SkerrowKit/Support/Scheduling.h"
#include "SkerrowKit/Support/Service.h"

#include <QObject>
#include <QPointer>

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
class VdirEventStore;

/// The user's calendars, read from a vdir folder the user chose: the events of the week strip, of the next 24
/// hours, of the next 14 days and of a browsed week, each calendar's colour, and the calendars switched off.
/// The folder is read and the repeating events expanded on a worker thread, within the store's bounds; the lists
/// are replaced whole, in one turn of the main loop, when the read is done. A change in the folder, from any
/// program, reads it again; a newer read, or the service going, stops the one under way at once. Each file left
/// out, and why, is logged once.
class CalendarService : public QObject, public Service {
    Q_OBJECT

public:
    static constexpr std::string_view folderKey = "calendarFolder";
    static constexpr std::string_view excludedKey = "excludedCalendarIDs";
    /// The calendar new events go to, by id; when absent or gone, the first calendar with events.
    static constexpr std::string_view defaultCalendarKey = "defaultCalendar";
    /// The user's own addresses, for leaving out the invitations they declined.
    static constexpr std::string_view ownerAddressesKey = "calendarOwnerEmails";
    /// The colour of a calendar that names none.
    static constexpr std::uint32_t systemBlue = 0x0A84FF;
    /// The folder chooser's title, which says what to pick.
    static std::string chooserTitle();

    using FolderChooser = CalendarFolderAccess::FolderChooser;

    struct Context {
        Preferences& defaults;
        Scheduling& scheduler;
        std::function<Date()> clock;
        FolderChooser chooseFolder;
        /// Where the chooser opens: the usual place of local calendars.
        std::string suggestedFolder;
        /// The one thread of every reader of calendar files, shared with the reminders; its own when absent.
        std::shared_ptr<QThreadPool> worker = nullptr;
    };

    CalendarService(Context context, QObject* parent = nullptr);
    ~CalendarService() override;

    /// Runs the folder chooser as a permission request, so the island stays open while it is up.
    std::function<void(PermissionGate::Body)> awaitPermission;

    void start() override { setActive(true); }
    void stop() override { setActive(false); }
    void setActive(bool on);
    bool isActive() const { return m_active; }

    /// When active, re-reads the access and every list for `now`.
    void reload(Date now);
    /// Reads the folder when one was chosen, else asks for one; a folder gone asks for another.
    void allow();
    void requestAccess();
    /// The chooser again, and a watch on the access for ten minutes.
    void openSettings();
    void setCalendar(const std::string& id, bool enabled);

    /// Adds an event to the calendar for new events and reads the folder again. False, and nothing written,
    /// without access, without a calendar or when the file cannot be written.
    bool create(const std::string& title, Date start, Date end, bool isAllDay);
    /// Adds a reminder (a to-do due at a time, or on a day) to the same calendar, on the same terms.
    bool createReminder(const std::string& title, std::optional<Date> due, bool hasTime);

    int weekOffset() const { return m_weekOffset; }
    void setWeekOffset(int offset);
    int browseOffset() const { return m_browseOffset; }
    /// Reads only the browsed week again.
    void setBrowseOffset(int offset);

    EventAccess access() const { return m_folderAccess.access(); }
    const std::vector<CalendarEvent>& events() const { return m_events; }
    const std::vector<CalendarEvent>& upcoming() const { return m_upcoming; }
    const std::vector<CalendarEvent>& ahead() const { return m_ahead; }
    const std::vector<CalendarEvent>& browsed() const { return m_browsed; }
    const std::vector<CalendarInfo>& calendars() const { return m_calendars; }
    /// Each included calendar's colour, 0xRRGGBB, by calendar id.
    const std::map<std::string, std::uint32_t>& colors() const { return m_colors; }
    const std::set<std::string>& excludedIDs() const { return m_excluded; }

signals:
    /// After every publication of the access or the lists.
    void changed();
    void upcomingChanged(const std::vector<CalendarEvent>& upcoming);
    /// A read of the folder was published (tests and benchmarks wait for it).
    void reloaded();

private:
    struct Read;
    struct Result;
    struct Stop;

    std::optional<std::string> folder() const;
    void clearLists();
    void start(Read read);
    void publish(const Result& result);

    Context m_context;
    bool m_active = false;
    std::vector<CalendarEvent> m_events, m_upcoming, m_ahead, m_browsed;
    std::vector<CalendarInfo> m_calendars;
    std::map<std::string, std::uint32_t> m_colors;
    std::set<std::string> m_excluded;
    std::optional<VdirCollection> m_newEvents;
    int m_weekOffset = 0;
    int m_browseOffset = 0;

    std::shared_ptr<QThreadPool> m_worker;
    std::shared_ptr<VdirEventStore> m_store;
    /// The generations of the reads asked for, seen by the worker too.
    std::shared_ptr<Stop> m_stop;
    bool m_resetStore = false;
    std::set<std::string> m_reported;
    FolderSetWatch m_folders;
    CalendarFolderAccess m_folderAccess;
};

}  // namespace skerrow
