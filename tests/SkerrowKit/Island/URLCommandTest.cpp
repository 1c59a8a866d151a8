/*
 * Specifies which brimlet URLs become commands, how their text is cleaned and limited, and how a
 * note grows. URLCommand::parse yields a complete command or nothing; rejectionReason explains a
 * refusal for the log, and appendNote joins new text to an existing note. The parsed command is a
 * variant, so the tests compare whole values or take out the one alternative they expect. Limits
 * are counted in characters, which is why the tests use TextUnits::characterCount instead of the
 * byte size.
 */
#include "SkerrowKit/Island/URLCommand.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace skerrow;
using C = URLCommand;

namespace {

std::string repeated(std::string_view piece, std::size_t times)
{
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

}  // namespace

namespace skerrow {
// GoogleTest finds this overload by argument-dependent lookup, so it has to sit in the type's own
// namespace. A failing comparison then prints the index of the variant's alternative.
void PrintTo(const URLCommand& command, std::ostream* out) { *out << "command #" << command.value.index(); }
}  // namespace skerrow

TEST(URLCommand, parsesEveryCommandOrNothing)
{
    struct Case {
        std::string url;
        std::optional<URLCommand> expected;
    };
    const Case cases[] = {
        {"brimlet://close", C{C::Close{}}},
        {"brimlet://show", C{C::Show{}}},
        {"brimlet://show?tab=tray", C{C::Show{}}},
        {"brimlet://toggle", C{C::Toggle{}}},
        {"brimlet://open", C{C::Open{}}},
        {"brimlet://open?tab", C{C::Open{}}},
        {"brimlet://open?tab=home", C{C::Open{IslandTab::home}}},
        {"BRIMLET://OPEN?tab=TRAY", C{C::Open{IslandTab::tray}}},
        {"brimlet://open?TAB=tray", C{C::Open{}}},
        {"brimlet://open?tab=shortcuts&tab=home", C{C::Open{IslandTab::shortcuts}}},
        {"brimlet://open?tab&tab=home", C{C::Open{}}},
        {"brimlet://open?tab=agenda", std::nullopt},
        {"brimlet://open?tab=banana", std::nullopt},
        {"brimlet://open?tab=", std::nullopt},
        {"brimlet://open#tab=tray", C{C::Open{}}},
        {"brimlet://hide", C{C::Hide{}}},
        {"brimlet://hide?minutes=1", C{C::Hide{1}}},
        {"brimlet://hide?minutes=1440", C{C::Hide{1440}}},
        {"brimlet://hide?minutes=1441", std::nullopt},
        {"brimlet://hide?minutes=0", std::nullopt},
        {"brimlet://hide?minutes", C{C::Hide{}}},
        {"brimlet://timer/start?minutes=25", C{C::TimerStart{25}}},
        {"brimlet:timer/start?minutes=25", C{C::TimerStart{25}}},
        {"brimlet:///timer//start/?minutes=25", C{C::TimerStart{25}}},
        {"brimlet://Timer/START?minutes=600", C{C::TimerStart{600}}},
        {"brimlet://timer/start?minutes=000025", C{C::TimerStart{25}}},
        {"brimlet://timer/start?minutes=1", C{C::TimerStart{1}}},
        {"brimlet://timer/start?minutes=0", std::nullopt},
        {"brimlet://timer/start?minutes=601", std::nullopt},
        {"brimlet://timer/start?minutes=1e3", std::nullopt},
        {"brimlet://timer/start?minutes=0025000", std::nullopt},
        {"brimlet://timer/start?minutes=+25", std::nullopt},
        {"brimlet://timer/start?minutes=-5", std::nullopt},
        {"brimlet://timer/start?minutes=%2025", std::nullopt},
        {"brimlet://timer/start?minutes=%D9%A3", std::nullopt},  // an Arabic-Indic digit
        {"brimlet://timer/start", std::nullopt},
        {"brimlet://timer/start?minutes", std::nullopt},
        {"brimlet://timer/stop", C{C::TimerStop{}}},
        {"brimlet://timer", std::nullopt},
        {"brimlet://timer/stop/now", std::nullopt},
        {"brimlet://awake?minutes=OFF", C{C::Awake{}}},
        {"brimlet://awake?minutes=off", C{C::Awake{}}},
        {"brimlet://awake?minutes=1440", C{C::Awake{1440}}},
        {"brimlet://awake?minutes=1441", std::nullopt},
        {"brimlet://awake", std::nullopt},
        {"brimlet://note?text=Oi", C{C::Note{"Oi"}}},
        {"brimlet://note?text=a+b%20c", C{C::Note{"a+b c"}}},
        {"brimlet://note?text=%20%20linha%0D%0Aoutra%0D%E2%80%A8fim%0A%20", C{C::Note{"linha\noutrafim"}}},
        {"brimlet://note?text=%20%20%20", std::nullopt},
        {"brimlet://note?text=", std::nullopt},
        {"brimlet://note", std::nullopt},
        {"brimlet://note?text=Ol%C3%A1", C{C::Note{"Olá"}}},
        {"brimlet://note?text=%FF", std::nullopt},  // not UTF-8
        {"brimlet://note?text=Oi there", std::nullopt},  // a space must be written %20
        {"brimlet://note?text=%zz", std::nullopt},
        {"brimlet://note?text=100%", std::nullopt},
        {"brimlet://focus?state=on&name=Trabalho", C{C::Focus{true, "Trabalho"}}},
        {"brimlet://focus?state=OFF", C{C::Focus{false, std::nullopt}}},
        {"brimlet://focus?state=on&name=%20%09", C{C::Focus{true, std::nullopt}}},
        {"brimlet://focus?state=on&name=%20Deep%0AWork%09", C{C::Focus{true, "DeepWork"}}},
        {"brimlet://focus?state=maybe", std::nullopt},
        {"brimlet://focus", std::nullopt},
        {"brimlet://user@open:8080?tab=tray", C{C::Open{IslandTab::tray}}},
        {"brimlet://open:port", std::nullopt},
        {"brimlet://fly", std::nullopt},
        {"brimlet://", std::nullopt},
        {"brimlet:", std::nullopt},
        {"https://open", std::nullopt},
        {"brimlets://open", std::nullopt},
        {"open", std::nullopt},
        {"", std::nullopt},
        {"://open", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(URLCommand::parse(c.url), c.expected);
    }
}

TEST(URLCommand, textLimitsHoldAtTheirEdges)
{
    // Returns no value for a rejected URL, so a refusal shows up as a failed comparison. The text
    // goes into the URL as it is, so callers must percent-encode it themselves.
    const auto noteOf = [](const std::string& text) -> std::optional<std::string> {
        const auto command = URLCommand::parse("brimlet://note?text=" + text);
        if (!command) return std::nullopt;
        return std::get<C::Note>(command->value).text;
    };
    EXPECT_EQ(noteOf(repeated("a", 2000)), repeated("a", 2000));
    // Text over the limit is shortened, not rejected.
    EXPECT_EQ(noteOf(repeated("a", 2500)), repeated("a", 2000));
    // Cut to 2,000 characters before trimming: the spaces at the cut are trimmed away.
    EXPECT_EQ(noteOf(repeated("a", 1990) + repeated("%20", 20) + "b"), repeated("a", 1990));
    // Characters, not bytes: "é" as e and a combining accent is one character of three bytes.
    const auto accents = noteOf(repeated("e%CC%81", 2001));
    ASSERT_TRUE(accents);
    // Of 2001 accented letters, 2000 remain. Each is a base letter plus a combining mark, so
    // counting code points would have kept only half as many.
    EXPECT_EQ(TextUnits::characterCount(*accents), 2000u);

    // Callers must pass a name that yields a valid focus command, because the parse result is read
    // without a check.
    const auto nameOf = [](const std::string& name) {
        const auto command = URLCommand::parse("brimlet://focus?state=on&name=" + name);
        return std::get<C::Focus>(command->value).name;
    };
    EXPECT_EQ(nameOf(repeated("x", 40)), repeated("x", 40));
    EXPECT_EQ(nameOf(repeated("x", 41)), repeated("x", 40));
    // Line feeds are removed before the cut to 40. Cutting first would let the ten line feeds use
    // up places and leave only 30 letters.
    EXPECT_EQ(nameOf(repeated("%0A", 10) + repeated("x", 40) + "y"), repeated("x", 40));
}

TEST(URLCommand, rejectionReasonForTheLog)
{
    // There are two reasons: a wrong scheme, or anything wrong after a correct one. "BrimLet"
    // passes the scheme test because case is ignored, so its zero minutes give the first reason.
    EXPECT_EQ(URLCommand::rejectionReason("brimlet://fly"), "ação desconhecida ou inválida");
    EXPECT_EQ(URLCommand::rejectionReason("BrimLet://timer/start?minutes=0"), "ação desconhecida ou inválida");
    EXPECT_EQ(URLCommand::rejectionReason("https://example.com"), "esquema errado");
    EXPECT_EQ(URLCommand::rejectionReason("no scheme"), "esquema errado");
}

TEST(URLCommand, appendNoteKeepsTheTotalLimit)
{
    // A line break is inserted only between two texts that need one: not before the first text,
    // and not after a note that already ends in a line feed.
    EXPECT_EQ(URLCommand::appendNote("", "Oi"), "Oi");
    EXPECT_EQ(URLCommand::appendNote("a", "b"), "a\nb");
    EXPECT_EQ(URLCommand::appendNote("a\n", "b"), "a\nb");

    const std::string almost = repeated("n", 19990);
    const std::string full = URLCommand::appendNote(almost, repeated("z", 50));
    EXPECT_EQ(TextUnits::characterCount(full), 20000u);
    // The line break counts towards the limit: 19990 + 1 leaves room for 9 of the 50 new
    // characters. The addition is cut, not the existing note.
    EXPECT_EQ(full, almost + "\n" + repeated("z", 9));
    EXPECT_EQ(URLCommand::appendNote(almost, repeated("z", 9)), almost + "\n" + repeated("z", 9));

    const std::string limit = repeated("n", 20000);
    // A full note comes back unchanged, without even a trailing line break.
    EXPECT_EQ(URLCommand::appendNote(limit, "x"), limit);
    const std::string over = repeated("n", 20005);
    // A note already over the limit is not shortened, so appending cannot lose stored text.
    EXPECT_EQ(URLCommand::appendNote(over, "x"), over);
    // Counted in characters: a note of many multi-byte characters still takes appends up to the limit.
    EXPECT_EQ(TextUnits::characterCount(URLCommand::appendNote(repeated("ç", 19000), repeated("é", 2000))), 20000u);
}
