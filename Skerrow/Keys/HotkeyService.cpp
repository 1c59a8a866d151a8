#include "Skerrow/Keys/HotkeyService.h"

#include "Skerrow/Platform/GnomeShortcutSettings.h"
#include "Skerrow/Platform/KeyCodes.h"
#include "Skerrow/Platform/KeyGrabs.h"
#include "SkerrowKit/Island/HotkeyRoute.h"
#include "SkerrowKit/Island/HotkeyValidation.h"
#include "SkerrowKit/Support/Localization.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <optional>

namespace skerrow {
namespace {
Q_LOGGING_CATEGORY(hotkeyLog, "com.vardel.brimlet.hotkeys")
}  // namespace

HotkeyService::HotkeyService(std::shared_ptr<KeyGrabs> grabs, QObject* parent)
    : HotkeyService(DesktopKeys{.route = HotkeyRoute::x11Grabs, .grabs = std::move(grabs)}, parent)
{
}

HotkeyService::HotkeyService(DesktopKeys keys, QObject* parent)
    : QObject(parent), m_keys(std::move(keys)), m_grabs(m_keys.grabs)
{
    m_grabs->onPress = [this](const KeyCombo& combo) { pressed(combo); };
}

HotkeyService::~HotkeyService()
{
    m_grabs->onPress = nullptr;
    for (const auto& [action, combo] : m_registered) m_grabs->release(combo);
}

std::string HotkeyService::heldElsewhereMessage() { return L("Já usado em \"%@\".", L("outro programa")); }

std::string HotkeyService::keysNote() const
{
    if (!m_heldElsewhere.empty()) {
        const auto& [action, combo] = *m_heldElsewhere.begin();
        return HotkeyValidation::heldElsewhereNote(action, combo);
    }
    return HotkeyRoutes::sessionNote(m_keys.route, desktopShortcut().has_value());
}

bool HotkeyService::works(HotkeyAction action, const KeyCombo& combo) const
{
    if (HotkeyRoutes::takesKeys(m_keys.route)) return !m_heldElsewhere.contains(action);
    if (m_keys.route != HotkeyRoute::gnomeSettings || action != HotkeyAction::toggleIsland) return false;
    const auto written = desktopShortcut();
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
    const auto before = m_registered;
    bool heldChanged = false;
    for (const HotkeyAction action : HotkeyActions::allCases) {
        std::optional<KeyCombo> wanted;
        if (active.contains(action)) {
            if (const auto found = table.find(action); found != table.end()) wanted = found->second;
        }
        const auto present = m_registered.find(action);
        const bool registered = present != m_registered.end();
        if (!wanted && !registered) {
            heldChanged |= m_heldElsewhere.erase(action) > 0;
            continue;
        }
        if (wanted && registered && present->second == *wanted) continue;
        if (registered) {
            m_grabs->release(present->second);
            m_registered.erase(present);
        }
        if (!wanted) continue;
        switch (m_grabs->grab(*wanted)) {
        case KeyGrabs::Grab::taken:
            m_registered.emplace(action, *wanted);
            heldChanged |= m_heldElsewhere.erase(action) > 0;
            break;
        case KeyGrabs::Grab::heldElsewhere: {
            auto [held, inserted] = m_heldElsewhere.try_emplace(action, *wanted);
            if (!inserted && held->second == *wanted) break;
            held->second = *wanted;
            heldChanged = true;
            qCWarning(hotkeyLog, "Brimlet: atalho %s (%s) não registrado: %s", wanted->display().c_str(),
                      std::string(HotkeyActions::rawValue(action)).c_str(), heldElsewhereMessage().c_str());
            break;
        }
        case KeyGrabs::Grab::unavailable: heldChanged |= m_heldElsewhere.erase(action) > 0; break;
        }
    }
    if (m_registered != before) logGrabs();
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

void HotkeyService::pressed(const KeyCombo& combo)
{
    for (const auto& [action, registered] : m_registered) {
        if (registered != combo) continue;
        if (onPress) onPress(action);
        return;
    }
}

}  // namespace skerrow
