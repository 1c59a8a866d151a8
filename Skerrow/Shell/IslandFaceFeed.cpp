/*
 * Copies the state of the island model and the services into the face. feedFace connects the
 * signals and then fills the face once; update is the full copy that many of those signals share.
 * Keyboard help, sound levels, the timer's clock and the background have narrower handlers, so
 * their changes do not repeat the full copy. In the other direction, the face's two card callbacks
 * both end in dismissCard on the model.
 */
#include "Skerrow/Shell/IslandFaceFeed.h"

#include "Skerrow/Agents/PermissionDesk.h"
#include "Skerrow/Agents/SessionsService.h"
#include "Skerrow/Features/Media/AudioTapService.h"
#include "Skerrow/Features/Media/MediaService.h"
#include "Skerrow/Features/Shortcuts/StayAwakeService.h"
#include "Skerrow/Features/Timer/TimerService.h"
#include "Skerrow/Island/BackgroundService.h"
#include "Skerrow/Island/IslandFace.h"
#include "Skerrow/Island/IslandModel.h"
#include "Skerrow/Keys/HotkeyService.h"
#include "Skerrow/Shell/ServiceGraph.h"

namespace skerrow {
namespace {

Size size(const QSizeF& size) { return {size.width(), size.height()}; }

// Reads everything anew whichever signal called it, so no handler needs to know what changed. A
// value added here also needs its change signal connected in feedFace, or the face shows it late,
// at the next unrelated refresh.
void update(IslandFace& face, ServiceGraph& services)
{
    IslandModel& model = services.island();
    const ActivityLayout& layout = model.activityLayout();
    IslandFrame::Input in;
    in.expanded = model.expanded();
    in.priming = model.priming();
    in.closing = model.closing();
    in.activityVisible = model.activityVisible();
    in.hasNotch = model.hasNotch();
    in.ringOn = model.ringOn();
    in.dropTargeted = model.dropTargeted();
    // The frame needs a yes or no, while setPendingCount below takes the number from the same
    // list: three pending give true here and 3 there.
    in.pendingPermissions = !services.sessions().permissions().pendingPermissions().empty();
    in.cutout = model.cutoutShape();
    in.wing = layout.wing();
    in.shell = size(model.shellSize());
    in.open = size(model.openSize());
    in.layoutCard = layout.cardShape();
    face.setFrame(in);
    face.setPanelOpen(model.panelOpen());
    face.setContentVisible(model.contentVisible());
    face.setDockEdge(model.dockEdge());
    // Editing counts on the home tab alone, which is why tabChanged has to refresh the face as
    // well as editingHomeChanged.
    face.setEditing(model.editingHome() && model.tab() == IslandTab::home);
    face.setAwaitingPermission(model.awaitingPermission());
    // Four stars give false, five or more give true.
    face.setWantedMax(layout.stars >= 5);
    face.setLayout(layout);
    face.setPendingCount(static_cast<int>(services.sessions().permissions().pendingPermissions().size()));
    face.setStayAwake(services.stayAwake().isHolding(), services.stayAwake().refusal());
    face.setNowPlaying(services.media().nowPlaying());
    face.setTimer(services.timer().timer(), services.timer().stopwatch(), services.timer().now());
    face.setGlance(model.usageGlance());
}

}  // namespace

// Call this once for a face: a second call would connect every handler again. The face is the
// context of the connections, so they end when it is destroyed. The handlers and card callbacks
// hold the model and services by reference, so these must still exist whenever one runs.
void feedFace(IslandFace& face, ServiceGraph& services)
{
    IslandModel& model = services.island();
    const auto refresh = [&face, &services] { update(face, services); };
    // The card's open action activates nothing here: no application can be brought forward by its identifier.
    face.onOpenCard = [&model] { model.dismissCard(); };
    face.onDismissCard = [&model] { model.dismissCard(); };
    using Flag = void (IslandModel::*)(bool);
    // These signals share one signature, a single bool, so one loop can connect them. The bool
    // itself is dropped: refresh takes no arguments and reads the model instead.
    for (const Flag signal : std::initializer_list<Flag>{
             &IslandModel::expandedChanged, &IslandModel::primingChanged, &IslandModel::closingChanged,
             &IslandModel::activityVisibleChanged, &IslandModel::hasNotchChanged, &IslandModel::ringOnChanged,
             &IslandModel::dropTargetedChanged, &IslandModel::panelOpenChanged, &IslandModel::contentVisibleChanged,
             &IslandModel::editingHomeChanged, &IslandModel::awaitingPermissionChanged}) {
        QObject::connect(&model, signal, &face, refresh);
    }
    // The signals from here on are connected one by one because they do not fit the bool signature
    // of the list above.
    QObject::connect(&model, &IslandModel::cutoutShapeChanged, &face, refresh);
    QObject::connect(&model, &IslandModel::activityLayoutChanged, &face, refresh);
    QObject::connect(&model, &IslandModel::shellSizeChanged, &face, refresh);
    QObject::connect(&model, &IslandModel::openSizeChanged, &face, refresh);
    QObject::connect(&model, &IslandModel::dockEdgeChanged, &face, refresh);
    QObject::connect(&model, &IslandModel::tabChanged, &face, refresh);
    QObject::connect(&model, &IslandModel::usageGlanceChanged, &face, refresh);
    // Feeds both the frame's pending flag and the pending count, through the same full copy.
    QObject::connect(&services.sessions().permissions(), &PermissionDesk::pendingPermissionsChanged, &face, refresh);
    // A keyboard user who cannot open the island hears why on the closed island itself.
    const auto keys = [&face, &hotkeys = services.hotkeys()] {
        face.setKeysHelp(QString::fromStdString(hotkeys.keysNote().sentence));
    };
    QObject::connect(&services.hotkeys(), &HotkeyService::heldElsewhereChanged, &face, keys);
    QObject::connect(&services.hotkeys(), &HotkeyService::desktopShortcutChanged, &face, keys);
    // The two signals report later changes alone, so the note that holds now is handed over by a
    // direct call.
    keys();
    QObject::connect(&services.stayAwake(), &StayAwakeService::holdingChanged, &face, refresh);
    QObject::connect(&services.media(), &MediaService::nowPlayingChanged, &face, refresh);
    // Levels have their own setter and are not part of update, so a new level touches nothing else
    // on the face.
    QObject::connect(&services.audio(), &AudioTapService::levelsChanged, &face,
                     [&face, &services] { face.setLevels(services.audio().levels()); });
    QObject::connect(&services.timer(), &TimerService::timerChanged, &face, refresh);
    QObject::connect(&services.timer(), &TimerService::stopwatchChanged, &face, refresh);
    // The edge's bars move with the service's clock, once a second while something counts.
    QObject::connect(&services.timer(), &TimerService::nowChanged, &face, [&face, &services] {
        // The same three values as in update, without the frame, layout and media that a tick
        // leaves unchanged.
        face.setTimer(services.timer().timer(), services.timer().stopwatch(), services.timer().now());
    });
    // The service decodes the picture off the main thread; the face only hands the result on.
    const auto background = [&face, &service = services.background()] {
        face.setBackground(service.kind(), service.image(), service.dim());
    };
    // Kind, image and dim are handed over together, so a change of one sends the other two again
    // as they stand.
    for (const auto signal :
         {&BackgroundService::kindChanged, &BackgroundService::imageChanged, &BackgroundService::dimChanged}) {
        QObject::connect(&services.background(), signal, &face, background);
    }
    // Background and state are filled in here for the first time; until a signal came, the face
    // would otherwise have neither.
    background();
    refresh();
}

}  // namespace skerrow
