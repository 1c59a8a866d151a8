/*
 * Reports both helper paths when the hooks name a program that samePath() does not match with this
 * one.
 */
#include "SkerrowKit/Agents/HookTarget.h"

#include "SkerrowKit/Support/PathComponents.h"

namespace skerrow::HookTarget {

std::optional<OtherHelper> elsewhere(const std::optional<std::string>& named, std::string_view helper)
{
    if (!named || samePath(*named, helper)) return std::nullopt;
    return OtherHelper{*named, std::string(helper)};
}

}  // namespace skerrow::HookTarget
