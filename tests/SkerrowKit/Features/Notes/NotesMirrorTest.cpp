#include "SkerrowKit/Features/Notes/NotesMirror.h"

#include <gtest/gtest.h>

using namespace skerrow;

namespace {

const std::string title = "<div><h1>Skerrow</h1></div>";

TEST(NotesMirrorTest, ShouldSendFollowsTheSwitchTheLastTextBlanksAndTheFailurePause)
{
    const Date now{1000};
    struct Case {
        bool enabled;
        std::string text;
        std::optional<std::string> lastSent;
        bool hasNote;
        std::optional<Date> lastFailure;
        bool send;
    };
    const std::vector<Case> cases = {
        {false, "texto", std::nullopt, true, std::nullopt, false},
        {true, "texto", std::string("texto"), true, std::nullopt, false},
        {true, "caf\xC3\xA9", std::string("cafe\xCC\x81"), true, std::nullopt, false},
        {true, " \n\t ", std::nullopt, false, std::nullopt, false},
        {true, " \n\t ", std::nullopt, true, std::nullopt, true},
        {true, "texto", std::nullopt, false, Date{1000 - 59}, false},
        {true, "texto", std::nullopt, false, Date{1000 - 60}, true},
        {true, "texto", std::string("outro"), false, std::nullopt, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NotesMirror::shouldSend(c.enabled, c.text, c.lastSent, c.hasNote, c.lastFailure, now), c.send)
            << c.text << " enabled " << c.enabled;
}

TEST(NotesMirrorTest, ErrorTexts)
{
    EXPECT_EQ(NotesMirror::errorMessage(-1743), "Sem permissão para o Notas");
    EXPECT_EQ(NotesMirror::errorMessage(-1), "Não foi possível escrever no Notas");
    EXPECT_EQ(NotesMirror::errorMessage(-1728), "Não foi possível escrever no Notas");
}

TEST(NotesMirrorTest, HtmlBodyHasTheTitleThenOneDivPerLine)
{
    EXPECT_EQ(NotesMirror::htmlBody(""), title + "<div><br></div>");
    EXPECT_EQ(NotesMirror::htmlBody("a\n\nb"), title + "<div>a</div><div><br></div><div>b</div>");
    EXPECT_EQ(NotesMirror::htmlBody("a\r\nb\n"), title + "<div>a</div><div>b</div><div><br></div>");
    EXPECT_EQ(NotesMirror::htmlBody("a\rb"), title + "<div>a\rb</div>");
    EXPECT_EQ(NotesMirror::htmlBody("1 < 2 & 3 > 2 &amp;"), title + "<div>1 &lt; 2 &amp; 3 &gt; 2 &amp;amp;</div>");
}

TEST(NotesMirrorTest, TheScriptEscapesTheBodyAndTheIdInsideTheirLiterals)
{
    const std::string source = NotesMirror::script("diz \"oi\" \\ fim", std::string("x-coredata://a\"b"));
    EXPECT_NE(source.find("    set noteBody to \"<div><h1>Skerrow</h1></div><div>diz \\\"oi\\\" \\\\ fim</div>\"\n"),
              std::string::npos);
    EXPECT_NE(source.find("    set targetID to \"x-coredata://a\\\"b\"\n"), std::string::npos);
    EXPECT_TRUE(source.starts_with("tell application \"Notes\"\n"));
    EXPECT_TRUE(source.ends_with("    end try\nend tell"));
    EXPECT_NE(
        source.find("is in {\"Recently Deleted\", \"Apagados Recentemente\"} then error \"apagada\" number -1728\n"),
        std::string::npos);
    EXPECT_EQ(std::count(source.begin(), source.end(), '\n'), 14);
    EXPECT_NE(NotesMirror::script("x", std::nullopt).find("    set targetID to \"\"\n"), std::string::npos);
}

}  // namespace
