/*
 * Checks the preview that a permission card shows for an edit or a write. Parsing either yields a
 * full list of typed lines (header, notes, removed and added text) or refuses the input, and there
 * is no half-faithful result in between. The first tests fix the layout for the three supported
 * tools, the next ones list what must be refused, and the last ones bound the work and the output
 * for very large inputs. A cut preview says so with a final note, and the part left out is still
 * checked.
 */
#include "SkerrowKit/Agents/PermissionDiff.h"

#include "SkerrowKit/Agents/AgentHookEvent.h"
#include "SkerrowKit/Support/TextUnits.h"
#include "tests/SkerrowKit/Agents/AgentsTestSupport.h"
#include "tests/support/TestSupport.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace skerrow;

namespace {

using Kind = PermissionDiff::Kind;
using Lines = std::vector<PermissionDiff::Line>;

// Keeps a refusal (nullopt) distinct from a preview with few lines, so a comparison with a list of
// lines also proves that the input was accepted.
std::optional<Lines> preview(std::string_view tool, const nlohmann::json& input)
{
    const auto diff = PermissionDiff::parse(tool, input);
    if (!diff) return std::nullopt;
    return diff->lines;
}

// Holds exactly the members an edit needs. Tests add or replace one of them to get a variant.
nlohmann::json editInput(std::string oldText, std::string newText)
{
    return {{"file_path", "/p/a.ts"}, {"old_string", std::move(oldText)}, {"new_string", std::move(newText)}};
}

}  // namespace

TEST(PermissionDiff, editShowsOldLinesRemovedAndNewLinesAdded)
{
    EXPECT_EQ(preview("Edit", editInput("A\nB", "C")),
              (Lines{{Kind::header, "/p/a.ts"}, {Kind::removed, "A"}, {Kind::removed, "B"}, {Kind::added, "C"}}));
    // Text is split at line feeds and the last piece is kept even when empty, so "x\n" gives "x"
    // and "" and the final line feed stays visible. Empty text, however, gives no line at all, not
    // one blank line.
    EXPECT_EQ(preview("Edit", editInput("", "x\n")),
              (Lines{{Kind::header, "/p/a.ts"}, {Kind::added, "x"}, {Kind::added, ""}}));
    EXPECT_EQ(preview("Edit", editInput("gone", "")), (Lines{{Kind::header, "/p/a.ts"}, {Kind::removed, "gone"}}));
    EXPECT_EQ(preview("Edit", editInput("", "")), (Lines{{Kind::header, "/p/a.ts"}}));

    auto all = editInput("a", "b");
    all["replace_all"] = true;
    EXPECT_EQ(preview("Edit", all), (Lines{{Kind::header, "/p/a.ts"},
                                           {Kind::note, "Troca todas as ocorrências"},
                                           {Kind::removed, "a"},
                                           {Kind::added, "b"}}));
    // An explicit false is accepted and shows no note, exactly as if the member were absent.
    all["replace_all"] = false;
    EXPECT_EQ(preview("Edit", all), (Lines{{Kind::header, "/p/a.ts"}, {Kind::removed, "a"}, {Kind::added, "b"}}));
}

// Each excerpt starts with a note giving its place and the total. The note about replacing every
// occurrence belongs to its own excerpt and follows that numbering, so it cannot be read as
// applying to the first one.
TEST(PermissionDiff, multiEditNumbersItsExcerpts)
{
    const nlohmann::json input = {
        {"file_path", "/p/a.ts"},
        {"edits",
         {{{"old_string", "a"}, {"new_string", "b"}},
          {{"old_string", "c"}, {"new_string", "d"}, {"replace_all", true}}}},
    };
    EXPECT_EQ(preview("MultiEdit", input), (Lines{
                                               {Kind::header, "/p/a.ts"},
                                               {Kind::note, "Trecho 1 de 2"},
                                               {Kind::removed, "a"},
                                               {Kind::added, "b"},
                                               {Kind::note, "Trecho 2 de 2"},
                                               {Kind::note, "Troca todas as ocorrências"},
                                               {Kind::removed, "c"},
                                               {Kind::added, "d"},
                                           }));
}

TEST(PermissionDiff, writeShowsTheWholeContent)
{
    const std::string overwrite = "Arquivo inteiro: sobrescreve se já existir";
    // The tool input does not tell whether the file exists, so the warning about overwriting is
    // shown for every write.
    EXPECT_EQ(preview("Write", {{"file_path", "/p/n.txt"}, {"content", "a\nb\n"}}), (Lines{{Kind::header, "/p/n.txt"},
                                                                                           {Kind::note, overwrite},
                                                                                           {Kind::added, "a"},
                                                                                           {Kind::added, "b"},
                                                                                           {Kind::added, ""}}));
    // Empty content gets a note of its own. Without it, the card would show nothing under the
    // header and the warning, which could pass for a preview that failed to load.
    EXPECT_EQ(preview("Write", {{"file_path", "/p/n.txt"}, {"content", ""}}),
              (Lines{{Kind::header, "/p/n.txt"}, {Kind::note, overwrite}, {Kind::note, "Arquivo vazio"}}));
    // Letters, emoji, blank lines and inner spaces are all shown as they are.
    EXPECT_EQ(preview("Write", {{"file_path", "/p/ação.md"}, {"content", "ação 👍🏽 ok\n\n  indented"}}),
              (Lines{{Kind::header, "/p/ação.md"},
                     {Kind::note, overwrite},
                     {Kind::added, "ação 👍🏽 ok"},
                     {Kind::added, ""},
                     {Kind::added, "  indented"}}));
}

// The same path with a recorded request: the event parser supplies the tool name and the input
// that the hand-written cases build themselves.
TEST(PermissionDiff, realEditRequest)
{
    const auto event = AgentHookEvent::parse(
        test::readFixture("claude-code/events/PermissionRequest/i_manual_edit.Edit.json"));
    ASSERT_TRUE(event);
    const auto diff = PermissionDiff::parse(event->toolName.value_or(""), event->toolInput);
    ASSERT_TRUE(diff);
    EXPECT_EQ(diff->lines, (Lines{{Kind::header, "/home/dev/shop-api/notes.txt"},
                                  {Kind::removed, "hello"},
                                  {Kind::added, "hello edited"}}));
}

// Anything a reader could not see on the card, or that the preview has no line for, refuses the
// whole input: invisible or look-alike characters, spaces at the end of a line, unknown members
// and members of the wrong type. Nothing is escaped, repaired or silently left out.
TEST(PermissionDiff, refusesWhatItCannotShowFaithfully)
{
    const auto edit = [](std::string oldText, std::string newText) {
        return editInput(std::move(oldText), std::move(newText));
    };
    // Starts from an edit that would be accepted and sets a single member, so that member alone
    // can be the cause of the refusal.
    const auto withMember = [&](const char* key, nlohmann::json value) {
        auto input = edit("a", "b");
        input[key] = std::move(value);
        return input;
    };
    const auto multi = [](nlohmann::json edits) {
        return nlohmann::json{{"file_path", "/p"}, {"edits", std::move(edits)}};
    };
    // Inputs are kept as text and not as parsed values, because some of them are not JSON at all
    // and one holds a byte that is not valid UTF-8, which dump() would reject with an exception.
    const struct {
        const char* name;
        std::string tool;
        std::string json;
    } cases[] = {
        {"tab", "Edit", edit("a\tb", "c").dump()},
        {"carriage return", "Edit", edit("a", "b\r\nc").dump()},
        {"no-break space", "Edit", edit("a\u00A0b", "c").dump()},
        {"thin space", "Edit", edit("a", "b\u2009c").dump()},
        {"zero-width space", "Edit", edit("a\u200Bb", "c").dump()},
        {"right-to-left mark", "Edit", edit("a", "\u200Fb").dump()},
        {"line separator", "Edit", edit("a\u2028b", "c").dump()},
        {"paragraph separator", "Edit", edit("a", "b\u2029").dump()},
        {"escape", "Edit", edit("\u001B[31m", "c").dump()},
        {"trailing space", "Edit", edit("a", "b \nc").dump()},
        {"line of one space", "Edit", edit(" ", "c").dump()},
        {"space under an accent at the end", "Edit", edit("a", "b \u0301").dump()},
        {"extra member", "Edit", withMember("timeout", 5).dump()},
        {"replace_all as a number", "Edit", withMember("replace_all", 1).dump()},
        {"replace_all as text", "Edit", withMember("replace_all", "true").dump()},
        {"old_string missing", "Edit", nlohmann::json{{"file_path", "/p"}, {"new_string", "b"}}.dump()},
        {"new_string not text", "Edit", withMember("new_string", 3).dump()},
        {"file_path empty", "Write", R"({"file_path":"","content":"x"})"},
        {"file_path with a line feed", "Write", R"({"file_path":"/p\n/q","content":"x"})"},
        {"file_path with a tab", "Write", R"({"file_path":"/p\tq","content":"x"})"},
        {"file_path missing", "Write", R"({"content":"x"})"},
        {"file_path not text", "Write", R"({"file_path":["/p"],"content":"x"})"},
        {"write content missing", "Write", R"({"file_path":"/p"})"},
        {"write content not text", "Write", R"({"file_path":"/p","content":null})"},
        {"write extra member", "Write", R"({"file_path":"/p","content":"x","mode":"0644"})"},
        {"write trailing space", "Write", R"({"file_path":"/p","content":"x \n"})"},
        {"multiedit without edits", "MultiEdit", multi(nlohmann::json::array()).dump()},
        {"multiedit edits not an array", "MultiEdit", multi({{"old_string", "a"}, {"new_string", "b"}}).dump()},
        {"multiedit edit with unknown member", "MultiEdit",
         multi({{{"old_string", "a"}, {"new_string", "b"}, {"file_path", "/p"}}}).dump()},
        {"multiedit edit not an object", "MultiEdit", multi({"a"}).dump()},
        {"multiedit second edit bad", "MultiEdit",
         multi({{{"old_string", "a"}, {"new_string", "b"}}, {{"old_string", "a\t"}, {"new_string", "b"}}}).dump()},
        {"multiedit extra member", "MultiEdit",
         R"({"file_path":"/p","edits":[{"old_string":"a","new_string":"b"}],"x":1})"},
        {"other tool", "Read", edit("a", "b").dump()},
        {"tool name in another case", "edit", edit("a", "b").dump()},
        {"not JSON", "Edit", "{\"file_path\":"},
        {"array", "Edit", "[1]"},
        {"empty", "Write", ""},
        {"invalid UTF-8", "Write", "{\"file_path\":\"/p\",\"content\":\"\xFF\"}"},
    };
    // One bad part is enough. In "multiedit second edit bad" the first edit is fine and could be
    // shown, yet the tab in the second refuses the whole preview.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PermissionDiff::parse(c.tool, test::jsonValue(c.json)), std::nullopt);
    }
}

// The content is an array nested 100000 deep where text is expected. Code that walked it with one
// call per level could run out of stack, so the test is as much about returning at all as about
// the refusal.
TEST(PermissionDiff, deepOrHugeInputEnds)
{
    std::string deep = R"({"file_path":"/p","content":)";
    deep += std::string(100000, '[') + std::string(100000, ']') + "}";
    EXPECT_EQ(PermissionDiff::parse("Write", test::jsonValue(deep)), std::nullopt);
}

TEST(PermissionDiff, keepsOnlyWhatTheCardShowsOfAHugeEdit)
{
    // What the card can show: 400 lines, 16 KiB of text.
    constexpr std::size_t lineLimit = 400;
    // Both limits hold for the whole preview and not for each excerpt or line, and whichever is
    // reached first ends it.
    constexpr std::size_t byteLimit = 16384;
    const auto total = [](const Lines& lines) {
        std::size_t bytes = 0;
        for (const auto& line : lines) bytes += line.text.size();
        return bytes;
    };
    std::string shortLines;
    // Half a million lines of two bytes each make 1 MiB. The 400 lines run out here long before
    // the bytes do, since 400 such lines hold only 400 bytes of text.
    for (int i = 0; i < 512 * 1024; ++i) shortLines += "a\n";
    // A single line far above the byte limit, so the cut has to fall inside a line and not between
    // two.
    const std::string longLine(700 * 1024, 'x');
    std::string accents;
    // Every letter takes two bytes, so a cut placed by byte count alone could leave half a letter.
    // The UTF-8 check in the loop below would catch that.
    for (int i = 0; i < 300000; ++i) accents += "é";
    const nlohmann::json manyEdits = {
        {"file_path", "/p"},
        {"edits", nlohmann::json::array()},
    };
    auto multi = manyEdits;
    // Each excerpt takes four lines: its number, two removed and one added. About a hundred of
    // them fill the 400 lines, and the remaining thousands must not add to the result.
    for (int i = 0; i < 5000; ++i) multi["edits"].push_back({{"old_string", "a\nb"}, {"new_string", "c"}});
    const struct {
        const char* name;
        std::string tool;
        nlohmann::json input;
    } cases[] = {
        {"a megabyte of short lines", "Edit", editInput(shortLines, "b")},
        {"one line of 700 KB", "Write", {{"file_path", "/p"}, {"content", longLine}}},
        {"a long line of two-byte letters", "Edit", editInput("a", accents)},
        {"five thousand excerpts", "MultiEdit", multi},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lines = preview(c.tool, c.input);
        ASSERT_TRUE(lines);
        EXPECT_LE(lines->size(), lineLimit);
        // The closing "…" takes three bytes in UTF-8 and may come on top of the byte limit. It
        // gets no such allowance in the line limit, where it counts as one of the 400.
        EXPECT_LE(total(*lines), byteLimit + 3);
        EXPECT_EQ(lines->back(), (PermissionDiff::Line{Kind::note, "…"}));
        for (const auto& line : *lines) EXPECT_TRUE(TextUnits::isValidUTF8(line.text));
    }
    // What the card leaves out is still checked: a tab far below the cut refuses the preview.
    EXPECT_EQ(preview("Edit", editInput(shortLines + "\t", "b")), std::nullopt);
    // Right at the limit nothing is cut.
    const std::string overwrite = "Arquivo inteiro: sobrescreve se já existir";
    // Notes and the header count towards the bytes: 2 for "/p", the size of the warning, and the
    // rest in y's add up to exactly 16384. The expected lines have no closing "…", so reaching the
    // limit is not yet exceeding it.
    const std::string fits(byteLimit - 2 - overwrite.size(), 'y');
    EXPECT_EQ(preview("Write", {{"file_path", "/p"}, {"content", fits}}),
              (Lines{{Kind::header, "/p"}, {Kind::note, overwrite}, {Kind::added, fits}}));
}
