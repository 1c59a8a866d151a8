// The island model's keyboard: the global hotkeys it registers and its reactions to them, the keys typed into
// the open island, and the dictate hotkey.
#include "Skerrow/Island/IslandModel.h"

#include "Skerrow/Agents/PermissionDesk.h"
#include "Skerrow/Agents/SessionsService.h"
#include "Skerrow/Features/Camera/TeleprompterService.h"
#include "Skerrow/Keys/HotkeyService.h"
#include "Skerrow/Platform/AppNotifications.h"
#include "SkerrowKit/Island/HotkeyApproval.h"
#include "SkerrowKit/Island/HotkeyValidation.h"
#include "SkerrowKit/Island/KeyboardNav.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/Preferences.h"

#include <QLoggingCategory>

#include <algorithm>

namespace skerrow {
namespace {
Q_LOGGING_CATEGORY(keysLog, "com.vardel.brimlet.island", QtInfoMsg)

constexpr std::uint16_t escapeKey = 53;
}  // namespace

// `pending` lets a caller state whether a request waits; when it is empty, the desk is asked. Call
// this again when that answer, the stored keys or the agents module changes, since the active set
// is worked out only here.
void IslandModel::applyHotkeys(std::optional<bool> pending)
{
    // While a new hotkey is being recorded nothing may be registered, whoever asks.
    if (m_hotkeysPaused) return;
    std::map<HotkeyAction, std::optional<std::string>> stored;
    for (const HotkeyAction action : HotkeyActions::allCases) {
        stored[action] = m_preferences.string(HotkeyActions::storageKey(action));
    }
    const auto effective = HotkeyValidation::effective(stored);
    const bool waiting = pending.value_or(!m_services.sessions.permissions().pendingPermissions().empty());
    const bool agents = m_modules.isEnabled(AppModule::agents);
    std::set<HotkeyAction> active;
    for (const HotkeyAction action : HotkeyActions::allCases) {
        // With no request waiting, an action meant only for one is left out of the active set, so
        // its keys are not asked for in vain. The agent actions also need their module on, even
        // with a request waiting.
        if (HotkeyActions::onlyWithPendingRequest(action) && !waiting) continue;
        const bool agentAction = action == HotkeyAction::approve || action == HotkeyAction::deny ||
                                 action == HotkeyAction::dictate;
        if (agentAction && !agents) continue;
        active.insert(action);
    }
    m_services.hotkeys.apply(effective, active);
}

void IslandModel::hotkeyRecording(bool recording)
{
    // The flag changes first: `applyHotkeys` returns at once while it is set, so the end of a
    // recording could not bring the keys back otherwise. The start of one applies empty sets.
    m_hotkeysPaused = recording;
    if (recording) m_services.hotkeys.apply({}, {});
    else applyHotkeys(std::nullopt);
}

void IslandModel::hotkeyPressed(HotkeyAction action)
{
    qCDebug(keysLog, "hotkey %s", std::string(HotkeyActions::rawValue(action)).c_str());
    switch (action) {
    case HotkeyAction::toggleIsland:
        // Each case handles concealment for itself: the toggle does nothing, the answers pass the
        // state on to `HotkeyApproval`, and hiding still works, so that the same key can be used
        // while the island is concealed.
        if (m_concealed) return;
        if (m_intent->expanded()) {
            m_intent->close();
            setPinned(false);
        } else {
            m_intent->open();
            if (onKeyboardFocus) onKeyboardFocus(true);
        }
        return;
    case HotkeyAction::approve:
    case HotkeyAction::deny: answerFromKeyboard(action == HotkeyAction::approve); return;
    case HotkeyAction::dictate: dictate(); return;
    case HotkeyAction::hideIsland:
        if (onToggleManualHide) onToggleManualHide();
        return;
    default: break;
    }
    if (m_concealed) return;
    const auto tab = HotkeyActions::tab(action);
    const auto target = tab ? m_tabLayout.hotkeyTarget(*tab) : std::nullopt;
    // An action without a tab, or a tab for which the layout gives no target, leaves the island as
    // it is.
    if (!target) return;
    setTab(*target);
    m_intent->open();
    if (onKeyboardFocus) onKeyboardFocus(true);
}

// Answers only the request at the front of the queue. `HotkeyApproval::step` weighs what the card
// shows and since when, and the result is an answer sent to the desk, a request to show the card,
// or nothing at all.
void IslandModel::answerFromKeyboard(bool allowing)
{
    PermissionDesk& desk = m_services.sessions.permissions();
    const auto& pending = desk.pendingPermissions();
    const std::optional<std::string> pendingID = pending.empty() ? std::nullopt
                                                                 : std::optional<std::string>(pending.front().id);
    // When the card showed the request: a key arms from the same moment as the card's buttons.
    const ApprovalShowing& showing = desk.showing();
    const std::optional<Date> shownSince = pendingID ? showing.shownSince(*pendingID) : std::nullopt;
    // The detail is passed on only for a request that can be approved here; otherwise the step
    // receives an empty text.
    const std::string detail = !pending.empty() && pending.front().canApproveHere() ? pending.front().detail : "";

    const auto step = HotkeyApproval::step(pendingID, showing.shownID(), shownSince, now(), allowing, detail,
                                           m_concealed);
    if (const auto* answer = std::get_if<HotkeyApproval::Answer>(&step)) {
        // The id comes from the step's result, not from a second look at the queue, so the
        // decision goes to the request that was weighed.
        desk.answer({.id = answer->id,
                     .decision = allowing ? PermissionDecision::allow : PermissionDecision::deny,
                     .source = PermissionAnswer::Source::hotkey});
        return;
    }
    if (std::holds_alternative<HotkeyApproval::ShowRequest>(step)) {
        // This press decides nothing: it brings Home forward and opens the island, and the request
        // stays pending.
        setTab(IslandTab::home);
        setNowShowing(std::nullopt);
        m_intent->open();
    }
}

void IslandModel::dictate()
{
    // Checked here as well as in `applyHotkeys`, so a press does nothing while the island is
    // concealed or the agents module is off.
    if (m_concealed || !m_modules.isEnabled(AppModule::agents)) return;
    setTab(IslandTab::sessions);
    m_intent->open();
    if (onKeyboardFocus) onKeyboardFocus(true);
    m_dictation->request();
    emit m_notifications.dictateRequested();
}

// Returns true when the key was taken. The order sets who gets it first: the prompter, then Home's
// edit mode, then the island's own navigation.
bool IslandModel::keyPressed(int keyCode, bool command)
{
    if (m_services.prompter.key(keyCode)) return true;
    // Must come before the navigation: Escape first ends the edit mode, and only a later press can
    // reach the close action.
    if (m_editingHome && keyCode == escapeKey) {
        setEditingHome(false);
        return true;
    }
    const auto action = KeyboardNav::action(static_cast<std::uint16_t>(keyCode), command);
    if (!action) return false;
    if (std::holds_alternative<KeyboardNav::Close>(*action)) {
        m_intent->close();
        setPinned(false);
        return true;
    }
    if (std::holds_alternative<KeyboardNav::Preferences>(*action)) {
        openPreferences();
        return true;
    }
    const std::vector<IslandTab> visible = m_tabLayout.visible();
    // A recognised key counts as taken even when it leads to no tab, so the answer is true either
    // way.
    if (const auto tab = KeyboardNav::tab(*action, m_tab, visible)) setTab(*tab);
    return true;
}

}  // namespace skerrow
