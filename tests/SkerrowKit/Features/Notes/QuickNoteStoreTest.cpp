/*
 * Checks a store that keeps one plain text in one file. Load and save cover simple use,
 * saveIfUnchanged compares a stamp from an earlier read before writing, and update repeats read,
 * change and conditional write until it wins or gives up. The tests play the other program by
 * writing the file directly at the critical moment.
 */
#include "SkerrowKit/Features/Notes/QuickNoteStore.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace skerrow;
using namespace skerrow::test;
namespace fs = std::filesystem;

namespace {

struct QuickNoteStoreTest : ::testing::Test {
    TempHome home;
    QuickNoteStore store = QuickNoteStore::note(UserFolders::fromEnvironment());
    fs::path file = home.dataFolder() / "nota.txt";
};

TEST_F(QuickNoteStoreTest, MissingFileIsTheEmptyNoteAndInvalidUTF8IsNothing)
{
    EXPECT_EQ(store.load(), std::optional<std::string>(""));
    fs::create_directories(home.dataFolder());
    writeFile(file, "\xff\xfe");
    // A missing file reads as an empty note, while bytes that are not UTF-8 give no value, so a
    // caller can tell the two apart.
    EXPECT_EQ(store.load(), std::nullopt);
    writeFile(file, "comprar pão\n");
    EXPECT_EQ(store.load(), std::optional<std::string>("comprar pão\n"));
}

TEST_F(QuickNoteStoreTest, SaveMakesAPrivateFileInAPrivateFolderAndLeavesNoTemporary)
{
    // The empty text equals what a missing file loads as, yet the first save still makes the file.
    ASSERT_TRUE(store.save(""));
    EXPECT_EQ(readFile(file), "");
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_EQ(modeOf(home.dataFolder()), 0700u);
    ASSERT_TRUE(store.save("reunião amanhã às 15h"));
    EXPECT_EQ(readFile(file), "reunião amanhã às 15h");
    EXPECT_EQ(namesIn(home.dataFolder()), std::vector<std::string>{"nota.txt"});
}

TEST_F(QuickNoteStoreTest, AnEqualTextIsNotWrittenAgainEvenWithDecomposedAccents)
{
    ASSERT_TRUE(store.save("caf\xC3\xA9"));
    const FileStamp before = fileStamp(file.string());
    // The two spellings of café differ in bytes but count as equal, so save reports success and
    // the composed bytes stay.
    EXPECT_TRUE(store.save("cafe\xCC\x81"));
    EXPECT_EQ(fileStamp(file.string()), before);
    EXPECT_EQ(readFile(file), "caf\xC3\xA9");
}

TEST_F(QuickNoteStoreTest, AFolderThatCannotBeMadeFailsAndLeavesTheOldNote)
{
    fs::create_directories(home.dataFolder().parent_path());
    // A plain file at the folder's path keeps the folder from being made.
    writeFile(home.dataFolder(), "a file where the folder should be");
    EXPECT_FALSE(store.save("texto"));
    EXPECT_EQ(readFile(home.dataFolder()), "a file where the folder should be");
}

TEST_F(QuickNoteStoreTest, TheTeleprompterScriptLiesBesideTheNote)
{
    const QuickNoteStore script = QuickNoteStore::teleprompter(UserFolders::fromEnvironment());
    ASSERT_TRUE(script.save("roteiro"));
    EXPECT_EQ(readFile(home.dataFolder() / "roteiro.txt"), "roteiro");
}

TEST_F(QuickNoteStoreTest, AConditionalSaveNeverOverwritesAnOutsideEdit)
{
    ASSERT_TRUE(store.save("primeiro"));
    const auto read = store.loadVersion();
    ASSERT_TRUE(read);
    writeFile(file, "primeiro\ncomprar pão");  // another program, between our read and our save
    EXPECT_EQ(store.saveIfUnchanged("primeiro editado", read->stamp, nullptr), QuickNoteStore::Outcome::changedOutside);
    EXPECT_EQ(readFile(file), "primeiro\ncomprar pão");

    const auto again = store.loadVersion();
    FileStamp written;
    // The stamp of the new file comes back through written, so a caller can make the next
    // conditional save without reading again; nullptr is accepted when it is not wanted.
    EXPECT_EQ(store.saveIfUnchanged("segundo", again->stamp, &written), QuickNoteStore::Outcome::saved);
    EXPECT_EQ(readFile(file), "segundo");
    EXPECT_EQ(written, fileStamp(file.string()));
}

TEST_F(QuickNoteStoreTest, AConditionalSaveOverAMissingFileFailsWhenOneAppeared)
{
    fs::create_directories(home.dataFolder());
    writeFile(file, "nova");
    // An empty stamp means that no file was there when the caller looked.
    EXPECT_EQ(store.saveIfUnchanged("minha", FileStamp{}, nullptr), QuickNoteStore::Outcome::changedOutside);
    EXPECT_EQ(readFile(file), "nova");
}

TEST_F(QuickNoteStoreTest, AnUpdateIsMadeAgainOfWhatAnotherProgramWroteBetweenItsReadAndItsWrite)
{
    ASSERT_TRUE(store.save("primeiro"));
    int calls = 0;
    const auto outcome = store.update([&](const std::string& text) {
        if (++calls == 1) writeFile(file, text + "\ndeles");  // lands after our read, before our write
        return text + "\nnosso";
    });
    EXPECT_EQ(outcome, QuickNoteStore::Outcome::saved);
    // The first result is thrown away and the function runs again on primeiro plus deles. It must
    // therefore build its result from its argument and bear being called more than once.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(readFile(file), "primeiro\ndeles\nnosso");

    // Someone who always writes first wins every race, and the update says so without writing.
    int round = 0;
    EXPECT_EQ(store.update([&](const std::string& text) {
        writeFile(file, "deles " + std::to_string(++round));
        return text + "\nnosso";
    }),
              QuickNoteStore::Outcome::changedOutside);
    EXPECT_EQ(round, QuickNoteStore::maxUpdateAttempts);
    EXPECT_EQ(readFile(file), "deles " + std::to_string(round));

    const FileStamp before = fileStamp(file.string());
    EXPECT_EQ(store.update([](const std::string& text) { return text; }), QuickNoteStore::Outcome::saved);
    EXPECT_EQ(fileStamp(file.string()), before) << "nothing to change, nothing written";
    // Text that cannot be read as UTF-8 ends the update with failed, and the bytes stay.
    writeFile(file, "\xff\xfe");
    EXPECT_EQ(store.update([](const std::string& text) { return text + "x"; }), QuickNoteStore::Outcome::failed);
    EXPECT_EQ(readFile(file), "\xff\xfe");
}

}  // namespace
