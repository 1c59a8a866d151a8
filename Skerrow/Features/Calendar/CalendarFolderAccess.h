#pragma once

#include "Skerrow/Platform/AccessWatch.h"
#include "Skerrow/Platform/PermissionGate.h"
#include "SkerrowKit/Config/EventAccess.h"
#include "SkerrowKit/Support/Scheduling.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

class Preferences;

/// The access to a folder of calendar files that the user chooses, as the calendar and the reminders ask for it:
/// what it is now, the folder chooser run as a permission request, and the watch on the access once the user was
/// sent to its settings. Main thread.
class CalendarFolderAccess {
public:
    using FolderChooser =
        std::function<void(const std::optional<std::string>& start, std::function<void(std::optional<std::string>)>)>;

    struct Context {
        Preferences& defaults;
        Scheduling& scheduler;
        FolderChooser chooseFolder;
        /// Where the chooser opens.
        std::string suggestedFolder;
        /// Where a chosen folder is kept.
        std::string_view folderKey;
        /// The folder in use now.
        std::function<std::optional<std::string>()> folder;
        /// The settings the user is sent to, and the kind of item their access is for.
        PrivacyPane pane;
        AccessWatch::Entity entity;
        /// Runs the chooser as a permission request, so the island stays open while it is up.
        std::function<void(PermissionGate::Body)> awaitPermission;
    };

    struct Handlers {
        /// A folder was chosen and kept; the access is not read again yet.
        std::function<void()> chosen;
        /// The chooser was answered, with a folder or none, and the access read again.
        std::function<void()> answered;
        /// The access changed while the user was sent to its settings.
        std::function<void()> changedInSettings;
    };

    CalendarFolderAccess(Context context, Handlers handlers);

    EventAccess access() const { return m_access; }
    /// The folder's status as `VdirFolder` reads it.
    int status() const;
    /// Reads the access again.
    void refresh();
    /// True when the folder is there to read; else asks for one, and for another when it is gone.
    bool allow();
    void requestAccess();
    /// The chooser again, and a watch on the access for ten minutes.
    void openSettings();

private:
    void answer(const std::optional<std::string>& chosen);

    Context m_context;
    Handlers m_handlers;
    bool m_answeredYes = false;
    EventAccess m_access = EventAccess::notDetermined;
    AccessWatch m_watch{m_context.scheduler, [this](AccessWatch::Entity) { return status(); }};
    /// Gone with the access: a chooser answered later finds nothing to tell.
    std::shared_ptr<const int> m_alive = std::make_shared<const int>(0);
};

}  // namespace skerrow
