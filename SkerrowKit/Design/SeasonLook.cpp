/*
 * Decides which season look applies, from the stored choice and the calendar. The stored text
 * becomes a choice, and that choice either names a look outright, turns looks off, or hands the
 * decision to the date. The search for the next change runs the same date rule over successive day
 * starts, so the two cannot disagree. Days are reckoned in the calendar passed in, so a caller
 * should pass the same one throughout.
 */
#include "SkerrowKit/Design/SeasonLook.h"

#include "SkerrowKit/Support/Preferences.h"
#include "SkerrowKit/Support/RawValues.h"

namespace skerrow {

namespace SeasonChoices {

std::string_view rawValue(SeasonChoice choice)
{
    switch (choice) {
    case SeasonChoice::automatic: return "automatic";
    case SeasonChoice::vice: return "vice";
    case SeasonChoice::christmas: return "christmas";
    case SeasonChoice::off: return "off";
    }
    return "automatic";
}

std::optional<SeasonChoice> fromRawValue(std::string_view raw)
{
    // Searching `allCases` through `rawValue` keeps both directions on one spelling; a choice left
    // out of that array could be written but not read back.
    return caseWithRaw(allCases, raw, [](auto choice) { return rawValue(choice); });
}

SeasonChoice fromStored(std::optional<std::string_view> stored)
{
    if (!stored) return SeasonChoice::automatic;
    return fromRawValue(*stored).value_or(SeasonChoice::automatic);
}

}  // namespace SeasonChoices

namespace SeasonLooks {
namespace {

// Bounds the search. The longest stretch without a change runs from 7 January to 1 December, 328
// days or 329 in a leap year, so 400 leaves room.
constexpr int maximumDaysSearched = 400;

}  // namespace

std::string_view rawValue(SeasonLook look) { return look == SeasonLook::vice ? "vice" : "christmas"; }

std::optional<SeasonLook> fromRawValue(std::string_view raw)
{
    if (raw == "vice") return SeasonLook::vice;
    if (raw == "christmas") return SeasonLook::christmas;
    return std::nullopt;
}

std::optional<SeasonLook> automatic(Date date, const Calendar& calendar)
{
    const auto parts = calendar.components(date);
    if (parts) {
        // The christmas test comes before the vice one, so December 2025 gives christmas although
        // it also lies before the vice end date.
        if (parts->month == 12) return SeasonLook::christmas;
        if (parts->month == 1 && parts->day >= 1 && parts->day <= 6) return SeasonLook::christmas;
    }
    // The automatic vice look ends for good at the start of 1 December 2026, local time.
    const auto viceEnd = calendar.date(2026, 12, 1);
    if (!viceEnd) return std::nullopt;
    if (date < *viceEnd) return SeasonLook::vice;
    return std::nullopt;
}

std::optional<SeasonLook> resolve(SeasonChoice choice, Date date, const Calendar& calendar)
{
    switch (choice) {
    case SeasonChoice::automatic: return automatic(date, calendar);
    case SeasonChoice::vice: return SeasonLook::vice;
    case SeasonChoice::christmas: return SeasonLook::christmas;
    case SeasonChoice::off: return std::nullopt;
    }
    return std::nullopt;
}

std::optional<SeasonLook> current(const Preferences& defaults, Date date, const Calendar& calendar)
{
    const auto stored = defaults.string(choiceKey);
    // `fromStored` takes a view, so the text stays in the local `stored` until the call is done.
    return resolve(SeasonChoices::fromStored(stored ? std::optional<std::string_view>(*stored) : std::nullopt), date,
                   calendar);
}

std::optional<SeasonChange> nextChange(Date after, const Calendar& calendar)
{
    // Only the automatic rule is compared, whatever the user has chosen, so the result is
    // meaningful just for the automatic choice.
    const auto today = automatic(after, calendar);
    auto day = calendar.startOfDay(after);
    if (!day) return std::nullopt;
    for (int step = 0; step < maximumDaysSearched; ++step) {
        // Back to the day's start after each step, so a day whose midnight was skipped does not shift the rest.
        const auto next = calendar.addingDays(*day, 1);
        if (!next) return std::nullopt;
        day = calendar.startOfDay(*next);
        if (!day) return std::nullopt;
        const auto look = automatic(*day, calendar);
        // Having no look counts as a state of its own: from late December 2026 the search stops at
        // 7 January 2027 with an empty `look`. From 20 November 2026 it stops after 11 steps, at 1
        // December, with christmas.
        if (look != today) return SeasonChange{*day, look};
    }
    return std::nullopt;
}

bool closedSnowOn(const Preferences& defaults) { return defaults.boolean(closedSnowKey).value_or(closedSnowDefault); }

}  // namespace SeasonLooks
}  // namespace skerrow
