#include "SkerrowKit/Support/AtomicFile.h"

#include "tests/support/TestSupport.h"

#include <cerrno>
#include <functional>
#include <sys/stat.h>

using namespace skerrow;
namespace fs = std::filesystem;

TEST(AtomicFile, writesTheBytesWithExactlyTheModeWhateverTheUmask)
{
    test::TempHome home;
    const fs::path file = home.path() / "settings.json";
    const mode_t previous = ::umask(0077);
    EXPECT_FALSE(writeFileAtomically(file, "{}\n", 0644));
    ::umask(previous);
    EXPECT_EQ(test::readFile(file), "{}\n");
    EXPECT_EQ(test::modeOf(file), 0644u);
    EXPECT_FALSE(writeFileAtomically(file, "new", 0600));
    EXPECT_EQ(test::readFile(file), "new");
    EXPECT_EQ(test::modeOf(file), 0600u);
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(home.path()), fs::directory_iterator()), 2);  // run/ and the file
}

TEST(AtomicFile, aSymlinkKeepsItsLinkAndItsTargetIsReplaced)
{
    test::TempHome home;
    const fs::path target = home.path() / "dotfiles" / "settings.json";
    test::writeFile(target, "old");
    const fs::path link = home.path() / "settings.json";
    fs::create_symlink(target, link);
    EXPECT_FALSE(writeFileAtomically(link, "new", 0644));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(test::readFile(target), "new");
}

TEST(AtomicFile, failuresLeaveTheOldContentAndSayWhy)
{
    test::TempHome home;
    const fs::path dangling = home.path() / "dangling.json";
    fs::create_symlink(home.path() / "missing" / "x.json", dangling);
    EXPECT_TRUE(writeFileAtomically(dangling, "x", 0644));

    const fs::path folder = home.path() / "is-a-folder";
    fs::create_directories(folder / "inside");
    const FileError error = writeFileAtomically(folder, "x", 0644);
    EXPECT_TRUE(error);
    EXPECT_NE(error.message.find("cannot replace"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(folder / "inside"));
}

TEST(AtomicFile, readsAndCreatesFolders)
{
    test::TempHome home;
    EXPECT_FALSE(readWholeFile(home.path() / "none").exists);
    test::writeFile(home.path() / "f", std::string("a\0b", 3));
    const FileRead read = readWholeFile(home.path() / "f");
    EXPECT_TRUE(read.exists && read.readable);
    EXPECT_EQ(read.bytes, std::string("a\0b", 3));

    const fs::path deep = home.path() / "a" / "b" / "Brimlet";
    EXPECT_FALSE(createFolder(deep, 0700));
    EXPECT_EQ(test::modeOf(deep), 0700u);
    ::chmod(deep.c_str(), 0750);
    EXPECT_FALSE(createFolder(deep, 0700));
    EXPECT_EQ(test::modeOf(deep), 0750u);  // an existing folder keeps its mode
    EXPECT_TRUE(createFolder(home.path() / "f", 0700));
}

TEST(AtomicFile, exclusiveCreationNeverTouchesWhatIsThere)
{
    test::TempHome home;
    const fs::path taken = home.path() / "taken";
    test::writeFile(taken, "keep");
    const fs::path link = home.path() / "link";
    fs::create_symlink(home.path() / "not-yet", link);
    for (const fs::path& path : {taken, link}) {
        SCOPED_TRACE(path.string());
        EXPECT_EQ(createFileExclusively(path, "new", 0600).code, EEXIST);
    }
    EXPECT_EQ(test::readFile(taken), "keep");
    EXPECT_FALSE(fs::exists(home.path() / "not-yet"));

    const mode_t previous = ::umask(0077);
    EXPECT_FALSE(createFileExclusively(home.path() / "fresh", "bytes", 0644));
    ::umask(previous);
    EXPECT_EQ(test::readFile(home.path() / "fresh"), "bytes");
    EXPECT_EQ(test::modeOf(home.path() / "fresh"), 0644u);
}

// Another writer's version of the file, in place or by rename, stops the replacement just before its rename.
TEST(AtomicFile, aFileChangedSinceItWasReadIsNotReplaced)
{
    test::TempHome home;
    const fs::path file = home.path() / "settings.json";
    const auto namesBeside = [&] { return test::namesIn(home.path()); };
    struct Case {
        const char* name;
        std::function<void()> meanwhile;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"unchanged", [] {}, "ours"},
        {"written in place", [&] { test::writeFile(file, "theirs, longer"); }, "theirs, longer"},
        {"replaced by a rename", [&] {
             test::writeFile(home.path() / "other", "thei");
             fs::rename(home.path() / "other", file);
         },
         "thei"},
        {"removed", [&] { fs::remove(file); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::writeFile(file, "mine");
        const FileRead read = readWholeFile(file);
        EXPECT_EQ(read.stamp, fileStamp(file));
        c.meanwhile();
        const FileError error = writeFileAtomicallyIfUnchanged(file, "ours", 0600, read.stamp);
        EXPECT_EQ(error.code, c.expected == "ours" ? 0 : fileChangedSinceRead);
        EXPECT_EQ(fs::exists(file) ? test::readFile(file) : "", c.expected);
        EXPECT_EQ(namesBeside(), fs::exists(file) ? (std::vector<std::string>{"run", "settings.json"})
                                                  : std::vector<std::string>{"run"})
            << "no temporary file is left";
    }

    // A file that was absent when read may be created only while it still is.
    const FileStamp nothing = readWholeFile(file).stamp;
    EXPECT_FALSE(nothing.exists);
    test::writeFile(file, "theirs");
    EXPECT_EQ(writeFileAtomicallyIfUnchanged(file, "ours", 0600, nothing).code, fileChangedSinceRead);
    fs::remove(file);
    EXPECT_FALSE(writeFileAtomicallyIfUnchanged(file, "ours", 0600, nothing));
    EXPECT_EQ(test::readFile(file), "ours");
}
