#include "SkerrowKit/Support/PathComponents.h"

namespace skerrow {

std::string lastPathComponent(std::string_view path)
{
    if (path.empty()) return {};
    const auto end = path.find_last_not_of('/');
    if (end == std::string_view::npos) return "/";
    const std::string_view trimmed = path.substr(0, end + 1);
    const auto slash = trimmed.rfind('/');
    return std::string(slash == std::string_view::npos ? trimmed : trimmed.substr(slash + 1));
}

}  // namespace skerrow
