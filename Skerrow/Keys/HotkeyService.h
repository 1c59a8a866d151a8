#pragma once

#include "SkerrowKit/Island/HotkeyAction.h"
#include "SkerrowKit/Island/KeyCombo.h"

#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace skerrow {

class KeyGrabs;

/// The global hotkeys: one desktop-wide key grab per active action, and the presses of those grabs.
class HotkeyService : public QObject {
    Q_OBJECT

public:
    /// Registers nothing yet.
    explicit HotkeyService(std::shared_ptr<KeyGrabs> grabs, QObject* parent = nullptr);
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
    /// actions' order, whose combination another program holds, and where to choose another; empty for none.
    std::string heldElsewhereNote() const;

signals:
    void heldElsewhereChanged();

private:
    void logGrabs() const;
    void pressed(const KeyCombo& combo);

    const std::shared_ptr<KeyGrabs> m_grabs;
    std::map<HotkeyAction, KeyCombo> m_registered;
    std::map<HotkeyAction, KeyCombo> m_heldElsewhere;
};

}  // namespace skerrow
