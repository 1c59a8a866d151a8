/*
 * Rewrites iCalendar text so that one to-do reads as completed, copying the lines it does not
 * replace byte for byte. The text is first cut into content lines that remember their offsets,
 * then scanned for VTODO blocks by nesting depth. From these one to-do is chosen, its old
 * completion properties are skipped while copying, and new ones go in before its END line. The
 * blocks are indexes into the list of lines, so both must come from the same text.
 */
#include "SkerrowKit/Features/Calendar/TodoCompletion.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

namespace skerrow::TodoCompletion {
namespace {

/// One content line as written: its first physical line and the continuation lines folded under it.
struct Line {
    // Offsets into the text given to lines(). Successive lines meet without gaps, so copying every
    // range gives back the whole text.
    std::size_t begin = 0;
    std::size_t end = 0;  ///< past the line end of its last physical line
    std::string name;  ///< upper-cased, up to the first ':' or ';'
    std::string value;  ///< of a BEGIN or END line, upper-cased
};

std::string upper(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        // ASCII letters alone change, whatever the locale; other bytes pass through.
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    }
    return out;
}

std::vector<Line> lines(std::string_view text)
{
    std::vector<Line> out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t next = text.find('\n', at);
        next = next == std::string_view::npos ? text.size() : next + 1;
        // A leading space or tab marks a folded continuation. It just extends the previous range,
        // so dropping a property later drops its folded lines with it.
        const bool continued = text[at] == ' ' || text[at] == '\t';
        if (continued && !out.empty()) {
            out.back().end = next;
        } else {
            Line line{at, next, {}, {}};
            const std::string_view first = text.substr(at, next - at);
            const std::size_t cut = first.find_first_of(":;");
            // The name ends at the separator or the line end, whichever is first:
            // "DUE;VALUE=DATE:..." gives DUE, and a blank line an empty name.
            line.name = upper(first.substr(0, std::min(cut, first.find_first_of("\r\n"))));
            if (cut != std::string_view::npos && first[cut] == ':') {
                std::string_view value = first.substr(cut + 1);
                while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.remove_suffix(1);
                line.value = upper(value);
            }
            out.push_back(std::move(line));
        }
        at = next;
    }
    return out;
}

std::string utcStamp(Date date)
{
    // Floor, not a plain cast, so a moment before 1970 also rounds down: -0.5 becomes -1, not 0.
    const auto seconds = std::time_t(std::floor(date.secondsSince1970));
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    // A stamp such as 20240305T143000Z takes 16 characters and the terminator.
    char out[20];
    std::strftime(out, sizeof out, "%Y%m%dT%H%M%SZ", &parts);
    return out;
}

/// The to-do's own lines: [first, last] where `last` is its END line; those of its alarms are not its own.
struct Todo {
    std::size_t first = 0;
    std::size_t last = 0;
    bool recurrence = false;
};

std::vector<Todo> todos(const std::vector<Line>& all)
{
    std::vector<Todo> found;
    int depth = 0;
    std::optional<Todo> open;
    int openDepth = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Line& line = all[i];
        if (line.name == "BEGIN") {
            ++depth;
            // Depth was already raised, so openDepth is the level of the to-do's own properties: 2
            // inside a VCALENDAR, with a VALARM in it at 3.
            if (!open && line.value == "VTODO") {
                open = Todo{i, i, false};
                openDepth = depth;
            }
        } else if (line.name == "END") {
            // Tested before the depth drops, while the END line still counts as inside its block.
            // A to-do whose END is missing is not recorded.
            if (open && depth == openDepth && line.value == "VTODO") {
                open->last = i;
                found.push_back(*open);
                open.reset();
            }
            --depth;
        } else if (open && depth == openDepth && line.name == "RECURRENCE-ID") {
            // RECURRENCE-ID marks a changed single occurrence of a repeating to-do, not the series
            // itself.
            open->recurrence = true;
        }
    }
    return found;
}

bool isReplaced(const std::string& name)
{
    return name == "STATUS" || name == "COMPLETED" || name == "PERCENT-COMPLETE" || name == "LAST-MODIFIED";
}

}  // namespace

std::optional<std::string> completed(std::string_view text, Date now)
{
    const std::vector<Line> all = lines(text);
    const std::vector<Todo> found = todos(all);
    if (found.empty()) return std::nullopt;
    // When every to-do is such an occurrence, the first in the text is taken.
    const auto master = std::find_if(found.begin(), found.end(), [](const Todo& t) { return !t.recurrence; });
    const Todo todo = master != found.end() ? *master : found.front();
    // New lines end as the file's own do.
    const std::string end = text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
    const std::string stamp = utcStamp(now);
    const std::string added = "STATUS:COMPLETED" + end + "COMPLETED:" + stamp + end + "PERCENT-COMPLETE:100" + end +
                              "LAST-MODIFIED:" + stamp + end;
    std::string out;
    // Enough for the result, since replacing old properties can only shorten it.
    out.reserve(text.size() + added.size());
    int depth = 0;
    int todoDepth = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Line& line = all[i];
        if (line.name == "BEGIN") ++depth;
        if (i == todo.first) todoDepth = depth;
        // The depth test keeps an alarm's properties out, even those with a name that is replaced
        // in the to-do itself.
        const bool ownProperty = i > todo.first && i < todo.last && depth == todoDepth && line.name != "BEGIN" &&
                                 line.name != "END";
        if (line.name == "END") --depth;
        if (ownProperty && isReplaced(line.name)) continue;
        // Goes out just ahead of the END line, so the new properties stay inside the block and
        // after any alarm.
        if (i == todo.last) out += added;
        out.append(text.substr(line.begin, line.end - line.begin));
    }
    return out;
}

}  // namespace skerrow::TodoCompletion
