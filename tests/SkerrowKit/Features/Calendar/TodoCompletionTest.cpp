/*
 * Checks that marking an iCalendar to-do as done rewrites its text in place: the old completion
 * lines go, four new ones are put just before the to-do's end, and the rest stays as it was. The
 * tests compare the edited text with the original, so a parser that wrote the calendar out anew
 * would fail them. The fixed time makes the written stamps exact.
 */
#include "SkerrowKit/Features/Calendar/TodoCompletion.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace skerrow;

namespace {

// 16 December 2026, 12:00:00 UTC.
const Date now{1797422400};

/// The text without the lines that start with one of the prefixes.
std::string without(const std::string& text, std::initializer_list<std::string_view> prefixes)
{
    // Each line keeps its line end, so joining the kept ones gives back the same bytes. A last
    // line without a newline makes find return npos; the minimum then brings it to the text's end,
    // as for "ab", where min(npos, 1) + 1 is 2.
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t next = std::min(text.find('\n', at), text.size() - 1) + 1;
        const std::string_view line(text.data() + at, next - at);
        bool drop = false;
        for (const auto prefix : prefixes) drop = drop || line.starts_with(prefix);
        if (!drop) out.append(line);
        at = next;
    }
    return out;
}

TEST(TodoCompletionTest, ChangesOnlyTheFourCompletionLines)
{
    const std::string original = test::readFixture("Calendar/todos/condominio.ics");
    const auto done = TodoCompletion::completed(original, now);
    ASSERT_TRUE(done);
    // Every other line, folded ones and the alarm's included, is the same bytes in the same order.
    const std::initializer_list<std::string_view> changed = {
        "STATUS:", "COMPLETED:", "PERCENT-COMPLETE:", "LAST-MODIFIED:"};
    // Both sides are stripped of the four properties, so what remains must match byte for byte.
    EXPECT_EQ(without(*done, changed), without(original, changed));
    EXPECT_NE(done->find("\r\nSTATUS:COMPLETED\r\nCOMPLETED:20261216T120000Z\r\nPERCENT-COMPLETE:100\r\n"
                         "LAST-MODIFIED:20261216T120000Z\r\nEND:VTODO\r\n"),
              std::string::npos);
    EXPECT_EQ(done->find("NEEDS-ACTION"), std::string::npos);
    EXPECT_EQ(done->find("20261201T120000Z\r\nEND:VTODO"), std::string::npos);
}

TEST(TodoCompletionTest, KeepsTheLinesOfNestedComponentsAndTheFilesLineEnds)
{
    const std::string text = "BEGIN:VCALENDAR\nBEGIN:VTODO\nUID:a\nstatus:in-process\nBEGIN:VALARM\n"
                             "STATUS:ALARME\nEND:VALARM\nEND:VTODO\nEND:VCALENDAR";
    // The lower-case status is found and replaced, while the alarm's STATUS is kept because it
    // belongs to the nested component. The new lines end in a bare newline like the rest of the
    // text, and the missing newline at the very end stays missing.
    EXPECT_EQ(TodoCompletion::completed(text, now),
              "BEGIN:VCALENDAR\nBEGIN:VTODO\nUID:a\nBEGIN:VALARM\nSTATUS:ALARME\nEND:VALARM\n"
              "STATUS:COMPLETED\nCOMPLETED:20261216T120000Z\nPERCENT-COMPLETE:100\nLAST-MODIFIED:20261216T120000Z\n"
              "END:VTODO\nEND:VCALENDAR");
}

TEST(TodoCompletionTest, CompletesTheMainToDoOfARepeatingOne)
{
    const std::string text = "BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nUID:r\r\nRECURRENCE-ID:20261210T090000Z\r\n"
                             "END:VTODO\r\nBEGIN:VTODO\r\nUID:r\r\nRRULE:FREQ=DAILY\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
    const auto done = TodoCompletion::completed(text, now);
    ASSERT_TRUE(done);
    // The to-do with a RECURRENCE-ID stands for one occurrence and comes first here, so taking the
    // first to-do found would complete the wrong one.
    EXPECT_NE(done->find("RRULE:FREQ=DAILY\r\nSTATUS:COMPLETED\r\n"), std::string::npos);
    EXPECT_EQ(done->find("RECURRENCE-ID:20261210T090000Z\r\nSTATUS"), std::string::npos);
}

TEST(TodoCompletionTest, ATextWithoutAToDoIsNotChanged)
{
    // A to-do that is never closed counts as none, since there is no END:VTODO to put the lines
    // before.
    for (const char* text : {"", "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:e\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
                             "BEGIN:VCALENDAR\nBEGIN:VTODO\nUID:sem fim\n", "não é iCalendar"})
        EXPECT_EQ(TodoCompletion::completed(text, now), std::nullopt) << text;
}

}  // namespace
