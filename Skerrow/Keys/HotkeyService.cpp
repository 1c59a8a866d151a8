/*
 * Keeps the key grabs in line with the wanted combinations and passes presses on as actions.
 * Applying a table compares it with what is held and releases or grabs the difference; an answer
 * is filed at once as registered, pending or held elsewhere, and a pending one is filed again when
 * the desktop settles it. On the GNOME route the main key can instead be a shortcut written to the
 * desktop's settings, which is read afresh at each question.
 */
#include "Skerrow/Keys/HotkeyService.h"

#include "Skerrow/Platform/GnomeShortcutSettings.h"
#include "Skerrow/Platform/KeyCodes.h"
#include "Skerrow/Platform/KeyGrabs.h"
#include "SkerrowKit/Island/HotkeyRoute.h"
#include "SkerrowKit/Island/HotkeyValidation.h"
#include "SkerrowKit/Support/Localization.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <algorithm>
#include <optional>

namespace skerrow {
namespace {
Q_LOGGING_CATEGORY(hotkeyLog, "com.vardel.brimlet.hotkeys")
}  // namespace

HotkeyService::HotkeyService(std::shared_ptr<KeyGrabs> grabs, QObject* parent)
    : HotkeyService(DesktopKeys{.route = HotkeyRoute::x11Grabs, .grabs = std::move(grabs)}, parent)
{
}

// The grabs are copied from the member because the parameter has been moved from by then; this
// relies on m_keys being declared before m_grabs.
HotkeyService::HotkeyService(DesktopKeys keys, QObject* parent)
    : QObject(parent), m_keys(std::move(keys)), m_grabs(m_keys.grabs)
{
    m_grabs->onPress = [this](const KeyCombo& combo) { pressed(combo); };
    m_grabs->onSettled = [this](const KeyCombo& combo, KeyGrabs::Grab grab) { settled(combo, grab); };
}

HotkeyService::~HotkeyService()
{
    // The grabs are shared and may outlive this object, so the callbacks that capture it go first.
    m_grabs->onPress = nullptr;
    m_grabs->onSettled = nullptr;
    for (const auto& [action, combo] : m_registered) m_grabs->release(combo);
    for (const auto& [action, combo] : m_pending) m_grabs->release(combo);
}

std::string HotkeyService::heldElsewhereMessage() { return L("Já usado em \"%@\".", L("outro programa")); }

KeysNote HotkeyService::keysNote() const
{
    if (!m_heldElsewhere.empty()) {
        // The map is sorted by action, so its first element is the first action in that order.
        const auto& [action, combo] = *m_heldElsewhere.begin();
        return HotkeyValidation::heldElsewhereNote(action, combo);
    }
    return HotkeyRoutes::sessionNote(m_keys.route, desktopShortcut().has_value());
}

bool HotkeyService::works(HotkeyAction action, const KeyCombo& combo) const
{
    if (HotkeyRoutes::serves(m_keys.route, action)) return !m_heldElsewhere.contains(action);
    if (m_keys.route != HotkeyRoute::gnomeSettings || action != HotkeyAction::toggleIsland) return false;
    const auto written = desktopShortcut();
    // Only the bindings are compared: a shortcut the user has since moved to other keys in GNOME
    // doesn't count for this combination.
    return written && written->binding == proposedShortcut(combo).binding;
}

std::optional<GnomeCustomShortcut> HotkeyService::desktopShortcut() const
{
    if (m_keys.route != HotkeyRoute::gnomeSettings) return std::nullopt;
    return GnomeShortcutSettings().ours();
}

GnomeCustomShortcut HotkeyService::proposedShortcut(const KeyCombo& combo)
{
    const auto name = KeyCodes::keysymName(combo.keyCode);
    return GnomeCustomShortcut::forToggle(QCoreApplication::applicationFilePath().toStdString(), combo,
                                          name ? *name : std::string_view());
}

bool HotkeyService::writeDesktopShortcut(const KeyCombo& combo)
{
    if (m_keys.route != HotkeyRoute::gnomeSettings) return false;
    const bool written = GnomeShortcutSettings().write(proposedShortcut(combo));
    qCInfo(hotkeyLog, "GNOME shortcut %s: %s", written ? "written" : "refused",
           proposedShortcut(combo).binding.c_str());
    // Sent after a refusal too, so listeners read again what GNOME really holds.
    emit desktopShortcutChanged();
    return written;
}

bool HotkeyService::removeDesktopShortcut()
{
    if (m_keys.route != HotkeyRoute::gnomeSettings) return false;
    const bool removed = GnomeShortcutSettings().remove();
    qCInfo(hotkeyLog, "GNOME shortcut %s", removed ? "removed" : "not removed");
    emit desktopShortcutChanged();
    return removed;
}

void HotkeyService::apply(const std::map<HotkeyAction, KeyCombo>& table, const std::set<HotkeyAction>& active)
{
    // Compared at the end, so that an apply that changes no registered key logs nothing.
    const auto before = m_registered;
    bool heldChanged = false;
    for (const HotkeyAction action : HotkeyActions::allCases) {
        std::optional<KeyCombo> wanted;
        if (active.contains(action) && HotkeyRoutes::serves(m_keys.route, action)) {
            if (const auto found = table.find(action); found != table.end()) wanted = found->second;
        }
        // Includes a combination still waiting for its answer, so applying the same table twice
        // doesn't ask the desktop twice.
        const std::optional<KeyCombo> current = holding(action);
        if (!wanted && !current) {
            // An action no longer wanted also loses its note of being held elsewhere.
            heldChanged |= m_heldElsewhere.erase(action) > 0;
            continue;
        }
        // A combination held elsewhere is not a current one, so it gets past this line and is
        // tried again at each apply, which picks it up once the other program lets go.
        if (wanted && current && *current == *wanted) continue;
        if (current) {
            m_grabs->release(*current);
            m_registered.erase(action);
            m_pending.erase(action);
        }
        if (wanted) heldChanged |= record(action, *wanted, m_grabs->grab(*wanted));
    }
    if (m_registered != before) logGrabs();
    if (heldChanged) emit heldElsewhereChanged();
}

std::optional<KeyCombo> HotkeyService::holding(HotkeyAction action) const
{
    if (const auto found = m_registered.find(action); found != m_registered.end()) return found->second;
    if (const auto found = m_pending.find(action); found != m_pending.end()) return found->second;
    return std::nullopt;
}

// Files the answer in the map it belongs to. The result speaks only of m_heldElsewhere, so that
// callers can send one signal after their own work.
bool HotkeyService::record(HotkeyAction action, const KeyCombo& combo, KeyGrabs::Grab grab)
{
    switch (grab) {
    case KeyGrabs::Grab::taken: m_registered.emplace(action, combo); return m_heldElsewhere.erase(action) > 0;
    // An earlier note of being held elsewhere stays until the real answer comes.
    case KeyGrabs::Grab::pending: m_pending.emplace(action, combo); return false;
    case KeyGrabs::Grab::heldElsewhere: {
        auto [held, inserted] = m_heldElsewhere.try_emplace(action, combo);
        // The same refusal again is no change: no second warning and no signal.
        if (!inserted && held->second == combo) return false;
        held->second = combo;
        qCWarning(hotkeyLog, "Brimlet: atalho %s (%s) não registrado: %s", combo.display().c_str(),
                  std::string(HotkeyActions::rawValue(action)).c_str(), heldElsewhereMessage().c_str());
        return true;
    }
    // Not taken, but not another program's either, so the note goes.
    case KeyGrabs::Grab::unavailable: return m_heldElsewhere.erase(action) > 0;
    }
    return false;
}

void HotkeyService::settled(const KeyCombo& combo, KeyGrabs::Grab grab)
{
    const auto found = std::find_if(m_pending.begin(), m_pending.end(),
                                    [&combo](const auto& pending) { return pending.second == combo; });
    // The request was given up in the meantime, for instance by an apply that wanted other keys.
    if (found == m_pending.end()) return;
    // Copied before the erase, which invalidates the iterator.
    const HotkeyAction action = found->first;
    m_pending.erase(found);
    const bool heldChanged = record(action, combo, grab);
    if (grab == KeyGrabs::Grab::taken) logGrabs();
    if (heldChanged) emit heldElsewhereChanged();
}

void HotkeyService::logGrabs() const
{
    // The keys held now: one another program grabbed at the same moment is missing, and stays theirs.
    std::string line = "grabbed:";
    for (const auto& [action, combo] : m_registered) {
        line += " " + std::string(HotkeyActions::rawValue(action)) + "=" + combo.stored();
    }
    qCDebug(hotkeyLog, "%s", line.c_str());
}

// Looks through the registered combinations only, so a press for a pending one does nothing. If
// two actions share a combination, the first in the map's order gets the press.
void HotkeyService::pressed(const KeyCombo& combo)
{
    for (const auto& [action, registered] : m_registered) {
        if (registered != combo) continue;
        if (onPress) onPress(action);
        // Leaves the loop right after the handler, which may call apply and change the map being
        // walked.
        return;
    }
}

}  // namespace skerrow
