/*
 * Checks how a pull request's state is obtained from the gh tool and turned into a badge, and how
 * the book decides which folders to ask about next. The free functions form a chain: binary finds
 * the tool, classify judges one run by its exit code and output, parse reads the JSON, checks sums
 * up the rollup, and badge picks text, symbol and tone. GitHubStatusBook holds the state between
 * runs. A folder offered by due is marked with begin, and finish or release must follow to free
 * its slot. Times are passed in, so no test waits for a clock.
 */
#include "SkerrowKit/Agents/GitHubStatus.h"
#include "SkerrowKit/Agents/GitHubStatusBook.h"

#include "tests/support/TestSupport.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace skerrow;
using namespace skerrow::GitHubStatus;

namespace {

// A fixed moment that the tests move by adding seconds, fractions included.
const Date t0{1'800'000'000};

// The text fills both the first and the last member, so badges made from different texts never
// compare equal.
Badge someBadge(const std::string& text = "PR #1")
{
    return Badge{text, "arrow.triangle.pull", ActivityTone::neutral, text};
}

// The text has to be a JSON array, as get() throws for anything else.
std::vector<nlohmann::json> items(const char* json)
{
    return nlohmann::json::parse(json).get<std::vector<nlohmann::json>>();
}

}  // namespace

TEST(GitHubStatus, findsTheToolOnlyInItsFixedPlaces)
{
    // Recording the paths shows the order of the search and that it stops at the first hit:
    // /usr/bin is not asked once /usr/local/bin has matched.
    std::vector<std::string> asked;
    EXPECT_EQ(binary([&](const std::string& path) {
                  asked.push_back(path);
                  return path != "/home/linuxbrew/.linuxbrew/bin/gh";
              }),
              "/usr/local/bin/gh");
    EXPECT_EQ(asked, (std::vector<std::string>{"/home/linuxbrew/.linuxbrew/bin/gh", "/usr/local/bin/gh"}));
    EXPECT_EQ(binary([](const std::string& path) { return path == "/usr/bin/gh"; }), "/usr/bin/gh");
    EXPECT_FALSE(binary([](const std::string&) { return false; }));

    test::TempHome home;
    const auto script = home.path() / "gh";
    test::writeFile(script, "#!/bin/sh\n");
    // The file exists but has no execute permission yet, so existence alone must not be enough.
    EXPECT_FALSE(isExecutableFile(script.string()));
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    EXPECT_TRUE(isExecutableFile(script.string()));
    // A folder normally has the execute bit as well, so the check has to look at the file type
    // too.
    EXPECT_FALSE(isExecutableFile(home.path().string())) << "a folder is no tool";
}

TEST(GitHubStatus, usableFoldersAndPace)
{
    EXPECT_TRUE(isUsableFolder("/home/dev/shop-api"));
    EXPECT_FALSE(isUsableFolder("home/dev"));
    EXPECT_FALSE(isUsableFolder(""));
    // The length is given because the view would otherwise end at the null character, leaving the
    // valid path "/a".
    EXPECT_FALSE(isUsableFolder(std::string_view("/a\0b", 4)));
    // The slash counts: 1 + 4094 = 4095 characters is the longest path accepted, and one more is
    // refused.
    EXPECT_TRUE(isUsableFolder("/" + std::string(4094, 'a')));
    EXPECT_FALSE(isUsableFolder("/" + std::string(4095, 'a')));
    // Characters, not bytes: 4095 two-byte letters are still short enough.
    std::string accents = "/";
    for (int i = 0; i < 4094; ++i) accents += "é";
    EXPECT_TRUE(isUsableFolder(accents));

    // The first argument is required in every case. Beyond that, either the second one or a count
    // above zero is enough.
    EXPECT_TRUE(shouldPoll(true, true, 0));
    EXPECT_TRUE(shouldPoll(true, false, 1));
    EXPECT_FALSE(shouldPoll(true, false, 0));
    EXPECT_FALSE(shouldPoll(false, true, 3));

    // A folder never checked is due at once. After a check it is due again from exactly 120
    // seconds on.
    EXPECT_TRUE(isDue(std::nullopt, t0));
    EXPECT_FALSE(isDue(t0, t0 + 119.9));
    EXPECT_TRUE(isDue(t0, t0 + 120));
}

TEST(GitHubStatus, classifiesOneRun)
{
    const std::string pr = R"({"number":42,"title":"Fix"})";
    struct Case {
        const char* name;
        std::int32_t exitCode;
        std::string output;
        std::string errors;
        Outcome::Kind kind;
    };
    // The exit code decides first. With 0 the output must parse, and with 1 the error text must
    // contain the report, in upper or lower case. Any other code is a failure whatever was
    // printed: 15 fails with a good pull request in the output, and 2 fails with the very words
    // that count for 1.
    const Case cases[] = {
        {"pull request", 0, pr, "", Outcome::Kind::pr},
        {"no pull request", 1, "", "no pull requests found for branch \"feature/x\"\n", Outcome::Kind::noPR},
        {"report in capitals", 1, "", "No Pull Requests Found for branch \"x\"", Outcome::Kind::noPR},
        {"other error", 1, "", "could not determine base repo", Outcome::Kind::failure},
        {"report with another status", 2, "", "no pull requests found", Outcome::Kind::failure},
        {"terminated", 15, pr, "", Outcome::Kind::failure},
        {"not JSON", 0, "Welcome to GitHub CLI!", "", Outcome::Kind::failure},
        {"JSON without a number", 0, R"({"title":"x"})", "", Outcome::Kind::failure},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(classify(c.exitCode, c.output, c.errors).kind, c.kind);
    }
    // The table compares kinds only, so the content of the result is checked here.
    EXPECT_EQ(classify(0, pr, ""), Outcome::pr(PullRequest{42, "Fix", Review::none, Checks::none}));
}

TEST(GitHubStatus, readsTheToolsJson)
{
    EXPECT_EQ(parse(test::readFixture("GitHub/pr-view-ci-failed.json")),
              (PullRequest{42, "Corrige o login com SSO", Review::changesRequested, Checks::failing}));
    EXPECT_EQ(parse(test::readFixture("GitHub/pr-view-approved-running.json")),
              (PullRequest{7, "Cache de sessões", Review::approved, Checks::pending}));
    EXPECT_EQ(parse(test::readFixture("GitHub/pr-view-no-checks.json")),
              (PullRequest{1234, "", Review::none, Checks::none}));

    struct Case {
        const char* json;
        std::optional<PullRequest> expected;
    };
    // Only the number is required: it must be a whole JSON number above zero that fits the signed
    // type. So 42.0 is read as 42, while 1.5 and 18446744073709551615 (2^64 - 1) are refused.
    // Other members fall back on bad input: a title that is a number becomes empty, and a
    // lower-case "approved" is no review. One rollup item that is no object discards the whole
    // rollup, so the QUEUED beside the 3 does not make it pending.
    const Case cases[] = {
        {R"({"number":0})", std::nullopt},
        {R"({"number":-3})", std::nullopt},
        {R"({"number":"42"})", std::nullopt},
        {R"({"number":true})", std::nullopt},
        {R"({"number":1.5})", std::nullopt},
        {R"({"number":18446744073709551615})", std::nullopt},
        {R"({"title":"x"})", std::nullopt},
        {R"([{"number":1}])", std::nullopt},
        {R"({"number":42.0})", PullRequest{42, "", Review::none, Checks::none}},
        {R"({"number":5,"title":7,"reviewDecision":"approved"})", PullRequest{5, "", Review::none, Checks::none}},
        {R"({"number":5,"reviewDecision":"REVIEW_REQUIRED"})", PullRequest{5, "", Review::required, Checks::none}},
        {R"({"number":5,"reviewDecision":null,"statusCheckRollup":null})",
         PullRequest{5, "", Review::none, Checks::none}},
        {R"({"number":5,"statusCheckRollup":[{"status":"QUEUED"},3]})", PullRequest{5, "", Review::none, Checks::none}},
        {R"({"number":5,"statusCheckRollup":{"status":"QUEUED"}})", PullRequest{5, "", Review::none, Checks::none}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(parse(c.json), c.expected);
    }
}

TEST(GitHubStatus, outputLimitIsInclusive)
{
    const std::string head = R"({"number":9,"title":")";
    const std::string tail = R"("})";
    // The title is padded with whatever the limit leaves after head and tail, so the document has
    // exactly maxOutput bytes.
    const std::string exact = head + std::string(maxOutput - head.size() - tail.size(), 'x') + tail;
    ASSERT_EQ(exact.size(), maxOutput);
    // Asserted, because the next line reads through the optional.
    ASSERT_TRUE(parse(exact));
    EXPECT_EQ(parse(exact)->number, 9);
    // A trailing space is still valid JSON, so only the size limit can refuse this text.
    EXPECT_FALSE(parse(exact + " "));
}

TEST(GitHubStatus, combinesTheChecks)
{
    struct Case {
        const char* rollup;
        Checks expected;
    };
    // One failing item outweighs pending ones, and pending outweighs passing. Within an item, a
    // conclusion or state counts before status: SKIPPED with IN_PROGRESS passes, but an empty
    // conclusion leaves QUEUED to decide. Words are matched in capitals, and unknown, missing or
    // wrongly typed values count as passing, as "failure" in lower case does. Only an empty list
    // gives none.
    const Case cases[] = {
        {"[]", Checks::none},
        {R"([{"conclusion":"CANCELLED"}])", Checks::passing},
        {R"([{"conclusion":"SKIPPED","status":"IN_PROGRESS"}])", Checks::passing},
        {R"([{"conclusion":"","status":"QUEUED"}])", Checks::pending},
        {R"([{"state":"PENDING"},{"conclusion":"FAILURE"}])", Checks::failing},
        {R"([{"state":"SUCCESS"},{"status":"COMPLETED"}])", Checks::passing},
        {R"([{"state":"EXPECTED"}])", Checks::pending},
        {R"([{"state":"ERROR","conclusion":"SUCCESS"}])", Checks::failing},
        {R"([{"state":"SUCCESS","status":"IN_PROGRESS"}])", Checks::passing},
        {R"([{"conclusion":"TIMED_OUT"}])", Checks::failing},
        {R"([{"conclusion":"STARTUP_FAILURE"}])", Checks::failing},
        {R"([{"conclusion":"ACTION_REQUIRED"}])", Checks::failing},
        {R"([{"conclusion":"failure"}])", Checks::passing},
        {R"([{"name":"lint"},{}])", Checks::passing},
        {R"([{"status":7,"state":null}])", Checks::passing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rollup);
        EXPECT_EQ(checks(items(c.rollup)), c.expected);
    }
}

TEST(GitHubStatus, badgeTable)
{
    struct Case {
        Review review;
        Checks checks;
        const char* text;
        const char* symbol;
        ActivityTone tone;
    };
    // The rows show the precedence. Failing checks win over any review, then comes approved, which
    // keeps its tone while checks run and only adds to the text, then requested changes. Pending
    // checks come before a required review, so that one shows only when no check is running.
    const Case cases[] = {
        {Review::approved, Checks::failing, "PR #42 · CI falhou", "xmark.circle.fill", ActivityTone::danger},
        {Review::changesRequested, Checks::failing, "PR #42 · CI falhou", "xmark.circle.fill", ActivityTone::danger},
        {Review::approved, Checks::pending, "PR #42 · aprovado, CI rodando", "checkmark.circle.fill",
         ActivityTone::success},
        {Review::approved, Checks::passing, "PR #42 · aprovado", "checkmark.circle.fill", ActivityTone::success},
        {Review::approved, Checks::none, "PR #42 · aprovado", "checkmark.circle.fill", ActivityTone::success},
        {Review::changesRequested, Checks::pending, "PR #42 · pediram mudanças", "exclamationmark.circle.fill",
         ActivityTone::warning},
        {Review::required, Checks::pending, "PR #42 · CI rodando", "clock.fill", ActivityTone::neutral},
        {Review::none, Checks::pending, "PR #42 · CI rodando", "clock.fill", ActivityTone::neutral},
        {Review::required, Checks::passing, "PR #42 · aguardando revisão", "eye.fill", ActivityTone::neutral},
        {Review::none, Checks::passing, "PR #42", "arrow.triangle.pull", ActivityTone::neutral},
        {Review::none, Checks::none, "PR #42", "arrow.triangle.pull", ActivityTone::neutral},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Badge made = badge(PullRequest{42, "Fix login", c.review, c.checks});
        EXPECT_EQ(made, (Badge{c.text, c.symbol, c.tone, "PR #42: Fix login"}));
    }
    // Without a title, the last member is the bare number, with no colon left hanging.
    EXPECT_EQ(badge(PullRequest{42, "", Review::none, Checks::passing}),
              (Badge{"PR #42", "arrow.triangle.pull", ActivityTone::neutral, "PR #42"}));
    // This is 2^53 + 1, which a double cannot hold: a number that passed through one would end in
    // 2.
    EXPECT_EQ(badge(PullRequest{9007199254740993, "", Review::none, Checks::none}).text, "PR #9007199254740993");
}

TEST(GitHubStatusBook, dueFoldersRespectSlotsPaceAndOrder)
{
    GitHubStatusBook book;
    // A repeated folder is offered once, in the order given. due marks nothing by itself, so the
    // calls below can offer the same folders again.
    EXPECT_EQ(book.due({"/a", "/a", "/b"}, t0), (std::vector<std::string>{"/a", "/b"}));
    // Relative paths, paths with a null character and paths over the length limit are passed over
    // and take up no slot.
    EXPECT_EQ(book.due({"rel", std::string("/n\0l", 4), "/" + std::string(4095, 'x'), "/c"}, t0),
              (std::vector<std::string>{"/c"}));
    EXPECT_EQ(book.due({"/a", "/b", "/c"}, t0), (std::vector<std::string>{"/a", "/b"})) << "two slots";

    book.begin("/a");
    // The folder in flight is left out and also uses one of the two slots, so /c has to wait
    // although it is due.
    EXPECT_EQ(book.due({"/a", "/b", "/c"}, t0), (std::vector<std::string>{"/b"}));
    book.begin("/b");
    EXPECT_TRUE(book.due({"/a", "/b", "/c"}, t0).empty());
    // Giving up a check frees the slot without a time, so /b is due again at the same moment. With
    // /a still in flight, there is room for only one.
    book.release("/b");
    EXPECT_EQ(book.due({"/b", "/c"}, t0), (std::vector<std::string>{"/b"}));
    EXPECT_TRUE(book.entries.empty()) << "release records nothing";

    // Finishing both removes the mark and notes the time, from which the 120 seconds run.
    book.finish("/a", someBadge(), t0, false);
    EXPECT_TRUE(book.inFlight.empty());
    EXPECT_EQ(book.due({"/a"}, t0 + 119.9), std::vector<std::string>{});
    EXPECT_EQ(book.due({"/a"}, t0 + 120), std::vector<std::string>{"/a"});
}

TEST(GitHubStatusBook, failuresKeepTheLastGoodBadgeForLessThanTheStaleLimit)
{
    GitHubStatusBook book;
    book.begin("/a");
    book.finish("/a", someBadge(), t0, false);
    EXPECT_EQ(book.badge("/a"), someBadge());

    // The last argument marks a failed check. At 599 seconds since the last good one the badge
    // stays: the entry's first time moves on, which sets the pace, while the second stays at t0.
    book.finish("/a", std::nullopt, t0 + 599, true);
    EXPECT_EQ(book.entries.at("/a"), (GitHubStatusBook::Entry{someBadge(), t0 + 599, t0}));
    // At exactly 600 seconds the badge and the time of the last good check go together. The age
    // counts from that good check, not from the failure a second earlier, so repeated failures
    // cannot keep an old badge alive.
    book.finish("/a", std::nullopt, t0 + 600, true);
    EXPECT_EQ(book.entries.at("/a"), (GitHubStatusBook::Entry{std::nullopt, t0 + 600, std::nullopt}));

    // A good check brings it back; a good check without a pull request removes it at once.
    book.finish("/a", someBadge("PR #2"), t0 + 700, false);
    EXPECT_EQ(book.badge("/a"), someBadge("PR #2"));
    // No badge and no failure means there is no pull request. Both times move, which tells this
    // entry from one emptied by failures.
    book.finish("/a", std::nullopt, t0 + 800, false);
    EXPECT_EQ(book.entries.at("/a"), (GitHubStatusBook::Entry{std::nullopt, t0 + 800, t0 + 800}));

    // A failure for a folder never seen is recorded, so it waits a whole interval too.
    book.finish("/new", std::nullopt, t0, true);
    EXPECT_EQ(book.entries.at("/new"), (GitHubStatusBook::Entry{std::nullopt, t0, std::nullopt}));
    EXPECT_TRUE(book.due({"/new"}, t0 + 60).empty());
}

TEST(GitHubStatusBook, pruneKeepsInFlightMarks)
{
    GitHubStatusBook book;
    book.finish("/a", someBadge(), t0, false);
    book.finish("/b", someBadge(), t0, false);
    book.begin("/c");
    // Only the listed folders keep their entries, and /x, which has none, does not gain one.
    book.prune({"/b", "/x"});
    EXPECT_EQ(book.entries.size(), 1u);
    EXPECT_TRUE(book.entries.contains("/b"));
    book.prune({});
    EXPECT_TRUE(book.entries.empty());
    // The mark has to outlive the prune because the check is still running. Without it, due would
    // count a free slot and could offer /c a second time.
    EXPECT_EQ(book.inFlight, std::set<std::string>{"/c"});
    EXPECT_FALSE(book.badge("/a"));
}
