/*
 * Checks how one typed line becomes a reminder draft: the first detected date is cut out, the
 * remaining words are tidied into a title, and the result is a draft, a lone date or nothing. Most
 * tests use a fake detector that finds a given phrase, so they exercise the cutting and tidying
 * alone. One test runs the real phrase reader on whole sentences, and the others cover the stored
 * due components, the preview and the words that hint at a time.
 */
#include "SkerrowKit/Features/Calendar/ReminderQuickAdd.h"

#include "SkerrowKit/Features/Calendar/DatePhrases.h"
#include "tests/SkerrowKit/Features/Calendar/CalendarDays.h"

#include <gtest/gtest.h>

#include <clocale>

using namespace skerrow;

namespace {

/// Finds `phrase` wherever it is, as a date at a fixed moment.
ReminderQuickAdd::Detection finding(std::string phrase, int* calls = nullptr)
{
    // The phrase is captured by value because the parameter is gone when the detector runs. The
    // counter is only pointed to, so it must outlive the detector.
    return [phrase, calls](const std::string& text) {
        if (calls) ++*calls;
        const auto at = text.find(phrase);
        // find reports an empty phrase at position 0, so it is ruled out here to mean that there
        // is no date.
        if (phrase.empty() || at == std::string::npos) return std::vector<ReminderDateMatch>{};
        // The range is in bytes with an exclusive end: in "x amanhã" the phrase starts at 2 and,
        // with its two-byte ã, ends at 9. The date is the same for each phrase, so it says nothing
        // about whether a time was typed.
        return std::vector<ReminderDateMatch>{{Date{5000}, at, at + phrase.size(), std::nullopt}};
    };
}

ReminderDraft draft(std::string title, std::optional<Date> due, bool hasTime)
{
    return ReminderDraft{std::move(title), due, hasTime, std::nullopt};
}

TEST(ReminderQuickAddTest, CutsTheFirstDateOutAndTidiesTheTitle)
{
    struct Case {
        std::string text;
        std::string phrase;
        ReminderParse expected;
    };
    // Since the fake match carries no sign of a time, hasTime has to come from the words
    // themselves. Spaces, dashes, commas and semicolons are trimmed from the ends and runs of
    // blanks become one space, but a leading colon stays. A lone dash is a draft with an empty
    // title, not an empty input; with a date beside it, it counts as only a date.
    const std::vector<Case> cases = {
        {"  reunião amanhã às 15h  ", "amanhã às 15h", {draft("reunião", Date{5000}, true)}},
        {"dentista - amanhã", "amanhã", {draft("dentista", Date{5000}, false)}},
        {"ligar   pro\tbanco, 12/03 —", "12/03", {draft("ligar pro banco", Date{5000}, false)}},
        {"sem data nenhuma;", "", {draft("sem data nenhuma", std::nullopt, false)}},
        {"amanhã às 10h", "amanhã às 10h", {ReminderParse::OnlyDate{}}},
        {"amanhã, comprar pão", "amanhã", {draft("comprar pão", Date{5000}, false)}},
        {"amanhã: pagar conta", "amanhã", {draft(": pagar conta", Date{5000}, false)}},
        {"reunião — amanhã 15:30 –", "amanhã 15:30", {draft("reunião", Date{5000}, true)}},
        {"comprar as frutas amanhã", "amanhã", {draft("comprar as frutas", Date{5000}, false)}},
        {"—", "", {draft("", std::nullopt, false)}},
        {"— amanhã ,", "amanhã", {ReminderParse::OnlyDate{}}},
        // The text around the date is joined as it stands: nothing is put in its place.
        {"ab12/03cd", "12/03", {draft("abcd", Date{5000}, false)}},
        {"  \n\t ", "x", {ReminderParse::Empty{}}},
    };
    for (const Case& c : cases) EXPECT_EQ(ReminderQuickAdd::analyze(c.text, finding(c.phrase)), c.expected) << c.text;
}

TEST(ReminderQuickAddTest, ABlankTextNeverReachesTheDetection)
{
    int calls = 0;
    ReminderQuickAdd::analyze(" \r\n ", finding("x", &calls));
    EXPECT_EQ(calls, 0);
    ReminderQuickAdd::analyze(" a ", finding("x", &calls));
    // One call for " a " and none for the blank text before it: the detector runs once per
    // analysis.
    EXPECT_EQ(calls, 1);
}

TEST(ReminderQuickAddTest, AMatchOutsideTheTextIsNoDate)
{
    const auto outside = [](const std::string& text) {
        // For "abc" this range is 2 to 7 in a text of 3 bytes. It must be dropped whole, and
        // cutting with it would reach past the end.
        return std::vector<ReminderDateMatch>{{Date{1}, 2, text.size() + 4, std::nullopt}};
    };
    EXPECT_EQ(ReminderQuickAdd::analyze("abc", outside), (ReminderParse{draft("abc", std::nullopt, false)}));
}

TEST(ReminderQuickAddTest, ParseGivesTheDraftOnly)
{
    EXPECT_EQ(ReminderQuickAdd::parse("x amanhã", finding("amanhã")), draft("x", Date{5000}, false));
    // A date without a title gives no draft, the same answer as a blank text.
    EXPECT_EQ(ReminderQuickAdd::parse("amanhã", finding("amanhã")), std::nullopt);
    EXPECT_EQ(ReminderQuickAdd::parse("  ", finding("amanhã")), std::nullopt);
}

TEST(ReminderQuickAddTest, TheStoredDueIsTheWallTimeOfTheNamedZoneOrElseTheCalendars)
{
    const Calendar sp = test::saoPaulo();
    const Date due = test::at(sp, 2026, 12, 17, 10.5);
    EXPECT_EQ(ReminderQuickAdd::components({"x", std::nullopt, false, std::nullopt}, sp), std::nullopt);
    EXPECT_EQ(ReminderQuickAdd::components({"x", due, true, std::nullopt}, sp),
              (Calendar::Components{2026, 12, 17, 10, 30, 0}));
    // Without a time the hour, minute and second are zero, even though the due date itself says
    // 10:30.
    EXPECT_EQ(ReminderQuickAdd::components({"x", due, false, std::nullopt}, sp),
              (Calendar::Components{2026, 12, 17, 0, 0, 0}));
    // 10:30 in São Paulo is 05:30 in Los Angeles.
    EXPECT_EQ(ReminderQuickAdd::components({"x", due, true, "America/Los_Angeles"}, sp),
              (Calendar::Components{2026, 12, 17, 5, 30, 0}));
}

// The quick field's own reader, on the sentences people type, the same under a Brazilian locale and under C.
TEST(ReminderQuickAddTest, ReadsThePortugueseSentencesOfTheQuickField)
{
    const Calendar sp = test::saoPaulo();
    // Wednesday 16 December 2026, 09:20.
    const Date now = test::at(sp, 2026, 12, 16, 9 + 20 / 60.0);
    struct Case {
        const char* text;
        ReminderParse expected;
    };
    // Phrases without a full date resolve to a coming day. Today is a Wednesday, so "quarta" means
    // the 23rd and not today, and "dia 5" has passed this month and becomes 5 January 2027. An
    // hour alone, such as 22h, falls on today because it is still ahead. The 3 in "3 maçãs" is no
    // date.
    const std::vector<Case> cases = {
        {"ligar pro banco amanhã às 10h", {draft("ligar pro banco", test::at(sp, 2026, 12, 17, 10), true)}},
        {"pagar aluguel hoje", {draft("pagar aluguel", test::at(sp, 2026, 12, 16), false)}},
        {"dentista depois de amanhã às 10h30", {draft("dentista", test::at(sp, 2026, 12, 18, 10.5), true)}},
        {"almoço com a Ana na sexta ao meio-dia", {draft("almoço com a Ana", test::at(sp, 2026, 12, 18, 12), true)}},
        {"feira sábado", {draft("feira", test::at(sp, 2026, 12, 19), false)}},
        {"academia segunda-feira às 7h", {draft("academia", test::at(sp, 2026, 12, 21, 7), true)}},
        {"ração do gato quarta", {draft("ração do gato", test::at(sp, 2026, 12, 23), false)}},
        {"remédio às 22h", {draft("remédio", test::at(sp, 2026, 12, 16, 22), true)}},
        {"buscar o carro 17:45", {draft("buscar o carro", test::at(sp, 2026, 12, 16, 17.75), true)}},
        {"entregar relatório dia 5", {draft("entregar relatório", test::at(sp, 2027, 1, 5), false)}},
        {"comprar as 3 maçãs", {draft("comprar as 3 maçãs", std::nullopt, false)}},
        {"amanhã às 10h", {ReminderParse::OnlyDate{}}},
        {"", {ReminderParse::Empty{}}},
    };
    for (const char* locale : {"C", "pt_BR.UTF-8"}) {
        // setlocale returns null when the locale is not installed. Without this check the second
        // round would quietly repeat the first under C.
        ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr) << locale << " is not installed";
        for (const Case& c : cases) {
            EXPECT_EQ(ReminderQuickAdd::analyze(c.text, DatePhrases::detection(now, sp)), c.expected)
                << c.text << " under " << locale;
        }
    }
    // The locale belongs to the whole process, so it is put back for the tests that run after this
    // one.
    std::setlocale(LC_ALL, "C");
}

TEST(ReminderQuickAddTest, PreviewsTheTitleAndTheDateAsSaved)
{
    const Calendar sp = test::saoPaulo();
    const Date due = test::at(sp, 2026, 12, 17, 10);
    EXPECT_EQ(ReminderQuickAdd::preview({"ligar", std::nullopt, false, std::nullopt}, sp, "pt_BR"),
              "ligar \u00B7 sem data");
    EXPECT_EQ(ReminderQuickAdd::preview({"ligar", due, true, std::nullopt}, sp, "pt_BR"),
              "ligar \u00B7 17 de dez. de 2026, 10:00");
    EXPECT_EQ(ReminderQuickAdd::preview({"ligar", due, false, std::nullopt}, sp, "pt_BR"),
              "ligar \u00B7 17 de dez. de 2026");
    // An empty title still keeps its separator, so the preview begins with a space.
    EXPECT_EQ(ReminderQuickAdd::preview({"", std::nullopt, false, std::nullopt}, sp, "pt_BR"), " \u00B7 sem data");
}

TEST(ReminderQuickAddTest, TimeHints)
{
    for (const char* timed : {"às 15h", "15hs", "10:30", "9am", "9 PM", "at noon", "meio-dia", "meia noite", "ÀS 3"})
        EXPECT_TRUE(ReminderQuickAdd::hasTimeHint(timed)) << timed;
    // "casas" ends in the letters "as" and "sexta-feira" has a hyphen like "meio-dia", yet neither
    // may count as a time.
    for (const char* untimed : {"amanhã", "12/03", "dia 5", "sexta-feira", "tomorrow", "casas"})
        EXPECT_FALSE(ReminderQuickAdd::hasTimeHint(untimed)) << untimed;
}

}  // namespace
