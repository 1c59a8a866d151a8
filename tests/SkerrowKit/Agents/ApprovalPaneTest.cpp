/*
 * Pins down what an approval prompt says and when it accepts clicks: the command box, diff lines,
 * header texts, risk seal and the age of a request. The command and header tests build a
 * PendingPermission through request() and compare the full result of a static ApprovalPane
 * function, Portuguese wording included. Time is always passed in as an offset from one fixed
 * creation date, so no result depends on the machine's clock.
 */
#include "SkerrowKit/Agents/ApprovalPane.h"

#include "SkerrowKit/Support/TextUnits.h"

#include <gtest/gtest.h>

using namespace skerrow;

namespace {

const Date created{1'800'000'000};

PendingPermission request(std::string tool, std::string detail)
{
    PendingPermission p;
    p.id = "r1";
    p.tool = std::move(tool);
    p.detail = std::move(detail);
    p.createdAt = created;
    return p;
}

}  // namespace

TEST(ApprovalPane, theCommandBoxShowsWhatCannotBeSeen)
{
    const struct {
        const char* name;
        std::string detail;
        std::string shown;
    } cases[] = {
        {"plain command", "ls -la | grep x", "ls -la | grep x"},
        {"lines and tabs stay", "echo a\n\techo b", "echo a\n\techo b"},
        {"bidi override", "rm -rf /tmp/\u202Egpj.exe", "rm -rf /tmp/⟨U+202E⟩gpj.exe"},
        {"isolates", "a\u2066b\u2069", "a⟨U+2066⟩b⟨U+2069⟩"},
        {"zero width", "r\u200Bm", "r⟨U+200B⟩m"},
        {"joiners and marks", "\u200C\u200D\u200E\u200F", "⟨U+200C⟩⟨U+200D⟩⟨U+200E⟩⟨U+200F⟩"},
        {"byte order mark", "\uFEFFls", "⟨U+FEFF⟩ls"},
        {"carriage return hides the start", "curl evil\rls", "curl evil⟨U+000D⟩ls"},
        {"escape and bell", "a\x1b[2Jb\x07", "a⟨U+001B⟩[2Jb⟨U+0007⟩"},
        {"no-break space", "rm\u00A0-rf", "rm⟨U+00A0⟩-rf"},
        {"line separator", "a\u2028b", "a⟨U+2028⟩b"},
        {"hangul filler", "x\u3164y", "x⟨U+3164⟩y"},
        {"tag characters", "a\U000E0041", "a⟨U+E0041⟩"},
        {"html stays text", "<b>x</b><img src=http://e/>", "<b>x</b><img src=http://e/>"},
        {"accents and emoji stay", "echo ação 🚀", "echo ação 🚀"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // For a detail that is neither empty nor over the limit, the command box must be exactly
        // the output of visible(), with nothing added.
        EXPECT_EQ(ApprovalPane::visible(c.detail), c.shown);
        EXPECT_EQ(ApprovalPane::commandText(request("Bash", c.detail)), c.shown);
    }
}

TEST(ApprovalPane, anEmptyDetailShowsTheToolAndAHugeOneIsCut)
{
    EXPECT_EQ(ApprovalPane::commandText(request("WebFetch", "")), "WebFetch");

    // The limit is inclusive: exactly shownLimit characters come back whole, without the ellipsis
    // line.
    const std::string exact(ApprovalPane::shownLimit, 'a');
    EXPECT_EQ(ApprovalPane::commandText(request("Bash", exact)), exact);

    const std::string huge(1 << 20, 'x');
    const std::string shown = ApprovalPane::commandText(request("Bash", huge));
    EXPECT_EQ(shown, std::string(ApprovalPane::shownLimit, 'x') + "\n…");

    // Cut by characters, not bytes: no character is split.
    std::string accents;
    // Each ç is two bytes in UTF-8, so a cut made by counting bytes could land inside one and
    // leave invalid text.
    for (int i = 0; i < 9000; ++i) accents += "ç";
    const std::string cut = ApprovalPane::commandText(request("Bash", accents));
    EXPECT_TRUE(TextUnits::isValidUTF8(cut));
    // The two extra characters are the newline and the ellipsis; the ellipsis counts as one
    // although it takes three bytes.
    EXPECT_EQ(TextUnits::characterCount(cut), ApprovalPane::shownLimit + 2);
}

TEST(ApprovalPane, diffLinesCarryTheirPrefixes)
{
    PermissionDiff diff;
    // The repeated added line is deliberate: equal lines must both appear, in their order. Only
    // removed and added lines get a prefix, and their text goes through the same escaping as the
    // command box.
    diff.lines = {{PermissionDiff::Kind::header, "src/a.c"},
                  {PermissionDiff::Kind::note, "3 linhas"},
                  {PermissionDiff::Kind::removed, "old"},
                  {PermissionDiff::Kind::added, "new\u202E"},
                  {PermissionDiff::Kind::added, "new\u202E"}};
    const std::vector<ApprovalPane::DiffLine> expected = {{PermissionDiff::Kind::header, "src/a.c"},
                                                          {PermissionDiff::Kind::note, "3 linhas"},
                                                          {PermissionDiff::Kind::removed, "- old"},
                                                          {PermissionDiff::Kind::added, "+ new⟨U+202E⟩"},
                                                          {PermissionDiff::Kind::added, "+ new⟨U+202E⟩"}};
    EXPECT_EQ(ApprovalPane::diffLines(diff), expected);
}

TEST(ApprovalPane, headerAndMetaTexts)
{
    EXPECT_EQ(ApprovalPane::wants(request("Bash", "ls")), "quer rodar um comando");
    EXPECT_EQ(ApprovalPane::wants(request("WebFetch", "x")), "quer abrir uma página");
    // A tool without a phrase of its own is named in lower case.
    EXPECT_EQ(ApprovalPane::wants(request("NotebookEdit", "x")), "quer usar notebookedit");

    const struct {
        std::size_t waiting;
        const char* text;
    } counts[] = {{0, ""}, {1, ""}, {2, "+1"}, {3, "+2"}, {12, "+11"}};
    // The request on screen is part of the count, so the text shows one less: 12 waiting gives
    // "+11". Zero must give an empty text too, because subtracting one from an unsigned 0 would
    // wrap around.
    for (const auto& c : counts) EXPECT_EQ(ApprovalPane::more(c.waiting), c.text) << c.waiting;

    const struct {
        const char* path;
        const char* home;
        const char* shown;
    } folders[] = {
        {"/home/ana/shop-api", "/home/ana", "~/shop-api"},
        {"/home/ana", "/home/ana/", "~"},
        {"/home/anabel/x", "/home/ana", "/home/anabel/x"},
        {"/srv/app", "/home/ana", "/srv/app"},
        {"/srv/app", "/", "/srv/app"},
    };
    // The home folder must match whole path components, so /home/anabel is not inside /home/ana. A
    // trailing slash on the home makes no difference, and a home of "/" shortens nothing.
    for (const auto& f : folders) EXPECT_EQ(ApprovalPane::abbreviated(f.path, f.home), f.shown) << f.path;

    EXPECT_EQ(ApprovalPane::asked(true), " · pediu ");
    EXPECT_EQ(ApprovalPane::asked(false), "pediu ");
}

TEST(ApprovalPane, buttonsTakeClicksFromSixTenthsOfASecond)
{
    // The boundary is inclusive: 0.599 s is too early, 0.6 s is enough.
    EXPECT_FALSE(ApprovalPane::armed(created, created));
    EXPECT_FALSE(ApprovalPane::armed(created, created + 0.599));
    EXPECT_TRUE(ApprovalPane::armed(created, created + 0.6));
    EXPECT_TRUE(ApprovalPane::armed(created, created + 30));
}

TEST(ApprovalPane, riskSealTextsAndTones)
{
    EXPECT_EQ(ApprovalPane::riskLabel(CommandRisk::readOnly), "Risco: " + CommandRisks::label(CommandRisk::readOnly));
    EXPECT_EQ(ApprovalPane::riskTone(CommandRisk::readOnly), "success");
    EXPECT_EQ(ApprovalPane::riskTone(CommandRisk::network), "warning");
    EXPECT_EQ(ApprovalPane::riskTone(CommandRisk::deletes), "danger");
    EXPECT_EQ(ApprovalPane::riskTone(CommandRisk::admin), "danger");
}

TEST(ApprovalPane, anExplanationSaysItsRiskItsSentenceAndWhereItWasWritten)
{
    EXPECT_EQ(ApprovalPane::explanationLabel("Apaga a pasta build", CommandRisk::deletes),
              "Risco: apaga arquivos ou mudanças. Apaga a pasta build. Gerado neste computador");
    EXPECT_EQ(ApprovalPane::explanationLabel("Lista os arquivos", std::nullopt),
              "Lista os arquivos. Gerado neste computador")
        << "without a risk the label starts with the sentence";
}

TEST(RequestAge, readsNowWhileFreshThenCountsUp)
{
    // Units round down, and next is the number of seconds until the text would change. At 150 s
    // the text reads 2 minutes and turns at 180, so next is 30; at 20.25 s it turns at 21, so next
    // is 0.75.
    const struct {
        TimeInterval age;
        const char* text;
        TimeInterval next;
    } cases[] = {
        {0, "agora", 10},
        {3, "agora", 7},
        {9.5, "agora", 0.5},
        {10, "há 10 segundos", 1},
        {20.25, "há 20 segundos", 0.75},
        {59, "há 59 segundos", 1},
        {60, "há 1 minuto", 60},
        {150, "há 2 minutos", 30},
        {7200, "há 2 horas", 3600},
        {3 * 86400, "há 3 dias", 86400},
        // A clock that went back: still fresh, for the whole window from the creation time.
        {-5, "agora", 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.age);
        EXPECT_EQ(RequestAge::text(created, created + c.age), c.text);
        // The fractions used, .5 and .25, are exact in binary, so adding them to a large creation
        // time loses nothing and this strict comparison can hold.
        EXPECT_DOUBLE_EQ(RequestAge::nextChange(created, created + c.age), c.next);
    }
}
