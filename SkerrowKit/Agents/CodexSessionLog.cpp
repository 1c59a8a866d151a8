/*
 * Derives sessions from the beginning and end of log files. `sessions` drops old files, sorts the
 * rest newest first and asks `session` for each one; that combines the header found by `meta` with
 * the last marker found by `turnRunning` and the file's age. Both pieces of text may be cut at any
 * byte, so incomplete characters and lines are tolerated instead of failing the whole log.
 */
#include "SkerrowKit/Agents/CodexSessionLog.h"

#include "SkerrowKit/Agents/SessionBoard.h"
#include "SkerrowKit/Support/Json.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <nlohmann/json.hpp>
#include <unicode/regex.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>

namespace skerrow::CodexSessionLog {
namespace {

icu::UnicodeString unicode(std::string_view text)
{
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

bool isLetterOrDigit(char32_t scalar)
{
    // The general categories cover all of Unicode, so "é" and "½" pass as well as ASCII letters
    // and digits.
    const auto mask = U_GET_GC_MASK(static_cast<UChar32>(scalar));
    return (mask & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

// Cutting the header at a byte limit can split a multi-byte character; such text is rebuilt from
// its scalars so that it can be searched.
std::string decoded(std::string_view bytes)
{
    if (TextUnits::isValidUTF8(bytes)) return std::string(bytes);
    return TextUnits::utf8(TextUnits::scalars(bytes));
}

}  // namespace

std::vector<std::string> dayFolders(Date now, const Calendar& calendar)
{
    std::vector<std::string> folders;
    for (int i = 0; i < 7; ++i) {
        // A day the calendar cannot resolve falls back to default components, so the list keeps
        // seven entries.
        const auto day = calendar.components(now - i * 86400.0).value_or(Calendar::Components{});
        char name[32];
        std::snprintf(name, sizeof name, "%04d/%02d/%02d", day.year, day.month, day.day);
        folders.emplace_back(name);
    }
    return folders;
}

std::optional<std::string> field(std::string_view key, std::string_view text)
{
    // The key goes into the pattern unescaped and must hold no regex characters. The first match
    // at any nesting depth counts: for `cwd`, `{"a":{"cwd":"/x"}}` gives `/x`.
    const std::string pattern = "\"" + std::string(key) + R"re("\s*:\s*("(?:[^"\\]|\\.)*"))re";
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(unicode(pattern), 0, status));
    if (U_FAILURE(status)) return std::nullopt;
    const icu::UnicodeString subject = unicode(text);
    std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(subject, status));
    if (U_FAILURE(status) || !matcher->find(status) || U_FAILURE(status)) return std::nullopt;
    std::string literal;
    matcher->group(1, status).toUTF8String(literal);
    if (U_FAILURE(status)) return std::nullopt;
    const auto value = parseJSON(literal);
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

std::optional<Meta> meta(std::string_view head)
{
    std::string_view line = head.substr(0, head.find('\n'));
    // A line longer than the limit is no longer complete JSON, which is why the fields below are
    // found by pattern and not by parsing the object.
    line = line.substr(0, std::min(line.size(), headerBytes));
    const std::string text = decoded(line);
    if (text.find(R"("type":"session_meta")") == std::string::npos) return std::nullopt;
    const auto rawID = field("id", text);
    if (!rawID) return std::nullopt;
    std::u32string kept;
    // Filtering comes before shortening, so the 80 characters count only what is kept: `ab_12-cd`
    // becomes `ab12-cd`.
    for (const char32_t scalar : TextUnits::scalars(*rawID)) {
        if (scalar == U'-' || isLetterOrDigit(scalar)) kept.push_back(scalar);
    }
    if (kept.empty()) return std::nullopt;
    return Meta{TextUnits::prefixCharacters(TextUnits::utf8(kept), 80), field("cwd", text).value_or("")};
}

std::optional<bool> turnRunning(std::string_view tail)
{
    std::size_t end = tail.size();
    // Walks from the last line to the first, so the newest marker decides and older lines are not
    // parsed. A final line feed gives one empty piece, which is skipped. `end - 1` cannot wrap
    // because `end` is above zero here.
    while (end > 0) {
        const std::size_t newline = tail.rfind('\n', end - 1);
        const std::size_t start = newline == std::string_view::npos ? 0 : newline + 1;
        const std::string_view piece = tail.substr(start, end - start);
        end = newline == std::string_view::npos ? 0 : newline;
        if (piece.empty()) continue;
        const auto object = parseJSONObject(piece);
        // The first line of the tail is often a fragment, and the last may be half written;
        // neither parses, and the search goes on.
        if (!object) continue;
        const auto type = object->find("type");
        const auto payload = object->find("payload");
        if (type == object->end() || *type != "event_msg" || payload == object->end() || !payload->is_object()) {
            continue;
        }
        const auto kind = payload->find("type");
        if (kind == payload->end() || !kind->is_string()) continue;
        if (*kind == "task_started") return true;
        if (*kind == "task_complete" || *kind == "turn_aborted") return false;
    }
    return std::nullopt;
}

std::optional<AgentSession> session(const File& file, Date now)
{
    const auto header = meta(file.head);
    // Its id stays free: an older log of the same session may still count.
    if (!header || header->cwd.empty()) return std::nullopt;
    const TimeInterval age = now - file.modified;
    const std::optional<bool> running = turnRunning(file.tail);
    // `!running` asks whether a marker is missing, not whether the turn ended. At an age of 600
    // seconds a started turn is working (below 1800), a log without markers is idle (above 180),
    // and an ended turn is idle at any age.
    const bool working = (running == true && age < runningWindow) || (!running && age < activeWindow);
    AgentSession session;
    session.id = "codex-" + header->id;
    session.cwd = header->cwd;
    session.state = working ? AgentState::working : AgentState::idle;
    session.step = working ? L("Trabalhando") : SessionBoard::readyStep();
    // No start time is read from the log, so the modification time stands for both.
    session.startedAt = file.modified;
    session.updatedAt = file.modified;
    return session;
}

std::vector<AgentSession> sessions(std::vector<File> files, Date now)
{
    // An age of exactly `recentWindow` is already too old; a modification time ahead of `now`
    // gives a negative age and stays.
    std::erase_if(files, [now](const File& file) { return !(now - file.modified < recentWindow); });
    std::stable_sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.modified > b.modified; });
    std::vector<AgentSession> result;
    std::set<std::string> seen;
    for (const auto& file : files) {
        auto found = session(file, now);
        // An id is recorded only once its log gave a session, and the sorting makes that the
        // newest usable one.
        if (!found || !seen.insert(found->id).second) continue;
        result.push_back(std::move(*found));
        if (result.size() == limit) break;
    }
    return result;
}

}  // namespace skerrow::CodexSessionLog
