/*
 * Parses a URL of the program's own scheme into a command, or into nothing when any step fails.
 * The text is checked and cut into parts, host and path become one list of lower-case segments,
 * and the query becomes a list of parameters. The segments then select the command and the
 * parameters fill it in. Each helper returns an empty optional on bad input and parse passes that
 * on, so no half-read command comes out. Separate helpers explain a rejection and append a note
 * within the total length limit.
 */
#include "SkerrowKit/Island/URLCommand.h"

#include "SkerrowKit/Support/TextUnits.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

namespace skerrow {
namespace {

/// A URL cut into its RFC 3986 parts; host and path are percent-decoded, the query is kept encoded.
struct URLParts {
    // Kept in the letter case of the URL; comparisons must lower it first.
    std::string scheme;
    std::string host;
    std::string path;
    // Empty when the URL has no "?", while a bare "?" gives an empty string.
    std::optional<std::string> query;
};

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The argument must have passed isHex. Setting bit 0x20 turns a capital into its small letter, so
// 'F' becomes 'f' and gives 5 + 10 = 15.
int hexValue(char c)
{
    if (isDigit(c)) return c - '0';
    return (c | 0x20) - 'a' + 10;
}

/// Unreserved, reserved and "%": every character a URL may hold as it stands. Spaces and other text must be
/// percent-encoded.
bool isURLCharacter(char c)
{
    static constexpr std::string_view others = "-._~:/?#[]@!$&'()*+,;=%";
    return isAlpha(c) || isDigit(c) || others.find(c) != std::string_view::npos;
}

std::optional<std::string> percentDecoded(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Two hex digits must follow the sign: in "%4" the size is 2, so i + 2 reaches it and the
        // text is refused before any read past the end.
        if (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2])) return std::nullopt;
        // "%C3" gives 12 * 16 + 3 = 195, one byte of a longer character.
        out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
        i += 2;
    }
    // The check waits for the whole result, because one character may be spread over several
    // escapes.
    if (!TextUnits::isValidUTF8(out)) return std::nullopt;
    return out;
}

std::optional<std::string> schemeOf(std::string_view url)
{
    const auto colon = url.find(':');
    // A scheme needs at least one character before the colon and must start with a letter.
    if (colon == std::string_view::npos || colon == 0 || !isAlpha(url[0])) return std::nullopt;
    const auto name = url.substr(0, colon);
    const bool valid = std::all_of(name.begin(), name.end(),
                                   [](char c) { return isAlpha(c) || isDigit(c) || c == '+' || c == '-' || c == '.'; });
    if (!valid) return std::nullopt;
    return std::string(name);
}

std::optional<URLParts> split(std::string_view url)
{
    auto scheme = schemeOf(url);
    if (!scheme) return std::nullopt;
    // The scan covers the entire URL, so a bad character or escape in the fragment also rejects
    // it, although the fragment is dropped afterwards.
    for (std::size_t i = 0; i < url.size(); ++i) {
        if (!isURLCharacter(url[i])) return std::nullopt;
        if (url[i] == '%' && (i + 2 >= url.size() || !isHex(url[i + 1]) || !isHex(url[i + 2]))) return std::nullopt;
    }
    URLParts parts;
    parts.scheme = *scheme;
    std::string_view rest = url.substr(scheme->size() + 1);
    // The fragment goes first, so that a "?" inside it is not taken for the start of the query.
    // With no "#" find returns npos and the text stays whole.
    rest = rest.substr(0, rest.find('#'));
    if (const auto question = rest.find('?'); question != std::string_view::npos) {
        parts.query = std::string(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }
    // A URL may come with or without an authority. "//timer/start" gives the host "timer" and the
    // path "/start"; a plain "timer/start" is all path, and segmentsOf makes the same two segments
    // of both.
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const auto slash = rest.find('/');
        std::string_view authority = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
        // Everything up to the last "@" is user information and plays no part in the command.
        if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
        // A colon with a "]" after it belongs to a bracketed IPv6 address: "[::1]" has no port,
        // while "[::1]:80" has one.
        if (const auto colon = authority.rfind(':');
            colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
            const auto port = authority.substr(colon + 1);
            // An empty port passes, since all_of is true for an empty range. The port is checked
            // and then dropped.
            if (!std::all_of(port.begin(), port.end(), isDigit)) return std::nullopt;
            authority = authority.substr(0, colon);
        }
        // Decoding comes after the cuts, so an encoded "@" or ":" stays part of the host and does
        // not act as a separator.
        auto host = percentDecoded(authority);
        if (!host) return std::nullopt;
        parts.host = std::move(*host);
    }
    auto path = percentDecoded(rest);
    if (!path) return std::nullopt;
    parts.path = std::move(*path);
    return parts;
}

std::vector<std::string> segmentsOf(const URLParts& parts)
{
    std::vector<std::string> segments;
    // The host leads the list because in a URL with "//" the first word of the command stands in
    // its place.
    if (!parts.host.empty()) segments.push_back(TextUnits::lowercased(parts.host));
    std::string_view path = parts.path;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const auto piece = path.substr(0, slash);
        // Empty pieces are skipped, so leading, doubled and trailing slashes change nothing:
        // "/start/" gives only "start".
        if (!piece.empty()) segments.push_back(TextUnits::lowercased(piece));
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return segments;
}

/// The query item values by name; a parameter is the first item of exactly that name, and an item without "="
/// has no value. Nothing when a value is not valid percent-encoded UTF-8.
class Parameters {
public:
    static std::optional<Parameters> of(const std::optional<std::string>& query)
    {
        Parameters parameters;
        if (!query) return parameters;
        std::string_view rest = *query;
        while (true) {
            const auto amp = rest.find('&');
            // Items are cut at "&" and "=" before decoding, so "%26" and "%3D" can appear within a
            // value.
            const auto item = rest.substr(0, amp);
            // Only the first "=" separates; in "text=a=b" the value is "a=b". A "+" stays a plus
            // sign, as percentDecoded changes nothing but escapes.
            const auto equals = item.find('=');
            auto name = percentDecoded(item.substr(0, equals));
            // One malformed item rejects the whole query, even if no command would read that item.
            if (!name) return std::nullopt;
            std::optional<std::string> value;
            if (equals != std::string_view::npos) {
                value = percentDecoded(item.substr(equals + 1));
                if (!value) return std::nullopt;
            }
            parameters.m_items.emplace_back(std::move(*name), std::move(value));
            if (amp == std::string_view::npos) break;
            rest.remove_prefix(amp + 1);
        }
        return parameters;
    }

    std::optional<std::string> operator[](std::string_view name) const
    {
        const auto found = std::find_if(m_items.begin(), m_items.end(),
                                        [name](const auto& item) { return item.first == name; });
        // A missing item and one without "=" look the same to the caller, so "open?tab" acts like
        // plain "open". A first item without a value also masks a later one of the same name.
        return found == m_items.end() ? std::nullopt : found->second;
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_items;
};

/// At most six decimal digits. Only ASCII digits read as a decimal number, so signs, spaces and the digits of
/// other scripts are refused.
std::optional<int> validInteger(const std::optional<std::string>& text)
{
    // Six digits reach 999999 at most, which fits an int, so the from_chars result needs no
    // overflow check.
    if (!text || text->empty() || text->size() > 6) return std::nullopt;
    if (!std::all_of(text->begin(), text->end(), isDigit)) return std::nullopt;
    int value = 0;
    std::from_chars(text->data(), text->data() + text->size(), value);
    return value;
}

// Missing text, text that is no number and a number outside the range give the same empty answer;
// callers that treat a missing value differently must test for it first.
std::optional<int> minutesIn(const std::optional<std::string>& text, URLCommand::Range range)
{
    const auto value = validInteger(text);
    if (!value || !range.contains(*value)) return std::nullopt;
    return value;
}

std::string withoutBreaks(std::string_view text, bool keepLineFeeds)
{
    std::u32string kept;
    const std::u32string all = TextUnits::scalars(text);
    for (std::size_t i = 0; i < all.size(); ++i) {
        // A CR LF pair shrinks to its line feed: the CR is dropped here and the LF passes the next
        // test, so "a\r\nb" keeps one break.
        if (keepLineFeeds && all[i] == U'\r' && i + 1 < all.size() && all[i + 1] == U'\n') continue;
        if (TextUnits::isNewline(all[i]) && !(keepLineFeeds && all[i] == U'\n')) continue;
        kept.push_back(all[i]);
    }
    return TextUnits::utf8(kept);
}

std::string cleanedNote(std::string_view text)
{
    // Breaks go first, then the cut, then the trimming, so characters that trimming removes still
    // count toward the limit.
    return TextUnits::trimmed(TextUnits::prefixCharacters(withoutBreaks(text, true), URLCommand::noteMaxLength));
}

std::string cleanedFocusName(std::string_view text)
{
    // A focus name keeps no line feeds, unlike a note.
    return TextUnits::trimmedSpaces(
        TextUnits::prefixCharacters(withoutBreaks(text, false), URLCommand::focusNameMaxLength));
}

std::optional<IslandTab> tabNamed(const std::string& name)
{
    const auto tab = IslandTabs::fromRawValue(TextUnits::lowercased(name));
    // A raw name can be readable without its tab being in allCases; such a tab is refused here.
    if (!tab ||
        std::find(IslandTabs::allCases.begin(), IslandTabs::allCases.end(), *tab) == IslandTabs::allCases.end()) {
        return std::nullopt;
    }
    return tab;
}

std::optional<URLCommand> command(const std::vector<std::string>& segments, const Parameters& parameters)
{
    using Segments = std::vector<std::string>;
    // The whole list must match, so an extra segment as in "close/now" finds no command.
    // Parameters that a command does not read are ignored.
    if (segments == Segments{"close"}) return URLCommand{URLCommand::Close{}};
    if (segments == Segments{"show"}) return URLCommand{URLCommand::Show{}};
    if (segments == Segments{"toggle"}) return URLCommand{URLCommand::Toggle{}};
    if (segments == Segments{"timer", "stop"}) return URLCommand{URLCommand::TimerStop{}};
    if (segments == Segments{"hide"}) {
        const auto minutes = parameters["minutes"];
        // Missing minutes mean a plain Hide, but minutes that are present and unusable reject the
        // command instead of falling back to it.
        if (!minutes) return URLCommand{URLCommand::Hide{}};
        const auto value = minutesIn(minutes, URLCommand::awakeRange);
        if (!value) return std::nullopt;
        return URLCommand{URLCommand::Hide{value}};
    }
    if (segments == Segments{"open"}) {
        const auto name = parameters["tab"];
        // The same rule holds for the tab: none is fine, an unknown one is refused.
        if (!name) return URLCommand{URLCommand::Open{}};
        const auto tab = tabNamed(*name);
        if (!tab) return std::nullopt;
        return URLCommand{URLCommand::Open{tab}};
    }
    if (segments == Segments{"timer", "start"}) {
        // The minutes are required here, since minutesIn gives nothing for a missing value.
        const auto value = minutesIn(parameters["minutes"], URLCommand::timerRange);
        if (!value) return std::nullopt;
        return URLCommand{URLCommand::TimerStart{*value}};
    }
    if (segments == Segments{"awake"}) {
        const auto minutes = parameters["minutes"];
        // "off" has to be tested before the number check, which would refuse it. Missing minutes
        // are not taken as "off" and fail below.
        if (minutes && TextUnits::lowercased(*minutes) == "off") return URLCommand{URLCommand::Awake{}};
        const auto value = minutesIn(minutes, URLCommand::awakeRange);
        if (!value) return std::nullopt;
        return URLCommand{URLCommand::Awake{value}};
    }
    if (segments == Segments{"note"}) {
        const auto text = parameters["text"];
        if (!text) return std::nullopt;
        std::string cleaned = cleanedNote(*text);
        // A text can become empty through cleaning, for instance when it holds only line breaks,
        // so the test uses the cleaned note.
        if (cleaned.empty()) return std::nullopt;
        return URLCommand{URLCommand::Note{std::move(cleaned)}};
    }
    if (segments == Segments{"focus"}) {
        const auto state = parameters["state"];
        if (!state) return std::nullopt;
        const std::string lowered = TextUnits::lowercased(*state);
        // The state is compared in lower case, so "ON" works; other words are refused rather than
        // read as off.
        if (lowered != "on" && lowered != "off") return std::nullopt;
        std::optional<std::string> name;
        if (const auto given = parameters["name"]) {
            std::string cleaned = cleanedFocusName(*given);
            // A name that cleans to nothing counts as not given, and the focus command still goes
            // ahead.
            if (!cleaned.empty()) name = std::move(cleaned);
        }
        return URLCommand{URLCommand::Focus{lowered == "on", std::move(name)}};
    }
    return std::nullopt;
}

}  // namespace

std::optional<URLCommand> URLCommand::parse(std::string_view url)
{
    const auto scheme = schemeOf(url);
    // The scheme is compared before the full split, so URLs of another scheme leave early.
    if (!scheme || TextUnits::lowercased(*scheme) != URLCommand::scheme) return std::nullopt;
    const auto parts = split(url);
    if (!parts) return std::nullopt;
    const auto parameters = Parameters::of(parts->query);
    if (!parameters) return std::nullopt;
    return command(segmentsOf(*parts), *parameters);
}

std::string URLCommand::rejectionReason(std::string_view url)
{
    const auto found = schemeOf(url);
    // Only the scheme is examined, so the answer makes sense only for a URL that parse has already
    // refused.
    return found && TextUnits::lowercased(*found) == scheme ? "ação desconhecida ou inválida" : "esquema errado";
}

std::string URLCommand::appendNote(std::string_view existing, std::string_view adding)
{
    std::string result(existing);
    // The separator is added only where needed: an empty note gets no blank first line, and a
    // final line feed is not doubled.
    if (!existing.empty() && !existing.ends_with('\n')) result += '\n';
    result += adding;
    if (TextUnits::characterCount(result) <= noteTotalMaxLength) return result;
    // With room left, the addition is cut to fit: an existing note three characters short of the
    // limit and without a final line feed gains the line feed and two characters. A note already
    // at or over the limit comes back unshortened, so old text is not lost.
    if (TextUnits::characterCount(existing) < noteTotalMaxLength) {
        return TextUnits::prefixCharacters(result, noteTotalMaxLength);
    }
    return std::string(existing);
}

}  // namespace skerrow
