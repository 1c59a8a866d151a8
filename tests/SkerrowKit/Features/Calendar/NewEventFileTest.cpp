/*
 * Checks the iCalendar text written for a new event or reminder. Each test builds the text with a
 * fixed clock and the São Paulo calendar, then reads single properties back through a small
 * unfolding reader, so expectations do not depend on where long lines were broken. Events are
 * written as UTC times or as bare dates, reminders as local times or bare dates.
 */
#include "SkerrowKit/Features/Calendar/NewEventFile.h"

#include "tests/SkerrowKit/Features/Calendar/CalendarDays.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace skerrow;
using test::at;
using test::saoPaulo;

namespace {

/// The value of the first property `name`, unfolded.
std::string property(const std::string& text, const std::string& name)
{
    std::string unfolded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A fold is CRLF plus one space. Adding 2 here and 1 in the loop header skips all three
        // characters.
        if (text.compare(i, 3, "\r\n ") == 0) i += 2;
        else unfolded += text[i];
    }
    std::istringstream lines(unfolded);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The separator stays in the result, so a test can tell a plain value, ":...", from one
        // with parameters, ";VALUE=DATE:...". An absent property gives an empty string, a present
        // but empty one gives ":".
        if (line.starts_with(name + ":") || line.starts_with(name + ";")) return line.substr(name.size());
    }
    return "";
}

}  // namespace

TEST(NewEventFile, anAllDayEventCoversTheDaysItsEndTouches)
{
    const Calendar sp = saoPaulo();
    const Date now = at(sp, 2026, 12, 1, 9);
    const struct {
        // DTEND is exclusive in iCalendar, so it names the day after the last one covered. An end
        // at midnight on the 17th and one a second earlier both give the 17th, and an event of no
        // length still covers its one day.
        Date start, end;
        const char *dtstart, *dtend;
    } cases[] = {
        {at(sp, 2026, 12, 16), at(sp, 2026, 12, 17), ";VALUE=DATE:20261216", ";VALUE=DATE:20261217"},
        // The way the note card makes them: to one second before the next day.
        {at(sp, 2026, 12, 16), at(sp, 2026, 12, 17) - 1, ";VALUE=DATE:20261216", ";VALUE=DATE:20261217"},
        {at(sp, 2026, 12, 16), at(sp, 2026, 12, 19) - 1, ";VALUE=DATE:20261216", ";VALUE=DATE:20261219"},
        {at(sp, 2026, 12, 16), at(sp, 2026, 12, 16), ";VALUE=DATE:20261216", ";VALUE=DATE:20261217"},
        // The last day of the year.
        {at(sp, 2026, 12, 31), at(sp, 2027, 1, 1) - 1, ";VALUE=DATE:20261231", ";VALUE=DATE:20270101"},
    };
    for (const auto& c : cases) {
        const std::string text = NewEventFile::text("A1", "Feriado", c.start, c.end, true, now, sp);
        EXPECT_EQ(property(text, "DTSTART"), c.dtstart) << iso8601(c.end);
        EXPECT_EQ(property(text, "DTEND"), c.dtend) << iso8601(c.end);
    }
}

TEST(NewEventFile, aTimedEventIsWrittenInUtcWithItsStamps)
{
    const Calendar sp = saoPaulo();
    // Hours are given as decimals, so 9.5 is 09:30. São Paulo is three hours behind UTC, which
    // makes the stamp 12:30Z.
    const Date now = at(sp, 2026, 12, 1, 9.5);
    const std::string text = NewEventFile::text("3F2A-B1", "Daily", at(sp, 2026, 12, 16, 10),
                                                at(sp, 2026, 12, 16, 10.25), false, now, sp);
    EXPECT_TRUE(text.starts_with("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Brimlet//PT-BR\r\nBEGIN:VEVENT\r\n"));
    EXPECT_TRUE(text.ends_with("END:VEVENT\r\nEND:VCALENDAR\r\n"));
    EXPECT_EQ(property(text, "UID"), ":3F2A-B1");
    EXPECT_EQ(property(text, "DTSTAMP"), ":20261201T123000Z");
    EXPECT_EQ(property(text, "CREATED"), ":20261201T123000Z");
    EXPECT_EQ(property(text, "DTSTART"), ":20261216T130000Z");
    EXPECT_EQ(property(text, "DTEND"), ":20261216T131500Z");
    // An end before the start is no length, not a negative one.
    const std::string backwards = NewEventFile::text("B", "x", at(sp, 2026, 12, 16, 10), at(sp, 2026, 12, 16, 9), false,
                                                     now, sp);
    EXPECT_EQ(property(backwards, "DTEND"), ":20261216T130000Z");
}

TEST(NewEventFile, aTitleIsEscapedAndFoldedWithoutCuttingACharacter)
{
    // Comma, semicolon and backslash get a backslash, and a line feed becomes a backslash and an
    // n. Other control characters are dropped, except the tab.
    EXPECT_EQ(NewEventFile::escaped("Sala 2, bloco B; leve\\café\nàs 10h\x01\r\x7F\tok"),
              "Sala 2\\, bloco B\\; leve\\\\café\\nàs 10h\tok");

    const Calendar sp = saoPaulo();
    std::string title;
    // Each round adds 24 bytes, as the ã takes two, so the title is 288 bytes and has to be folded
    // several times.
    for (int i = 0; i < 12; ++i) title += "Reunião de alinhamento ";
    const std::string text = NewEventFile::text("U", title, at(sp, 2026, 12, 16, 10), at(sp, 2026, 12, 16, 11), false,
                                                at(sp, 2026, 12, 1), sp);
    EXPECT_EQ(property(text, "SUMMARY"), ":" + NewEventFile::escaped(title));
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // getline removes only the line feed, so the carriage return must still be there. It is
        // taken off before measuring, because the limit of 75 counts bytes without the line break
        // but with a fold's leading space.
        ASSERT_TRUE(line.ends_with("\r")) << "every line ends in CRLF";
        line.pop_back();
        EXPECT_LE(line.size(), 75u) << line;
        // No line starts inside a character: the byte after a fold's space is never a continuation byte.
        if (line.starts_with(" ")) {
            EXPECT_NE(static_cast<unsigned char>(line[1]) & 0xC0, 0x80) << line;
        }
    }
}

TEST(NewEventFile, aReminderIsOneTodoDueAtItsTimeOrOnItsDay)
{
    const Calendar sp = saoPaulo();
    const Date now = at(sp, 2026, 12, 16, 9);
    const std::string timed = NewEventFile::todoText("T", "ligar, banco", at(sp, 2026, 12, 17, 10), true, now, sp);
    EXPECT_NE(timed.find("BEGIN:VTODO\r\n"), std::string::npos);
    EXPECT_EQ(property(timed, "SUMMARY"), ":ligar\\, banco");
    // No Z at the end: the due time is wall time, unlike the UTC times of an event.
    EXPECT_EQ(property(timed, "DUE"), ":20261217T100000");
    EXPECT_EQ(property(timed, "STATUS"), ":NEEDS-ACTION");
    // 23:30 in São Paulo is already the 18th in UTC, so the day has to be taken in the given
    // calendar.
    const std::string day = NewEventFile::todoText("T", "x", at(sp, 2026, 12, 17, 23.5), false, now, sp);
    EXPECT_EQ(property(day, "DUE"), ";VALUE=DATE:20261217");
    // The empty result means that no DUE line is written at all.
    EXPECT_EQ(property(NewEventFile::todoText("T", "x", std::nullopt, false, now, sp), "DUE"), "");
}
