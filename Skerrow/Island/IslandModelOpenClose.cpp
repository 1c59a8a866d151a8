/*
 * Drives the island between closed and open and keeps the tab, the services and the drawn sizes in
 * step with it. Pointer reports pass through `m_pointer`, while clicks and commands go to
 * `m_intent`. `setExpanded` hands the change to `m_openClose`, which reports each phase back
 * through `phaseAssigned`, where the published fields change and the views are told. Changes of
 * tab or of the open state end in `updateShown`, which settles the camera and the prompter. Sizes
 * are derived from shared fields, so those are written before `updateDrawnSizes` runs.
 */
#include "Skerrow/Island/IslandModel.h"

#include "Skerrow/Agents/ClaudeHookService.h"
#include "Skerrow/Agents/SessionsService.h"
#include "Skerrow/Features/Calendar/CalendarService.h"
#include "Skerrow/Features/Calendar/MeetingService.h"
#include "Skerrow/Features/Calendar/RemindersService.h"
#include "Skerrow/Features/Camera/CameraService.h"
#include "Skerrow/Features/Camera/TeleprompterService.h"
#include "Skerrow/Features/Timer/TimerService.h"
#include "Skerrow/Features/Usage/UsageService.h"
#include "SkerrowKit/Island/IslandBehavior.h"
#include "SkerrowKit/Island/IslandClick.h"
#include "SkerrowKit/Island/IslandShell.h"
#include "SkerrowKit/Island/IslandShown.h"
#include "SkerrowKit/Island/OpenTabPreference.h"
#include "SkerrowKit/Support/Preferences.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace skerrow {
namespace {
Q_LOGGING_CATEGORY(modelLog, "com.vardel.brimlet.model")
// What the island does, as it happens; the end-to-end tests follow it.
Q_LOGGING_CATEGORY(islandLog, "com.vardel.brimlet.island", QtInfoMsg)

std::optional<std::string_view> view(const std::optional<std::string>& text)
{
    // The view borrows the caller's string and must not outlive it. A temporary passed within one
    // call expression is fine, as it lasts until that expression ends.
    return text ? std::optional<std::string_view>(*text) : std::nullopt;
}
}  // namespace

// MARK: open and close

void IslandModel::hoverChanged(bool inside)
{
    qCDebug(islandLog, "hover %s", inside ? "in" : "out");
    const IslandPointer::Context context{
        .dockDragging = m_dockDragging,
        .cardShowing = cardShowing(),
        .cardHovered = m_activities.cardHovered(),
    };
    // The pointer rules may turn a report down or ask for a hold on the card, so the signal
    // depends on the state before and after, not on `inside`.
    const bool was = hovering();
    if (const auto hold = m_pointer.hoverChanged(inside, context)) m_activities.holdCard(*hold);
    if (hovering() != was) emit hoveringChanged(hovering());
}

// Tells a real exit from an item vanishing under a still pointer. With the island open, the window
// holding the pointer and the pointer on the island, an exit from the view is marked as lost and
// goes no further, so the island stays open. Any other report clears the mark and goes on to
// `hoverChanged`.
void IslandModel::viewHoverChanged(bool inside)
{
    if (inside) m_windowHasPointer = true;
    // Only the open island's items come and go under a resting pointer; closing, the island leaves it itself.
    const bool lost = !inside && m_intent->expanded() && m_windowHasPointer && pointerOnIsland();
    if (lost != m_viewLostPointer) {
        qCDebug(islandLog, "pointer %s", lost ? "lost by the view over the island" : "found");
        emit viewLostPointerChanged(m_viewLostPointer = lost);
    }
    if (!lost) hoverChanged(inside);
}

void IslandModel::windowPointerChanged(bool inside)
{
    m_windowHasPointer = inside;
    // The exit held back earlier is delivered now. With `m_windowHasPointer` already false,
    // `viewHoverChanged` no longer finds the pointer lost, clears the mark and passes the exit on;
    // setting the flag later would hold it back again.
    if (!inside && m_viewLostPointer) viewHoverChanged(false);
}

void IslandModel::setHovering(bool inside)
{
    if (inside == hovering()) return;
    m_pointer.setHovering(inside);
    emit hoveringChanged(inside);
}

void IslandModel::setPanelReady(std::function<bool()> ready) { m_openClose.panelReady = std::move(ready); }

void IslandModel::panelDrawn() { m_openClose.panelDrawn(); }

// The plan is made once from the layout on show, so removing an item below does not alter what
// this click does.
void IslandModel::clickOpen()
{
    const IslandClick click = IslandClick::plan(activityLayout(), m_tabLayout);
    if (click.remove) m_activities.remove(*click.remove);
    if (click.openAccessSettings) {
        // Linux keeps no such access list: the nudge goes and nothing else opens.
        qCInfo(modelLog, "Brimlet: não há ajustes de acesso para abrir");
        return;
    }
    // A meeting that was activated ends the click with the island still closed; if the activation
    // fails, the click carries on and opens the island.
    if (click.meetingID && m_services.meetings.activate(*click.meetingID)) return;
    if (click.finishTimer) m_services.timer.acknowledge();
    // Bringing the source of a notification forward has no Linux counterpart yet.
    if (click.tab) setTab(*click.tab);
    m_intent->open();
}

void IslandModel::togglePin() { setPinned(m_pointer.togglePin()); }

void IslandModel::clickedOutside() { setPinned(m_pointer.clickedOutside()); }

void IslandModel::setExpanded(bool open)
{
    // The keyboard, the edit mode and the ask state are given up as soon as closing starts, not
    // when its last phase arrives.
    if (!open) {
        if (onKeyboardFocus) onKeyboardFocus(false);
        setEditingHome(false);
        setAskOpen(false);
    }
    // Polling and audio are given `open` directly, because `m_expanded` changes only when the
    // sequence assigns that field and may still hold the old value here.
    updatePolling(open, std::nullopt);
    updateAudio(open);
    m_openClose.setExpanded(open);
}

// The sequence decides when each field changes; this only stores and announces it. Each assignment
// sits in the signal's argument, so the field is already new when the slots run.
void IslandModel::phaseAssigned(OpenCloseSequence::Field field, bool value, IslandAnimation animation)
{
    using Field = OpenCloseSequence::Field;
    switch (field) {
    case Field::panelOpen:
        if (value == m_panelOpen) return;
        qCDebug(islandLog, "panelOpen=%d", value);
        emit panelOpenChanged(m_panelOpen = value);
        return;
    case Field::closing:
        if (value == m_closing) return;
        qCDebug(islandLog, "closing=%d", value);
        emit closingChanged(m_closing = value);
        return;
    case Field::expanded: {
        // Before the views react, so that the round's open time is counted from the moment logged.
        if (value) m_cycle.shellOpened();
        if (value != m_expanded) {
            // The motion is announced before the state, so views that react to `expandedChanged`
            // already have the animation for this change.
            setSizeMotion(animation);
            qCDebug(islandLog, "expanded=%d", value);
            emit expandedChanged(m_expanded = value);
        }
        whatsNewExpandedChanged();
        // Runs even when the value is unchanged, so the camera and the prompter are settled on
        // each assignment of this field.
        updateShown();
        return;
    }
    case Field::contentVisible:
        if (value != m_contentVisible) {
            if (animation != m_contentMotion) {
                // Set ahead of the visibility for the same reason as the size motion: the change
                // must find its own animation in place.
                m_contentMotion = animation;
                emit contentMotionChanged(contentMotion());
            }
            qCDebug(islandLog, "contentVisible=%d", value);
            emit contentVisibleChanged(m_contentVisible = value);
        }
        return;
    }
}

void IslandModel::refreshAfterOpen()
{
    m_services.calendar.reload(now());
    m_services.reminders.reload();
    // The calendar and reminders reload at each opening, but these two only with their modules on,
    // so a disabled module causes no work.
    if (m_modules.isEnabled(AppModule::agents)) m_services.claudeHooks.refreshInstalledInBackground();
    if (m_modules.isEnabled(AppModule::usage)) m_services.usage.refresh(false);
}

void IslandModel::tabAfterClosing()
{
    const auto preference = OpenTabPreferences::fromStored(view(m_preferences.string(OpenTabPreferences::storageKey)));
    // The preference picks a tab from the one just used, and the layout resolves that choice
    // before it is set.
    setTab(m_tabLayout.resolve(OpenTabPreferences::tabAfterClosing(preference, m_tab)));
}

void IslandModel::updateShown()
{
    const auto shown = IslandShown::decide({
        .expanded = m_expanded,
        .tab = m_tab,
        .mirrorOpen = m_services.camera.mirrorOpen(),
        .mirrorPlace = m_services.camera.mirrorPlace(),
        .prompterActive = m_services.prompter.mode() != TeleprompterService::Mode::idle,
    });
    // The mirror is closed before `update`, so the camera service works from the final mirror
    // state.
    if (shown.closeMirror) m_services.camera.setMirrorOpen(false);
    m_services.camera.update(m_expanded, m_tab);
    if (shown.closePrompter) {
        m_services.prompter.close(false);
        if (onKeyboardFocus) onKeyboardFocus(false);
    }
}

void IslandModel::setTab(IslandTab tab)
{
    if (tab != m_tab) {
        m_tab = tab;
        qCDebug(islandLog, "tab=%s", IslandTabs::rawValue(tab).data());
        emit tabChanged(tabName());
    }
    // Runs for an unchanged tab too, so choosing the current tab again still applies the rules.
    runTabRules();
}

void IslandModel::runTabRules()
{
    // The agenda is never left as the tab: `setTab` stores and announces it, then this moves on to
    // Home. The nested call has run the rules for Home, hence the return; without it they would
    // run twice.
    if (m_tab == IslandTab::agenda) {
        setTab(IslandTab::home);
        return;
    }
    updateShown();
    updateStrip();
    // Leaving Home always ends its edit mode and gives the keyboard back.
    if (m_tab != IslandTab::home) setEditingHome(false);
}

void IslandModel::setTabVisible(IslandTab tab, bool visible)
{
    // Works on a copy, so a change the layout refuses leaves the model, the views and the stored
    // settings untouched.
    TabLayout layout = m_tabLayout;
    if (!layout.setVisible(tab, visible)) return;
    m_tabLayout = layout;
    emit tabLayoutChanged(m_tabLayout);
    // Order and hidden tabs are stored in one call, as they describe the same layout.
    m_preferences.apply({{std::string(TabLayout::orderKey), m_tabLayout.storedOrder()},
                         {std::string(TabLayout::hiddenKey), m_tabLayout.storedHidden()}});
}

void IslandModel::setIslandSize(IslandSize size) { m_sizes.set(size); }

void IslandModel::cycleOpenClose(int remaining) { m_cycle.start(remaining); }

void IslandModel::setScreenGeometry(Size collapsed, bool hasNotch, CutoutShape shape, Size screen,
                                    std::optional<DockEdge> dockEdge)
{
    if (shape != m_cutoutShape) emit cutoutShapeChanged(m_cutoutShape = shape);
    const QSizeF closed(collapsed.width, collapsed.height);
    // Written every time, as the layout does.
    m_collapsedSize = closed;
    emit collapsedSizeChanged(closed);
    // Compared before the field is overwritten; the glance is refreshed only once the new value is
    // stored.
    const bool notchChanged = hasNotch != m_hasNotch;
    m_hasNotch = hasNotch;
    emit hasNotchChanged(hasNotch);
    if (notchChanged) m_activities.refreshGlance();
    const QSizeF screenSize(screen.width, screen.height);
    if (screenSize != m_screenSize) emit screenSizeChanged(m_screenSize = screenSize);
    if (dockEdge != m_dockEdge) emit dockEdgeChanged(m_dockEdge = dockEdge);
    // Last, because both sizes depend on values set above.
    updateDrawnSizes();
}

QSizeF IslandModel::openSize() const { return m_openSize; }

QSizeF IslandModel::shellSize() const { return m_shellSize; }

// Call after changing the island size, the screen, the collapsed size, the notch, the ring,
// attention or the drop target. Both sizes are recomputed in full, but a signal goes out only for
// one that differs, so extra calls cost little.
void IslandModel::updateDrawnSizes()
{
    const Size open = IslandShell::openSize(islandSize(), {m_screenSize.width(), m_screenSize.height()}, false);
    const Size shell = IslandShell::shellSize({m_collapsedSize.width(), m_collapsedSize.height()}, m_hasNotch, m_ringOn,
                                              attention(), m_dropTargeted);
    if (const QSizeF size(open.width, open.height); size != m_openSize) emit openSizeChanged(m_openSize = size);
    if (const QSizeF size(shell.width, shell.height); size != m_shellSize) emit shellSizeChanged(m_shellSize = size);
}

// Call before the signal of the change it belongs to, or views would animate that change with the
// previous motion.
void IslandModel::setSizeMotion(IslandAnimation motion)
{
    if (motion == m_sizeMotion) return;
    m_sizeMotion = motion;
    emit sizeMotionChanged(sizeMotion());
}

void IslandModel::updateStrip() {}

}  // namespace skerrow
