/*
 * Drives ConfigSync on real files under a temporary home and checks that config.json and the
 * preferences end up agreeing, whichever side changes. An outside edit raises a folder event, the
 * sync then waits for a quiet time on a hand-driven clock, and advancing that clock lets the file
 * be read and applied. A preference change goes the other way, through the store's signal and
 * preferencesDidChange, when the event loop runs. A test puts its starting state in place, calls
 * start, and then calls watchEvents before it uses outside or save, because those wait on the
 * event count kept there.
 */
#include "Skerrow/Settings/ConfigSync.h"
#include "Skerrow/Platform/FolderWatch.h"
#include "Skerrow/Platform/PreferencesStore.h"
#include "SkerrowKit/Support/Preferences.h"

#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <filesystem>
#include <sys/time.h>

using namespace skerrow;
namespace fs = std::filesystem;

namespace {

/// A watch the system refused.
class RefusedWatch : public FolderWatch {
public:
    // ENOSPC is what inotify gives when the user's limit of watches is reached. Nothing here emits
    // changed, so a sync with this watch hears of no outside edit.
    FileError watch(const std::string&) override { return {"No space left on device", ENOSPC}; }
};

// Keys left out count as their defaults when the file is applied on its own, so a short file can
// also put a preference back.
constexpr std::string_view lastUsedFile = R"({"version": 1, "openTab": "lastUsed"})";

}  // namespace

class ConfigSyncTest : public testing::Test {
protected:
    // Whatever the first sync must find, a file or a stored preference, has to be there before
    // this call.
    void start(std::unique_ptr<FolderWatch> watch = std::make_unique<InotifyFolderWatch>())
    {
        // Taken before the move below: the sync owns the watch from then on, and this pointer is
        // good only while the sync lives.
        m_watch = watch.get();
        // Each call of now is one second after the last, 1750000001 and then 1750000002, so no two
        // readings are equal however fast the test runs.
        sync = std::make_unique<ConfigSync>(ConfigSync::Context{
            .url = file.string(),
            .onError = [this](const std::string& text) { errors.push_back(text); },
            .defaults = preferences(),
            .scheduler = scheduler,
            .watch = std::move(watch),
            .now = [this] { return Date{1'750'000'000.0 + ++m_ticks}; },
        });
        // As the application delegate does: after each change, announced once the write is over.
        QObject::connect(&store, &PreferencesStore::changed, sync.get(), [this] { sync->preferencesDidChange(); });
        // Started after the connection is made, so changes the first sync makes are announced to
        // the sync as well.
        sync->start();
        // Delivers what the first sync announced, so that it is not mixed up with the test's own
        // changes.
        flush();
    }

    Preferences& preferences() { return store.preferences(); }

    /// Delivers the preference changes announced so far.
    void flush()
    {
        // A slot run by the first pass may post another event; the second pass delivers that one.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    /// Waits for the kernel to tell the watch about the change just made.
    void awaitEvent(int before)
    {
        // One change can raise several events, so any rise above the earlier count will do. The
        // assertion leaves this helper only: after a timeout the caller goes on with the failure
        // recorded.
        ASSERT_TRUE(test::waitUntil([&] { return m_events > before; })) << "no folder event";
    }

    /// Makes a change in the folder, waits for its events, then lets the quiet time pass.
    template <typename Change>
    void outside(Change&& change, double quiet = ConfigSync::quietTime)
    {
        // Read before the change, or an event that came at once would be counted as an old one.
        const int before = m_events;
        change();
        awaitEvent(before);
        // A quiet shorter than quietTime leaves the check waiting, which lets a test look at the
        // sync in between.
        scheduler->advance(quiet);
        flush();
    }

    /// An editor's save: a temporary file beside it renamed over the file.
    void save(std::string_view bytes)
    {
        // The rename swaps the whole file in one step, so the sync cannot meet half of it.
        outside([&] {
            test::writeFile(folder / ".config.json.swp", bytes);
            fs::rename(folder / ".config.json.swp", file);
        });
    }

    std::size_t backups() const { return SkerrowConfig::backups(file.string()).size(); }
    // Empty until a tab has been stored, which is not the same as a stored "home".
    std::optional<std::string> openTab() { return preferences().string("openTabPreference"); }

    // Call it after start, which sets the watch. Events already delivered by then are not counted.
    void watchEvents()
    {
        QObject::connect(m_watch, &FolderWatch::changed, [this] { ++m_events; });
    }

    // Declared first and so destroyed last: the store and the sync are gone before the folders
    // they use.
    test::TempHome home;
    fs::path folder = home.dataFolder();
    fs::path file = folder / "config.json";
    std::shared_ptr<test::ManualScheduler> scheduler = std::make_shared<test::ManualScheduler>();
    // Has a scheduler of its own that no test advances, so moving the sync's clock runs none of
    // the store's delayed work. It stands before the sync, which keeps using its preferences.
    PreferencesStore store{(home.configFolder() / "preferences.json").string(),
                           std::make_shared<test::ManualScheduler>()};
    std::vector<std::string> errors;
    std::unique_ptr<ConfigSync> sync;
    int m_events = 0;

private:
    FolderWatch* m_watch = nullptr;
    int m_ticks = 0;
};

namespace {

/// Sets the file's times `seconds` ahead of now: a touch that always changes the modification time, however
/// close it follows the last write.
void touch(const fs::path& path, int seconds)
{
    struct timeval now {};
    ::gettimeofday(&now, nullptr);
    // Access and modification time alike, in whole seconds. Ten seconds ahead differs from a write
    // made a moment ago even where both fall in the same second.
    const struct timeval times[2] = {{now.tv_sec + seconds, 0}, {now.tv_sec + seconds, 0}};
    ASSERT_EQ(::utimes(path.c_str(), times), 0);
}

}  // namespace

TEST_F(ConfigSyncTest, withoutAFileTheFirstSyncWritesItFromThePreferences)
{
    // Set before the start, so the new file has to carry a value that is not the default.
    preferences().set("hiddenTabs", "tray");
    start();
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(SkerrowConfig::load(file.string()), SkerrowConfig(preferences()));
    EXPECT_EQ(sync->snapshot(), SkerrowConfig(preferences()));
    // The first write replaces no file, so there is nothing to go back to.
    EXPECT_FALSE(sync->hasBackup());
    EXPECT_EQ(test::modeOf(folder), 0700u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(ConfigSyncTest, aDifferingFileAtStartWinsAndNothingIsWrittenBack)
{
    test::writeFile(file, lastUsedFile);
    start();
    EXPECT_EQ(openTab(), "lastUsed");
    // The file names no tab order, yet the full default order is stored.
    EXPECT_EQ(preferences().string("tabOrder"), "home,tray,clipboard,sessions,usage,timer,shortcuts");
    EXPECT_EQ(sync->snapshot(), SkerrowConfig::load(file.string()));
    // Compared byte for byte: the sync does not fill in the keys the file left out.
    EXPECT_EQ(test::readFile(file), lastUsedFile);
    EXPECT_EQ(backups(), 0u);
}

TEST_F(ConfigSyncTest, anOutsideEditReachesThePreferencesAfterTheQuietTimeWithoutWriteBack)
{
    start();
    watchEvents();
    // Made after start, so the changes of the first sync are not in the count.
    QSignalSpy changes(&store, &PreferencesStore::changed);
    // Stops a hundredth of a second short of the quiet time, with the event in and the check still
    // waiting.
    outside(
        [&] {
            test::writeFile(folder / ".config.json.swp", lastUsedFile);
            fs::rename(folder / ".config.json.swp", file);
        },
        ConfigSync::quietTime - 0.01);
    EXPECT_TRUE(sync->pending());
    EXPECT_FALSE(openTab()) << "read only once the folder has been quiet";

    // The missing hundredth completes the quiet time and runs the check.
    scheduler->advance(0.01);
    flush();
    EXPECT_FALSE(sync->pending());
    EXPECT_EQ(openTab(), "lastUsed");
    EXPECT_EQ(changes.count(), 1) << "the eleven values arrive in one change";
    EXPECT_EQ(test::readFile(file), lastUsedFile);
    EXPECT_EQ(backups(), 0u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(ConfigSyncTest, aSyncedPreferenceRewritesTheFileWithABackupAndUndoBringsItBack)
{
    start();
    watchEvents();
    const std::string before = test::readFile(file);
    QSignalSpy hasBackup(sync.get(), &ConfigSync::hasBackupChanged);

    // Taken before the preference is set, since the flush may already deliver the events of the
    // write.
    const int eventsBeforeWrite = m_events;
    preferences().set("openTabPreference", "lastUsed");
    flush();
    EXPECT_EQ(SkerrowConfig::load(file.string()).openTab, OpenTabPreference::lastUsed);
    EXPECT_EQ(backups(), 1u);
    EXPECT_TRUE(sync->hasBackup());
    EXPECT_EQ(hasBackup.count(), 1);

    // The write's own folder events are dropped: no check, no second write.
    awaitEvent(eventsBeforeWrite);
    // Means something only after the wait above: the event did arrive, and the sync chose not to
    // schedule a check.
    EXPECT_FALSE(sync->pending());

    // A preference the file does not hold writes nothing.
    preferences().set("notchRing", true);
    flush();
    EXPECT_EQ(backups(), 1u);

    // Puts the earlier bytes back and uses up the backup. The preferences follow only after the
    // quiet time, as with an outside edit.
    sync->undo();
    EXPECT_EQ(test::readFile(file), before);
    EXPECT_FALSE(sync->hasBackup());
    EXPECT_EQ(backups(), 0u);
    scheduler->advance(ConfigSync::quietTime);
    flush();
    EXPECT_EQ(openTab(), "home");
    EXPECT_EQ(backups(), 0u) << "the restored values are not written back";

    // No backup is left, so this second undo ends in a notice.
    sync->undo();
    EXPECT_EQ(errors, (std::vector<std::string>{"Não há mudança anterior para desfazer."}));
}

// A preference that changes before the watch has told of an outside edit does not write over the edit.
TEST_F(ConfigSyncTest, aPreferenceChangeNeverWritesOverAnEditNotReadYetAndBothAreKept)
{
    start();
    const std::string edit = R"({"version": 1, "openTab": "lastUsed"})";
    test::writeFile(folder / ".config.json.swp", edit);
    fs::rename(folder / ".config.json.swp", file);
    preferences().set("hiddenTabs", "usage");
    // Called directly, because a flush would also let the watch report the edit and the case would
    // be lost.
    sync->preferencesDidChange();  // before any event loop: the watch has not spoken yet
    EXPECT_EQ(test::readFile(file), edit);
    flush();
    scheduler->advance(ConfigSync::quietTime);
    flush();
    // The edit has no hiddenTabs key, yet the preference's "usage" is kept beside the edit's
    // "lastUsed", and the merged result is then written to the file.
    EXPECT_EQ(openTab(), "lastUsed");
    EXPECT_EQ(preferences().string("hiddenTabs"), "usage");
    const SkerrowConfig written = SkerrowConfig::load(file.string());
    EXPECT_EQ(written.openTab, OpenTabPreference::lastUsed) << "the edit is read, not written over";
    EXPECT_EQ(written.hiddenTabs, std::vector<IslandTab>{IslandTab::usage});
}

TEST_F(ConfigSyncTest, aDeletedFileIsWrittenAgain)
{
    start();
    watchEvents();
    // Makes the preferences differ from the defaults, so the file written again must come from
    // them.
    preferences().set("hiddenTabs", "usage");
    flush();
    outside([&] { fs::remove(file); });
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(SkerrowConfig::load(file.string()), SkerrowConfig(preferences()));
}

TEST_F(ConfigSyncTest, anInvalidFileIsReportedOnceAndLeftForTheUserToMend)
{
    start();
    watchEvents();
    // Well-formed JSON with a value that openTab does not take, so the fault lies in the meaning
    // and not in the syntax.
    const std::string broken = R"({"version": 1, "openTab": "sometimes"})";
    save(broken);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("config.json: ")) << errors[0];
    // The prefix "config.json: " is 13 characters long; lastError holds the message without it.
    EXPECT_EQ(sync->lastError(), errors[0].substr(13));

    save(broken);
    EXPECT_EQ(errors.size(), 1u) << "the same fault is not told twice";

    // The preference keeps its new value while the file is broken; only the write is held back.
    preferences().set("openTabPreference", "lastUsed");
    flush();
    EXPECT_EQ(test::readFile(file), broken) << "a broken file is never written over";

    save(lastUsedFile);
    EXPECT_FALSE(sync->lastError());
    EXPECT_EQ(openTab(), "lastUsed");
    // The good reading in between cleared the remembered fault, so this counts as a new one and
    // the total goes from 1 to 2.
    save(broken);
    EXPECT_EQ(errors.size(), 2u) << "after a good reading the same fault is told again";

    // Deleting the broken file writes it afresh, and the preferences reach it again afterwards.
    outside([&] { fs::remove(file); });
    ASSERT_TRUE(fs::exists(file));
    EXPECT_FALSE(sync->lastError());
    preferences().set("openTabPreference", "home");
    flush();
    EXPECT_EQ(SkerrowConfig::load(file.string()).openTab, OpenTabPreference::home);
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(ConfigSyncTest, anInvalidFileAtStartBlocksWritesUntilItIsMended)
{
    test::writeFile(file, "{");
    start();
    watchEvents();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("config.json: "));
    // Nothing has been read yet, so there is no earlier state to compare the two sides with.
    EXPECT_FALSE(sync->snapshot());
    preferences().set("openTabPreference", "lastUsed");
    flush();
    EXPECT_EQ(test::readFile(file), "{");

    save(R"({"version": 1, "hiddenTabs": ["usage"]})");
    EXPECT_EQ(preferences().string("hiddenTabs"), "usage");
    // The preference was "lastUsed" and the mended file has no openTab key. Without a snapshot the
    // file wins whole, and the missing key counts as its default.
    EXPECT_EQ(openTab(), "home") << "the mended file wins";
    EXPECT_EQ(backups(), 0u);
}

TEST_F(ConfigSyncTest, anEditorWritingInPlaceInStepsIsReadOnceItHasFinished)
{
    start();
    watchEvents();
    const std::string content = R"({"version": 1, "openTab": "lastUsed", "hiddenTabs": ["timer"]})";
    {
        test::InPlaceEditor editor(file);
        // Quick steps: each event starts the quiet time again.
        for (const std::string_view half :
             {std::string_view(content).substr(0, 20), std::string_view(content).substr(20)}) {
            // Two halves add up to a full quiet time on the clock, but the second write starts the
            // wait again, so only half has passed since the last event. A check here would read a
            // broken file and report it.
            outside([&] { editor.write(half); }, ConfigSync::quietTime / 2);
        }
    }
    scheduler->advance(ConfigSync::quietTime);
    flush();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(openTab(), "lastUsed");
    EXPECT_EQ(preferences().string("hiddenTabs"), "timer");

    // A slow editor leaves the file half written for longer than the quiet time: one notice, nothing written
    // over it, and the finished file is taken.
    {
        test::InPlaceEditor editor(file);
        // A full quiet time passes with the string still open, so the half file is read and
        // reported.
        outside([&] { editor.write(R"({"version": 1, "openTab": "ho)"); });
        EXPECT_EQ(errors.size(), 1u);
        preferences().set("notchRing", true);
        // The tab is "lastUsed" already from the first part, so the "home" of the finished file is
        // the only new value and is taken.
        preferences().set("openTabPreference", "lastUsed");
        flush();
        outside([&] { editor.write(R"(me"})"); });
    }
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(openTab(), "home");
    EXPECT_EQ(test::readFile(file), R"({"version": 1, "openTab": "home"})");
    EXPECT_EQ(backups(), 0u);
}

TEST_F(ConfigSyncTest, aFolderInPlaceOfTheFileIsReportedAndNothingIsLost)
{
    start();
    watchEvents();
    // All three steps are done before the clock moves, so the check sees only the end state, a
    // folder named config.json.
    outside([&] {
        fs::remove(file);
        fs::create_directory(file);
        test::writeFile(file / "mine.txt", "keep");
    });
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "config.json: Não consegui ler config.json.");
    preferences().set("openTabPreference", "lastUsed");
    flush();
    // The folder can neither be read nor be replaced by a write; what it holds has to stay.
    EXPECT_EQ(test::readFile(file / "mine.txt"), "keep");
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(backups(), 0u);
}

TEST_F(ConfigSyncTest, checksOnlyWhenTheFileItselfChanged)
{
    start();
    watchEvents();
    QSignalSpy changes(&store, &PreferencesStore::changed);

    // Another file of the folder: the signature stays, no check is scheduled.
    const int before = changes.count();
    // No time passes, so a check would still be pending if one had been scheduled.
    outside([&] { test::writeFile(folder / "tray.json", "[]"); }, 0);
    EXPECT_FALSE(sync->pending());

    // A touch with no change of content: read, found equal, nothing applied or written.
    outside([&] { touch(file, 10); }, 0);
    // The new modification time alone is enough to schedule the check; the content is compared
    // only once it runs.
    EXPECT_TRUE(sync->pending());
    scheduler->advance(ConfigSync::quietTime);
    flush();
    EXPECT_EQ(changes.count(), before);
    EXPECT_EQ(backups(), 0u);
}

TEST_F(ConfigSyncTest, aPreferenceChangeDuringTheQuietTimeAndTheWaitingEditBothReachBothSides)
{
    start();
    watchEvents();
    // The wait of 0.1 has to stay below quietTime, so that the preference changes while the edit
    // is still unread.
    outside(
        [&] {
            test::writeFile(folder / ".config.json.swp", lastUsedFile);
            fs::rename(folder / ".config.json.swp", file);
        },
        0.1);
    preferences().set("hiddenTabs", "clipboard");
    flush();
    EXPECT_EQ(test::readFile(file), lastUsedFile) << "the waiting edit is not written over";
    scheduler->advance(ConfigSync::quietTime);
    flush();
    EXPECT_EQ(openTab(), "lastUsed");
    EXPECT_EQ(preferences().string("hiddenTabs"), "clipboard");
    const SkerrowConfig written = SkerrowConfig::load(file.string());
    EXPECT_EQ(written.openTab, OpenTabPreference::lastUsed);
    EXPECT_EQ(written.hiddenTabs, std::vector<IslandTab>{IslandTab::clipboard});
    // One backup for one write: the merged settings replaced the edit a single time.
    EXPECT_EQ(backups(), 1u);
}

TEST_F(ConfigSyncTest, aFileThatNeverEqualsThePreferencesIsAppliedWithoutALoop)
{
    // "agenda" stands for Home in the tab order, so the file and the preferences never compare equal.
    const std::string agenda = R"({"version": 1, "tabOrder": ["agenda", "timer", "tray"]})";
    test::writeFile(file, agenda);
    start();
    watchEvents();
    // The three tabs named come first, in the file's order with "agenda" as "home"; the four left
    // out follow in their default order.
    EXPECT_EQ(preferences().string("tabOrder"), "home,timer,tray,clipboard,sessions,usage,shortcuts");
    // Offsets of 10, 11 and 12 seconds give each touch a new modification time even within one
    // second, so the file is read again each round.
    for (int later = 10; later < 13; ++later) {
        outside([&] { touch(file, later); });
        flush();
    }
    EXPECT_EQ(test::readFile(file), agenda);
    EXPECT_EQ(backups(), 0u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(ConfigSyncTest, withoutAWatchOneNoticeAndTheSyncStillRunsBothWays)
{
    // No events will come, so this test cannot use outside or save and moves the clock itself.
    start(std::make_unique<RefusedWatch>());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              "config.json: não consegui vigiar a pasta " + folder.string() + "; edições externas não serão notadas");
    ASSERT_TRUE(fs::exists(file));

    preferences().set("openTabPreference", "lastUsed");
    flush();
    EXPECT_EQ(SkerrowConfig::load(file.string()).openTab, OpenTabPreference::lastUsed);
    // The undo schedules its own check, which is why advancing the clock is enough here.
    sync->undo();
    scheduler->advance(ConfigSync::quietTime);
    flush();
    EXPECT_EQ(openTab(), "home") << "the undone file reaches the preferences without a watch";
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(ConfigSyncTest, aFileThatCannotBeWrittenIsReportedEachTime)
{
    // The data folder's place is taken by a file: nothing can be created there.
    fs::create_directories(folder.parent_path());
    // The watch and the write both need this path to be a folder, so both fail.
    test::writeFile(folder, "not a folder");
    start();
    ASSERT_EQ(errors.size(), 2u) << "the watch, then the first write";
    EXPECT_TRUE(errors[0].starts_with("config.json: não consegui vigiar a pasta "));
    EXPECT_TRUE(errors[1].starts_with("config.json: ")) << errors[1];
    preferences().set("openTabPreference", "lastUsed");
    flush();
    // A failed write is told each time, even with the same text, unlike a fault in reading, which
    // is told once until a good reading.
    EXPECT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[2], errors[1]);
    EXPECT_EQ(test::readFile(folder), "not a folder");
}
