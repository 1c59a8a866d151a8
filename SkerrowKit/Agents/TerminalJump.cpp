#include "SkerrowKit/Agents/TerminalJump.h"

#include <algorithm>

namespace skerrow::TerminalJump {
namespace {

constexpr std::size_t maxDeviceLength = 20;

bool isASCIIDigit(char c) { return c >= '0' && c <= '9'; }
bool isASCIILetterOrDigit(char c) { return isASCIIDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::optional<std::string> validTTY(std::string_view text)
{
    // Only ASCII passes, so bytes and characters count alike.
    constexpr std::string_view ttyPrefix = "/dev/tty";
    constexpr std::string_view ptsPrefix = "/dev/pts/";
    if (text.size() > maxDeviceLength) return std::nullopt;
    if (text.starts_with(ttyPrefix)) {
        const std::string_view rest = text.substr(ttyPrefix.size());
        if (rest.empty() || !std::all_of(rest.begin(), rest.end(), isASCIILetterOrDigit)) return std::nullopt;
        return std::string(text);
    }
    if (text.starts_with(ptsPrefix)) {
        const std::string_view rest = text.substr(ptsPrefix.size());
        if (rest.empty() || rest.size() > 4 || !std::all_of(rest.begin(), rest.end(), isASCIIDigit)) return std::nullopt;
        return std::string(text);
    }
    return std::nullopt;
}

}  // namespace skerrow::TerminalJump
