/*
 * Reads the command line in two passes that share a set of used argument positions. The options
 * come first, each marking its own position and that of a value it accepted; whatever is left
 * unmarked is then sorted into URLs and arguments set aside. The options must therefore all be
 * read before the last loop runs.
 */
#include "SkerrowKit/Island/LaunchArguments.h"

#include "SkerrowKit/Support/Localization.h"

#include <charconv>
#include <set>

namespace skerrow {
namespace {

std::optional<int> positiveCount(std::string_view text)
{
    // `from_chars` does not accept a leading plus, so one is removed first: "+5" gives 5, while
    // "+-5" gives -5 and is refused as not above 0.
    if (text.starts_with('+')) text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value <= 0) return std::nullopt;
    return value;
}

/// Begins with a scheme (RFC 3986: a letter, then letters, digits, "+", "-" or ".") and a colon.
bool isURL(std::string_view text)
{
    const auto colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!letter(text[0])) return false;
    // Looks only at what stands between the first letter and the colon: "mailto:x" passes, "my
    // file:1" stops at the space.
    for (const char c : text.substr(1, colon - 1)) {
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

}  // namespace

LaunchArguments LaunchArguments::parse(const std::vector<std::string>& arguments)
{
    LaunchArguments out;
    std::set<std::size_t> used;
    const auto first = [&](std::string_view name) -> std::optional<std::size_t> {
        for (std::size_t i = 1; i < arguments.size(); ++i) {
            if (arguments[i] == name) return i;
        }
        return std::nullopt;
    };
    const auto flag = [&](std::string_view name) {
        const auto at = first(name);
        if (at) used.insert(*at);
        return at.has_value();
    };
    // Reads the value after an option's first occurrence; a value that `read` accepts is used up.
    const auto option = [&](std::string_view name, const auto& read) {
        const auto at = first(name);
        // An empty result of the same optional type that `read` returns, so both paths of the
        // lambda agree.
        if (!at) return decltype(read(std::string_view{})){};
        used.insert(*at);
        if (*at + 1 >= arguments.size()) return decltype(read(std::string_view{})){};
        auto parsed = read(std::string_view(arguments[*at + 1]));
        // A refused value stays unmarked and is looked at again below: in "--abrir xyz" the option
        // is used up, but "xyz" ends in `setAside`. It can also still count as an option of its
        // own, as "--demo" does in "--abrir --demo".
        if (parsed) used.insert(*at + 1);
        return parsed;
    };

    out.demo = flag(demoFlag);
    out.editHome = flag(editFlag);
    out.welcome = flag(welcomeFlag);
    out.openTab = option(openOption, [](std::string_view text) -> std::optional<IslandTab> {
        const auto tab = IslandTabs::fromRawValue(text);
        if (!tab) return std::nullopt;
        return IslandTabs::current(*tab);
    });
    out.openCloseCount = option(cycleOption, positiveCount);
    out.mood = option(moodOption, AgentMoods::fromRawValue);
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        // A second "--demo" arrives here unmarked, since `first` finds only the earliest one, and
        // is set aside.
        if (used.contains(i)) continue;
        if (isURL(arguments[i])) out.urls.push_back(arguments[i]);
        else out.setAside.push_back(arguments[i]);
    }
    return out;
}

ActivityItem LaunchArguments::moodActivity(AgentMood mood)
{
    // The moods differ only in detail text and tone; the other fields are shared.
    const auto item = [](std::string_view detail, ActivityTone tone) {
        return ActivityItem("agents", ActivityKind::agents, "", L(detail), std::nullopt, tone);
    };
    switch (mood) {
    case AgentMood::idle: return item("Agente ocioso", ActivityTone::accent);
    case AgentMood::thinking: return item("Agente pensando", ActivityTone::accent2);
    case AgentMood::approval: return item("Agente pedindo aprovação", ActivityTone::warning);
    case AgentMood::done: return item("Agente pronto", ActivityTone::success);
    }
    // Reached only by a value outside the enum, which is shown as idle.
    return item("Agente ocioso", ActivityTone::accent);
}

}  // namespace skerrow
