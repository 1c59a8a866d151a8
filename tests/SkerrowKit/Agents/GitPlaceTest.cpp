/*
 * Checks how a folder becomes a git branch and worktree name, first with the text parsers on
 * literal strings, then with GitPlace::read on folders on disk. The parsers cover the contents of
 * HEAD, the pointer held by a ".git" file, the name taken from a git directory and the cleaning of
 * shown text. The disk tests share a fixture that runs the real git under a temporary home, and
 * write by hand the files git would not produce. Where the amount of work matters, read is given a
 * counting file system so that a test can bound its queries and reads.
 */
#include "SkerrowKit/Agents/GitPlace.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sys/stat.h>

using namespace skerrow;
namespace fs = std::filesystem;

namespace {

// Leaving out the worktree means none is expected, so comparing with place("main") also checks
// that read reported no worktree name.
GitPlace place(std::optional<std::string> branch, std::optional<std::string> worktree = std::nullopt)
{
    return GitPlace{std::move(branch), std::move(worktree)};
}

/// The real file system, with some files that cannot be read and a count of what was asked.
class CountingFiles : public GitPlace::Files {
public:
    // Paths are matched as exact strings, so an entry must be spelled the way read builds it.
    std::set<std::string> unreadable;
    // Mutable because the overrides below are const, as the interface demands, yet have to count.
    mutable int kindQueries = 0;
    mutable int reads = 0;

    Kind kind(const std::string& path) const override
    {
        ++kindQueries;
        return system().kind(path);
    }
    std::optional<std::string> read(const std::string& path) const override
    {
        ++reads;
        // A refused read has already been counted, and kind still reports the real type, so the
        // caller sees a file that exists but gives no contents.
        if (unreadable.contains(path)) return std::nullopt;
        return system().read(path);
    }
};

/// Repositories made by the real git under a temporary home, so no user or system configuration leaks in.
class GitPlaceRepositories : public testing::Test {
protected:
    // Must stay declared before root, which is initialised from it; members are initialised in
    // declaration order.
    test::TempHome home;
    const fs::path root = home.path();

    // Runs one git command in the folder and returns what it printed, final line feed included. A
    // failure is recorded without stopping the test. The arguments must start with the subcommand,
    // which also names the command in the failure message.
    std::string git(const fs::path& folder, std::vector<std::string> arguments)
    {
        // Commits need an identity, the tests expect the first branch to be "main", and git by
        // default refuses to clone a submodule from a local path unless the file protocol is
        // allowed.
        std::vector<std::string> argv = {"/usr/bin/git",
                                         "-C",
                                         folder.string(),
                                         "-c",
                                         "user.name=Tester",
                                         "-c",
                                         "user.email=t@example.com",
                                         "-c",
                                         "init.defaultBranch=main",
                                         "-c",
                                         "protocol.file.allow=always"};
        // The -C and -c options belong to git itself, so they have to come before the subcommand.
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        test::ChildProcess child(argv, "", {.environment = {{"GIT_CONFIG_NOSYSTEM", "1"}}});
        EXPECT_TRUE(child.finish());
        EXPECT_EQ(child.exitCode(), 0) << "git " << arguments.front();
        return child.output();
    }

    // Makes a repository on branch "main" with one commit. The commit is needed because adding a
    // branch or worktree, detaching and asking for the id of HEAD all need something to point at.
    fs::path repository(const std::string& name)
    {
        const fs::path folder = root / name;
        fs::create_directories(folder);
        git(folder, {"init", "-q"});
        test::writeFile(folder / "README", "hello\n");
        git(folder, {"add", "README"});
        git(folder, {"commit", "-q", "-m", "first"});
        return folder;
    }
};

}  // namespace

// A ref under refs/heads/ loses that prefix, a ref elsewhere keeps its full name, and a bare
// object id is shortened to seven digits.
TEST(GitPlace, branchFromHead)
{
    // The cut to 80 counts characters, not bytes: 79 letters plus "é" are 81 bytes but 80
    // characters and stay whole, while 200 letters become 80. The name ".invalid" is what git
    // leaves in HEAD when its refs live in a reftable, so it is no branch. Five hex digits are too
    // few for an id, and a "g" rules one out.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"ref: refs/heads/feature/x\n", "feature/x"},
        {"ref:refs/heads/feature/x", "feature/x"},
        {"  ref: \t refs/heads/main \t\n\n", "main"},
        {"ref: refs/remotes/origin/main\n", "refs/remotes/origin/main"},
        {"ref: refs/heads/.invalid\n", std::nullopt},
        {"ref: refs/heads/\n", std::nullopt},
        {"ref:", std::nullopt},
        {"ref: refs/heads/\u202Eevil\u200B\n", "evil"},
        {"ref: refs/heads/" + std::string(200, 'b'), std::string(80, 'b')},
        {"ref: refs/heads/" + std::string(79, 'b') + "é", std::string(79, 'b') + "é"},
        {"0123456789abcdef0123456789ABCDEF01234567\n", "0123456"},
        {"abcdef1", "abcdef1"},
        {"abcde", std::nullopt},
        {"abcdefg1234567", std::nullopt},
        {"", std::nullopt},
        {"garbage", std::nullopt},
    };
    for (const auto& [head, expected] : cases) {
        // The trace is cut so that the 200-letter case does not flood a failure report.
        SCOPED_TRACE(head.substr(0, 60));
        EXPECT_EQ(GitPlace::branchFromHead(head), expected);
    }
}

TEST(GitPlace, gitdirAndWorktreeName)
{
    // The prefix is matched with its case, and blanks are trimmed at both ends only. A line feed
    // inside stays part of the path, so a pointer with a second line names a place that does not
    // exist. Relative paths come back unresolved.
    const std::pair<const char*, std::optional<std::string>> pointers[] = {
        {"gitdir: /r/.git/worktrees/fix-login\n", "/r/.git/worktrees/fix-login"},
        {"gitdir:../.git/modules/lib", "../.git/modules/lib"},
        {"  gitdir: \t/a b/c \t\n", "/a b/c"},
        {"gitdir:\n", std::nullopt},
        {"gitdir:   ", std::nullopt},
        {"GITDIR: /x", std::nullopt},
        {"/r/.git", std::nullopt},
        {"gitdir: /a\n/b\n", "/a\n/b"},
    };
    for (const auto& [file, expected] : pointers) {
        SCOPED_TRACE(file);
        EXPECT_EQ(GitPlace::gitdir(file), expected);
    }

    // The name is the component after "worktrees". A trailing slash or a "." changes nothing,
    // while "fix-login/.." climbs back to the worktrees folder and leaves no name. A name made
    // only of invisible characters counts as none, and 100 letters are cut to 80.
    const std::pair<std::string, std::optional<std::string>> names[] = {
        {"/r/.git/worktrees/fix-login", "fix-login"},
        {"/r/.git/worktrees/fix-login/", "fix-login"},
        {"/r/.git/worktrees/./fix-login", "fix-login"},
        {"/r/.git/worktrees/fix-login/..", std::nullopt},
        {"/r/.git", std::nullopt},
        {"/r/.git/modules/lib", std::nullopt},
        {"worktrees/x", "x"},
        {"/r/.git/worktrees/\u0007\u200E", std::nullopt},
        {"/r/.git/worktrees/" + std::string(100, 'w'), std::string(80, 'w')},
    };
    for (const auto& [gitdir, expected] : names) {
        SCOPED_TRACE(gitdir);
        EXPECT_EQ(GitPlace::worktreeName(gitdir), expected);
    }
}

TEST(GitPlace, labelAndClean)
{
    EXPECT_EQ(place("main").label(), "⎇ main");
    EXPECT_EQ(place("main", "fix-login").label(), "⎇ main · worktree fix-login");
    // A worktree named like its branch is not repeated.
    EXPECT_EQ(place("w", "w").label(), "⎇ w");
    EXPECT_EQ(place(std::nullopt, "w").label(), "worktree w");
    // With neither part there is no label at all, not an empty one.
    EXPECT_FALSE(place(std::nullopt).label());

    // Controls, format marks, line and paragraph separators, private use and unassigned scalars go; the rest stay.
    EXPECT_EQ(GitPlace::clean("a\tb\u202Ec\u2028d\u2029e\uE000f\U000E0001g\U0010FFFEh\u0378ié 中 🙂"),
              "abcdefghié 中 🙂");
    // The limit of 80 belongs to branchFromHead and worktreeName; a caller of clean alone must
    // expect text of full length.
    EXPECT_EQ(GitPlace::clean(std::string(100, 'x')), std::string(100, 'x')) << "clean does not cut";
    EXPECT_EQ(GitPlace::clean(""), "");
}

TEST_F(GitPlaceRepositories, branchesOfRealRepositories)
{
    const fs::path repo = repository("shop");
    git(repo, {"checkout", "-q", "-b", "feature/x"});
    fs::create_directories(repo / "a" / "b" / "c");
    EXPECT_EQ(GitPlace::read(repo.string()), place("feature/x"));
    EXPECT_EQ(GitPlace::read((repo / "a" / "b" / "c").string()), place("feature/x")) << "three levels below";
    // The path climbs through ".." and ends in a slash; neither may throw the upward search off.
    EXPECT_EQ(GitPlace::read((repo / "a" / ".." / "a" / "b" / "").string()), place("feature/x"));

    const std::string commit = git(repo, {"rev-parse", "HEAD"});
    git(repo, {"checkout", "-q", "--detach"});
    // With HEAD detached the short commit id takes the place of the branch. Taking seven
    // characters also drops the line feed that git printed after the id.
    EXPECT_EQ(GitPlace::read(repo.string()), place(commit.substr(0, 7)));
}

TEST_F(GitPlaceRepositories, linkedWorktreesAndSubmodules)
{
    const fs::path repo = repository("shop");
    git(repo, {"branch", "fix-login"});
    // In a linked worktree ".git" is a file that points into shop/.git/worktrees/wt-fix. That
    // folder's HEAD gives the branch and its path gives the worktree name.
    git(repo, {"worktree", "add", "-q", (root / "wt-fix").string(), "fix-login"});
    git(repo, {"worktree", "add", "-q", "-b", "same", (root / "same").string()});
    EXPECT_EQ(GitPlace::read((root / "wt-fix").string()), place("fix-login", "wt-fix"));
    EXPECT_EQ(place("fix-login", "wt-fix").label(), "⎇ fix-login · worktree wt-fix");
    // read still reports both names when they are equal; it is label that folds them into one.
    EXPECT_EQ(GitPlace::read((root / "same").string()), place("same", "same"));
    EXPECT_EQ(GitPlace::read(repo.string()), place("main")) << "the main working copy has no worktree name";

    const fs::path library = repository("lib");
    // The submodule is cloned from this repository and checks out its current branch, which is how
    // "stable" reaches vendor/lib.
    git(library, {"checkout", "-q", "-b", "stable"});
    git(repo, {"submodule", "add", "-q", library.string(), "vendor/lib"});
    // Guards the premise: if git made a directory here, the checks below would no longer go
    // through a pointer file. The pointer leads under "modules", not "worktrees", so no worktree
    // name is expected.
    ASSERT_EQ(fs::status(repo / "vendor" / "lib" / ".git").type(), fs::file_type::regular);
    EXPECT_EQ(GitPlace::read((repo / "vendor" / "lib").string()), place("stable")) << "the inner repository wins";
    const std::string commit = git(library, {"rev-parse", "HEAD"});
    // The recorded commit is already checked out, so --force is needed to make git run the
    // checkout anyway, and that checkout detaches HEAD.
    git(repo, {"submodule", "update", "-q", "--checkout", "--force"});
    EXPECT_EQ(GitPlace::read((repo / "vendor" / "lib").string()), place(commit.substr(0, 7))) << "detached";
}

TEST_F(GitPlaceRepositories, gitFilesPointingElsewhere)
{
    const fs::path repo = repository("shop");
    git(repo, {"checkout", "-q", "-b", "topic"});

    const fs::path absolute = root / "elsewhere";
    fs::create_directories(absolute / "deep");
    test::writeFile(absolute / ".git", "gitdir: " + (repo / ".git").string() + "\n");
    // The search starts one level below the pointer file, so it has to climb first and follow the
    // pointer after.
    EXPECT_EQ(GitPlace::read((absolute / "deep").string()), place("topic"));

    const fs::path relative = root / "rel";
    fs::create_directories(relative);
    // A relative pointer is resolved from the folder that holds the ".git" file:
    // root/rel/../shop/.git is the shop repository.
    test::writeFile(relative / ".git", "gitdir: ../shop/.git\n");
    EXPECT_EQ(GitPlace::read(relative.string()), place("topic"));

    // Each pointer fails to lead to a git directory with a usable HEAD. The "self" case names the
    // pointer file itself, and "two lines" keeps its second line as part of the path.
    const std::pair<const char*, std::string> pointers[] = {
        {"nowhere", "gitdir: /nonexistent/place/.git\n"},
        {"root", "gitdir: /\n"},
        {"empty", "gitdir:\n"},
        {"self", "gitdir: .git\n"},
        {"not a pointer", "this is not a repository\n"},
        {"two lines", "gitdir: " + (repo / ".git").string() + "\nextra\n"},
    };
    for (const auto& [name, contents] : pointers) {
        SCOPED_TRACE(name);
        const fs::path folder = root / "bad" / name;
        fs::create_directories(folder);
        test::writeFile(folder / ".git", contents);
        EXPECT_EQ(GitPlace::read(folder.string()), std::nullopt);
    }

    // Two ".git" files naming each other: read once, not followed round.
    fs::create_directories(root / "loop" / "a");
    fs::create_directories(root / "loop" / "b");
    test::writeFile(root / "loop" / "a" / ".git", "gitdir: ../b/.git\n");
    test::writeFile(root / "loop" / "b" / ".git", "gitdir: ../a/.git\n");
    CountingFiles files;
    EXPECT_EQ(GitPlace::read((root / "loop" / "a").string(), files), std::nullopt);
    // The bound leaves room for the first pointer and one file beyond it; going round the loop
    // would exceed it.
    EXPECT_LE(files.reads, 2);
}

TEST_F(GitPlaceRepositories, hostileRepositoryFiles)
{
    // Makes a bare ".git" folder with no objects or refs, so the HEAD each case puts there is all
    // that decides the result.
    const auto fakeRepository = [&](const std::string& name) {
        const fs::path folder = root / name;
        fs::create_directories(folder / ".git");
        return folder;
    };

    const fs::path huge = fakeRepository("huge");
    test::writeFile(huge / ".git" / "HEAD", "ref: refs/heads/" + std::string(1024 * 1024, 'a') + "\n");
    // A HEAD of over a mebibyte gives nothing, whereas a 200-letter branch in a small HEAD is
    // merely cut.
    EXPECT_EQ(GitPlace::read(huge.string()), std::nullopt);

    const fs::path pipe = fakeRepository("pipe");
    // Nobody writes to this pipe, so a plain blocking open for reading would hang the test here.
    ASSERT_EQ(::mkfifo((pipe / ".git" / "HEAD").c_str(), 0600), 0);
    EXPECT_EQ(GitPlace::read(pipe.string()), std::nullopt) << "a pipe is never waited on";

    const fs::path device = fakeRepository("device");
    // The link leads to a device that never reaches an end of file, so reading until the end would
    // not finish.
    fs::create_symlink("/dev/zero", device / ".git" / "HEAD");
    EXPECT_EQ(GitPlace::read(device.string()), std::nullopt);

    const fs::path binary = fakeRepository("binary");
    // The bytes ff and fe cannot occur in UTF-8, and the result is no place instead of a repaired
    // name.
    test::writeFile(binary / ".git" / "HEAD", "ref: refs/heads/\xff\xfe\n");
    EXPECT_EQ(GitPlace::read(binary.string()), std::nullopt);

    // A worktree whose HEAD is gone still names the worktree.
    const fs::path orphan = root / "orphan";
    fs::create_directories(orphan);
    fs::create_directories(root / "main" / ".git" / "worktrees" / "orphan");
    test::writeFile(orphan / ".git", "gitdir: " + (root / "main" / ".git" / "worktrees" / "orphan").string());
    // The git directory exists but has no HEAD, so the name comes from the path in the pointer
    // alone.
    EXPECT_EQ(GitPlace::read(orphan.string()), place(std::nullopt, "orphan"));
}

TEST_F(GitPlaceRepositories, searchLimitsAndNonRepositories)
{
    const fs::path repo = repository("shop");
    fs::path deep = repo;
    // Level 31 is the deepest folder that still finds the repository: levels 31 down to 0 are 32
    // folders, with one kind query for each. From level 32 the search runs out at level 1.
    for (int level = 1; level <= 32; ++level) {
        deep /= "d";
        fs::create_directories(deep);
        if (level == 31) {
            CountingFiles files;
            EXPECT_EQ(GitPlace::read(deep.string(), files), place("main")) << "31 levels below";
            EXPECT_EQ(files.kindQueries, GitPlace::searchDepth);
        }
    }
    CountingFiles files;
    EXPECT_EQ(GitPlace::read(deep.string(), files), std::nullopt) << "32 levels below: the top is never tried";
    EXPECT_EQ(files.kindQueries, GitPlace::searchDepth);
    // No ".git" was met on the way up, so there was nothing to read.
    EXPECT_EQ(files.reads, 0);

    EXPECT_EQ(GitPlace::read(""), std::nullopt);
    EXPECT_EQ(GitPlace::read("shop"), std::nullopt);
    EXPECT_EQ(GitPlace::read((root / "missing" / "folder").string()), std::nullopt);
    // Holds as long as the machine running the tests has no ".git" at its root.
    EXPECT_EQ(GitPlace::read("/"), std::nullopt);

    // A bare repository has no ".git" entry; one inside a working copy reports the working copy.
    const fs::path bare = root / "bare.git";
    git(root, {"init", "-q", "--bare", bare.string()});
    // The search climbs from the bare repository through the temporary home, so that home must not
    // lie inside a working copy.
    EXPECT_EQ(GitPlace::read(bare.string()), std::nullopt);
    const fs::path innerBare = repo / "inner.git";
    git(repo, {"init", "-q", "--bare", innerBare.string()});
    EXPECT_EQ(GitPlace::read(innerBare.string()), place("main"));

    // An unreadable ".git" file ends the search there, though the parent is a repository.
    const fs::path sub = repo / "sub";
    fs::create_directories(sub);
    test::writeFile(sub / ".git", "gitdir: " + (repo / ".git").string());
    CountingFiles refusing;
    refusing.unreadable.insert((sub / ".git").string());
    EXPECT_EQ(GitPlace::read(sub.string(), refusing), std::nullopt);
    // The same folder read without the refusal finds the branch, which shows that the missing
    // result above came from the unreadable file.
    EXPECT_EQ(GitPlace::read(sub.string()), place("main"));
}
