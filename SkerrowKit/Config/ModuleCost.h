#pragma once

#include "SkerrowKit/Island/AppModule.h"

#include <map>
#include <string>
#include <string_view>

namespace skerrow {

struct ModuleSet;

/// What a module costs while the island is at rest (closed, not concealed, no player, nothing live or waiting).
struct ModuleCost {
    enum class Kind {
        /// Still polls at rest, at most every `interval` seconds.
        polls,
        /// Polls, and listens on the local network for paired computers.
        pollsAndLocalNetwork,
        /// Nothing of it runs at rest.
        idle,
        /// Reads nothing at rest: it waits on the system, which wakes it at each `wakesOn`.
        wakes,
    };

    Kind kind = Kind::idle;
    double interval = 0;
    std::string_view wakesOn = {};

    static ModuleCost polls(double seconds) { return {Kind::polls, seconds}; }
    static ModuleCost pollsAndLocalNetwork(double seconds) { return {Kind::pollsAndLocalNetwork, seconds}; }
    static ModuleCost idle() { return {}; }
    static ModuleCost wakes(std::string_view on) { return {Kind::wakes, 0, on}; }

    /// The cost of a module; `codexSessions` and `pairedSharing` are the two Bool preferences that change the
    /// agents' readings, false when absent.
    static ModuleCost of(AppModule module, bool codexSessions, bool pairedSharing);

    /// The line under the module in the settings, localised.
    std::string label() const;
    /// An interval in words: whole minutes from 60 s on, else seconds with the locale's decimal mark.
    static std::string duration(double seconds, std::string_view locale);

    bool operator==(const ModuleCost& other) const
    {
        if (kind != other.kind) return false;
        if (kind == Kind::wakes) return wakesOn == other.wakesOn;
        return kind == Kind::idle || interval == other.interval;
    }
};

/// How many modules are on, and the two bulk switches of the settings.
namespace ModuleTally {

inline constexpr int total = static_cast<int>(AppModules::allCases.size());

/// The modules whose stored switch is on, whether or not their dependencies are.
int enabledCount(const ModuleSet& modules);
/// Every module that asks for no permission switched on; the others keep their switch.
std::map<AppModule, bool> allOn(const ModuleSet& modules);
std::map<AppModule, bool> allOff();

}  // namespace ModuleTally

/// Sharing this computer's sessions with paired ones: the two preferences.
namespace PairedSharing {

/// Bool: this computer shares its sessions; off when absent.
inline constexpr std::string_view enabledKey = "pairedSharingEnabled";
/// Text: this computer's pairing identifier.
inline constexpr std::string_view deviceIDKey = "pairedDeviceID";

}  // namespace PairedSharing
}  // namespace skerrow
