#pragma once

#include "Skerrow/Platform/DesktopKeys.h"
#include "SkerrowKit/Island/GnomeCustomShortcut.h"
#include "SkerrowKit/Island/HotkeyAction.h"
#include "SkerrowKit/Island/KeyCombo.h"
#include "SkerrowKit/Island/KeysNote.h"

#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace skerrow {

/// The global hotkeys: one desktop-wide key grab per active action, and the presses of those grabs. Where the
/// session's route takes no keys itself, GNOME's own shortcut for the island's link stands in for the main key.
class HotkeyService : public QObject {
    Q_OBJECT

public:
    /// Registers nothing yet. The first takes X11's route.
    explicit HotkeyService(std::shared_ptr<KeyGrabs> grabs, QObject* parent = nullptr);
    explicit HotkeyService(DesktopKeys keys, QObject* parent = nullptr);
    /// Gives every registered combination back.
    ~HotkeyService() override;

    std::function<void(HotkeyAction)> onPress;

    /// Makes the registered hotkeys equal to the combinations of the active actions. Only what changed is
    /// released or grabbed; a combination that cannot be grabbed leaves its action without a hotkey.
    void apply(const std::map<HotkeyAction, KeyCombo>& table, const std::set<HotkeyAction>& active);

    const std::map<HotkeyAction, KeyCombo>& registered() const { return m_registered; }
    /// The actions whose combination another program holds, with that combination.
    const std::map<HotkeyAction, KeyCombo>& heldElsewhere() const { return m_heldElsewhere; }
    /// What the user is told about an action whose combination another program holds.
    static std::string heldElsewhereMessage();
    /// Where the user looks first (the first-open checklist, the closed island): the first action, in the
    /// actions' order, whose combination another program holds, and where to choose another; else what the
    /// session's route leaves the user to do for the main key; empty when the keys work.
    KeysNote keysNote() const;

    HotkeyRoute route() const { return m_keys.route; }
    const DesktopSession& session() const { return m_keys.session; }
    /// Whether the action's combination works in any window now: taken by the route, or GNOME's shortcut for it
    /// written as it stands.
    bool works(HotkeyAction action, const KeyCombo& combo) const;

    /// GNOME's shortcut for the main key, as GNOME holds it now; nothing on another route or without one.
    std::optional<GnomeCustomShortcut> desktopShortcut() const;
    /// What writing GNOME's shortcut for this combination puts in GNOME's settings.
    static GnomeCustomShortcut proposedShortcut(const KeyCombo& combo);
    /// Writes it, or takes it out; false when GNOME's settings refused, or on another route.
    bool writeDesktopShortcut(const KeyCombo& combo);
    bool removeDesktopShortcut();

signals:
    void heldElsewhereChanged();
    void desktopShortcutChanged();

private:
    void logGrabs() const;
    void pressed(const KeyCombo& combo);
    /// The combination taken for the action, or asked for and not answered yet.
    std::optional<KeyCombo> holding(HotkeyAction action) const;
    /// Notes how the desktop answered for the action's combination; whether the ones held elsewhere changed.
    bool record(HotkeyAction action, const KeyCombo& combo, KeyGrabs::Grab grab);
    /// A desktop that answers later has answered.
    void settled(const KeyCombo& combo, KeyGrabs::Grab grab);

    DesktopKeys m_keys;
    const std::shared_ptr<KeyGrabs> m_grabs;
    std::map<HotkeyAction, KeyCombo> m_registered;
    /// Asked of a desktop that answers later (the portal, which may ask the user first).
    std::map<HotkeyAction, KeyCombo> m_pending;
    std::map<HotkeyAction, KeyCombo> m_heldElsewhere;
};

}  // namespace skerrow
