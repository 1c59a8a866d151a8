/*
 * Checks that the git branch of a session's folder is read in the background, kept for fifteen
 * seconds and then read anew. The first test goes through the sessions service with hook events,
 * the second asks a cache directly. Both use a real repository and switch its branch, so an answer
 * served from memory can be told from a fresh read.
 */
#include "Skerrow/Agents/GitPlaceCache.h"

#include "tests/Skerrow/Agents/SessionFeedsFixture.h"

using namespace skerrow;
using namespace skerrow::test;
namespace fs = std::filesystem;

namespace {

class GitPlaceCacheTest : public SessionFeedsFixture {
protected:
    /// A repository in the test's home with one commit on "main".
    GitPlaceCacheTest() : repo(home.path() / "repo")
    {
        fs::create_directories(repo);
        git({"init", "-q"});
        git({"commit", "-q", "--allow-empty", "-m", "first"});
    }

    void git(std::vector<std::string> arguments) const
    {
        // Identity and first branch are given on the command line and the system configuration is
        // turned off, so commits work and the branch is "main" whatever the machine's git
        // settings. The -c options have to come before the subcommand.
        std::vector<std::string> argv = {
            "/usr/bin/git",           "-C", repo.string(), "-c", "user.name=T", "-c", "user.email=t@example.com", "-c",
            "init.defaultBranch=main"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        ChildProcess child(argv, "", {.environment = {{"GIT_CONFIG_NOSYSTEM", "1"}}});
        ASSERT_TRUE(child.finish());
        ASSERT_EQ(child.exitCode(), 0);
    }

    const fs::path repo;
};

}  // namespace

TEST_F(GitPlaceCacheTest, theGitPlaceOfASessionsFolderIsReadAndKeptFifteenSeconds)
{
    service.start();
    // The session works one level below the repository's root, so the place has to be found from a
    // parent folder.
    const std::string event = R"({"hook_event_name":"Stop","session_id":"g1","cwd":")" + (repo / "src").string() +
                              R"("})";
    sendHookEvent(event);
    ASSERT_TRUE(waitUntil([&] { return hasSession("g1") && session("g1")->gitPlace; }));
    EXPECT_EQ(session("g1")->gitPlace, (GitPlace{"main", std::nullopt}));

    git({"checkout", "-q", "-b", "feature/x"});
    scheduler.advance(14);
    sendHookEvent(event);
    // This wait is meant to run out: it gives a wrongly started read the time to show itself.
    EXPECT_FALSE(waitUntil([&] { return session("g1")->gitPlace->branch != "main"; }, 300)) << "read again within 15 s";
    std::vector<std::string> published;
    QObject::connect(&service, &SessionsService::sessionsChanged, [&](const std::vector<AgentSession>& sessions) {
        published.push_back(sessions.at(0).gitPlace->branch.value_or(""));
    });
    // The fourteen seconds from before plus this one reach the limit, so the next event causes a
    // new read.
    scheduler.advance(1);
    sendHookEvent(event);
    ASSERT_TRUE(waitUntil([&] { return session("g1")->gitPlace->branch == "feature/x"; }));
    // The event may be published with the old place while the new one is read, or together with it when the read
    // is quick; never with nothing in between.
    ASSERT_FALSE(published.empty());
    EXPECT_EQ(published.back(), "feature/x");
    // Writing i + 1 on the left avoids subtracting from an unsigned size. Only the last entry may
    // differ from "main".
    for (std::size_t i = 0; i + 1 < published.size(); ++i) EXPECT_EQ(published[i], "main") << i;
}

TEST_F(GitPlaceCacheTest, aFolderNoSessionWorksInIsForgottenAndReadAnew)
{
    // A cache of its own: the fixture's service keeps only its own sessions' folders in its cache.
    GitPlaceCache places([this] { return now(); });
    QSignalSpy changed(&places, &GitPlaceCache::changed);
    // The call returns at once with nothing but also starts the read, whose end the changed signal
    // reports.
    EXPECT_EQ(places.place(repo.string(), now()), std::nullopt) << "nothing kept before the first read";
    ASSERT_TRUE(waitUntil([&] { return changed.count() == 1; }));
    EXPECT_EQ(places.place(repo.string(), now()), (GitPlace{"main", std::nullopt}));

    places.keepOnly({"/elsewhere"});
    git({"checkout", "-q", "-b", "feature/y"});
    // The clock has not moved since the first read, so a place still kept would have been served
    // as "main" here.
    EXPECT_EQ(places.place(repo.string(), now()), std::nullopt) << "forgotten, not served from before";
    ASSERT_TRUE(waitUntil([&] { return changed.count() == 2; }));
    EXPECT_EQ(places.place(repo.string(), now()), (GitPlace{"feature/y", std::nullopt}));
}
