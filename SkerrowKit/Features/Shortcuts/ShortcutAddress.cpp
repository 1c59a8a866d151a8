/*
 * Checks the addresses a user types for shortcuts, suggests names for them, reads a printed list
 * of shortcut names and maps the built-in actions to stay-awake modes. A typed address is trimmed,
 * given https when it has no recognised scheme, parsed, and then judged by its scheme. The actions
 * use the same end date and hours pairing as AwakeChoices, so an hour started from either place
 * shows as active in both.
 */
#include "SkerrowKit/Features/Shortcuts/ShortcutAddress.h"

#include "SkerrowKit/Support/TextUnits.h"
#include "SkerrowKit/Support/URLComponents.h"

#include <algorithm>
#include <cctype>

namespace skerrow {
namespace {

bool among(std::string_view value, const auto& set) { return std::find(set.begin(), set.end(), value) != set.end(); }

std::string lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Taking an unsigned char matters: std::isspace is undefined for the negative values that UTF-8
// bytes can have as plain char.
bool isSpace(unsigned char c) { return std::isspace(c) != 0; }

/// What `isSpace` takes for white space.
constexpr std::string_view spaces = " \t\n\v\f\r";

}  // namespace

// Finds a scheme only where the text clearly has one and returns it in lower case. A colon alone
// is not enough, since a host with a port has one too.
std::optional<std::string> ShortcutAddress::scheme(std::string_view text)
{
    const auto colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    const auto candidate = text.substr(0, colon);
    if (!std::isalpha(static_cast<unsigned char>(candidate.front()))) return std::nullopt;
    const bool valid = std::all_of(candidate.begin(), candidate.end(), [](unsigned char c) {
        // The ASCII bound keeps a locale from letting bytes of accented letters through as
        // alphanumeric.
        return c < 0x80 && (std::isalnum(c) || c == '+' || c == '-' || c == '.');
    });
    if (!valid) return std::nullopt;
    std::string low = lower(candidate);
    // Without "://" the word must be in one of the two lists. A host and port such as
    // "localhost:8080" thus has no scheme as long as the lists lack "localhost", and parse puts
    // https in front of it. Blocked schemes are recognised here so that parse can refuse them
    // instead of taking them for hosts.
    if (text.substr(colon).starts_with("://") || among(low, webSchemes) || among(low, blockedSchemes)) return low;
    return std::nullopt;
}

std::optional<std::string> ShortcutAddress::parse(std::string_view text, const SchemeTest& canOpenScheme)
{
    const std::string_view typed = TextUnits::trimmedASCII(text, spaces);
    // White space left after trimming lies inside the text, so "my page" is refused rather than
    // turned into a host.
    if (typed.empty() || std::any_of(typed.begin(), typed.end(), isSpace)) return std::nullopt;
    std::string absolute = scheme(typed) ? std::string(typed) : "https://" + std::string(typed);
    const auto url = URLComponents::parse(absolute);
    if (!url || !url->scheme) return std::nullopt;
    const std::string s = lower(*url->scheme);
    // Comes before the canOpenScheme question, so a blocked scheme is refused even when the system
    // has a handler for it.
    if (among(s, blockedSchemes)) return std::nullopt;
    if (s == "http" || s == "https") {
        if (!url->host || url->host->empty()) return std::nullopt;
    } else if (s == "mailto") {
        // "mailto:" is 7 characters long, so anything up to that length has no recipient.
        if (absolute.size() <= 7) return std::nullopt;
    } else if (!canOpenScheme(s)) {
        return std::nullopt;
    }
    // The text goes back as typed, apart from trimming and an added https; the lowercased scheme
    // served the checks alone.
    return absolute;
}

std::string ShortcutAddress::suggestedName(std::string_view url)
{
    const auto parts = URLComponents::parse(url);
    if (!parts || !parts->scheme) return std::string(url);
    if (lower(*parts->scheme) == "mailto") return std::string(url.substr(std::min<std::size_t>(7, url.size())));
    if (parts->host && !parts->host->empty()) {
        // A view into parts, which outlives it; the copy is made before returning.
        std::string_view host = *parts->host;
        if (host.starts_with("www.")) host.remove_prefix(4);
        return std::string(host);
    }
    return *parts->scheme;
}

std::vector<std::string> MacShortcuts::runArguments(std::string_view name) { return {"run", std::string(name)}; }

// Splits the output at line breaks and keeps each trimmed, non-empty name once, in the order of
// first appearance.
std::vector<std::string> MacShortcuts::parseList(std::string_view output)
{
    std::vector<std::string> names;
    std::string piece;
    const auto finish = [&] {
        const auto name = TextUnits::trimmedASCII(piece);
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
        piece.clear();
    };
    for (std::size_t i = 0; i < output.size(); ++i) {
        const auto rest = output.substr(i);
        std::size_t breakLength = 0;
        if (rest.front() == '\n' || rest.front() == '\r' || rest.front() == '\v' || rest.front() == '\f') {
            // A "\r\n" pair counts as two breaks; the empty piece between them is dropped by
            // finish.
            breakLength = 1;
        } else if (rest.starts_with("\xC2\x85")) {
            // The UTF-8 form of U+0085, the next-line character; the three-byte forms below are
            // U+2028 and U+2029, the line and paragraph separators.
            breakLength = 2;
        } else if (rest.starts_with("\xE2\x80\xA8") || rest.starts_with("\xE2\x80\xA9")) {
            breakLength = 3;
        }
        if (breakLength == 0) {
            piece += rest.front();
            continue;
        }
        finish();
        // The loop adds one itself, so a three-byte break moves i on by two here.
        i += breakLength - 1;
    }
    // The last name may have no line break after it.
    finish();
    return names;
}

std::string_view ShortcutActions::rawValue(ShortcutAction action)
{
    switch (action) {
    case ShortcutAction::keepAwakeHour: return "keepAwakeHour";
    case ShortcutAction::keepAwakeTwoHours: return "keepAwakeTwoHours";
    case ShortcutAction::keepAwakeForever: return "keepAwakeForever";
    case ShortcutAction::siri: return "siri";
    }
    return {};
}

// Searches through rawValue, so the two directions cannot drift apart; an action must be in
// allCases to be found. Unknown text gives nothing.
std::optional<ShortcutAction> ShortcutActions::fromRaw(std::string_view raw)
{
    for (const auto action : allCases) {
        if (rawValue(action) == raw) return action;
    }
    return std::nullopt;
}

std::string_view ShortcutActions::title(ShortcutAction action)
{
    switch (action) {
    case ShortcutAction::keepAwakeHour: return "Acordado 1 h";
    case ShortcutAction::keepAwakeTwoHours: return "Acordado 2 h";
    case ShortcutAction::keepAwakeForever: return "Sempre acordado";
    case ShortcutAction::siri: return "Siri";
    }
    return {};
}

std::string_view ShortcutActions::symbol(ShortcutAction action)
{
    switch (action) {
    case ShortcutAction::keepAwakeHour: return "hourglass.tophalf.filled";
    case ShortcutAction::keepAwakeTwoHours: return "hourglass";
    case ShortcutAction::keepAwakeForever: return "infinity";
    case ShortcutAction::siri: return "waveform";
    }
    return {};
}

std::optional<StayAwakeMode> ShortcutActions::awakeMode(ShortcutAction action, Date now)
{
    switch (action) {
    case ShortcutAction::keepAwakeHour: return StayAwakeMode::until(now + 3600, 1);
    case ShortcutAction::keepAwakeTwoHours: return StayAwakeMode::until(now + 7200, 2);
    case ShortcutAction::keepAwakeForever: return StayAwakeMode::forever_();
    // This action has no stay-awake mode, so isActive is false for it and toggled returns nothing.
    case ShortcutAction::siri: return std::nullopt;
    }
    return std::nullopt;
}

bool ShortcutActions::isActive(ShortcutAction action, const StayAwakeMode& mode, Date now)
{
    const StayAwakeMode current = mode.normalized(now);
    const bool until = current.kind == StayAwakeMode::Kind::until;
    switch (action) {
    // The hours identify the action, not the time left, so it stays active until the mode ends.
    case ShortcutAction::keepAwakeHour: return until && current.hours == 1;
    case ShortcutAction::keepAwakeTwoHours: return until && current.hours == 2;
    case ShortcutAction::keepAwakeForever: return current.kind == StayAwakeMode::Kind::forever_;
    case ShortcutAction::siri: return false;
    }
    return false;
}

std::optional<StayAwakeMode> ShortcutActions::toggled(ShortcutAction action, const StayAwakeMode& mode, Date now)
{
    // Nothing here means there is no mode to set, which differs from the off mode returned below
    // for an action that is already active.
    if (action == ShortcutAction::siri) return std::nullopt;
    if (isActive(action, mode, now)) return StayAwakeMode::off();
    return awakeMode(action, now);
}

}  // namespace skerrow
