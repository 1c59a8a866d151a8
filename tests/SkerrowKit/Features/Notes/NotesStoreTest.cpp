/*
 * Checks that the notes file survives damage, failed reads and repeated saves without losing text.
 * Each test puts files into a temporary data folder, calls load or save, and then looks at the
 * board returned or at the files left behind. The main file is notes.json; notes.json.bak holds
 * the last valid content before it, and contents that cannot stay in place move to files with a
 * timestamp in the name.
 */
#include "SkerrowKit/Features/Notes/NotesStore.h"

#include "SkerrowKit/Features/Notes/NotesCodec.h"
#include "SkerrowKit/Support/AtomicFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

using namespace skerrow;
using namespace skerrow::test;
namespace fs = std::filesystem;

namespace {

constexpr double stamp = 1797000000;

struct NotesStoreTest : ::testing::Test {
    TempHome home;
    // home has to be built first, as the store takes its folder from the environment. The clock
    // stands at .75 past the stamp, so file names show that the fraction is dropped and not
    // rounded up.
    NotesStore store = NotesStore::inDataFolder(UserFolders::fromEnvironment(), [] { return Date{stamp + 0.75}; });
    fs::path file = home.dataFolder() / "notes.json";
    fs::path backup = home.dataFolder() / "notes.json.bak";

    void SetUp() override { fs::create_directories(home.dataFolder()); }

    static NotesBoard board(std::string note) { return NotesBoard(NotesMode::note, note, {}); }
    static std::string bytes(std::string note) { return NotesCodec::encode(board(std::move(note))); }

    std::vector<std::string> setAsideNames() const
    {
        std::vector<std::string> out;
        for (const auto& name : namesIn(home.dataFolder()))
            if (name.starts_with("notes.corrupt-")) out.push_back(name);
        return out;
    }
};

TEST_F(NotesStoreTest, FirstStartIsTheEmptyBoardAndAMissingFileIsRecoveredFromTheBackup)
{
    EXPECT_EQ(store.load(), NotesLoad{});
    writeFile(backup, bytes("da cópia"));
    const NotesLoad load = store.load();
    EXPECT_EQ(load, (NotesLoad{NotesLoad::Kind::loaded, board("da cópia"), true, std::nullopt}));
    // Loading from the backup leaves the main file missing; a damaged file, in the next test, is
    // written anew at once.
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(NotesStoreTest, DamagedFilesAreSetAsideAndReplacedByAValidBackup)
{
    struct Case {
        std::string damaged;
        std::optional<std::string> backupBytes;
        NotesBoard expected;
        bool recovered;
    };
    // An empty file counts as damaged, not as a first start. With no backup, or a damaged one, the
    // result is the empty board and no main file is left.
    const std::vector<Case> cases = {
        {"", bytes("salvo"), board("salvo"), true},
        {"{\"mode\": \"lista\"}", std::nullopt, NotesBoard{}, false},
        {"[1, 2]", std::string("also damaged"), NotesBoard{}, false},
    };
    for (const Case& c : cases) {
        // Files set aside by an earlier case would spoil the count of one below.
        fs::remove_all(home.dataFolder());
        fs::create_directories(home.dataFolder());
        writeFile(file, c.damaged);
        if (c.backupBytes) writeFile(backup, *c.backupBytes);
        const NotesLoad load = store.load();
        EXPECT_EQ(load.kind, NotesLoad::Kind::loaded);
        EXPECT_EQ(load.board, c.expected);
        EXPECT_EQ(load.recovered, c.recovered);
        const auto aside = setAsideNames();
        ASSERT_EQ(aside.size(), 1u) << c.damaged;
        EXPECT_TRUE(std::regex_match(aside[0], std::regex(R"(notes\.corrupt-1797000000-[0-9A-F]{4}\.json)")));
        EXPECT_EQ(load.corruptKeptAt, (home.dataFolder() / aside[0]).string());
        EXPECT_EQ(readFile(home.dataFolder() / aside[0]), c.damaged);
        if (c.recovered) EXPECT_EQ(NotesCodec::decode(readFile(file)), c.expected);
        else EXPECT_FALSE(fs::exists(file));
    }
}

TEST_F(NotesStoreTest, ADamagedFileThatCannotBeMovedStaysAndNothingIsSaved)
{
    writeFile(file, "not json");
    writeFile(backup, bytes("cópia"));
    // Stands in for a move that fails. The board still comes from the backup, but recovered stays
    // false, and save refuses so that the damaged bytes, which have no other copy, stay.
    store.moveAside = [](const std::string&, const std::string&) { return false; };
    EXPECT_EQ(store.load(), (NotesLoad{NotesLoad::Kind::corruptInPlace, board("cópia"), false, std::nullopt}));
    EXPECT_FALSE(store.save(board("novo")));
    EXPECT_EQ(readFile(file), "not json");
    EXPECT_EQ(readFile(backup), bytes("cópia"));
}

TEST_F(NotesStoreTest, AnUnreadableFileIsReportedAsSuch)
{
    fs::create_directories(file);  // a folder where the file should be: exists, cannot be read
    EXPECT_EQ(store.load().kind, NotesLoad::Kind::unreadable);
}

// Saving used to treat every failed read as a missing file and rename the new board over the one it could not read.
TEST_F(NotesStoreTest, AFileThatCannotBeReadIsNeverReplacedBySaving)
{
    writeFile(file, "{}");
    fs::resize_file(file, 17 * 1024 * 1024);  // past what is ever read: there, but unreadable
    const FileStamp before = fileStamp(file.string());
    EXPECT_EQ(store.load().kind, NotesLoad::Kind::unreadable);
    EXPECT_FALSE(store.save(board("novo")));
    EXPECT_EQ(fileStamp(file.string()), before);
    // No backup, temporary or set-aside file may appear either.
    EXPECT_EQ(namesIn(home.dataFolder()), std::vector<std::string>{"notes.json"});
}

TEST_F(NotesStoreTest, SavingKeepsTheLastValidContentAsTheBackupAndSkipsUnchangedBoards)
{
    fs::remove_all(home.dataFolder());
    ASSERT_TRUE(store.save(board("um")));
    EXPECT_EQ(modeOf(home.dataFolder()), 0700u);
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_FALSE(fs::exists(backup));

    ASSERT_TRUE(store.save(board("dois")));
    EXPECT_EQ(readFile(backup), bytes("um"));
    const FileStamp backupBefore = fileStamp(backup.string());
    const FileStamp fileBefore = fileStamp(file.string());
    // Writing the same board again would copy dois over um in the backup, so an unchanged board
    // must leave both files alone.
    ASSERT_TRUE(store.save(board("dois")));
    EXPECT_EQ(fileStamp(backup.string()), backupBefore);
    EXPECT_EQ(fileStamp(file.string()), fileBefore);
    EXPECT_EQ(namesIn(home.dataFolder()), (std::vector<std::string>{"notes.json", "notes.json.bak"}));
}

TEST_F(NotesStoreTest, SavingOverADamagedFileSetsItAsideAndNeverBacksItUp)
{
    writeFile(backup, bytes("cópia boa"));
    writeFile(file, "{broken");
    ASSERT_TRUE(store.save(board("novo")));
    // Had the broken bytes gone into the backup, the last good copy would be gone.
    EXPECT_EQ(readFile(backup), bytes("cópia boa"));
    EXPECT_EQ(NotesCodec::decode(readFile(file)), board("novo"));
    ASSERT_EQ(setAsideNames().size(), 1u);
}

// The long note's end used to survive only in the backup, which the next different save replaced.
TEST_F(NotesStoreTest, AVersionFromLaterIsKeptAndALongNoteSavedShortButKeptWholeBeside)
{
    const std::string original = "{\"version\": 2, \"note\": \"" + std::string(25000, 'n') + "\"}";
    writeFile(file, original);
    // The board holds the first 20000 of the 25000 letters, so saving it would lose 5000; the
    // original is therefore kept whole in its own file. The version 2 from the file goes through
    // load and save unchanged.
    NotesLoad load = store.load();
    EXPECT_EQ(load.board.version, 2);
    EXPECT_EQ(load.board.note.size(), 20000u);
    ASSERT_TRUE(store.save(load.board));
    const auto saved = NotesCodec::decode(readFile(file));
    EXPECT_EQ(saved->version, 2);
    EXPECT_EQ(saved->note.size(), 20000u);

    load.board.setNote("outra");
    ASSERT_TRUE(store.save(load.board));
    std::vector<std::string> kept;
    for (const auto& name : namesIn(home.dataFolder()))
        if (name.starts_with("notes.long-")) kept.push_back(name);
    ASSERT_EQ(kept.size(), 1u) << "kept once, when the long file was replaced";
    EXPECT_TRUE(std::regex_match(kept[0], std::regex(R"(notes\.long-1797000000-[0-9A-F]{4}\.json)"))) << kept[0];
    EXPECT_EQ(readFile(home.dataFolder() / kept[0]), original);
    EXPECT_EQ(modeOf(home.dataFolder() / kept[0]), 0600u);
}

}  // namespace
