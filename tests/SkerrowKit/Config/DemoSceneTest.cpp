#include "SkerrowKit/Config/DemoScene.h"

#include <gtest/gtest.h>

using namespace skerrow;

namespace {

Calendar saoPaulo() { return *Calendar::inTimeZone("America/Sao_Paulo"); }

Calendar::Components at(const Calendar& calendar, Date date) { return *calendar.components(date); }

}  // namespace

TEST(DemoScene, englishVariantsOnlyForAnEnglishInterface)
{
    struct Case {
        std::string_view localization;
        bool english;
    };
    for (const Case& c : {Case{"en", true}, Case{"en-GB", true}, Case{"pt-BR", false}, Case{"es", false},
                          Case{"", false}}) {
        EXPECT_EQ(DemoScene::isEnglish(c.localization), c.english) << c.localization;
    }
    EXPECT_EQ(DemoScene::fake("Daily do time", true), "Team standup");
    EXPECT_EQ(DemoScene::fake("Daily do time", false), "Daily do time");
    EXPECT_EQ(DemoScene::fake("/Users/demo/Projetos/app-viagens/Roteiro.swift", true),
              "/Users/demo/Projects/travel-app/Itinerary.swift");
    EXPECT_EQ(DemoScene::fake("Sessão", true), "Sessão") << "a text without a variant stays";
}

TEST(DemoScene, theDayOfEventsNeverPassesMidnight)
{
    const Calendar calendar = saoPaulo();
    struct Case {
        int hour;
        std::array<std::pair<int, int>, 3> starts;  // hour, minute of e1, e2, e3
    };
    const Case cases[] = {
        {9, {{{9, 30}, {12, 0}, {14, 0}}}},
        {23, {{{23, 15}, {23, 25}, {23, 35}}}},
        {20, {{{20, 30}, {23, 0}, {23, 35}}}},
    };
    for (const Case& c : cases) {
        const Date now = *calendar.date(2026, 3, 10) + c.hour * 3600.0;
        const auto events = DemoScene::events(now, calendar, false);
        ASSERT_EQ(events.size(), 5u);
        for (std::size_t i = 0; i < 3; ++i) {
            const auto start = at(calendar, events[i].start);
            EXPECT_EQ(start.day, 10) << events[i].id << " at " << c.hour;
            EXPECT_EQ(std::make_pair(start.hour, start.minute), c.starts[i]) << events[i].id << " at " << c.hour;
        }
    }
}

TEST(DemoScene, theFiveEventsTheirLengthsDaysAndCalendars)
{
    const Calendar calendar = saoPaulo();
    const Date now = *calendar.date(2026, 3, 10) + 10 * 3600.0;
    const auto events = DemoScene::events(now, calendar, true);
    ASSERT_EQ(events.size(), 5u);
    const std::array<std::string_view, 5> ids = {"e1", "e2", "e3", "e4", "e5"};
    const std::array<double, 5> lengths = {900, 900, 300, 3600, 3600};
    const std::array<std::string_view, 5> calendars = {"trabalho", "pessoal", "trabalho", "pessoal", "trabalho"};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(events[i].id, ids[i]);
        EXPECT_EQ(events[i].end - events[i].start, lengths[i]) << ids[i];
        EXPECT_EQ(events[i].calendarID, calendars[i]);
        EXPECT_FALSE(events[i].isAllDay);
        EXPECT_EQ(events[i].location, std::nullopt);
    }
    EXPECT_EQ(events[0].title, "Team standup");
    EXPECT_TRUE(events[1].title.starts_with("Lunch with "));
    EXPECT_EQ(at(calendar, events[3].start), (Calendar::Components{2026, 3, 11, 9, 0, 0}));
    EXPECT_EQ(at(calendar, events[4].start), (Calendar::Components{2026, 3, 12, 14, 0, 0}));
}
