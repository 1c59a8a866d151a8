/*
 * Checks how a session gets a short title from its prompt, how scratch folder names are
 * recognised, and how the two combine: the displayed title is the project name unless that is
 * empty or a scratch name, and then the prompt is used. The board's one-line text follows similar
 * but not equal cutting rules.
 */
#include "SkerrowKit/Agents/SessionTitle.h"
#include "SkerrowKit/Agents/SessionBoard.h"

#include <gtest/gtest.h>

using namespace skerrow;

namespace {

std::string repeated(const char* piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

}  // namespace

TEST(SessionTitle, titleFromPrompt)
{
    // The first line with visible text wins, and 48 characters is the limit, ellipsis included: 49
    // become 47 plus the ellipsis. The accented rows show that characters are counted, not bytes
    // or code points.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"\n  \n\t  fix the login page  \nand the tests", "fix the login page"},
        {"\r\n\u2028\u00A0corrigir\u2003", "corrigir"},
        {"   \n\t\n\u2029 ", std::nullopt},
        {"", std::nullopt},
        {std::string(48, 'a'), std::string(48, 'a')},
        {std::string(49, 'a'), std::string(47, 'a') + "\u2026"},
        {repeated("é", 49), repeated("é", 47) + "\u2026"},
        {repeated("e\u0301", 48), repeated("e\u0301", 48)},
    };
    for (const auto& [prompt, title] : cases) {
        SCOPED_TRACE(prompt);
        EXPECT_EQ(SessionTitle::trim(prompt), title);
    }
}

TEST(SessionTitle, scratchFolders)
{
    // A scratch name is a lower-case prefix, a full date and one closing run of hex digits in
    // either case; "xyz", an empty run or a further "-x" rules it out.
    const std::pair<const char*, bool> cases[] = {
        {"scratch-2025-06-01-a1b2c3", true},
        {"scratch-2025-06-01-ABCDEF0", true},
        {"scratch-2025-06-01-xyz", false},
        {"Scratch-2025-06-01-abc", false},
        {"scratch-25-06-01-abc", false},
        {"scratch-2025-06-01-", false},
        {"my-scratch-2025-06-01-abc", false},
        {"scratch-2025-06-01-abc-x", false},
        {"shop-api", false},
        {"", false},
    };
    for (const auto& [name, scratch] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(SessionTitle::isScratch(name), scratch);
    }
}

TEST(SessionTitle, displayedTitle)
{
    struct Case {
        const char* project;
        std::optional<std::string> prompt;
        const char* title;
    };
    // A scratch folder with no usable prompt becomes "Conversa", whereas an empty project with
    // none stays empty.
    const Case cases[] = {
        {"shop-api", "fix it", "shop-api"},
        {"scratch-2025-06-01-a1b2c3", std::nullopt, "Conversa"},
        {"scratch-2025-06-01-a1b2c3", "  \n", "Conversa"},
        {"scratch-2025-06-01-a1b2c3", "\nfix the login\nnow", "fix the login"},
        {"scratch-2025-06-01-xyz", "fix it", "scratch-2025-06-01-xyz"},
        {"Scratch-2025-06-01-abc", "fix it", "Scratch-2025-06-01-abc"},
        {"", "fix it", "fix it"},
        {"", std::nullopt, ""},
        {"", " ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.project);
        EXPECT_EQ(SessionTitle::display(c.project, c.prompt), c.title);
    }
}

TEST(SessionTitle, oneLineLooksAtTheFirstLineOnly)
{
    // Leading line feeds are skipped, but a first line of spaces ends the search with no result.
    // The limit is 60 after trimming, so 61 become 59 plus the ellipsis.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"  Run the tests  \nthen deploy", "Run the tests"},
        {"\n\nRun\r\nthen", "Run"},
        {"   \nwords on the second line", std::nullopt},
        {"", std::nullopt},
        {"\u2028", std::nullopt},
        {"a\u0085b", "a"},
        {"a\u000Bb", "a"},
        {std::string(60, 'x'), std::string(60, 'x')},
        {std::string(61, 'x'), std::string(59, 'x') + "\u2026"},
        {"\t" + std::string(61, 'x') + "\t", std::string(59, 'x') + "\u2026"},
    };
    for (const auto& [text, line] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(SessionBoard::oneLine(text), line);
    }
}
