#pragma once

#include "SkerrowKit/Support/Calendar.h"
#include "SkerrowKit/Support/Date.h"

#include <array>
#include <optional>
#include <string_view>

namespace skerrow {

class Preferences;

/// The user's choice of season look, stored under "season.choice".
enum class SeasonChoice { automatic, vice, christmas, off };

namespace SeasonChoices {

inline constexpr std::array<SeasonChoice, 4> allCases = {SeasonChoice::automatic, SeasonChoice::vice,
                                                         SeasonChoice::christmas, SeasonChoice::off};

std::string_view rawValue(SeasonChoice choice);
std::optional<SeasonChoice> fromRawValue(std::string_view raw);
/// The stored choice; a missing or unknown text counts as automatic.
SeasonChoice fromStored(std::optional<std::string_view> stored);

}  // namespace SeasonChoices

/// A look the island can wear; no value means no look.
enum class SeasonLook { vice, christmas };

/// The change of the automatic look that `SeasonLooks::nextChange` finds.
struct SeasonChange {
    Date date;
    std::optional<SeasonLook> look;
    bool operator==(const SeasonChange&) const = default;
};

namespace SeasonLooks {

inline constexpr std::string_view choiceKey = "season.choice";
inline constexpr std::string_view closedSnowKey = "season.closedSnow";
inline constexpr bool closedSnowDefault = false;

std::string_view rawValue(SeasonLook look);
std::optional<SeasonLook> fromRawValue(std::string_view raw);

/// By the calendar: christmas from 1 December to 6 January, vice before 1 December 2026, else none.
std::optional<SeasonLook> automatic(Date date, const Calendar& calendar);
std::optional<SeasonLook> resolve(SeasonChoice choice, Date date, const Calendar& calendar);
/// The look of the choice stored in the preferences (a stored value that is not a text counts as missing).
std::optional<SeasonLook> current(const Preferences& defaults, Date date, const Calendar& calendar);
/// The first day start after `after` whose automatic look differs from that of `after`, within 400 days.
std::optional<SeasonChange> nextChange(Date after, const Calendar& calendar);
/// The Bool stored under "season.closedSnow"; anything else reads as off.
bool closedSnowOn(const Preferences& defaults);

}  // namespace SeasonLooks
}  // namespace skerrow
