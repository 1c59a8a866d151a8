// The island's keyboard: the global hotkeys it registers and its reactions, the keys typed into the open island,
// and the dictate hotkey.
#include "Skerrow/Island/IslandKeys.h"

#include "Skerrow/Agents/PermissionDesk.h"
#include "Skerrow/Features/Camera/TeleprompterService.h"
#include "Skerrow/Island/IslandModel.h"
#include "Skerrow/Keys/HotkeyService.h"
#include "Skerrow/Platform/AppNotifications.h"
#include "SkerrowKit/Island/HotkeyApproval.h"
#include "SkerrowKit/Island/HotkeyValidation.h"
#include "SkerrowKit/Island/KeyboardNav.h"
#include "SkerrowKit/Support/Preferences.h"

#include <QLoggingCategory>

#include <algorithm>

namespace skerrow {
namespace {
Q_LOGGING_CATEGORY(keysLog, "com.vardel.brimlet.island", QtInfoMsg)

constexpr std::uint16_t escapeKey = 53;
}  // namespace

// The clock is copied into m_now before m_dictation moves it out of the context. Members
// initialise in declaration order, so m_dictation must stay declared after m_now.
IslandKeys::IslandKeys(Context context, QObject* parent)
    : QObject(parent),
      m_island(context.island),
      m_hotkeys(context.hotkeys),
      m_permissions(context.permissions),
      m_prompter(context.prompter),
      m_preferences(context.defaults),
      m_notifications(context.notifications),
      m_now(context.now),
      m_dictation(new DictationHandshake(std::move(context.scheduler), std::move(context.now), this))
{
    m_hotkeys.onPress = [this](HotkeyAction action) { hotkeyPressed(action); };
    connect(&m_notifications, &AppNotifications::hotkeyRecording, this, &IslandKeys::recording);
    // The approve and deny keys are grabbed only while a request waits.
    connect(&m_permissions, &PermissionDesk::pendingPermissionsChanged, this,
            [this](const std::vector<PendingPermission>& pending) { apply(!pending.empty()); });
    apply();
}

IslandKeys::~IslandKeys()
{
    // The hotkeys outlive the keys in the composition root.
    m_hotkeys.onPress = nullptr;
}

// Builds the whole set anew each time, so callers need not say what changed. During a recording it
// does nothing, and no change is lost, because the end of the recording runs it again from the
// current state.
void IslandKeys::apply(std::optional<bool> pending)
{
    if (m_paused) return;
    std::map<HotkeyAction, std::optional<std::string>> stored;
    for (const HotkeyAction action : HotkeyActions::allCases) {
        stored[action] = m_preferences.string(HotkeyActions::storageKey(action));
    }
    const auto effective = HotkeyValidation::effective(stored);
    // The signal handler passes what its list said; other callers leave it out and the desk is
    // asked.
    const bool waiting = pending.value_or(!m_permissions.pendingPermissions().empty());
    const bool agents = m_island.modules().isEnabled(AppModule::agents);
    std::set<HotkeyAction> active;
    for (const HotkeyAction action : HotkeyActions::allCases) {
        // Two filters apply in turn. With the agents module off, approve, deny and dictate stay
        // out even while a request waits; with it on and nothing waiting, dictate still goes in.
        if (HotkeyActions::onlyWithPendingRequest(action) && !waiting) continue;
        const bool agentAction = action == HotkeyAction::approve || action == HotkeyAction::deny ||
                                 action == HotkeyAction::dictate;
        if (agentAction && !agents) continue;
        active.insert(action);
    }
    m_hotkeys.apply(effective, active);
}

void IslandKeys::recording(bool recording)
{
    // The flag has to change before apply runs, or the call that ends a recording would return
    // early and leave the keys released.
    m_paused = recording;
    if (recording) m_hotkeys.apply({}, {});
    else apply();
}

// Actions with their own reaction return from the switch; the rest fall through to the tab lookup
// below it.
void IslandKeys::hotkeyPressed(HotkeyAction action)
{
    qCDebug(keysLog, "hotkey %s", std::string(HotkeyActions::rawValue(action)).c_str());
    switch (action) {
    case HotkeyAction::toggleIsland:
        if (m_island.concealed()) return;
        if (m_island.intent().expanded()) {
            m_island.intent().close();
            m_island.setPinned(false);
        } else {
            openFocused();
        }
        return;
    case HotkeyAction::approve:
    case HotkeyAction::deny: answer(action == HotkeyAction::approve); return;
    case HotkeyAction::dictate: dictate(); return;
    case HotkeyAction::hideIsland:
        // Unlike the toggle and the tab keys, this one is not stopped by a concealed island, so
        // the same key can also reach the shell while the island is hidden.
        if (m_island.onToggleManualHide) m_island.onToggleManualHide();
        return;
    default: break;
    }
    if (m_island.concealed()) return;
    const auto tab = HotkeyActions::tab(action);
    // An action without a tab, or a tab for which the layout gives no target, ends here without
    // opening anything. Otherwise the tab is set first, so the island opens on it.
    const auto target = tab ? m_island.tabLayout().hotkeyTarget(*tab) : std::nullopt;
    if (!target) return;
    m_island.setTab(*target);
    openFocused();
}

void IslandKeys::openFocused()
{
    m_island.intent().open();
    if (m_island.onKeyboardFocus) m_island.onKeyboardFocus(true);
}

// Concerns only the first waiting request. HotkeyApproval decides from what the card shows, and
// since when, whether the press answers, brings the request up or does nothing.
void IslandKeys::answer(bool allowing)
{
    PermissionDesk& desk = m_permissions;
    const auto& pending = desk.pendingPermissions();
    const std::optional<std::string> pendingID = pending.empty() ? std::nullopt
                                                                 : std::optional<std::string>(pending.front().id);
    // When the card showed the request: a key arms from the same moment as the card's buttons.
    const ApprovalShowing& showing = desk.showing();
    const std::optional<Date> shownSince = pendingID ? showing.shownSince(*pendingID) : std::nullopt;
    // The detail is passed on only for a request that can be approved here; in every other case it
    // is empty.
    const std::string detail = !pending.empty() && pending.front().canApproveHere() ? pending.front().detail : "";

    const auto step = HotkeyApproval::step(pendingID, showing.shownID(), shownSince, m_now(), allowing, detail,
                                           m_island.concealed());
    if (const auto* answer = std::get_if<HotkeyApproval::Answer>(&step)) {
        // The id comes from the decided step, not from the list again, so the answer goes to the
        // request that was judged.
        desk.answer({.id = answer->id,
                     .decision = allowing ? PermissionDecision::allow : PermissionDecision::deny,
                     .source = PermissionAnswer::Source::hotkey});
        return;
    }
    // The press only brings the waiting request into view; nothing is answered by it. The island
    // opens without asking for the keyboard, unlike openFocused.
    if (std::holds_alternative<HotkeyApproval::ShowRequest>(step)) {
        m_island.setTab(IslandTab::home);
        m_island.setNowShowing(std::nullopt);
        m_island.intent().open();
    }
}

void IslandKeys::dictate()
{
    // The module is checked here too, although apply leaves the key out while agents are off,
    // because hotkeyPressed can be called from outside.
    if (m_island.concealed() || !m_island.modules().isEnabled(AppModule::agents)) return;
    m_island.setTab(IslandTab::sessions);
    openFocused();
    // The request is made before the signal goes out, so a directly connected listener already
    // finds it.
    m_dictation->request();
    emit m_notifications.dictateRequested();
}

// Order decides who gets a key: the prompter first, then Escape during home editing, then the
// general navigation. False means nobody used it.
bool IslandKeys::keyPressed(int keyCode, bool command)
{
    if (m_prompter.key(keyCode)) return true;
    // Escape here ends the editing and leaves the island open; a second Escape is no longer caught
    // and goes on to KeyboardNav.
    if (m_island.editingHome() && keyCode == escapeKey) {
        m_island.setEditingHome(false);
        return true;
    }
    const auto action = KeyboardNav::action(static_cast<std::uint16_t>(keyCode), command);
    if (!action) return false;
    if (std::holds_alternative<KeyboardNav::Close>(*action)) {
        m_island.intent().close();
        m_island.setPinned(false);
        return true;
    }
    if (std::holds_alternative<KeyboardNav::Preferences>(*action)) {
        m_island.openPreferences();
        return true;
    }
    const std::vector<IslandTab> visible = m_island.tabLayout().visible();
    // A navigation key counts as used even when it leads to no tab.
    if (const auto tab = KeyboardNav::tab(*action, m_island.tab(), visible)) m_island.setTab(*tab);
    return true;
}

}  // namespace skerrow
