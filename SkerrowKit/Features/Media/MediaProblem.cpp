/*
 * Turns script error numbers into read outcomes and keeps, per player, the failures that deserve a
 * notice. Each read goes through `classify` to an outcome, and `record` updates two maps:
 * `strikes` counts towards the threshold and `shown` holds the failures in notice. `notice` and
 * `denied` only read `shown`, and the notice derives its wording and its button from the failure
 * kind.
 */
#include "SkerrowKit/Features/Media/MediaProblem.h"

#include "SkerrowKit/Support/Localization.h"

namespace skerrow {

std::string MediaScriptFailure::text() const
{
    switch (kind) {
    case Kind::automationDenied: return "automationDenied";
    case Kind::timeout: return "timeout";
    case Kind::other: break;
    }
    return "other(" + std::to_string(code) + ")";
}

// The numbers grouped as not running are no failure: `record` clears the player's strikes and
// notice for them, just as for a good read. An unlisted number, such as -1, becomes `other` and
// keeps its code.
MediaReadOutcome MediaReadOutcome::classify(std::optional<std::int64_t> code)
{
    if (!code) return ok();
    switch (*code) {
    case -1743: return failed(MediaScriptFailure::automationDenied());
    case -1712: return failed(MediaScriptFailure::timeout());
    case -600:
    case -609:
    case -1700:
    case -1719:
    case -1728: return notRunning();
    default: return failed(MediaScriptFailure::other(*code));
    }
}

std::string MediaProblemNotice::title() const
{
    const std::string_view name = MediaSources::shortName(source);
    switch (failure.kind) {
    case MediaScriptFailure::Kind::automationDenied: return L("Sem acesso ao %@", name);
    case MediaScriptFailure::Kind::timeout: return L("%@ não responde", name);
    case MediaScriptFailure::Kind::other: break;
    }
    return L("Não foi possível ler o %@", name);
}

std::string MediaProblemNotice::message() const
{
    switch (failure.kind) {
    case MediaScriptFailure::Kind::automationDenied:
        return L("Libere o acesso ao player nas configurações do sistema.");
    case MediaScriptFailure::Kind::timeout: return L("O player demorou para responder.");
    case MediaScriptFailure::Kind::other: break;
    }
    return L("O player respondeu algo inesperado.");
}

std::string MediaProblemNotice::actionTitle() const
{
    // Derived from `action()`, so the label and what the button does cannot disagree.
    return action() == MediaProblemAction::openAutomationSettings ? L("Abrir Ajustes") : L("Tentar de novo");
}

MediaProblemAction MediaProblemNotice::action() const
{
    return failure.kind == MediaScriptFailure::Kind::automationDenied ? MediaProblemAction::openAutomationSettings
                                                                      : MediaProblemAction::retry;
}

void MediaProblemTracker::record(const MediaReadOutcome& outcome, MediaSource source, bool permissionDecided)
{
    if (outcome.kind != MediaReadOutcome::Kind::failure) {
        strikes.erase(source);
        shown.erase(source);
        return;
    }
    const MediaScriptFailure failure = *outcome.failure;
    // Leaves the strikes and any notice as they were, neither adding to them nor clearing them.
    if (failure.kind == MediaScriptFailure::Kind::timeout && !permissionDecided) return;
    // A refusal is shown at once, without waiting for the threshold, and later failures of other
    // kinds start counting from zero.
    if (failure.kind == MediaScriptFailure::Kind::automationDenied) {
        strikes.erase(source);
        shown[source] = failure;
        return;
    }
    // A missing entry starts at 0, so with a threshold of 2 the first failure is only counted and
    // the second is shown.
    if (++strikes[source] >= threshold) shown[source] = failure;
}

void MediaProblemTracker::reset()
{
    strikes.clear();
    shown.clear();
}

std::optional<MediaProblemNotice> MediaProblemTracker::notice() const
{
    for (const auto source : MediaSources::allCases) {
        if (const auto found = shown.find(source); found != shown.end())
            return MediaProblemNotice{source, found->second};
    }
    return std::nullopt;
}

std::set<MediaSource> MediaProblemTracker::denied() const
{
    std::set<MediaSource> players;
    for (const auto& [source, failure] : shown) {
        if (failure.kind == MediaScriptFailure::Kind::automationDenied) players.insert(source);
    }
    return players;
}

}  // namespace skerrow
