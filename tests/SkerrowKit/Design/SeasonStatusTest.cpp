#include "SkerrowKit/Design/SeasonStatus.h"

#include <gtest/gtest.h>

using namespace skerrow;

TEST(SeasonStatus, namesTheLookNowAndUnderTheDateTheNextOneAndItsDay)
{
    const Calendar calendar = *Calendar::inTimeZone("America/Sao_Paulo");
    const auto noon = [&](int year, int month, int day) { return *calendar.date(year, month, day) + 12 * 3600.0; };
    struct Case {
        SeasonChoice choice;
        Date now;
        std::string text;
    };
    const Case cases[] = {
        {SeasonChoice::automatic, noon(2026, 3, 10), "Agora: Vice · troca para Natal em 1 de dez. de 2026"},
        {SeasonChoice::automatic, noon(2026, 1, 3), "Agora: Natal · troca para Vice em 7 de jan. de 2026"},
        {SeasonChoice::automatic, noon(2027, 2, 1), "Agora: Padrão · troca para Natal em 1 de dez. de 2027"},
        // A chosen look is worn in any month, with no day of change.
        {SeasonChoice::off, noon(2026, 3, 10), "Agora: Padrão"},
        {SeasonChoice::vice, noon(2027, 8, 1), "Agora: Vice"},
        {SeasonChoice::christmas, noon(2026, 6, 1), "Agora: Natal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SeasonStatus::text(c.choice, c.now, calendar, "pt_BR"), c.text);
    }
    // The day is the local one: late on 30 November in São Paulo is already 1 December in UTC.
    EXPECT_EQ(
        SeasonStatus::text(SeasonChoice::automatic, *calendar.date(2026, 11, 30) + 23 * 3600.0, calendar, "pt_BR"),
        "Agora: Vice · troca para Natal em 1 de dez. de 2026");
}
