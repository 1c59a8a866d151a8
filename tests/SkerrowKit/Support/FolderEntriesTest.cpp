/*
 * Checks folder listing through an open descriptor and through a path, and the conversion of a
 * file's modification time into a Date. Listing borrows the descriptor: the caller can list with
 * it again and still has to close it. A descriptor or path that cannot be listed gives an empty
 * result.
 */
#include "SkerrowKit/Support/FolderEntries.h"

#include "tests/support/TestSupport.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace skerrow;
namespace fs = std::filesystem;

namespace {

// Directory order is unspecified, so listings are sorted before they are compared.
std::vector<std::string> sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(FolderEntries, listsTheFolderFromItsStartEachTimeAndLeavesTheDescriptorOpen)
{
    test::TempHome home;
    const fs::path folder = home.path() / "listed";
    test::writeFile(folder / "a.jsonl", "");
    test::writeFile(folder / "inner" / "b", "");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // Just the direct entries: inner is named, the file b inside it is not.
    const std::vector<std::string> expected = {"a.jsonl", "inner"};
    EXPECT_EQ(sorted(FolderEntries::names(fd)), expected) << "without . and ..";
    EXPECT_EQ(sorted(FolderEntries::names(fd)), expected) << "a second listing starts over";
    struct stat info {};
    EXPECT_EQ(::fstat(fd, &info), 0) << "the caller's descriptor is still open";
    ::close(fd);

    const int file = ::open((folder / "a.jsonl").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(file, 0);
    EXPECT_TRUE(FolderEntries::names(file).empty()) << "a file lists nothing";
    ::close(file);
    EXPECT_TRUE(FolderEntries::names(-1).empty());

    EXPECT_EQ(FolderEntries::namesStartingWith(folder.string(), "a."), std::vector<std::string>{"a.jsonl"});
    EXPECT_TRUE(FolderEntries::namesStartingWith((folder / "none").string(), "").empty()) << "no such folder";
}

TEST(FolderEntries, theModificationTimeKeepsItsFractionOfASecond)
{
    test::TempHome home;
    const fs::path file = home.path() / "log";
    test::writeFile(file, "");
    // UTIME_OMIT leaves the access time alone; 250,000,000 ns is a quarter of a second, which a
    // double holds exactly here.
    const timespec times[2] = {{0, UTIME_OMIT}, {1'700'000'000, 250'000'000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_DOUBLE_EQ(FolderEntries::modified(info).secondsSince1970, 1'700'000'000.25);
}
