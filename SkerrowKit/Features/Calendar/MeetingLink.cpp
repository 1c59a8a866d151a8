/*
 * Finds the first link to a known meeting service in an event's texts. `of` passes the URL,
 * location and notes in that order, `links` cuts each text into candidate links, and providerOf
 * accepts one by its scheme and host. The search stops at the first match, so an earlier text wins
 * over a later one.
 */
#include "SkerrowKit/Features/Calendar/MeetingLink.h"

#include "SkerrowKit/Support/URLComponents.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <utility>

namespace skerrow {
namespace {

/// Searched in this order; a sub-domain of a host matches it.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> providers = {{
    {"meet.google.com", "Meet"},
    {"zoom.us", "Zoom"},
    {"zoom.com", "Zoom"},
    {"teams.microsoft.com", "Teams"},
    {"teams.live.com", "Teams"},
    {"webex.com", "Webex"},
}};

// Quotes and angle brackets separate as well as white space, so a link inside an HTML attribute
// comes out on its own.
bool separates(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) || c == '<' || c == '>' || c == '"' || c == '\'' || c == '`';
}

/// Punctuation around a link in prose is not part of it.
std::string_view trimmed(std::string_view token)
{
    while (!token.empty() && std::string_view("([{").find(token.front()) != std::string_view::npos)
        token.remove_prefix(1);
    // "(zoom.us/j/1)." loses the opening bracket above, then the full stop and the closing bracket
    // here.
    while (!token.empty() && std::string_view(".,;:!?)]}").find(token.back()) != std::string_view::npos)
        token.remove_suffix(1);
    return token;
}

/// "zoom.us/j/1": labels of letters, digits and hyphens joined by dots, the last one of letters only.
bool startsWithDomain(std::string_view token)
{
    const std::string_view host = token.substr(0, token.find_first_of("/?#"));
    if (host.find('.') == std::string_view::npos) return false;
    std::size_t labelStart = 0;
    // Runs one past the end so that the last label is closed like the others.
    for (std::size_t i = 0; i <= host.size(); ++i) {
        if (i < host.size() && host[i] != '.') {
            const char c = host[i];
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
            continue;
        }
        // An empty label, as in "a..b" or after a leading dot, is no domain.
        if (i == labelStart) return false;
        labelStart = i + 1;
    }
    const std::string_view last = host.substr(host.rfind('.') + 1);
    // Keeps numbers such as "1.25" from passing as domains.
    return last.size() >= 2 &&
           std::all_of(last.begin(), last.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
}

std::string lowercased(std::string text)
{
    // Taking the character as unsigned matters: std::tolower is undefined for negative values
    // other than EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::optional<std::string_view> providerOf(const std::string& link)
{
    const auto parts = URLComponents::parse(link);
    if (!parts || !parts->host || parts->host->empty()) return std::nullopt;
    // The scheme as written: "HTTPS" is not "https".
    if (parts->scheme != "https" && parts->scheme != "http") return std::nullopt;
    const std::string host = lowercased(*parts->host);
    for (const auto& [known, provider] : providers) {
        if (host == known) return provider;
        // The dot before the known host is required: "us02web.zoom.us" matches, "notzoom.us" does
        // not.
        if (host.size() > known.size() && host.ends_with(known) && host[host.size() - known.size() - 1] == '.')
            return provider;
    }
    return std::nullopt;
}

/// The links of a text in reading order, as a link detector reads free text: a link written without a scheme is
/// taken as http.
std::vector<std::string> links(std::string_view text)
{
    std::vector<std::string> found;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && separates(text[i])) ++i;
        std::size_t end = i;
        while (end < text.size() && !separates(text[end])) ++end;
        const std::string_view token = trimmed(text.substr(i, end - i));
        i = end;
        // Skips e-mail addresses, whose domain could otherwise look like a link.
        if (token.empty() || token.find('@') != std::string_view::npos) continue;
        // A token with a scheme is kept as written, whatever the scheme; providerOf later drops
        // those that are not http or https.
        if (token.find("://") != std::string_view::npos) found.emplace_back(token);
        else if (startsWithDomain(token)) found.push_back("http://" + std::string(token));
    }
    return found;
}

}  // namespace

std::optional<MeetingLink> MeetingLink::find(const std::vector<std::optional<std::string>>& texts)
{
    for (const auto& text : texts) {
        if (!text) continue;
        for (const std::string& link : links(*text)) {
            if (const auto provider = providerOf(link)) return MeetingLink{link, std::string(*provider)};
        }
    }
    return std::nullopt;
}

std::optional<MeetingLink> MeetingLink::of(const CalendarEvent& event)
{
    return find({event.url, event.location, event.notes});
}

}  // namespace skerrow
