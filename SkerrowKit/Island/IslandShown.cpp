/*
 * Works from one snapshot of the island's state and keeps nothing between calls, so the same input
 * gives the same answer.
 */
#include "SkerrowKit/Island/IslandShown.h"

namespace skerrow::IslandShown {

Result decide(const Input& input)
{
    Result result;
    result.closeMirror = input.mirrorOpen && (!input.expanded || input.tab != input.mirrorPlace);
    result.closePrompter = input.prompterActive && !(input.expanded && input.tab == IslandTab::shortcuts);
    return result;
}

}  // namespace skerrow::IslandShown
