/*
 * Checks the invented events, sessions, plan usage and track shown in demo mode. The scene is
 * computed from a given time and language, so the tests pass fixed times and compare exact values.
 * Events also need a calendar, because their start times depend on the local day, while sessions
 * and plan usage are plain distances in seconds from now.
 */
#include "SkerrowKit/Config/DemoScene.h"

#include <gtest/gtest.h>

using namespace skerrow;

namespace {

// A fixed zone keeps the local hours below the same on every machine. The result is dereferenced
// unchecked, so the system must know this zone.
Calendar saoPaulo() { return *Calendar::inTimeZone("America/Sao_Paulo"); }

Calendar::Components at(const Calendar& calendar, Date date) { return *calendar.components(date); }

}  // namespace

TEST(DemoScene, englishVariantsOnlyForAnEnglishInterface)
{
    struct Case {
        std::string_view localization;
        bool english;
    };
    // A regional form such as "en-GB" counts as English; an empty or any other listed localization
    // falls back to the Portuguese texts.
    for (const Case& c :
         {Case{"en", true}, Case{"en-GB", true}, Case{"pt-BR", false}, Case{"es", false}, Case{"", false}}) {
        EXPECT_EQ(DemoScene::isEnglish(c.localization), c.english) << c.localization;
    }
    // The Portuguese text is itself the key to its English variant, so rewording it in the scene
    // without changing the table would leave it untranslated.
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
    // The times agree with starts 30 minutes, 3 hours and 5 hours after now, each held to a latest
    // start of 23:15, 23:25 and 23:35. At 20:00 the first two fit, at 20:30 and 23:00, but the
    // third would fall at 01:00 and is held at 23:35. At 23:00 all three are held, and still keep
    // their order.
    const Case cases[] = {
        {9, {{{9, 30}, {12, 0}, {14, 0}}}},
        {23, {{{23, 15}, {23, 25}, {23, 35}}}},
        {20, {{{20, 30}, {23, 0}, {23, 35}}}},
    };
    for (const Case& c : cases) {
        // The hour is added to local midnight as seconds, which gives the wanted clock time as
        // long as the clocks do not change that day.
        const Date now = *calendar.date(2026, 3, 10) + c.hour * 3600.0;
        const auto events = DemoScene::events(now, calendar, false);
        // ASSERT rather than EXPECT, since the loop indexes the list and must not run on a shorter
        // one.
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
    // Lengths are in seconds: two events of 15 minutes, one of 5, and two of an hour.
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
    // The last two events fall on the following days, at 09:00 and 14:00 local time, so the days
    // after today are not empty.
    EXPECT_EQ(at(calendar, events[3].start), (Calendar::Components{2026, 3, 11, 9, 0, 0}));
    EXPECT_EQ(at(calendar, events[4].start), (Calendar::Components{2026, 3, 12, 14, 0, 0}));
}

TEST(DemoScene, threeLocalSessionsOneOfEachStateInEitherLanguage)
{
    const Date now{1'800'000'000};
    struct Case {
        bool english;
        std::array<std::string_view, 3> folders;
        std::array<std::string_view, 3> steps;
        std::string_view file;
    };
    // Both languages must give the same three sessions in the same order; just folders, steps and
    // the file name change. The open file lies inside the first session's folder, so a translated
    // folder needs a translated file path as well.
    const Case cases[] = {
        {false,
         {"/Users/demo/Projetos/loja-online", "/Users/demo/Projetos/app-viagens", "/Users/demo/Projetos/blog"},
         {"Quer rodar npm install", "Editando Roteiro.swift", "Pronto"},
         "/Users/demo/Projetos/loja-online/package.json"},
        {true,
         {"/Users/demo/Projects/online-store", "/Users/demo/Projects/travel-app", "/Users/demo/Projects/blog"},
         {"Wants to run npm install", "Editing Itinerary.swift", "Done"},
         "/Users/demo/Projects/online-store/package.json"},
    };
    for (const Case& c : cases) {
        const auto sessions = DemoScene::sessions(now, c.english);
        ASSERT_EQ(sessions.size(), 3u);
        // One session per state, by position: the first waits for permission, the second is
        // working and the third is done, matching the steps above.
        const std::array states = {AgentState::waiting, AgentState::working, AgentState::idle};
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(sessions[i].cwd, c.folders[i]);
            EXPECT_EQ(sessions[i].step, c.steps[i]);
            EXPECT_EQ(sessions[i].state, states[i]);
            EXPECT_FALSE(sessions[i].isRemote());
            EXPECT_TRUE(sessions[i].subagents.empty());
        }
        EXPECT_EQ(sessions[0].currentFile, std::string(c.file));
        EXPECT_EQ(sessions[2].currentFile, std::nullopt);
    }
    const auto sessions = DemoScene::sessions(now, false);
    // Ages in seconds before now: the waiting session was updated 40 seconds ago, the working one
    // began 30 minutes ago and the finished one was last updated 15 minutes ago.
    EXPECT_EQ(now - sessions[0].updatedAt, 40);
    EXPECT_EQ(now - sessions[1].startedAt, 1800);
    EXPECT_EQ(now - sessions[2].updatedAt, 900);
    EXPECT_EQ(std::make_pair(sessions[1].added, sessions[1].removed), std::make_pair(48, 9));
    EXPECT_EQ(sessions[0].recentTools, (std::vector<std::string>{"Read", "Edit", "Bash"}));
}

TEST(DemoScene, thePlanIsAt42PercentAndTheTrackKeepsItsTexts)
{
    const Date now{1'800'000'000};
    const auto plan = DemoScene::planUsage(now);
    ASSERT_EQ(plan.windows.size(), 3u);
    // The fourth value is the time of renewal, relative to now: two hours ahead for this window
    // and three days for the last, so the demo never shows a window that has already ended.
    EXPECT_EQ(plan.windows[0], (PlanUsage::Window{"five_hour", "Sessão", 42, now + 7200}));
    EXPECT_EQ(plan.windows[2], (PlanUsage::Window{"seven_day_sonnet", "Sonnet semanal", 42, now + 3 * 86400}));

    const NowPlaying track = DemoScene::track(false);
    EXPECT_TRUE(track.isPlaying);
    // Position and duration are in seconds, so the track stands at 1:27 of 3:34.
    EXPECT_EQ(std::make_pair(track.position, track.duration), std::make_pair(87.0, 214.0));
    EXPECT_EQ(track.volume, 70);
    EXPECT_EQ(DemoScene::track(true), track) << "the track has no English variant";
}
