/*
 * Drives the teleprompter service through opening, editing, reading and closing, and checks what
 * lands on disk and when the reading hold is taken and released. A hand-moved scheduler fires both
 * the delayed save and the reading ticks, and the service's clock is that scheduler plus 1000, so
 * time passes only where a test advances it. The hold shows up as the list of values passed to
 * onReadingChange, in which true followed by false is one complete reading.
 */
#include "Skerrow/Features/Camera/TeleprompterService.h"

#include "tests/support/ManualScheduler.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace skerrow;
using Mode = TeleprompterService::Mode;
using State = TeleprompterReader::State;

namespace {

constexpr int space = 49, escape = 53, left = 123, right = 124, down = 125, up = 126;

class TeleprompterServiceTest : public ::testing::Test {
protected:
    // Builds a service over the fixture's preferences, script path and scheduler, so a second one
    // made inside a test sees the same file and reports into the same holds. The locale is fixed
    // because the label test expects a decimal comma.
    std::unique_ptr<TeleprompterService> make()
    {
        auto made = std::make_unique<TeleprompterService>(TeleprompterService::Context{
            .defaults = defaults,
            .store = QuickNoteStore(script.string()),
            .scheduler = scheduler,
            .now = [this] { return Date{1000 + scheduler.now()}; },
            .locale = [] { return std::string("pt_BR"); },
        });
        made->onReadingChange = [this](bool hold) { holds.push_back(hold); };
        return made;
    }
    // A missing file gives a marker text of its own, so a test can tell a script that was never
    // written from one written empty.
    std::string onDisk() const { return std::filesystem::exists(script) ? test::readFile(script) : "<none>"; }

    test::TempHome home;
    std::filesystem::path script = home.dataFolder() / "roteiro.txt";
    MemoryPreferences defaults;
    test::ManualScheduler scheduler;
    std::vector<bool> holds;
    // Declared last because make() uses the members above it, which must be built first.
    // Destruction runs the other way, so the service goes while they still exist.
    std::unique_ptr<TeleprompterService> service = make();
};

}  // namespace

TEST_F(TeleprompterServiceTest, savesOneSecondAfterTheLastChangeAndAtOnceOnStart)
{
    service->open();
    EXPECT_EQ(service->mode(), Mode::editing);
    EXPECT_EQ(service->text(), "");
    for (const char* text : {"a", "ab", "abc"}) {
        service->setText(text);
        service->scheduleSave();
        // Three waits of 0.9 s pass without a write, so a new change restarts the one-second
        // delay. The 0.1 s after the loop completes the second after the last change.
        scheduler.advance(0.9);
    }
    EXPECT_EQ(onDisk(), "<none>");
    scheduler.advance(0.1);
    EXPECT_EQ(onDisk(), "abc");

    service->setText("um dois três");
    service->scheduleSave();
    scheduler.advance(0.5);
    // Only half of the save's delay has passed here. Starting writes the script itself and leaves
    // no save waiting, which the single pending task below confirms.
    service->start(3, 0);
    EXPECT_EQ(onDisk(), "um dois três");
    EXPECT_EQ(scheduler.pending(), 1u) << "only the reading's tick";
}

TEST_F(TeleprompterServiceTest, closingTheEditorSavesAndAMissingFileIsCreatedEvenEmpty)
{
    service->open();
    service->close(false);
    EXPECT_EQ(service->mode(), Mode::idle);
    EXPECT_EQ(onDisk(), "");

    test::writeFile(script, "linha um\nlinha dois");
    auto fresh = make();
    fresh->open();
    EXPECT_EQ(fresh->text(), "linha um\nlinha dois");
}

TEST_F(TeleprompterServiceTest, anUnreadableScriptIsNeverWrittenOver)
{
    // The bytes ff and fe cannot occur in UTF-8, so this file exists but does not decode as text.
    const std::string invalid = "roteiro \xff\xfe antigo";
    std::filesystem::create_directories(script.parent_path());
    test::writeFile(script, invalid);
    service->open();
    EXPECT_FALSE(service->loaded());
    service->setText("texto novo");
    service->scheduleSave();
    // Two seconds outlast the save delay. The calls that follow try the other ways to a write:
    // starting, both forms of closing, and saving directly.
    scheduler.advance(2);
    service->start(3, 0);
    service->close(true);
    service->close(false);
    service->saveNow();
    EXPECT_EQ(onDisk(), invalid);

    // Once the file reads again, the next opening loads it, and saves follow.
    test::writeFile(script, "legível");
    service->open();
    EXPECT_TRUE(service->loaded());
    EXPECT_EQ(service->text(), "legível");
}

TEST_F(TeleprompterServiceTest, readsAtTheClocksPaceAndReleasesTheHoldThreeSecondsAfterTheEnd)
{
    service->open();
    service->setText("one two three four five");  // 2 s at level 3
    service->start(3, 0);
    EXPECT_EQ(service->mode(), Mode::reading);
    EXPECT_EQ(holds, std::vector<bool>{true});
    scheduler.advance(1.0);
    // Position is a fraction of the whole text: one second out of two gives 0.5, with 0.02 left
    // for the step between ticks.
    EXPECT_NEAR(service->reader().position, 0.5, 0.02);
    scheduler.advance(1.1);
    EXPECT_EQ(service->reader().state, State::finished);
    EXPECT_EQ(scheduler.pending(), 1u) << "no tick after the end, only the release";
    // The end came on the tick at 2 s; the hold goes 3 s later.
    const double release = scheduler.deadlines().front();
    EXPECT_NEAR(release, 5.0, 1.0 / 30);
    scheduler.advance(release - scheduler.now() - 0.01);
    EXPECT_EQ(holds, std::vector<bool>{true});
    scheduler.advance(0.02);
    EXPECT_EQ(holds, (std::vector<bool>{true, false}));
    EXPECT_EQ(service->mode(), Mode::reading) << "the finished text stays";
}

TEST_F(TeleprompterServiceTest, spaceWithinTheThreeSecondsRestartsAndKeepsTheHold)
{
    service->open();
    service->setText("a b");
    service->start(3, 0);
    // At the 2.5 words a second of level 3, two words take 0.8 s, so the end has passed at 1 s.
    // Space comes at 2 s, before the release due at about 3.8 s.
    scheduler.advance(1);
    ASSERT_EQ(service->reader().state, State::finished);
    scheduler.advance(1);
    EXPECT_TRUE(service->key(space));
    EXPECT_EQ(service->reader().state, State::reading);
    EXPECT_EQ(service->reader().position, 0);
    scheduler.advance(0.5);
    // A lone true shows that the restart neither released the hold nor took it a second time.
    EXPECT_EQ(holds, std::vector<bool>{true});
}

TEST_F(TeleprompterServiceTest, keysActOnlyWhileReading)
{
    EXPECT_FALSE(service->key(space));
    service->open();
    EXPECT_FALSE(service->key(space));
    service->setText("um dois três quatro cinco seis sete oito nove dez onze doze");
    service->start(5, 1);

    // Reading starts at level 5, where up and right are handled but raise nothing; down and left
    // then lower it to 3. Space switches between paused and reading and leaves the level alone.
    // The scheduler stands still meanwhile, so the text cannot run out.
    const struct {
        int key;
        int level;
        State state;
    } presses[] = {
        {up, 5, State::reading},   {right, 5, State::reading}, {down, 4, State::reading},
        {left, 3, State::reading}, {space, 3, State::paused},  {space, 3, State::reading},
    };
    for (const auto& press : presses) {
        EXPECT_TRUE(service->key(press.key)) << press.key;
        EXPECT_EQ(service->reader().level, press.level) << press.key;
        EXPECT_EQ(service->reader().state, press.state) << press.key;
    }
    EXPECT_FALSE(service->key(0));
    EXPECT_TRUE(service->key(escape));
    EXPECT_EQ(service->mode(), Mode::editing);
    EXPECT_EQ(holds, (std::vector<bool>{true, false}));
    EXPECT_EQ(scheduler.pending(), 0u) << "a closed teleprompter costs no ticks";
}

TEST_F(TeleprompterServiceTest, aPausedReaderKeepsTheIslandOpenUntilClosed)
{
    service->open();
    service->setText("a b c d e f g h");
    service->start(1, 0);
    service->toggle();
    // Ten times the delay that follows an end: a pause starts no release of its own.
    scheduler.advance(30);
    EXPECT_EQ(holds, std::vector<bool>{true});
    service->close(false);
    EXPECT_EQ(service->mode(), Mode::idle);
    EXPECT_EQ(holds, (std::vector<bool>{true, false}));
}

TEST_F(TeleprompterServiceTest, aBlankScriptStartsNothing)
{
    service->open();
    service->setText("   \n\t");
    EXPECT_TRUE(service->blank());
    service->start(3, 0);
    EXPECT_EQ(service->mode(), Mode::editing);
    EXPECT_TRUE(holds.empty());
}

TEST_F(TeleprompterServiceTest, summaryAndSpeedLabels)
{
    // Level 3 reads 2.5 words a second, so 100 words give 40 s, 225 give 90 s, shown as 2 min, and
    // the 0.4 s of a single word is shown as 1 s.
    std::string words;
    for (int i = 0; i < 100; ++i) words += "palavra ";
    service->setText(QString::fromStdString(words));
    EXPECT_EQ(service->summary(3), "100 palavras · ~40 s");
    words.clear();
    for (int i = 0; i < 225; ++i) words += "palavra ";
    service->setText(QString::fromStdString(words));
    EXPECT_EQ(service->summary(3), "225 palavras · ~2 min");
    service->setText("oi");
    EXPECT_EQ(service->summary(3), "1 palavra · ~1 s");
    EXPECT_EQ(service->speedLabel(4), "1,25×");

    EXPECT_EQ(service->storedLevel(), 3);
    service->setStoredLevel(1);
    EXPECT_EQ(defaults.number("teleprompterSpeed"), 1);
}
