/*
 * Decides when the panel and the presences are out of sight, and carries that out. Two things meet
 * in applyConcealment: the manual hide kept in m_manualHide, and a scene of settings and
 * fullscreen windows read afresh on each call. setManualHide changes the first and then applies;
 * applyConcealmentTwice applies at once and again after a delay. The status item is made here as
 * well, and its hide action comes back through setManualHide.
 */
#include "Skerrow/Shell/AppDelegate.h"

#include "Skerrow/Agents/PermissionDesk.h"
#include "Skerrow/Agents/SessionsService.h"
#include "Skerrow/Features/Calendar/CalendarService.h"
#include "Skerrow/Island/IslandModel.h"
#include "Skerrow/Island/IslandPanel.h"
#include "Skerrow/Island/IslandPanelPlacer.h"
#include "Skerrow/Island/IslandPresences.h"
#include "Skerrow/Platform/DesktopWindows.h"
#include "Skerrow/Platform/PreferencesStore.h"
#include "Skerrow/Platform/WallClock.h"
#include "Skerrow/Shell/ServiceGraph.h"
#include "Skerrow/Shell/ShellLog.h"
#include "Skerrow/Shell/StatusItem.h"
#include "Skerrow/Shell/UpdaterService.h"
#include "SkerrowKit/Island/ConcealSettings.h"
#include "SkerrowKit/Island/StatusMenu.h"
#include "SkerrowKit/Support/Calendar.h"
#include "SkerrowKit/Support/Preferences.h"

#include <algorithm>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

// The delegate's concealment, manual hide and status item.
namespace skerrow {
namespace {

/// A switch of application or workspace settles after its notice arrives; concealment looks again then.
constexpr double concealmentRecheckDelay = 0.7;

}  // namespace

bool AppDelegate::hiddenNow() const { return m_manualHide.isActive(wallClock()); }

void AppDelegate::setManualHide(const std::optional<ManualHide>& hide)
{
    const Date now = wallClock();
    // The new hide can be turned down here, with the number of pending permissions taken into
    // account. Then the running end timer, the published state and the panel all stay as they
    // were.
    if (!m_manualHide.set(hide, m_services.sessions().permissions().pendingPermissions().size(), now,
                          Calendar::current().timeZoneIdentifier())) {
        return;
    }
    // The end of an earlier hide must go before a new one is scheduled, or it would clear the new
    // hide too soon: ten minutes replaced by an hour would still end after ten.
    if (m_cancelManualHideEnd) m_cancelManualHideEnd();
    m_cancelManualHideEnd = nullptr;
    if (m_manualHide.hidden) {
        m_model.intent().close();
        m_model.setPinned(false);
    }
    m_hideState.publish(m_manualHide.hidden, m_manualHide.until);
    // A hide without an end gets no timer and lasts until the next accepted call. An end already
    // past gives a delay of zero: until 100 at now 103 is 0, not -3.
    if (m_manualHide.until) {
        // The end is a show like any other, so the hide state reads "shown" again afterwards.
        m_cancelManualHideEnd = m_scheduler->schedule(std::max(0.0, *m_manualHide.until - now),
                                                      [this] { setManualHide(std::nullopt); });
    }
    applyConcealment();
}

Concealment::Scene AppDelegate::concealmentScene()
{
    const Preferences& preferences = m_preferences.preferences();
    Concealment::Scene scene;
    scene.settings = ConcealSettings::fromStored(preferences.boolean(ConcealSettings::captureKey),
                                                 preferences.boolean(ConcealSettings::fullscreenKey),
                                                 preferences.string(ConcealSettings::allowedKey));
    // With fullscreen hiding off, the scene goes back with its settings alone and the desktop is
    // not asked for its windows.
    if (!scene.settings.hideInFullscreen) return scene;
    scene.windows = m_desktopWindows.fullscreenWindows();
    scene.frontmostBundleID = m_desktopWindows.frontmostApplication();
    scene.ownBundleID = m_desktopWindows.ownApplication();
    const ScreenList screens = ScreenList::current();
    if (screens.mainIndex) scene.primaryScreen = screens.frames[*screens.mainIndex].frame;
    return scene;
}

void AppDelegate::applyConcealment()
{
    // Screen captures cannot leave a window out on X11: "hideInCapture" is kept but changes nothing here.
    const Concealment::Scene scene = concealmentScene();
    QScreen* screen = panelScreen();
    // Stays empty when the panel has no screen, and the decision is then made without a rectangle.
    std::optional<Rect> frame;
    if (screen) frame = ScreenList::current().fromQt(screen->geometry());
    const bool manual = hiddenNow();
    const bool hidden = Concealment::hidesPanel(manual, scene, frame);
    qCDebug(shellLog, "concealment %s", hidden ? "hidden" : "shown");
    // The presences get a rule, not an answer, because each rectangle is judged by itself. The
    // rule holds copies of manual and scene, so it stays valid after this call returns.
    if (m_presences) {
        m_presences->conceal(
            [manual, scene](const Rect& screen) { return Concealment::hidesPanel(manual, scene, screen); });
    }
    // Equal values mean the panel is in the wrong state: visible while it should be hidden, or the
    // reverse. When they differ it is left alone, so a repeated call does not raise it again.
    if (m_panel && m_panel->isVisible() == hidden) {
        if (hidden) m_panel->hide();
        else m_panel->present();
    }
    // The model hears of changes alone, and keyboard focus is given up once, at the moment of
    // hiding.
    if (hidden != m_model.concealed()) {
        m_model.setConcealed(hidden);
        if (hidden && m_model.onKeyboardFocus) m_model.onKeyboardFocus(false);
    }
}

void AppDelegate::applyConcealmentTwice()
{
    applyConcealment();
    // One recheck waits at a time: calls at 0 s and 0.3 s leave a single later look, at 1.0 s.
    if (m_cancelConcealmentRecheck) m_cancelConcealmentRecheck();
    m_cancelConcealmentRecheck = m_scheduler->schedule(concealmentRecheckDelay, [this] { applyConcealment(); });
}

void AppDelegate::updateStatusItem()
{
    if (!MenuBarIcon::isVisible(m_preferences.preferences().object(MenuBarIcon::storageKey))) {
        m_statusItem.reset();
        return;
    }
    // An item already there is kept, so this can be called after any change of preferences.
    if (m_statusItem) return;
    StatusItem::Actions actions{
        .openPreferences = [this] { openPreferences(); },
        .checkForUpdates = nullptr,
        .setManualHide = [this](std::optional<ManualHide> hide) { setManualHide(hide); },
        .quit = [] { QCoreApplication::quit(); },
        .hiddenNow = [this] { return hiddenNow(); },
        .nextMeeting = [this] { return ManualHide::nextMeeting(m_services.calendar().upcoming(), wallClock()); },
    };
    // Without a controller the action stays null.
    if (m_services.updater().hasController())
        actions.checkForUpdates = [this] { m_services.updater().checkForUpdates(); };
    m_statusItem = std::make_unique<StatusItem>(std::move(actions));
}

}  // namespace skerrow
