/*
 * Words the approval card and the age of a request. Text to be approved passes through `visible`,
 * which replaces characters that would not show with their code points; `commandText` shortens it
 * first, while `diffLines` treats each line whole. `armed` is the shared test of whether a shown
 * request may be answered. In `RequestAge`, `text` and `nextChange` pick their unit through the
 * same `step`, so the wording and the time of its next change stay in agreement.
 */
#include "SkerrowKit/Agents/ApprovalPane.h"

#include "SkerrowKit/Features/Assistant/ModelPlace.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <unicode/reldatefmt.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cmath>
#include <cstdio>

namespace skerrow {
namespace {

bool drawsNothing(char32_t c)
{
    // These three must be let through first, because the categories below, Cc and Zs, include
    // them.
    if (c == U'\n' || c == U'\t' || c == U' ') return false;
    switch (TextUnits::generalCategory(c)) {
    case GeneralCategory::Cc:
    case GeneralCategory::Cf:
    case GeneralCategory::Zs:
    case GeneralCategory::Zl:
    case GeneralCategory::Zp: return true;
    // Catches ignorable characters outside those categories, such as variation selectors, which
    // are marks.
    default: return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
    }
}

std::string codePoint(char32_t c)
{
    char hex[16];
    // Pads to at least four digits, so a carriage return becomes U+000D; longer code points keep
    // all their digits.
    std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(c));
    return "⟨U+" + std::string(hex) + "⟩";
}

/// The first `limit` characters without reading past what they can take: a character is seldom longer than
/// 32 bytes, and a cut inside one only shortens the last shown character.
std::string shownPart(std::string_view text, bool& cut)
{
    cut = false;
    // A character takes at least one byte, so a text of no more bytes than the limit cannot exceed
    // it in characters.
    if (text.size() <= ApprovalPane::shownLimit) return std::string(text);
    // At most 256000 bytes are examined. The loop below then steps back over UTF-8 continuation
    // bytes, so that the window does not end inside a code point.
    std::size_t window = std::min(text.size(), ApprovalPane::shownLimit * 32);
    while (window < text.size() && (static_cast<unsigned char>(text[window]) & 0xC0) == 0x80) --window;
    std::string part = TextUnits::prefixCharacters(text.substr(0, window), ApprovalPane::shownLimit);
    cut = part.size() < text.size();
    return part;
}

}  // namespace

namespace ApprovalPane {

std::string visible(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char32_t c : TextUnits::scalars(text)) {
        if (drawsNothing(c)) out += codePoint(c);
        else out += TextUnits::utf8(std::u32string_view(&c, 1));
    }
    return out;
}

std::string commandText(const PendingPermission& request)
{
    bool cut = false;
    // Cutting comes before escaping: the limit counts the request's own characters, and the
    // escaped text may be longer.
    std::string shown = visible(shownPart(request.detail.empty() ? request.tool : request.detail, cut));
    if (cut) shown += "\n…";
    return shown;
}

std::vector<DiffLine> diffLines(const PermissionDiff& diff)
{
    std::vector<DiffLine> lines;
    lines.reserve(diff.lines.size());
    for (const auto& line : diff.lines) {
        std::string prefix;
        if (line.kind == PermissionDiff::Kind::removed) prefix = "- ";
        if (line.kind == PermissionDiff::Kind::added) prefix = "+ ";
        lines.push_back({line.kind, prefix + visible(line.text)});
    }
    return lines;
}

std::string wants(const PendingPermission& request) { return L("quer ") + TextUnits::lowercased(request.title()); }

std::string more(std::size_t waiting)
{
    if (waiting < 2) return {};
    return "+" + std::to_string(waiting - 1);
}

std::string abbreviated(std::string_view path, std::string_view home)
{
    while (home.size() > 1 && home.ends_with('/')) home.remove_suffix(1);
    // A home of "/" is left alone, as it would match each absolute path.
    if (home.empty() || home == "/" || !path.starts_with(home)) return std::string(path);
    const std::string_view rest = path.substr(home.size());
    // The match must end at a folder boundary: with home "/home/u", "/home/u/src" becomes "~/src"
    // but "/home/user2" stays as it is.
    if (!rest.empty() && rest.front() != '/') return std::string(path);
    return "~" + std::string(rest);
}

std::string asked(bool hasFolder) { return std::string(hasFolder ? " · " : "") + L("pediu") + " "; }

// Inclusive at the end of the delay. `ApprovalShowing` asks this same function, so the buttons and
// the hotkeys agree on the moment.
bool armed(Date shownSince, Date now) { return now.secondsSince1970 >= (shownSince + armDelay).secondsSince1970; }

std::string riskLabel(CommandRisk risk) { return L("Risco: %@", CommandRisks::label(risk)); }

std::string explanationLabel(std::string_view sentence, std::optional<CommandRisk> risk, bool here)
{
    std::string label = risk ? riskLabel(*risk) + ". " : std::string();
    return label.append(sentence).append(". ").append(ModelPlace::generatedMark(here));
}

std::string_view riskTone(CommandRisk risk)
{
    switch (CommandRisks::level(risk)) {
    case CommandRiskLevel::low: return "success";
    case CommandRiskLevel::medium: return "warning";
    case CommandRiskLevel::high: return "danger";
    }
    return "warning";
}

}  // namespace ApprovalPane

namespace RequestAge {
namespace {

struct Step {
    URelativeDateTimeUnit unit;
    TimeInterval length;
};

Step step(TimeInterval age)
{
    // Each bound belongs to the larger unit: an age of exactly 60 s counts in minutes, one of 3600
    // s in hours.
    if (age < 60) return {UDAT_REL_UNIT_SECOND, 1};
    if (age < 3600) return {UDAT_REL_UNIT_MINUTE, 60};
    if (age < 86400) return {UDAT_REL_UNIT_HOUR, 3600};
    return {UDAT_REL_UNIT_DAY, 86400};
}

}  // namespace

std::string text(Date createdAt, Date now)
{
    if (PermissionAge::isFresh(createdAt, now)) return L("agora");
    const TimeInterval age = (now - createdAt);
    const Step unit = step(age);
    UErrorCode status = U_ZERO_ERROR;
    const icu::RelativeDateTimeFormatter formatter(icu::Locale(AppLocale::current().c_str()), nullptr, UDAT_STYLE_LONG,
                                                   UDISPCTX_CAPITALIZATION_NONE, status);
    icu::UnicodeString out;
    // A negative amount means the past, and rounding down counts whole units: 150 s gives -2
    // minutes. `formatNumeric` keeps the number where `format` could choose a word such as
    // "yesterday".
    formatter.formatNumeric(-std::floor(age / unit.length), unit.unit, out, status);
    // ICU calls do nothing once the status has failed, so one check after both steps is enough.
    if (U_FAILURE(status)) return L("agora");
    std::string utf8;
    out.toUTF8String(utf8);
    return utf8;
}

TimeInterval nextChange(Date createdAt, Date now)
{
    if (PermissionAge::isFresh(createdAt, now)) return PermissionAge::freshRemaining(createdAt, now);
    const TimeInterval age = (now - createdAt);
    const TimeInterval length = step(age).length;
    // At an age of 150 s, 30 s remain until the third minute. Exactly on a boundary the result is
    // a whole unit, not zero, so a timer set from it does not fire again at once.
    return length - std::fmod(age, length);
}

}  // namespace RequestAge
}  // namespace skerrow
