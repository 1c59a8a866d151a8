#include "SkerrowKit/Island/ModulePass.h"

namespace skerrow::ModulePass {

std::vector<Step> plan(const ModuleSet& modules, const State& state)
{
    std::vector<Step> steps;
    const bool live = state.servicesLive;
    // One row per module: the start step (taken only once live) or the stop step.
    const auto row = [&](AppModule module, Step start, Step stop) {
        if (!modules.isEnabled(module)) steps.push_back(stop);
        else if (live) steps.push_back(start);
    };

    if (modules.isEnabled(AppModule::media)) {
        if (live && !state.mediaTask) steps.push_back(Step::startMedia);
    } else if (state.mediaTask) {
        steps.push_back(Step::cancelMedia);
    } else if (state.mediaActive) {
        steps.push_back(Step::shutDownMedia);
    }
    steps.push_back(modules.isEnabled(AppModule::calendar) ? Step::activateCalendar : Step::deactivateCalendar);
    row(AppModule::agents, Step::startSessions, Step::suspendSessions);
    if (modules.isEnabled(AppModule::usage)) {
        steps.push_back(Step::resumePlanUsage);
        if (live && !state.codexTimer) steps.push_back(Step::startCodexTimer);
    } else {
        steps.push_back(Step::suspendPlanUsage);
        steps.push_back(Step::stopCodexTimer);
        steps.push_back(Step::refreshCodex);
    }
    row(AppModule::battery, Step::startBattery, Step::stopBattery);
    row(AppModule::volumeHUD, Step::startVolumeHUD, Step::stopVolumeHUD);
    row(AppModule::privacyIndicator, Step::startPrivacyUse, Step::stopPrivacyUse);
    row(AppModule::appBadge, Step::startAppBadge, Step::stopAppBadge);
    row(AppModule::notifications, Step::startNotificationMirror, Step::stopNotificationMirror);
    row(AppModule::messagesCode, Step::startMessagesCode, Step::stopMessagesCode);
    row(AppModule::github, Step::startGitHub, Step::stopGitHub);
    if (!modules.isEnabled(AppModule::timer)) steps.push_back(Step::resetTimer);
    return steps;
}

std::string_view name(Step step)
{
    switch (step) {
    case Step::startMedia: return "startMedia";
    case Step::cancelMedia: return "cancelMedia";
    case Step::shutDownMedia: return "shutDownMedia";
    case Step::activateCalendar: return "activateCalendar";
    case Step::deactivateCalendar: return "deactivateCalendar";
    case Step::startSessions: return "startSessions";
    case Step::suspendSessions: return "suspendSessions";
    case Step::resumePlanUsage: return "resumePlanUsage";
    case Step::suspendPlanUsage: return "suspendPlanUsage";
    case Step::startCodexTimer: return "startCodexTimer";
    case Step::stopCodexTimer: return "stopCodexTimer";
    case Step::refreshCodex: return "refreshCodex";
    case Step::startBattery: return "startBattery";
    case Step::stopBattery: return "stopBattery";
    case Step::startVolumeHUD: return "startVolumeHUD";
    case Step::stopVolumeHUD: return "stopVolumeHUD";
    case Step::startPrivacyUse: return "startPrivacyUse";
    case Step::stopPrivacyUse: return "stopPrivacyUse";
    case Step::startAppBadge: return "startAppBadge";
    case Step::stopAppBadge: return "stopAppBadge";
    case Step::startNotificationMirror: return "startNotificationMirror";
    case Step::stopNotificationMirror: return "stopNotificationMirror";
    case Step::startMessagesCode: return "startMessagesCode";
    case Step::stopMessagesCode: return "stopMessagesCode";
    case Step::startGitHub: return "startGitHub";
    case Step::stopGitHub: return "stopGitHub";
    case Step::resetTimer: return "resetTimer";
    }
    return "";
}

}  // namespace skerrow::ModulePass
