/*
 * Checks how a tool call is boiled down to a file, counts of added and removed lines, and a short
 * summary. Text is first split into lines, the lines of old and new text are compared, and extract
 * picks per tool which input members feed that comparison. The summary joins the tool name with a
 * file or program name. The helpers are tested separately, so a failing extract row can be traced
 * to the step that broke.
 */
#include "SkerrowKit/Agents/ToolActivity.h"
#include "tests/SkerrowKit/Agents/AgentsTestSupport.h"

#include <gtest/gtest.h>

using namespace skerrow;

namespace {

using Input = std::map<std::string, std::string>;

ToolActivity activity(std::optional<std::string> file, int added, int removed, std::string summary)
{
    ToolActivity result;
    result.file = std::move(file);
    result.added = added;
    result.removed = removed;
    result.summary = std::move(summary);
    return result;
}

}  // namespace

TEST(ToolActivity, lineDiff)
{
    struct Case {
        const char* name;
        const char* old;
        const char* new_;
        std::pair<int, int> expected;
    };
    // The expected pair is lines added, then lines removed, counted against the longest run of
    // lines both texts share in order. In "interleaved" that is a, c, e: 4 - 3 = 1 added and 5 - 3
    // = 2 removed. A moved line counts once on either side.
    const Case cases[] = {
        {"a line appended", "a\nb", "a\nb\nc", {1, 0}},
        {"middle line replaced", "a\nb\nc", "a\nx\nc", {1, 1}},
        {"from nothing", "", "1\n2\n3\n4", {4, 0}},
        {"to nothing", "1\n2\n", "", {0, 2}},
        {"moved line", "a\nb\nc", "b\nc\na", {1, 1}},
        {"same text", "a\nb", "a\nb", {0, 0}},
        {"final line feed only", "a", "a\n", {0, 0}},
        {"blank lines count", "a\n\nb", "a\nb", {0, 1}},
        {"interleaved", "a\nb\nc\nd\ne", "a\nc\ne\nf", {1, 2}},
        {"repeated lines", "x\nx\nx", "x\ny\nx", {1, 1}},
        {"CR LF is no break of its own", "a\r\nb", "a\r\nc", {1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToolActivity::diff(c.old, c.new_), c.expected);
    }
}

TEST(ToolActivity, largeEditOfAFewLinesStaysExact)
{
    std::string old;
    for (int i = 0; i < 20000; ++i) old += "line " + std::to_string(i) + "\n";
    std::string changed = old;
    // The replaced text is 11 characters long with its line feed. One line out of 20000 becomes
    // two, so 10000 lines before it and 9999 after it are unchanged and the answer must be exactly
    // 2 added and 1 removed.
    changed.replace(changed.find("line 10000\n"), 11, "changed\nadded\n");
    EXPECT_EQ(ToolActivity::diff(old, changed), (std::pair<int, int>{2, 1}));
}

TEST(ToolActivity, linesSplitAtLineFeedsOnly)
{
    using Lines = std::vector<std::string_view>;
    // A final line feed ends the last line and does not open another, so "a\nb\n" is two lines and
    // "\n" is one empty line. A carriage return is ordinary text, which is why "a\rb\rc" stays one
    // line.
    EXPECT_EQ(ToolActivity::lines(""), Lines{});
    EXPECT_EQ(ToolActivity::lines("a\nb\n"), (Lines{"a", "b"}));
    EXPECT_EQ(ToolActivity::lines("a\n\n"), (Lines{"a", ""}));
    EXPECT_EQ(ToolActivity::lines("\n"), (Lines{""}));
    EXPECT_EQ(ToolActivity::lines("a\r\nb\r\nc").size(), 3u);
    EXPECT_EQ(ToolActivity::lines("a\rb\rc").size(), 1u);
}

TEST(ToolActivity, extractByTool)
{
    const std::string longName = "a-very-long-file-name-for-the-summary.ts";
    struct Case {
        const char* name;
        std::optional<std::string> tool;
        Input input;
        std::string json;
        std::optional<ToolActivity> expected;
    };
    // In the summing row the edits give 2 added and 1 removed, then 1 added, then nothing: a
    // missing or non-text string counts as empty, for 3 and 1 in total. One element that is no
    // object voids the whole list, so the valid edit beside it is not counted either.
    const Case cases[] = {
        {"Edit",
         "Edit",
         {{"file_path", "/home/dev/shop-api/a.ts"}, {"old_string", "a\nb"}, {"new_string", "a\nb\nc"}},
         "",
         activity("/home/dev/shop-api/a.ts", 1, 0, "Edit a.ts")},
        {"Edit without strings or file", "Edit", {}, "", activity(std::nullopt, 0, 0, "Edit")},
        {"MultiEdit sums its edits",
         "MultiEdit",
         {{"file_path", "/p/m.swift"}},
         R"({"file_path":"/p/m.swift","edits":[{"old_string":"a","new_string":"b\nc"},{"new_string":"d"},{"old_string":7}]})",
         activity("/p/m.swift", 3, 1, "MultiEdit m.swift")},
        {"MultiEdit without edits",
         "MultiEdit",
         {{"file_path", "/p/m.swift"}},
         R"({"file_path":"/p/m.swift"})",
         activity("/p/m.swift", 0, 0, "MultiEdit m.swift")},
        {"MultiEdit with an edit that is no object",
         "MultiEdit",
         {{"file_path", "/p/m"}},
         R"({"edits":[{"old_string":"a","new_string":"b"},3]})",
         activity("/p/m", 0, 0, "MultiEdit m")},
        {"MultiEdit with bad JSON", "MultiEdit", {}, "{", activity(std::nullopt, 0, 0, "MultiEdit")},
        {"Write counts lines",
         "Write",
         {{"file_path", "/p/w.txt"}, {"content", "1\n2\n3\n"}},
         "",
         activity("/p/w.txt", 3, 0, "Write w.txt")},
        {"Write with CR LF",
         "Write",
         {{"file_path", "/p/w.txt"}, {"content", "1\r2\r3"}},
         "",
         activity("/p/w.txt", 1, 0, "Write w.txt")},
        {"Read",
         "Read",
         {{"file_path", "/p/" + longName}},
         "",
         activity("/p/" + longName, 0, 0, "Read a-very-long-file-name-for-the-summ\u2026")},
        {"Bash program past assignments",
         "Bash",
         {{"command", "FOO=1 BAR=2 /usr/local/bin/npm test"}},
         "",
         activity(std::nullopt, 0, 0, "Bash npm")},
        {"Bash of assignments only", "Bash", {{"command", "FOO=1 BAR=2"}}, "", activity(std::nullopt, 0, 0, "Bash")},
        {"Bash without command", "Bash", {}, "", activity(std::nullopt, 0, 0, "Bash")},
        {"another tool", "Grep", {{"file_path", "/p/x"}}, "", activity(std::nullopt, 0, 0, "Grep")},
        {"long tool names stay whole",
         "mcp__github__create_pull_request_review",
         {},
         "",
         activity(std::nullopt, 0, 0, "mcp__github__create_pull_request_review")},
        {"no tool", std::nullopt, {{"file_path", "/p/x"}}, "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The text members a row names stand beside the rest of its JSON.
        nlohmann::json input = test::jsonValue(c.json);
        // These members overwrite a key of the same name in the JSON. In the row with an edit that
        // is no object, the file path gets in only here.
        for (const auto& [key, text] : c.input) input[key] = text;
        EXPECT_EQ(ToolActivity::extract(c.tool, input), c.expected);
    }
}

TEST(ToolActivity, summaryAndProgram)
{
    EXPECT_EQ(ToolActivity::short_("Edit", std::nullopt), "Edit");
    EXPECT_EQ(ToolActivity::short_("Edit", ""), "Edit");
    // Leading line feeds are skipped and the first line after them is trimmed.
    EXPECT_EQ(ToolActivity::short_("Edit", "\n\n  a.ts \nb"), "Edit a.ts");
    // A line of blanks is taken as that first line and trims to nothing, so the "b" below it is
    // not used.
    EXPECT_EQ(ToolActivity::short_("Edit", " \nb"), "Edit");
    EXPECT_EQ(ToolActivity::short_("Read", std::string(35, 'x')), "Read " + std::string(35, 'x'));
    // The whole summary holds at most 40 characters: "Read " takes 5, so 35 fit. With 36, the
    // detail is cut to 34 and the ellipsis takes the last place.
    EXPECT_EQ(ToolActivity::short_("Read", std::string(36, 'x')), "Read " + std::string(34, 'x') + "\u2026");

    EXPECT_EQ(ToolActivity::program(std::nullopt), std::nullopt);
    EXPECT_EQ(ToolActivity::program("  git\tstatus"), "git");
    // Assignments before the program are passed over, a line feed separates words like a space
    // does, and only the last part of the path is kept.
    EXPECT_EQ(ToolActivity::program("A=1\n/bin/ls -la"), "ls");
    EXPECT_EQ(ToolActivity::program(" \t\n"), std::nullopt);
    EXPECT_EQ(ToolActivity::program("./scripts/run"), "run");
}
