#include "SkerrowKit/Agents/HookTarget.h"

#include <filesystem>

namespace skerrow::HookTarget {

bool samePath(std::string_view a, std::string_view b)
{
    return std::filesystem::path(a).lexically_normal() == std::filesystem::path(b).lexically_normal();
}

std::optional<OtherHelper> elsewhere(const std::optional<std::string>& named, std::string_view helper)
{
    if (!named || samePath(*named, helper)) return std::nullopt;
    return OtherHelper{*named, std::string(helper)};
}

}  // namespace skerrow::HookTarget
