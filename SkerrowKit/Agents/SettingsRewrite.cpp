#include "SkerrowKit/Agents/SettingsRewrite.h"

#include "SkerrowKit/Agents/ClaudeHookSettings.h"

#include <algorithm>

namespace skerrow::SettingsRewrite {
namespace {

bool namesOurHelper(std::string_view line)
{
    return std::any_of(ClaudeHookSettings::markers.begin(), ClaudeHookSettings::markers.end(),
                       [line](std::string_view marker) { return line.find(marker) != std::string_view::npos; });
}

/// The next line of `text` from `at` on, without its line feed; `at` moves past it.
std::string_view nextLine(std::string_view text, std::size_t& at)
{
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    return line;
}

}  // namespace

bool keepsTheRest(std::string_view before, std::string_view after)
{
    std::size_t inAfter = 0;
    for (std::size_t inBefore = 0; inBefore < before.size();) {
        const std::string_view line = nextLine(before, inBefore);
        if (namesOurHelper(line)) continue;
        // Lines come in order: each of the user's is looked for after the last one found.
        for (;;) {
            if (inAfter >= after.size()) return false;
            if (nextLine(after, inAfter) == line) break;
        }
    }
    return true;
}

}  // namespace skerrow::SettingsRewrite
