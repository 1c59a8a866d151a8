/*
 * Checks the search for dates and times written in Portuguese or English within a text. A search
 * takes the text, the current time and a calendar, and returns matches in text order, each with
 * its range and the date it means. Relative words and incomplete dates are resolved against the
 * current time, so the expected values hold only for the fixed moment below.
 */
#include "SkerrowKit/Features/Calendar/DatePhrases.h"

#include "tests/SkerrowKit/Features/Calendar/CalendarDays.h"

#include <gtest/gtest.h>

using namespace skerrow;
using test::at;
using test::saoPaulo;

namespace {

// Wednesday 16 December 2026, 09:20 in São Paulo.
const Calendar zone = saoPaulo();
// Relies on the calendar above being initialised first, which the order within a file guarantees.
// The 60.0 matters: 20 / 60 in whole numbers would be 0 and give 09:00.
const Date now = at(zone, 2026, 12, 16, 9 + 20 / 60.0);

TEST(DatePhrasesTest, ReadsDaysAndTimesInPortugueseAndEnglish)
{
    struct Case {
        std::string text;
        std::string matched;
        Date date;
    };
    // Incomplete dates look ahead: "dia 5" has passed in December and means 5 January, and a
    // Wednesday named on a Wednesday is the one a week later. A day without a time starts at
    // midnight, a time without a day is today, and numeric dates put the day before the month.
    const std::vector<Case> cases = {
        {"reunião amanhã às 15h", "amanhã às 15h", at(zone, 2026, 12, 17, 15)},
        {"dentista hoje 10:30", "hoje 10:30", at(zone, 2026, 12, 16, 10.5)},
        {"pagar conta depois de amanhã", "depois de amanhã", at(zone, 2026, 12, 18)},
        {"almoço na sexta ao meio-dia", "na sexta ao meio-dia", at(zone, 2026, 12, 18, 12)},
        {"treino quarta-feira", "quarta-feira", at(zone, 2026, 12, 23)},
        {"aluguel dia 5", "dia 5", at(zone, 2027, 1, 5)},
        {"aniversário 20/12", "20/12", at(zone, 2026, 12, 20)},
        {"prova 03/02/2027 às 8h", "03/02/2027 às 8h", at(zone, 2027, 2, 3, 8)},
        {"viagem 10/01", "10/01", at(zone, 2027, 1, 10)},
        {"jantar às 8 da noite", "às 8 da noite", at(zone, 2026, 12, 16, 20)},
        {"café 15h30", "15h30", at(zone, 2026, 12, 16, 15.5)},
        {"call tomorrow at 9am", "tomorrow at 9am", at(zone, 2026, 12, 17, 9)},
        {"gym next monday", "next monday", at(zone, 2026, 12, 21)},
        {"revisar em 3 dias", "em 3 dias", at(zone, 2026, 12, 19)},
        {"ligar em 2 horas", "em 2 horas", now + 7200},
        {"às 15h amanhã reunião", "às 15h amanhã", at(zone, 2026, 12, 17, 15)},
    };
    for (const Case& c : cases) {
        const auto found = DatePhrases::find(c.text, now, zone);
        ASSERT_FALSE(found.empty()) << c.text;
        // The range is in bytes, as substr needs: in the first case "amanhã" begins at 9, not 8,
        // because the "ã" before it takes two.
        EXPECT_EQ(c.text.substr(found[0].begin, found[0].end - found[0].begin), c.matched) << c.text;
        EXPECT_EQ(found[0].date, c.date) << c.text;
    }
}

// A bare number is not a date, a word must match as a whole, and impossible values such as month
// 13 or minute 75 are refused. Bytes that are not valid UTF-8 must give no match either.
TEST(DatePhrasesTest, FindsNothingInTextsWithoutADate)
{
    for (const char* text :
         {"", "comprar as 3 maçãs", "dia de sol", "15 pessoas", "nota 10", "hojeeee", "32/13", "10:75", "\xff\xfe"})
        EXPECT_TRUE(DatePhrases::find(text, now, zone).empty()) << text;
}

TEST(DatePhrasesTest, ListsEveryDateInOrder)
{
    const auto found = DatePhrases::find("hoje e amanhã", now, zone);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_LT(found[0].begin, found[1].begin);
}

}  // namespace
