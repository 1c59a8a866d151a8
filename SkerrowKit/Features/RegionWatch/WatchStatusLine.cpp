#include "SkerrowKit/Features/RegionWatch/WatchStatusLine.h"

#include "SkerrowKit/Support/Localization.h"

namespace skerrow {

WatchStatusLine WatchStatusLine::of(const WatchState& state, bool ended, Date now)
{
    // The end first: a window closed while hidden has gone, not hidden.
    if (ended) return {L("A janela sumiu. A vigia parou."), Tone::warning, false};
    if (state.isPaused()) return {L("Janela escondida"), Tone::quiet, false};
    const auto seconds = state.secondsSinceChange(now);
    if (!seconds) return {L("Sem mudanças ainda"), Tone::quiet, true};
    if (*seconds < 60) return {L("Mudou há %d s", *seconds), Tone::success, true};
    return {L("Mudou há %d min", *seconds / 60), Tone::success, true};
}

}  // namespace skerrow
