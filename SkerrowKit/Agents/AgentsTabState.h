#pragma once

namespace skerrow {

/// What the Sessions tab shows as its main content.
enum class AgentsTabState {
    /// Only the card that offers to connect the agents.
    connect,
    /// The connect card as a strip above the sessions.
    connectStrip,
    /// The connect card offering to bring outdated hooks up to date.
    update,
    /// The empty state before the first session.
    waiting,
    list,
};

namespace AgentsTabStates {

/// A waiting permission request always shows the sessions; outdated hooks that cannot be installed count as ready.
constexpr AgentsTabState decide(bool hooksInstalled, bool hooksUpToDate, bool canInstall, bool hasPendingPermissions,
                                bool hasSessions)
{
    if (hooksInstalled && !hooksUpToDate && canInstall && !hasPendingPermissions) return AgentsTabState::update;
    if (!hooksInstalled && !hasPendingPermissions) {
        return hasSessions ? AgentsTabState::connectStrip : AgentsTabState::connect;
    }
    return hasSessions ? AgentsTabState::list : AgentsTabState::waiting;
}

}  // namespace AgentsTabStates
}  // namespace skerrow
