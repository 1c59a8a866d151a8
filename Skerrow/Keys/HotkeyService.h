#pragma once

#include "SkerrowKit/Island/HotkeyAction.h"
#include "SkerrowKit/Island/KeyCombo.h"

#include <QObject>

#include <functional>
#include <map>
#include <set>

namespace skerrow {

/// The global hotkeys. Grabs no key.
class HotkeyService : public QObject {
    Q_OBJECT

public:
    /// Created with no callback and no registrations.
    explicit HotkeyService(QObject* parent = nullptr) : QObject(parent) {}

    std::function<void(HotkeyAction)> onPress;

    /// Registers the combinations of the active actions and drops every other registration.
    void apply(const std::map<HotkeyAction, KeyCombo>& table, const std::set<HotkeyAction>& active)
    {
        (void)table, (void)active;
    }
};

}  // namespace skerrow
