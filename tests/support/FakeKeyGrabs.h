#pragma once

#include "Skerrow/Platform/KeyGrabs.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace skerrow::test {

/// Desktop key grabs kept in memory: each grab and release is written down as "+option+49" or "-option+49",
/// combinations put in `heldByOthers` are refused as another program's, and `press` plays a press of a held one.
class FakeKeyGrabs : public KeyGrabs {
public:
    Grab grab(const KeyCombo& combo) override
    {
        calls.push_back("+" + combo.stored());
        if (heldByOthers.contains(combo.stored())) return Grab::heldElsewhere;
        held.insert(combo.stored());
        return Grab::taken;
    }
    void release(const KeyCombo& combo) override
    {
        calls.push_back("-" + combo.stored());
        held.erase(combo.stored());
    }

    /// Presses a combination as the user would: only a held one reaches the program.
    void press(const std::string& stored)
    {
        if (!held.contains(stored) || !onPress) return;
        onPress(*KeyCombo::fromStored(stored));
    }

    /// The calls since the last look.
    std::vector<std::string> takeCalls() { return std::exchange(calls, {}); }

    std::set<std::string> held;
    std::set<std::string> heldByOthers;
    std::vector<std::string> calls;
};

}  // namespace skerrow::test
