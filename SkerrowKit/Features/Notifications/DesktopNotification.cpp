/*
 * Turns the raw strings of a desktop notification into a MirroredNotification with plain text.
 * Each of the four fields goes through plainText, which cuts the input, drops known tags, reads
 * entities and then removes hidden characters. The cleaned application names are matched against
 * the allowed list, and a notification without an application or without any text yields nothing.
 */
#include "SkerrowKit/Features/Notifications/DesktopNotification.h"

#include "SkerrowKit/Support/TextUnits.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace skerrow {

namespace {

/// The tags of the notification servers' body markup.
constexpr std::array<std::string_view, 5> markupTags = {"b", "i", "u", "a", "img"};

/// The length of a markup tag at the start of `text` ("<b>", "</i>", "<a href=…>", "<img …/>"), else 0.
std::size_t tagLength(std::string_view text)
{
    // The shortest tag, "<b>", has three characters.
    if (text.size() < 3 || text[0] != '<') return 0;
    std::size_t at = text[1] == '/' ? 2 : 1;
    std::size_t nameEnd = at;
    while (nameEnd < text.size() && std::isalpha(static_cast<unsigned char>(text[nameEnd]))) ++nameEnd;
    std::string name(text.substr(at, nameEnd - at));
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (std::find(markupTags.begin(), markupTags.end(), name) == markupTags.end()) return 0;
    // The name must end at a delimiter, so "<b1>" stays as text although its letters spell a known
    // tag.
    if (nameEnd >= text.size() || (text[nameEnd] != '>' && text[nameEnd] != ' ' && text[nameEnd] != '/')) return 0;
    // An unclosed tag counts as text. For "</i>" the name starts at 2, the bracket is at 3 and the
    // length is 4.
    const std::size_t close = text.find('>', nameEnd);
    return close == std::string_view::npos ? 0 : close + 1;
}

constexpr std::array<std::pair<std::string_view, std::string_view>, 5> entities = {{
    {"&amp;", "&"},
    {"&lt;", "<"},
    {"&gt;", ">"},
    {"&quot;", "\""},
    {"&apos;", "'"},
}};

bool isHidden(char32_t scalar)
{
    // Exempted before the control range below, which would otherwise take both.
    if (scalar == U'\n' || scalar == U'\t') return false;
    if (scalar < 0x20 || (scalar >= 0x7F && scalar < 0xA0)) return true;
    // Direction marks, embeddings, overrides and isolates: they would reorder the rest of the island's text.
    return scalar == 0x061C || scalar == 0x200E || scalar == 0x200F || (scalar >= 0x202A && scalar <= 0x202E) ||
           (scalar >= 0x2066 && scalar <= 0x2069);
}

// An empty string matches nothing, so an empty entry in the allowed list can't select a sender
// that gave no name.
bool equalIgnoringCase(const std::string& a, const std::string& b)
{
    return !a.empty() && TextUnits::lowercased(a) == TextUnits::lowercased(b);
}

}  // namespace

std::string DesktopNotification::plainText(std::string_view text)
{
    text = text.substr(0, textLimit);
    std::string unmarked;
    unmarked.reserve(text.size());
    // One pass, and output is never scanned again: "&amp;lt;" becomes "&lt;", and "&lt;b&gt;"
    // becomes a visible "<b>" that is not dropped as a tag.
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            if (const std::size_t length = tagLength(text.substr(i))) {
                i += length;
                continue;
            }
        }
        if (text[i] == '&') {
            const auto entity = std::find_if(entities.begin(), entities.end(),
                                             [&](const auto& pair) { return text.substr(i).starts_with(pair.first); });
            if (entity != entities.end()) {
                unmarked += entity->second;
                i += entity->first.size();
                continue;
            }
        }
        unmarked += text[i++];
    }
    // Hidden characters such as U+202E take several bytes in UTF-8, so the filter needs whole
    // scalars.
    std::u32string scalars = TextUnits::scalars(unmarked);
    std::erase_if(scalars, isHidden);
    return TextUnits::utf8(scalars);
}

std::optional<MirroredNotification> DesktopNotification::mirrored(std::int64_t recID, Date date,
                                                                  const std::vector<std::string>& allowed) const
{
    const std::string name = plainText(appName);
    const std::string entry = plainText(desktopEntry);
    const auto isAllowed = [&](const std::string& id) {
        return std::any_of(allowed.begin(), allowed.end(),
                           [&](const std::string& a) { return equalIgnoringCase(id, a); });
    };
    // The desktop entry wins when both are allowed. The sender's spelling is kept, not the list's:
    // entry "org.chat" and name "Chat" with "chat" allowed give "Chat".
    std::string app = isAllowed(entry) ? entry : isAllowed(name) ? name : !name.empty() ? name : entry;
    if (app.empty()) return std::nullopt;
    MirroredNotification notification{
        .recID = recID, .bundleID = std::move(app), .title = plainText(summary), .body = plainText(body), .date = date};
    if (notification.title.empty() && notification.body.empty()) return std::nullopt;
    return notification;
}

}  // namespace skerrow
