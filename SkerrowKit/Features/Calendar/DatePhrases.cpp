/*
 * Picks date and time phrases in Portuguese and English out of free text and reports the moment
 * and byte range of each. The text is first cut into lower-cased tokens that remember where they
 * stood, and a Reader walks them from left to right. At a position, phraseAt tries a day with an
 * optional time, then a time with an optional day; after a match the walk resumes behind the
 * phrase, otherwise one token on. The partial readers take a token index and hand back the index
 * after what they consumed. Today's date is worked out once, and relative days build on it.
 */
#include "SkerrowKit/Features/Calendar/DatePhrases.h"

#include "SkerrowKit/Support/TextUnits.h"

#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <tuple>

namespace skerrow::DatePhrases {
namespace {

// The offsets are bytes into the original text, end excluded; they are stored because lower-casing
// may change a word's length.
struct Token {
    std::string word;  ///< lower-cased
    std::size_t begin = 0;
    std::size_t end = 0;
};

/// ASCII letters and digits by their codes (never the process locale's classes), and every byte of a longer
/// UTF-8 character.
bool isWordByte(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80;
}

/// Words with the ':', '/', '-' and '.' that join their parts ("10:30", "12/03", "terça-feira", "a.m").
std::vector<Token> tokens(std::string_view text)
{
    std::vector<Token> out;
    std::size_t at = 0;
    while (at < text.size()) {
        if (!isWordByte(static_cast<unsigned char>(text[at]))) {
            ++at;
            continue;
        }
        const std::size_t begin = at;
        while (at < text.size()) {
            const auto c = static_cast<unsigned char>(text[at]);
            // A joiner counts only with a word byte right after it, so "10:30." gives the token
            // "10:30" and leaves the full stop out.
            const bool joiner = (c == ':' || c == '/' || c == '-' || c == '.') && at + 1 < text.size() &&
                                isWordByte(static_cast<unsigned char>(text[at + 1]));
            if (!isWordByte(c) && !joiner) break;
            ++at;
        }
        out.push_back({TextUnits::lowercased(text.substr(begin, at - begin)), begin, at});
    }
    return out;
}

std::optional<int> number(std::string_view text)
{
    int value = 0;
    // At most four digits, enough for a year, so the value cannot overflow an int.
    if (text.empty() || text.size() > 4) return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "12a" stops at the "a" and is refused.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

/// Days from 1970-01-01 of a civil date (proleptic Gregorian).
long long daysFromCivil(int y, int m, int d)
{
    // Years are counted from March, which puts the leap day last and lets one formula serve all
    // months.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    // 1 March gives 0 and 1 April gives (153 * 1 + 2) / 5 = 31.
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 this is 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

/// 0 for Sunday.
int weekday(const Calendar::Components& day)
{
    // Day 0 was a Thursday, and (0 + 11) % 7 = 4. The 11 also keeps dates before 1970 from giving
    // a negative result: day -1 gives 10 % 7 = 3, Wednesday.
    return static_cast<int>(((daysFromCivil(day.year, day.month, day.day) % 7) + 11) % 7);
}

std::optional<int> weekdayNamed(std::string word)
{
    // "sexta-feira" becomes "sexta", so the long and the short form share one table entry.
    if (word.ends_with("-feira")) word.resize(word.size() - 6);
    static const std::array<std::array<std::string_view, 3>, 7> names = {{
        {"domingo", "sunday", ""},
        {"segunda", "monday", ""},
        {"terça", "terca", "tuesday"},
        {"quarta", "wednesday", ""},
        {"quinta", "thursday", ""},
        {"sexta", "friday", ""},
        {"sábado", "sabado", "saturday"},
    }};
    for (int day = 0; day < 7; ++day)
        for (const auto name : names[static_cast<std::size_t>(day)])
            if (!name.empty() && word == name) return day;
    return std::nullopt;
}

bool isAny(const std::string& word, std::initializer_list<std::string_view> list)
{
    for (const auto w : list)
        if (word == w) return true;
    return false;
}

struct Day {
    Calendar::Components date;  ///< year, month, day
    std::size_t first = 0;
    std::size_t next = 0;  ///< the token after the phrase
};

// With fromNow set, hour and minute carry nothing: phraseAt either adds the span to now or drops
// it.
struct Time {
    int hour = 0;
    int minute = 0;
    std::optional<double> fromNow;  ///< a span from now instead of a wall time
    std::size_t first = 0;
    std::size_t next = 0;
};

// Keeps the calendar by reference, so a Reader must not outlive it; `find` uses one within a
// single expression.
class Reader {
public:
    Reader(std::string_view text, Date now, const Calendar& calendar)
        : m_tokens(tokens(text)), m_now(now), m_calendar(calendar), m_today(calendar.components(now))
    {
    }

    std::vector<ReminderDateMatch> matches()
    {
        std::vector<ReminderDateMatch> out;
        // Without today's date no phrase can be placed. The methods below dereference m_today
        // without a check of their own and rely on this one.
        if (!m_today) return out;
        std::size_t i = 0;
        while (i < m_tokens.size()) {
            // The index returned lies past i, so the loop moves on and matches do not overlap.
            if (auto match = phraseAt(i)) {
                i = match->second;
                out.push_back(std::move(match->first));
            } else {
                ++i;
            }
        }
        return out;
    }

private:
    const std::string& word(std::size_t i) const
    {
        // An index past the end reads as an empty word, which lets the readers look ahead without
        // checking bounds.
        static const std::string none;
        return i < m_tokens.size() ? m_tokens[i].word : none;
    }

    Calendar::Components daysAhead(int days) const
    {
        // Goes through calendar days rather than spans of 24 hours, and falls back to today when
        // the calendar cannot form the date.
        const auto start = m_calendar.date(m_today->year, m_today->month, m_today->day);
        const auto later = start ? m_calendar.addingDays(*start, days) : std::nullopt;
        const auto parts = later ? m_calendar.components(*later) : std::nullopt;
        return parts.value_or(*m_today);
    }

    bool isPast(int year, int month, int day) const
    {
        // Tuples compare the year first, then the month, then the day; today itself is not past.
        return std::tie(year, month, day) < std::tie(m_today->year, m_today->month, m_today->day);
    }

    std::optional<Day> dayAt(std::size_t i) const
    {
        const std::string& w = word(i);
        if (isAny(w, {"hoje", "today"})) return Day{daysAhead(0), i, i + 1};
        if (isAny(w, {"amanhã", "amanha", "tomorrow"})) return Day{daysAhead(1), i, i + 1};
        if (w == "depois" && word(i + 1) == "de" && isAny(word(i + 2), {"amanhã", "amanha"}))
            return Day{daysAhead(2), i, i + 3};
        if (isAny(w,
                  {"na", "no", "nesta", "neste", "próxima", "proxima", "próximo", "proximo", "on", "next", "this"})) {
            // "next friday" and "friday" give the same day; the leading word only widens the
            // matched range.
            if (auto day = weekdayAt(i + 1)) return Day{day->date, i, day->next};
        }
        if (auto day = weekdayAt(i)) return day;
        if (w == "dia") {
            const auto n = number(word(i + 1));
            if (!n || *n < 1 || *n > 31) return std::nullopt;
            int year = m_today->year;
            int month = m_today->month;
            // On 20 March "dia 12" means 12 April, and on 20 December it means 12 January of the
            // next year.
            if (isPast(year, month, *n)) {
                if (++month > 12) month = 1, ++year;
            }
            return Day{{year, month, *n}, i, i + 2};
        }
        if (isAny(w, {"em", "in"})) {
            const auto n = number(word(i + 1));
            const std::string& unit = word(i + 2);
            // The caps keep both units within about ten years: 520 weeks are 3640 days.
            if (n && *n <= 3650 && isAny(unit, {"dia", "dias", "day", "days"})) return Day{daysAhead(*n), i, i + 3};
            if (n && *n <= 520 && isAny(unit, {"semana", "semanas", "week", "weeks"}))
                return Day{daysAhead(*n * 7), i, i + 3};
        }
        // "in 2 hours" also arrives here, finds no slash, and is left for timeAt.
        return slashedDate(i);
    }

    std::optional<Day> weekdayAt(std::size_t i) const
    {
        const auto target = weekdayNamed(word(i));
        if (!target) return std::nullopt;
        // From Monday (1) to Friday (5) this is (5 - 1 + 7) % 7 = 4 days. The day's own name gives
        // 0, which becomes a full week.
        int ahead = (*target - weekday(*m_today) + 7) % 7;
        if (ahead == 0) ahead = 7;
        return Day{daysAhead(ahead), i, i + 1};
    }

    std::optional<Day> slashedDate(std::size_t i) const
    {
        const std::string& w = word(i);
        const auto slash = w.find('/');
        if (slash == std::string::npos) return std::nullopt;
        const auto second = w.find('/', slash + 1);
        // The day comes before the month: "12/03" is 12 March.
        const auto day = number(std::string_view(w).substr(0, slash));
        const auto month = number(std::string_view(w).substr(
            slash + 1, second == std::string::npos ? std::string::npos : second - slash - 1));
        if (!day || !month || *day < 1 || *day > 31 || *month < 1 || *month > 12) return std::nullopt;
        int year = m_today->year;
        if (second != std::string::npos) {
            const auto given = number(std::string_view(w).substr(second + 1));
            if (!given) return std::nullopt;
            // Years below 100 belong to this century, so "12/03/27" is in 2027.
            year = *given < 100 ? 2000 + *given : *given;
        } else if (isPast(year, *month, *day)) {
            // Only a date written without a year rolls forward; a written year is kept even when
            // the date is past.
            ++year;
        }
        return Day{{year, *month, *day}, i, i + 1};
    }

    /// "15", "15h", "15hs", "15h30", "15:30", "9am", "9:30pm".
    static std::optional<std::pair<int, int>> clock(std::string_view w, bool bare)
    {
        // -1 for no suffix, 0 for am, 1 for pm.
        int pm = -1;
        if (w.ends_with("am") || w.ends_with("pm")) {
            pm = w.ends_with("pm");
            w.remove_suffix(2);
        } else if (w.ends_with("a.m") || w.ends_with("p.m")) {
            pm = w.ends_with("p.m");
            w.remove_suffix(3);
        }
        // The suffix is already gone, so "9:30pm" splits into hour 9 and rest "30"; without a
        // separator the whole word is the hour.
        std::size_t cut = w.find_first_of("h:");
        std::optional<int> hour = number(w.substr(0, cut));
        int minute = 0;
        if (cut != std::string_view::npos) {
            std::string_view rest = w.substr(cut + 1);
            // "15hs" and "15hrs" read like "15h", on the hour.
            if (w[cut] == 'h' && (rest == "s" || rest == "rs" || rest == "r")) rest = {};
            if (!rest.empty()) {
                const auto m = number(rest);
                // Minutes need exactly two digits, so "15h5" is no time.
                if (!m || rest.size() != 2 || *m > 59) return std::nullopt;
                minute = *m;
            } else if (w[cut] == ':') {
                return std::nullopt;
            }
        } else if (pm < 0 && !bare) {
            // A number with neither separator nor suffix counts only when the caller allows it
            // through `bare`.
            return std::nullopt;
        }
        if (!hour || *hour > 23) return std::nullopt;
        if (pm >= 0) {
            // Twelve wraps to zero before pm adds its twelve hours: 12am is 0, 12pm is 12 and 9pm
            // is 21, while "13pm" is refused.
            if (*hour < 1 || *hour > 12) return std::nullopt;
            *hour = *hour % 12 + (pm ? 12 : 0);
        }
        return std::pair{*hour, minute};
    }

    std::optional<Time> timeAt(std::size_t i) const
    {
        const std::string& w = word(i);
        std::size_t at = i;
        // Only "às" and "at" make a bare number a time: "compre as 3 maçãs" names none.
        const bool strong = isAny(w, {"às", "at", "à"});
        // The weaker words are taken into the phrase too, but the number after them needs a mark
        // of its own, as in "by 9am".
        const bool preposition = strong || isAny(w, {"as", "a", "ao", "by"});
        if (preposition) ++at;
        const std::string& t = word(at);
        if (t == "meio-dia" || t == "noon" || (t == "meio" && word(at + 1) == "dia"))
            return Time{12, 0, std::nullopt, i, at + (t == "meio" ? 2 : 1)};
        if (t == "meia-noite" || t == "midnight" || (t == "meia" && word(at + 1) == "noite"))
            return Time{0, 0, std::nullopt, i, at + (t == "meia" ? 2 : 1)};
        std::optional<std::pair<int, int>> found = clock(t, strong);
        std::size_t next = at + 1;
        // When the number alone was refused, its mark may stand in the next token: "9" and "pm"
        // are read again as "9pm".
        if (!found && number(t) && isAny(word(at + 1), {"h", "hs", "am", "pm"})) {
            found = clock(t + word(at + 1), true);
            next = at + 2;
        }
        if (!found) {
            // Spans open with "em" or "in", which are not among the prepositions above, so they
            // are tried only when none was found.
            if (!preposition) return relativeAt(i);
            return std::nullopt;
        }
        Time time{found->first, found->second, std::nullopt, i, next};
        partOfDay(time);
        return time;
    }

    /// "da tarde", "à noite", "in the evening": an hour before noon moves into the afternoon.
    void partOfDay(Time& time) const
    {
        // time.next moves only once a part of the day is recognised; otherwise the connecting word
        // stays outside the phrase.
        std::size_t at = time.next;
        if (isAny(word(at), {"da", "de", "à", "a"})) ++at;
        else if (word(at) == "in" && word(at + 1) == "the") at += 2;
        else return;
        const std::string& part = word(at);
        if (isAny(part, {"manhã", "manha", "morning"})) {
            time.next = at + 1;
        } else if (isAny(part, {"tarde", "noite", "afternoon", "evening", "night"})) {
            // "às 8 da noite" becomes 20:00, while "15h da tarde" stays at 15:00.
            if (time.hour < 12) time.hour += 12;
            time.next = at + 1;
        }
    }

    std::optional<Time> relativeAt(std::size_t i) const
    {
        if (!isAny(word(i), {"em", "in"})) return std::nullopt;
        const auto n = number(word(i + 1));
        const std::string& unit = word(i + 2);
        if (!n) return std::nullopt;
        // "em 2 horas" is 7200 elapsed seconds, whatever the wall clock does meanwhile.
        if (isAny(unit, {"hora", "horas", "hour", "hours", "h"})) return Time{0, 0, *n * 3600.0, i, i + 3};
        if (isAny(unit, {"minuto", "minutos", "minute", "minutes", "min"})) return Time{0, 0, *n * 60.0, i, i + 3};
        return std::nullopt;
    }

    std::optional<Date> moment(const Calendar::Components& day, const std::optional<Time>& time) const
    {
        if (!time) return m_calendar.date(day.year, day.month, day.day);
        return m_calendar.date(Calendar::Components{day.year, day.month, day.day, time->hour, time->minute, 0});
    }

    std::optional<std::pair<ReminderDateMatch, std::size_t>> phraseAt(std::size_t i) const
    {
        std::optional<Day> day = dayAt(i);
        std::optional<Time> time;
        std::size_t next = i;
        if (day) {
            next = day->next;
            if (next < m_tokens.size()) time = timeAt(next);
            // A span from now cannot refine a named day. It is dropped without being consumed, so
            // the walk meets it again as a phrase of its own.
            if (time && time->fromNow) time.reset();
            if (time) next = time->next;
        } else {
            time = timeAt(i);
            if (!time) return std::nullopt;
            next = time->next;
            // A span already fixes the moment, so no day is looked for after it.
            if (time->fromNow) return make(m_now + *time->fromNow, i, next);
            // The reverse order, as in "às 15h amanhã"; without a day the time falls on today.
            day = dayAt(next);
            if (day) next = day->next;
        }
        const auto date = moment(day ? day->date : *m_today, time);
        if (!date) return std::nullopt;
        return make(*date, i, next);
    }

    std::pair<ReminderDateMatch, std::size_t> make(Date date, std::size_t first, std::size_t next) const
    {
        // Needs next > first, since the range ends where the last consumed token ends.
        return {ReminderDateMatch{date, m_tokens[first].begin, m_tokens[next - 1].end, std::nullopt}, next};
    }

    std::vector<Token> m_tokens;
    Date m_now;
    const Calendar& m_calendar;
    std::optional<Calendar::Components> m_today;
};

}  // namespace

std::vector<ReminderDateMatch> find(std::string_view text, Date now, const Calendar& calendar)
{
    return Reader(text, now, calendar).matches();
}

ReminderQuickAdd::Detection detection(Date now, Calendar calendar)
{
    // The calendar is owned by the closure, which may outlive the caller's. `now` stays as given,
    // so "hoje" keeps meaning that day however late the closure runs.
    return [now, calendar = std::move(calendar)](const std::string& text) { return find(text, now, calendar); };
}

}  // namespace skerrow::DatePhrases
