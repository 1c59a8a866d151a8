/*
 * Recognises notification bodies that announce a voice message and reads their length. The body is
 * trimmed, a leading microphone is cut off, and the rest must match one pattern in full; the
 * digits of the matched text then give minutes and seconds. A body that matches without a usable
 * length still yields a VoiceNote, only with no duration. The compiled pattern is the one piece of
 * shared state, built on first use.
 */
#include "SkerrowKit/Activity/NotificationBody.h"

#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <cmath>
#include <memory>
#include <vector>

namespace skerrow {
namespace {

constexpr char32_t microphone = 0x1F3A4;

const icu::RegexPattern* voicePattern()
{
    // Compiled once, since the initialisation of a function-local static runs a single time even
    // with several threads. A failed compile leaves null, which matchesVoice treats as no match.
    static const std::unique_ptr<icu::RegexPattern> pattern = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(
            icu::UnicodeString::fromUTF8(
                "^(voice message|mensagem de voz|audio|áudio)\\s*(?:\\((\\d{1,3}):(\\d{2})\\))?$"),
            UREGEX_CASE_INSENSITIVE, status));
        return U_SUCCESS(status) ? std::move(compiled) : nullptr;
    }();
    return pattern.get();
}

bool matchesVoice(std::string_view text)
{
    const icu::RegexPattern* pattern = voicePattern();
    if (!pattern) return false;
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString input = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(input, status));
    if (U_FAILURE(status) || !matcher) return false;
    // Needs the whole input to match, so a sentence that merely contains "audio" is not taken for
    // a voice message.
    const bool found = matcher->matches(status);
    return U_SUCCESS(status) && found;
}

/// The runs of decimal digits of the text.
std::vector<std::u32string> digitRuns(std::string_view text)
{
    // The last run is the one being filled, so there must be one from the start; an empty one left
    // at the end is dropped. "audio (1:05)" gives "1" and "05", while "audio" gives no runs.
    std::vector<std::u32string> runs(1);
    for (const char32_t scalar : TextUnits::scalars(text)) {
        if (TextUnits::generalCategory(scalar) == GeneralCategory::Nd) runs.back().push_back(scalar);
        else if (!runs.back().empty()) runs.emplace_back();
    }
    if (runs.back().empty()) runs.pop_back();
    return runs;
}

/// Whole numbers are read in ASCII digits only; other decimal digits match the pattern but name no length.
std::optional<int> asciiNumber(const std::u32string& digits)
{
    // The pattern allows at most three digits in a run, so the value stays within 999 and cannot
    // overflow.
    int value = 0;
    for (const char32_t d : digits) {
        if (d < U'0' || d > U'9') return std::nullopt;
        value = value * 10 + static_cast<int>(d - U'0');
    }
    return value;
}

}  // namespace

std::optional<std::string> VoiceNote::durationText() const
{
    if (!duration) return std::nullopt;
    // Infinite, NaN, zero and negative durations all show as "0:00"; 65.9 seconds is cut to 65 and
    // shows as "1:05".
    const long long whole = std::isfinite(*duration) && *duration > 0 ? static_cast<long long>(*duration) : 0;
    return formatted("%lld:%02lld", {whole / 60, whole % 60});
}

namespace NotificationBody {

std::optional<VoiceNote> voice(std::string_view body)
{
    std::string text = TextUnits::trimmed(body);
    bool emoji = false;
    const std::u32string scalars = TextUnits::scalars(text);
    if (!scalars.empty() && scalars.front() == microphone) {
        emoji = true;
        text = TextUnits::trimmedSpaces(TextUnits::suffixCharacters(text, TextUnits::characterCount(text) - 1));
    }
    if (!matchesVoice(text)) {
        // A microphone with nothing after it counts as a voice message, although the pattern
        // rejects empty text.
        if (emoji && text.empty()) return VoiceNote{};
        return std::nullopt;
    }
    const auto runs = digitRuns(text);
    // The length in brackets is optional but always has both parts, so a match has two runs or
    // none. "1" and "05" become 1 * 60 + 5 = 65 seconds.
    if (runs.size() == 2) {
        const auto minutes = asciiNumber(runs[0]);
        const auto seconds = asciiNumber(runs[1]);
        if (minutes && seconds) return VoiceNote{*minutes * 60.0 + *seconds};
    }
    return VoiceNote{};
}

}  // namespace NotificationBody
}  // namespace skerrow
