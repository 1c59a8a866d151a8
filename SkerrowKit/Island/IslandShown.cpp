#include "SkerrowKit/Island/IslandShown.h"

namespace skerrow::IslandShown {

Result decide(const Input& input)
{
    Result result;
    result.closeMirror = input.mirrorOpen && (!input.expanded || input.tab != input.mirrorPlace);
    result.closePrompter = input.prompterActive && !(input.expanded && input.tab == IslandTab::shortcuts);
    const bool approvalShown = input.expanded && input.contentVisible && input.tab == IslandTab::home &&
                               input.nowShowing == NowCard::approval;
    if (approvalShown) result.sessionsShownSince = input.sessionsShownSince.value_or(input.now);
    return result;
}

}  // namespace skerrow::IslandShown
