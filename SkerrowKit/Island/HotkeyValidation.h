#pragma once

#include "SkerrowKit/Island/HotkeyAction.h"
#include "SkerrowKit/Island/KeyCombo.h"
#include "SkerrowKit/Island/KeysNote.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace skerrow {

/// Which combinations an action may have, and which each action effectively has.
namespace HotkeyValidation {

/// The combination belongs to a system function (its localised name).
struct Reserved {
    std::string name;
    bool operator==(const Reserved&) const = default;
};
/// Another action already has the combination.
struct Conflict {
    HotkeyAction action;
    bool operator==(const Conflict&) const = default;
};
/// None of command, option and control is held (shift alone does not count).
struct NeedsModifier {
    bool operator==(const NeedsModifier&) const = default;
};
using Problem = std::variant<Reserved, Conflict, NeedsModifier>;

/// The system's own combinations with the names of their functions, in checking order.
const std::vector<std::pair<KeyCombo, std::string>>& reserved();

/// The first problem of giving `combo` to `action` while `current` holds the others' combinations.
std::optional<Problem> problem(const KeyCombo& combo, HotkeyAction action,
                               const std::map<HotkeyAction, KeyCombo>& current);

std::string message(const Problem& problem);

/// What the user is told, where they look first, about an action whose combination another program holds, and
/// where to choose another.
KeysNote heldElsewhereNote(HotkeyAction action, const KeyCombo& combo);

/// The combination each action has, from the stored texts (an absent key or nothing means nothing stored).
/// Walks the actions in `allCases` order: the earlier keeps a shared combination, and a combination with a
/// problem never enters.
std::map<HotkeyAction, KeyCombo> effective(const std::map<HotkeyAction, std::optional<std::string>>& stored);

}  // namespace HotkeyValidation

}  // namespace skerrow
