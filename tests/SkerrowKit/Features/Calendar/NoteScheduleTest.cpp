/*
 * Checks how a note's text is turned into a suggested event: lines are handed one by one to a date
 * detector until one holds both a date and other words, and that line becomes a draft. Several
 * tests wrap the detector to record what it was given, which shows how much of a note is read. The
 * rest turn a draft into start and end times and into a preview line.
 */
#include "SkerrowKit/Features/Calendar/NoteSchedule.h"

#include "SkerrowKit/Features/Calendar/DatePhrases.h"
#include "tests/SkerrowKit/Features/Calendar/CalendarDays.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace skerrow;
using test::at;
using test::saoPaulo;

namespace {

// These three are initialised in the order written, and each uses the ones before it, so the order
// matters.
const Calendar zone = saoPaulo();
const Date now = at(zone, 2026, 12, 16, 9);
const auto detect = DatePhrases::detection(now, zone);

TEST(NoteScheduleTest, TheFirstLineWithADateAndOtherWordsIsOffered)
{
    struct Case {
        std::string note;
        std::optional<std::string> title;
    };
    // A line holding only a date is passed over, as in the second note, where "amanhã às 10h"
    // leaves no title. The Unicode line separator ends a line just as a line feed does.
    const std::vector<Case> cases = {
        {"lista\n\nsem data\nreunião amanhã às 15h\nmédico sexta", "reunião"},
        {"amanhã às 10h\r\ndentista sexta", "dentista"},
        {"a\u2028b hoje", "b"},
        {"", std::nullopt},
        {"\n \n\t\n", std::nullopt},
        {"nada aqui\nnem aqui", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto found = NoteSchedule::suggestion(c.note, detect);
        EXPECT_EQ(found ? std::optional(found->draft.title) : std::nullopt, c.title) << c.note;
    }
}

TEST(NoteScheduleTest, DetectionStopsAtTheLineThatQualifies)
{
    std::vector<std::string> seen;
    const auto counting = [&seen](const std::string& line) {
        seen.push_back(line);
        return detect(line);
    };
    NoteSchedule::suggestion("um\n  \ndois hoje\ntrês amanhã", counting);
    // The blank line never reaches the detector, and nothing after the qualifying line is read.
    EXPECT_EQ(seen, (std::vector<std::string>{"um", "dois hoje"}));
}

TEST(NoteScheduleTest, AHugeNoteIsSearchedOnlyAtItsTop)
{
    std::string filler;
    while (filler.size() < 10 * 1024 * 1024) filler += "sem data nenhuma \u202E\x01 ç\u0301\n";
    std::size_t lines = 0;
    std::size_t longest = 0;
    const auto counting = [&](const std::string& line) {
        ++lines;
        longest = std::max(longest, line.size());
        return detect(line);
    };
    const auto top = NoteSchedule::suggestion("reunião amanhã às 15h\n" + filler, counting);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->draft.title, "reunião");
    lines = 0;
    EXPECT_FALSE(NoteSchedule::suggestion(filler + "reunião amanhã às 15h", counting));
    // A filler line takes 27 bytes with its line feed, so the searched top holds fewer than one
    // line per 16 bytes.
    EXPECT_LT(lines, NoteSchedule::searchedBytes / 16) << "lines past the searched top are never read";

    // One line of megabytes, cut inside a two-byte character: what is read ends on a whole character.
    longest = 0;
    EXPECT_FALSE(NoteSchedule::suggestion("x" + std::string(5 * 1024 * 1024, 'a') + "\xc3\xa9", counting));
    // The single x puts every two-byte é at an odd offset, so a cut at an even offset would fall
    // inside one.
    const std::string wide = "x" + [] {
        std::string s;
        while (s.size() < 128 * 1024) s += "é";
        return s;
    }();
    EXPECT_FALSE(NoteSchedule::suggestion(wide, [&](const std::string& line) {
        EXPECT_LE(line.size(), NoteSchedule::searchedBytes);
        EXPECT_TRUE(line.ends_with("é")) << "the cut split a character";
        return detect(line);
    }));
    // The detector just above does not update longest, so this measures the line of 5 MB before
    // it.
    EXPECT_LE(longest, NoteSchedule::searchedBytes);
}

TEST(NoteScheduleTest, EventTimesAreAnHourOrTheWholeDay)
{
    NoteSchedule timed{{"x", at(zone, 2026, 12, 16, 23.5), true, std::nullopt}};
    // A timed event lasts one hour and may run past midnight: 23:30 to 00:30 on the next day.
    EXPECT_EQ(timed.eventTimes(zone),
              (NoteSchedule::EventTimes{at(zone, 2026, 12, 16, 23.5), at(zone, 2026, 12, 17, 0.5), false}));
    NoteSchedule day{{"x", at(zone, 2026, 12, 16, 14), false, std::nullopt}};
    // Without a time the 14:00 is ignored, and the event runs from midnight to one second before
    // the next midnight.
    EXPECT_EQ(day.eventTimes(zone),
              (NoteSchedule::EventTimes{at(zone, 2026, 12, 16), at(zone, 2026, 12, 17) - 1, true}));
    // 4 November 2018: São Paulo's clocks skipped from midnight to 01:00, a day of 23 hours.
    NoteSchedule shortDay{{"x", at(zone, 2018, 11, 4, 12), false, std::nullopt}};
    const auto times = shortDay.eventTimes(zone);
    // The end comes from the next calendar day, not from adding 24 hours, which would overrun this
    // day by an hour.
    EXPECT_EQ(times->end - times->start, 23 * 3600.0 - 1);
    EXPECT_EQ((NoteSchedule{{"x", std::nullopt, false, std::nullopt}}.eventTimes(zone)), std::nullopt);
}

TEST(NoteScheduleTest, ThePreviewLineIsTheTitleAndTheDate)
{
    NoteSchedule timed{{"reunião · sala 2", at(zone, 2026, 12, 17, 15), true, std::nullopt}};
    // A middle dot inside the title is kept as it is, although the same sign separates the title
    // from the date.
    EXPECT_EQ(timed.previewLine(zone, "pt_BR"), "reunião · sala 2 · 17 de dez., 15:00");
    NoteSchedule day{{"dentista", at(zone, 2026, 12, 18), false, std::nullopt}};
    EXPECT_EQ(day.previewLine(zone, "pt_BR"), "dentista · 18 de dez.");
    EXPECT_EQ((NoteSchedule{{"só título", std::nullopt, false, std::nullopt}}.previewLine(zone, "pt_BR")), "só título");
}

}  // namespace
