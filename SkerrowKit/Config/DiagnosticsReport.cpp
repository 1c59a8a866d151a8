/*
 * Builds the plain-text diagnostics report and replaces home and temporary paths in it. The entry
 * point is text(), which collects one line per fact, adds the modules and a log tail, joins
 * everything and hands the result to masked() as its last step. Module costs come through a
 * callback, for which defaultCost() makes one bound to the preferences, and costText() turns each
 * cost into words. Masking runs on UTF-16 text through ICU regular expressions, one pattern after
 * another, so each pattern sees what the earlier ones left.
 */
#include "SkerrowKit/Config/DiagnosticsReport.h"

#include "SkerrowKit/Agents/CodexSessionLog.h"
#include "SkerrowKit/Island/ModuleSet.h"
#include "SkerrowKit/Support/Preferences.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <array>
#include <charconv>
#include <memory>

namespace skerrow::DiagnosticsReport {
namespace {

// Invalid UTF-8 does not fail here: ICU puts U+FFFD in place of ill-formed bytes, so odd log lines
// still reach the report.
icu::UnicodeString unicode(std::string_view text)
{
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

/// Every match of `pattern` (multi-line: "$" also ends each line) replaced by `replacement`, taken literally.
void replaceAll(icu::UnicodeString& text, const icu::UnicodeString& pattern, std::string_view replacement)
{
    UErrorCode status = U_ZERO_ERROR;
    // Multi-line mode matters because the report is masked as one string: without it, a path
    // ending any line but the last would not meet "$".
    const std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(pattern, UREGEX_MULTILINE, status));
    if (U_FAILURE(status)) return;
    const std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(text, status));
    if (U_FAILURE(status)) return;
    // A replacement text treats "$" and "\" specially; ours hold neither, but quote them all the same.
    icu::UnicodeString literal;
    for (const char c : replacement) {
        if (c == '$' || c == '\\') literal.append(u'\\');
        // Going through unsigned char keeps a negative char from being sign-extended. One byte
        // becomes one UTF-16 unit, so replacements must be ASCII, as "~" and "<tmp>" are.
        literal.append(static_cast<char16_t>(static_cast<unsigned char>(c)));
    }
    // The matcher refers to `text` rather than copying it, so the result is built apart and
    // assigned only once the matching is over.
    icu::UnicodeString result = matcher->replaceAll(literal, status);
    if (U_SUCCESS(status)) text = result;
}

/// The path as a pattern that matches exactly its characters.
icu::UnicodeString literalPattern(std::string_view path)
{
    icu::UnicodeString out;
    const icu::UnicodeString source = unicode(path);
    for (int32_t i = 0; i < source.length(); ++i) {
        const char16_t c = source.charAt(i);
        // Letters and digits must stay bare, since a backslash would give some of them a meaning,
        // as in "\d". Other ASCII is escaped: "/a.b" becomes "\/a\.b", whose dot matches only a
        // dot. Units above 0x7F pass unchanged, which also keeps surrogate pairs together.
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c > 0x7F;
        if (!plain) out.append(u'\\');
        out.append(c);
    }
    return out;
}

// Gives the fewest digits that read back as the same number, whatever the locale: 10.0 becomes
// "10" and 2.5 stays "2.5".
std::string shortest(double seconds)
{
    std::array<char, 32> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), seconds);
    return error == std::errc{} ? std::string(buffer.data(), end) : std::string("?");
}

}  // namespace

CostOf defaultCost(const Preferences& defaults)
{
    // Both switches are read now and captured by value, so the returned function does not depend
    // on `defaults` staying alive and does not see later changes to it.
    const bool codex = defaults.boolean(CodexSessionLog::enabledKey).value_or(false);
    const bool paired = defaults.boolean(PairedSharing::enabledKey).value_or(false);
    return [codex, paired](AppModule module) { return ModuleCost::of(module, codex, paired); };
}

std::string costText(const ModuleCost& cost)
{
    switch (cost.kind) {
    case ModuleCost::Kind::polls: return "polls every " + shortest(cost.interval) + " s";
    case ModuleCost::Kind::pollsAndLocalNetwork: return "polls every " + shortest(cost.interval) + " s + local network";
    case ModuleCost::Kind::idle: return "idle";
    case ModuleCost::Kind::wakes: return "idle, woken by events";
    }
    return "idle";
}

std::string text(std::string_view appVersion, std::string_view system, std::string_view machine,
                 const ModuleSet& modules, const CostOf& cost, std::string_view islandState, std::string_view renderer,
                 const std::vector<std::string>& logLines, std::string_view home)
{
    std::vector<std::string> lines = {
        "Brimlet diagnostics",
        "App: " + std::string(appVersion),
        "System: " + std::string(system),
        "Machine: " + std::string(machine),
        "Island: " + std::string(islandState),
        "Renderer: " + std::string(renderer),
        "Modules:",
    };
    for (const AppModule module : AppModules::allCases) {
        const std::string name(AppModules::rawValue(module));
        lines.push_back("- " + name + ": " +
                        (modules.isEnabled(module) ? "on (" + costText(cost(module)) + ")" : "off"));
    }
    // With 25 log lines, 20 are kept and the loop below starts at index 5; with 3, all of them are
    // kept and the heading says 3.
    const std::size_t kept = std::min(logLines.size(), maxLogLines);
    if (kept == 0) {
        lines.emplace_back("Log: none (the app keeps no log file)");
    } else {
        lines.push_back("Log (last " + std::to_string(kept) + " lines):");
        for (auto it = logLines.end() - static_cast<std::ptrdiff_t>(kept); it != logLines.end(); ++it) {
            lines.push_back("  " + *it);
        }
    }
    std::string report;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) report += '\n';
        report += lines[i];
    }
    // Masking the joined report covers the island state, renderer and log lines alike, without a
    // call for each value.
    return masked(report, home);
}

std::string masked(std::string_view text, std::string_view home)
{
    icu::UnicodeString out = unicode(text);
    // The final slash has to go because the lookahead after the home expects a "/" or a line end
    // next. With home "/srv/me/", "/srv/me/x" becomes "~/x", while "/srv/me2" is left alone.
    if (home.size() > 1 && home.back() == '/') home.remove_suffix(1);
    // This runs first because the home may lie outside the standard folders matched below. An
    // empty home would leave just the lookahead as the pattern and put "~" before every slash,
    // hence the check.
    if (!home.empty() && home != "/") replaceAll(out, literalPattern(home) + u"(?=/|$)", "~");
    replaceAll(out, u"/Users/[^/\\s]+(?=/|$)", "~");
    replaceAll(out, u"(?:/private)?/var/folders/\\S*", "<tmp>");
    // The same places on Linux: the other accounts' homes and the shared temporary folders.
    replaceAll(out, u"/home/[^/\\s]+(?=/|$)", "~");
    // The lookbehind wants the path to start the text or follow a space, quote, "(", "=" or ":",
    // so "/srv/tmp/x" stays as it is. "/tmp/a.log" becomes "<tmp>", and "/tmpfoo" does not match.
    replaceAll(out, u"(?<![^\\s\"'(=:])(?:/var)?/tmp(?=/|$|\\s)\\S*", "<tmp>");
    std::string result;
    out.toUTF8String(result);
    return result;
}

}  // namespace skerrow::DiagnosticsReport
