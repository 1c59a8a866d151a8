#pragma once

#include "SkerrowKit/Island/KeyCombo.h"

#include <functional>

namespace skerrow {

/// Key combinations taken from the whole desktop for this program, whichever window has the keyboard.
class KeyGrabs {
public:
    enum class Grab {
        taken,
        /// Another program holds the combination.
        heldElsewhere,
        /// The desktop offers no such grabs, or the key is not on this keyboard.
        unavailable,
        /// Asked: the desktop answers later, through `onSettled`.
        pending,
    };

    virtual ~KeyGrabs() = default;

    virtual Grab grab(const KeyCombo& combo) = 0;
    /// Gives a taken combination back; nothing for one not taken.
    virtual void release(const KeyCombo& combo) = 0;

    /// A press of a taken combination, on the main thread.
    std::function<void(const KeyCombo&)> onPress;
    /// The answer to a grab that was `pending`: taken, held elsewhere or unavailable, on the main thread.
    std::function<void(const KeyCombo&, Grab)> onSettled;
};

/// Where no desktop grabs exist: every grab is unavailable.
class NoKeyGrabs : public KeyGrabs {
public:
    Grab grab(const KeyCombo&) override { return Grab::unavailable; }
    void release(const KeyCombo&) override {}
};

}  // namespace skerrow
