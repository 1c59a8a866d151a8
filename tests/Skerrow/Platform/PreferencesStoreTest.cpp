/*
 * Checks that PreferencesStore and its file stay in step when the store, another process or an
 * editor writes. An outside change goes from the file watcher to a read one quietTime later, and
 * from there to a `changed` signal that names the keys whose values differ. Watcher and signal
 * need the Qt event loop, the quiet time a manual clock, so a test waits for readScheduled(),
 * advances the clock and then waits for the signal. Content that stays invalid is set aside with a
 * warning.
 */
#include "Skerrow/Platform/PreferencesStore.h"

#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QSignalSpy>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace skerrow;

class PreferencesStoreTest : public testing::Test {
protected:
    /// Waits for the file watcher to announce a change: a read is then due a quiet time from now.
    bool readScheduled()
    {
        // Exactly one deadline, because a new event moves the pending read instead of adding
        // another. It must lie almost a full quiet time ahead, so a read left from an earlier
        // event and partly waited out does not count; the 1e-6 allows for rounding.
        return test::waitUntil([&] {
            const auto due = scheduler->deadlines();
            return due.size() == 1 && due.front() > scheduler->now() + PreferencesStore::quietTime - 1e-6;
        });
    }
    std::vector<std::string> names() const { return test::namesIn(home.configFolder()); }

    test::TempHome home;
    std::string path = (home.configFolder() / "preferences.json").string();
    std::shared_ptr<test::ManualScheduler> scheduler = std::make_shared<test::ManualScheduler>();
};

TEST_F(PreferencesStoreTest, ownWritesAreAnnouncedLaterNotInsideTheWrite)
{
    PreferencesStore store(path, scheduler);
    QSignalSpy spy(&store, &PreferencesStore::changed);
    // Two keys in one apply() give one signal that names both.
    store.preferences().apply({{"module.agents", false}, {"openDelay", 0.2}});
    EXPECT_EQ(spy.count(), 0);  // queued
    ASSERT_TRUE(test::waitUntil([&] { return spy.count() == 1; }));
    EXPECT_EQ(spy.at(0).at(0).toStringList(), (QStringList{"module.agents", "openDelay"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.count(), 1);  // our own file event changes nothing
    EXPECT_EQ(scheduler->pending(), 0u);
}

TEST_F(PreferencesStoreTest, anOutsideEditIsReadOnceTheFileIsQuiet)
{
    PreferencesStore store(path, scheduler);
    store.preferences().set("module.agents", true);
    QSignalSpy spy(&store, &PreferencesStore::changed);
    ASSERT_TRUE(test::waitUntil([&] { return spy.count() == 1; }));

    // Another process replaces the file the way our own writer does: a new file renamed over it.
    test::writeFile(path + ".new", R"({"module.agents": false})");
    std::filesystem::rename(path + ".new", path);
    ASSERT_TRUE(readScheduled());
    // The file already says false, but the old value holds until the quiet time is over.
    EXPECT_EQ(store.preferences().object("module.agents"), true);
    scheduler->advance(PreferencesStore::quietTime);
    ASSERT_TRUE(test::waitUntil([&] { return spy.count() == 2; }));
    EXPECT_EQ(spy.at(1).at(0).toStringList(), QStringList{"module.agents"});
    EXPECT_EQ(store.preferences().object("module.agents"), false);

    // And a second time: the watch survives the replacement.
    test::writeFile(path, R"({"module.agents": true})");
    ASSERT_TRUE(readScheduled());
    scheduler->advance(PreferencesStore::quietTime);
    ASSERT_TRUE(test::waitUntil([&] { return spy.count() == 3; }));
    EXPECT_EQ(store.preferences().object("module.agents"), true);
}

TEST_F(PreferencesStoreTest, anEditorSavingInPlaceLosesNothing)
{
    PreferencesStore store(path, scheduler);
    store.preferences().apply({{"module.agents", true}, {"islandSize", "large"}});
    QSignalSpy spy(&store, &PreferencesStore::changed);
    ASSERT_TRUE(test::waitUntil([&] { return spy.count() == 1; }));

    // Truncated, then written in two pieces with gaps; the first gap outlasts a quiet time.
    test::InPlaceEditor editor(path);
    ASSERT_TRUE(readScheduled());
    scheduler->advance(PreferencesStore::quietTime);  // reads an empty file: looks again later
    scheduler->advance(0.1);
    editor.write(R"({"islandSize": "large", "module.)");
    ASSERT_TRUE(readScheduled());
    // Only half a quiet time, so the read due for the first piece has not run yet. The second
    // piece then pushes it back by a full one, and the cut-off JSON is never read.
    scheduler->advance(PreferencesStore::quietTime / 2);
    editor.write(R"(agents": false})");
    ASSERT_TRUE(readScheduled());
    scheduler->advance(PreferencesStore::quietTime);

    ASSERT_TRUE(test::waitUntil([&] { return spy.count() == 2; }));
    // islandSize is "large" before and after, so only the key whose value changed is named.
    EXPECT_EQ(spy.at(1).at(0).toStringList(), QStringList{"module.agents"});
    EXPECT_EQ(store.preferences().object("module.agents"), false);
    EXPECT_EQ(store.preferences().object("islandSize"), "large");
    // Still the editor's own text, spacing included: taking over an outside edit does not write
    // the file again.
    EXPECT_EQ(test::readFile(path), R"({"islandSize": "large", "module.agents": false})");
    EXPECT_EQ(names(), std::vector<std::string>{"preferences.json"});
    EXPECT_EQ(scheduler->pending(), 0u);
}

TEST_F(PreferencesStoreTest, aFileThatStaysInvalidIsSetAsideAndLoggedAndTheValuesStay)
{
    PreferencesStore store(path, scheduler);
    store.preferences().set("islandSize", "large");
    QSignalSpy spy(&store, &PreferencesStore::changed);
    ASSERT_TRUE(test::waitUntil([&] { return spy.count() == 1; }));

    test::InPlaceEditor(path).write("{oops");
    ASSERT_TRUE(readScheduled());
    scheduler->advance(PreferencesStore::quietTime);
    // The first bad read stays quiet, as the writer may not be done. Only the second, one more
    // quiet time later, sets the file aside and logs it.
    EXPECT_TRUE(test::takeWarnings().isEmpty());
    EXPECT_EQ(names().size(), 1u);
    scheduler->advance(PreferencesStore::quietTime);

    const QStringList warnings = test::takeWarnings();
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.first().contains("not a JSON object")) << warnings.first().toStdString();
    const auto files = names();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_TRUE(files[1].starts_with("preferences.json.corrupt-"));
    EXPECT_EQ(test::readFile(home.configFolder() / files[1]), "{oops");
    // The store writes the values it holds to a new file under the usual name, so disk and memory
    // agree again.
    EXPECT_THAT(test::readFile(path), test::EqualsJSON(R"({"islandSize": "large"})"));
    EXPECT_EQ(store.preferences().object("islandSize"), "large");
    QCoreApplication::processEvents();
    // Still only the signal of the first set(): no value changed, so nothing is announced.
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(scheduler->pending(), 0u);
}

TEST_F(PreferencesStoreTest, anInvalidFileAtStartIsReadAgainBeforeItIsSetAside)
{
    struct Case {
        const char* name;
        std::string finished;  ///< what the writer adds within the quiet time; empty when it is gone
        std::size_t files;
        int warnings;
    };
    // In the first row the pieces join to {"islandSize": "large"}, which leaves one file and no
    // warning. In the second nothing follows, so the broken file is set aside beside a new one:
    // two files, one warning.
    for (const Case& row : {Case{"finished meanwhile", R"(: "large"})", 1, 0}, Case{"left broken", "", 2, 1}}) {
        SCOPED_TRACE(row.name);
        std::filesystem::remove_all(home.configFolder());
        std::filesystem::create_directories(home.configFolder());
        test::InPlaceEditor editor(path);
        editor.write(R"({"islandSize")");
        PreferencesStore store(path, scheduler);
        // Half an object gives no values at the start, but no verdict either: the warning has to
        // wait for the second read.
        EXPECT_TRUE(store.preferences().keys().empty());
        EXPECT_TRUE(test::takeWarnings().isEmpty());
        if (!row.finished.empty()) editor.write(row.finished);
        // No wait for the watcher here: the store scheduled this second read itself when it found
        // the file invalid on opening.
        scheduler->advance(PreferencesStore::quietTime);

        EXPECT_EQ(test::takeWarnings().size(), row.warnings);
        EXPECT_EQ(names().size(), row.files);
        EXPECT_TRUE(std::filesystem::exists(path));
        EXPECT_EQ(store.preferences().object("islandSize"),
                  row.finished.empty() ? std::nullopt : std::optional<nlohmann::json>("large"));
    }
}

TEST_F(PreferencesStoreTest, aFileThatCannotBeReadIsLoggedAsSuch)
{
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    // Opening a pipe that has no writer normally blocks, so the second row also shows that the
    // store does not hang on one.
    const Case cases[] = {
        {"mode 0000",
         [this] {
             test::writeFile(path, R"({"islandSize": "large"})");
             std::filesystem::permissions(path, std::filesystem::perms::none);
         }},
        {"a pipe in its place", [this] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Root reads a file whatever its mode.
        if (std::string_view(row.name) == "mode 0000" && ::geteuid() == 0) continue;
        std::filesystem::remove_all(home.configFolder());
        std::filesystem::create_directories(home.configFolder());
        row.make();
        PreferencesStore store(path, scheduler);
        // As with invalid content, the warning is expected once the quiet time has passed.
        scheduler->advance(PreferencesStore::quietTime);
        // Besides Qt's own word that it cannot watch a file of mode 0000.
        const QStringList warnings = test::takeWarnings().filter("preferences file");
        ASSERT_EQ(warnings.size(), 1);
        EXPECT_TRUE(warnings.first().contains("could not be read;")) << warnings.first().toStdString();
        EXPECT_EQ(names().size(), 2u) << "kept aside, never lost";
    }
}
