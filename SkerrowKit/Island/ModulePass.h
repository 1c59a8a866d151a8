#pragma once

#include "SkerrowKit/Island/ModuleSet.h"

#include <vector>

namespace skerrow {

/// What one module pass does to the services: for each module with a service, in a fixed order, its starting
/// step when the module is enabled and its stopping step otherwise. Starting steps wait until the services are
/// live, except the calendar's activation and the plan usage's resumption; stopping steps always run.
namespace ModulePass {

enum class Step {
    startMedia,        ///< set the media service active and run its loop
    cancelMedia,       ///< cancel the running loop, forget it, shut the media service down
    shutDownMedia,     ///< shut down a media service that is active without a loop
    activateCalendar,  ///< calendar, reminders and meetings active
    deactivateCalendar,
    startSessions,
    suspendSessions,
    resumePlanUsage,
    suspendPlanUsage,
    startCodexTimer,   ///< the repeating 300-second Codex usage timer
    stopCodexTimer,    ///< invalidate and forget it
    refreshCodex,      ///< one Codex usage refresh without forcing
    startBattery,
    stopBattery,
    startVolumeHUD,
    stopVolumeHUD,
    startPrivacyUse,
    stopPrivacyUse,
    startAppBadge,
    stopAppBadge,
    startNotificationMirror,
    stopNotificationMirror,
    startMessagesCode,
    stopMessagesCode,
    startGitHub,
    stopGitHub,
    resetTimer,        ///< the countdown becomes idle with no pomodoro cycle
};

/// What the pass reads of the services besides the modules.
struct State {
    bool servicesLive = false;
    /// A media loop was started and not cancelled since.
    bool mediaTask = false;
    bool mediaActive = false;
    bool codexTimer = false;
};

std::vector<Step> plan(const ModuleSet& modules, const State& state);

/// The step's name for the log.
std::string_view name(Step step);

}  // namespace ModulePass
}  // namespace skerrow
