/*
 * Finds out whether the chosen calendar folder can be read, and asks the user for one when it
 * cannot. Both allow() and openSettings() can end in requestAccess(), which runs the folder
 * chooser inside a permission request; answer() then stores the folder, reads the access again and
 * tells the handlers.
 */
#include "Skerrow/Features/Calendar/CalendarFolderAccess.h"

#include "Skerrow/Platform/PrivacySettings.h"
#include "Skerrow/Platform/VdirFolder.h"
#include "SkerrowKit/Support/Preferences.h"

namespace skerrow {

CalendarFolderAccess::CalendarFolderAccess(Context context, Handlers handlers)
    : m_context(std::move(context)), m_handlers(std::move(handlers))
{
    // Calls the context's folder function during construction, so that must already work.
    refresh();
}

int CalendarFolderAccess::status() const { return VdirFolder::status(m_context.folder()); }

void CalendarFolderAccess::refresh() { m_access = EventAccesses::afterRequest(m_answeredYes, status()); }

bool CalendarFolderAccess::allow()
{
    switch (EventAccesses::allowStep(status())) {
    case EventAccesses::Step::none: return true;
    case EventAccesses::Step::ask: requestAccess(); break;
    case EventAccesses::Step::openSettings: openSettings(); break;
    }
    return false;
}

void CalendarFolderAccess::requestAccess()
{
    m_context.awaitPermission([this, alive = std::weak_ptr(m_alive)](std::function<void()> finished) {
        // The owner may go while the request waits or while the chooser is open, so both callbacks
        // check; finished() is called either way, or the permission request would not end.
        if (alive.expired()) return finished();
        m_context.chooseFolder(m_context.suggestedFolder,
                               [this, alive, finished = std::move(finished)](std::optional<std::string> chosen) {
                                   if (!alive.expired()) answer(chosen);
                                   finished();
                               });
    });
}

void CalendarFolderAccess::answer(const std::optional<std::string>& chosen)
{
    m_answeredYes = chosen.has_value();
    if (chosen) {
        // Stored before refresh(), so that the status read there is that of the new folder. A
        // cancelled chooser leaves the old folder in place.
        m_context.defaults.set(m_context.folderKey, *chosen);
        m_handlers.chosen();
    }
    refresh();
    m_handlers.answered();
}

void CalendarFolderAccess::openSettings()
{
    // No settings program gives this access here: the stand-in takes the pane to the folder pick.
    PrivacySettings::open(m_context.pane, PrivacySettings::standIn([this](PrivacyPane) { requestAccess(); }));
    m_watch.start(m_context.entity, [this] { m_handlers.changedInSettings(); });
}

}  // namespace skerrow
