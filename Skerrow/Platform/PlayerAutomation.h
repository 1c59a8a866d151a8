#pragma once

#include "SkerrowKit/Config/PermissionState.h"
#include "SkerrowKit/Features/Media/MediaSource.h"

#include <functional>

namespace skerrow {

/// Whether the music players may be driven by us.
class PlayerAutomation {
public:
    virtual ~PlayerAutomation() = default;

    virtual bool isRunning(MediaSource player) const = 0;
    /// Answers later, on the main thread: granted as soon as one running player may be driven, unknown with none
    /// running. `ask` lets the system ask the user where it has such a prompt.
    virtual void check(bool ask, std::function<void(PermissionState)> done) = 0;
};

/// The players on the session bus, through their MPRIS names. The desktop asks no consent for them, so a running
/// player may always be driven; Apple Music has no Linux player and never runs.
class MprisPlayerAutomation : public PlayerAutomation {
public:
    bool isRunning(MediaSource player) const override;
    void check(bool ask, std::function<void(PermissionState)> done) override;
};

}  // namespace skerrow
