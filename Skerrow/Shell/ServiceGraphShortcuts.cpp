/*
 * Builds the model behind the shortcuts page and ties it to the camera, the region watch, the
 * teleprompter and the island. The model asks for state and triggers actions through callbacks,
 * while signals from those services tell it when an answer may have changed. Whether the page is
 * shown and whether the mirror is hidden are pushed into it instead, once at the end of the setup
 * and again on later changes.
 */
#include "Skerrow/Shell/ServiceGraph.h"

#include "Skerrow/Features/Camera/CameraService.h"
#include "Skerrow/Features/Camera/TeleprompterService.h"
#include "Skerrow/Features/RegionWatch/RegionWatchService.h"
#include "Skerrow/Features/Shortcuts/ShortcutsPageModel.h"
#include "Skerrow/Island/IslandModel.h"
#include "Skerrow/Platform/FileReveal.h"
#include "SkerrowKit/Features/Home/HomeLayout.h"

#include <QDBusConnection>
#include <QDesktopServices>
#include <QUrl>

namespace skerrow {

void ServiceGraph::makeShortcutsPage()
{
    // Plain pointers are copied into the callbacks, so these objects must be alive whenever the
    // page calls back.
    IslandModel* island = m_island.get();
    CameraService* camera = m_camera;
    RegionWatchService* watch = m_watch;
    m_shortcutsPage = new ShortcutsPageModel(
        {.shortcuts = *m_shortcuts,
         .stayAwake = *m_stayAwake,
         .scheduler = *m_scheduler,
         .mirrorOpen = [camera] { return camera->mirrorOpen() && camera->mirrorPlace() == IslandTab::shortcuts; },
         .setMirror = [island](bool open) { island->setShortcutsMirror(open); },
         // The session bus is looked up only when a file is shown.
         .reveal = [](const std::string& path) { FileReveal::onDesktop().reveal(path); },
         .beginWatch = [watch] { watch->begin(); },
         .watchShown =
             [watch] {
                 using Phase = RegionWatchService::Phase;
                 // The phase is read once, so the three comparisons judge the same value. Phases
                 // outside these three count as not shown.
                 const Phase phase = watch->phase();
                 return phase == Phase::needsPermission || phase == Phase::watching || phase == Phase::gone;
             },
         .watchMessage = [watch]() -> std::optional<std::string> {
             // An empty text becomes no message at all.
             if (watch->message().isEmpty()) return std::nullopt;
             return watch->message().toStdString();
         },
         .prompterOpen = [prompter = m_prompter] { return prompter->mode() != TeleprompterService::Mode::idle; },
         .setPrompter =
             [prompter = m_prompter](bool open) {
                 if (open) prompter->open();
                 else prompter->close(false);
             }},
        this);
    island->pages()->setShortcuts(m_shortcutsPage);
    // Both conditions must hold: an island expanded on the tray tab gives false here.
    const auto shown = [island, page = m_shortcutsPage] {
        page->setShown(island->expanded() && island->tab() == IslandTab::shortcuts);
    };
    // The signals tell only of later changes, so the starting state is set by hand.
    shown();
    connect(island, &IslandModel::expandedChanged, m_shortcutsPage, shown);
    connect(island, &IslandModel::tabChanged, m_shortcutsPage, shown);
    connect(watch, &RegionWatchService::changed, m_shortcutsPage, &ShortcutsPageModel::watchChanged);
    connect(m_prompter, &TeleprompterService::modeChanged, m_shortcutsPage, &ShortcutsPageModel::prompterChanged);
    // mirrorOpen depends on both the open state and the place, so either change must make the page
    // ask again.
    connect(camera, &CameraService::mirrorOpenChanged, m_shortcutsPage, &ShortcutsPageModel::mirrorChanged);
    connect(camera, &CameraService::mirrorPlaceChanged, m_shortcutsPage, &ShortcutsPageModel::mirrorChanged);
    // Without a stored preference the mirror is not hidden.
    const auto mirrorHidden = [this] {
        m_shortcutsPage->setMirrorHidden(m_preferences.boolean(HomeLayout::mirrorHiddenKey).value_or(false));
    };
    mirrorHidden();
    m_preferenceRoute.on({std::string(HomeLayout::mirrorHiddenKey)}, mirrorHidden);
}

}  // namespace skerrow
