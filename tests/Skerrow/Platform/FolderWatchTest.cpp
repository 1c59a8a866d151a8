/*
 * Checks the inotify folder watch against real changes on disk. The first test runs a table of
 * changes through one watch and expects the changed signal after each; the second checks which
 * paths are refused. In both, watch returns an error that reads as true on failure, so success is
 * asserted with ASSERT_FALSE.
 */
#include "Skerrow/Platform/FolderWatch.h"

#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QSignalSpy>

#include <filesystem>
#include <functional>
#include <sys/time.h>

using namespace skerrow;
namespace fs = std::filesystem;

TEST(FolderWatch, everyKindOfChangeInTheFolderIsReported)
{
    test::TempHome home;
    const fs::path folder = home.path() / "watched";
    fs::create_directories(folder);
    InotifyFolderWatch watch;
    ASSERT_FALSE(watch.watch(folder.string()));
    QSignalSpy spy(&watch, &FolderWatch::changed);

    struct Step {
        const char* name;
        std::function<void()> change;
    };
    // The steps build on one another and must keep this order: the first creates a.json, the
    // middle three alter or replace it, and the last removes it.
    const Step steps[] = {
        {"created", [&] { test::writeFile(folder / "a.json", "{}"); }},
        {"written in place", [&] { test::InPlaceEditor(folder / "a.json").write("{ }"); }},
        {"touched", [&] { ::utimes((folder / "a.json").c_str(), nullptr); }},
        {"renamed over",
         [&] {
             // Written outside the watched folder, so that the rename is the one change seen
             // inside it.
             test::writeFile(home.path() / "b.json", "[]");
             fs::rename(home.path() / "b.json", folder / "a.json");
         }},
        {"removed", [&] { fs::remove(folder / "a.json"); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const int before = spy.count();
        step.change();
        // More than one signal per step is accepted, because a single change may raise several
        // events, such as a create followed by a write.
        EXPECT_TRUE(test::waitUntil([&] { return spy.count() > before; }));
    }
}

TEST(FolderWatch, whatIsNoFolderCannotBeWatched)
{
    test::TempHome home;
    test::writeFile(home.path() / "file", "x");
    for (const fs::path& path : {home.path() / "file", home.path() / "missing"}) {
        SCOPED_TRACE(path.string());
        // A new watch for each path, so that one refusal cannot influence the next.
        InotifyFolderWatch watch;
        const FileError error = watch.watch(path.string());
        EXPECT_TRUE(error);
        EXPECT_NE(error.code, 0);
    }
    InotifyFolderWatch once;
    ASSERT_FALSE(once.watch(home.path().string()));
    EXPECT_TRUE(once.watch(home.path().string())) << "one folder per watch";
}
