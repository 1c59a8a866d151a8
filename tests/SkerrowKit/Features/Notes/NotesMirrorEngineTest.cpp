/*
 * Drives the engine that copies the note to another application, with time, storage and the
 * sending all under the test's control. A text enters through schedule, flush, sendAtQuit or
 * optionChanged; the engine may then call the runner, which parks the request in a queue until the
 * test answers it. The answer updates the stored note id or error and lets a waiting send go.
 * ManualScheduler moves the clock, so pauses take no real time.
 */
#include "SkerrowKit/Features/Notes/NotesMirrorEngine.h"

#include "tests/support/ManualScheduler.h"

#include <gtest/gtest.h>

#include <deque>

using namespace skerrow;
using skerrow::test::ManualScheduler;

namespace {

struct MemoryStorage : NotesMirrorStorage {
    std::optional<std::string> id;
    std::optional<std::string> error;
    std::optional<std::string> noteID() const override { return id; }
    void setNoteID(const std::string& value) override { id = value; }
    void setError(const std::optional<std::string>& text) override { error = text; }
};

/// A runner that holds each send until the test answers it, as the notes application would, one at a time.
struct FakeRunner {
    struct Call {
        std::string text;
        std::optional<std::string> noteID;
        std::function<void(NotesRunResult)> done;
    };
    std::deque<Call> calls;
    int ran = 0;

    NotesMirrorEngine::Runner runner()
    {
        return [this](const std::string& text, const std::optional<std::string>& noteID,
                      std::function<void(NotesRunResult)> done) {
            ++ran;
            calls.push_back({text, noteID, std::move(done)});
        };
    }
    void answer(NotesRunResult result)
    {
        ASSERT_FALSE(calls.empty());
        // The call is taken off the queue before done runs, because done may lead to a new send
        // that pushes onto the same queue.
        auto call = std::move(calls.front());
        calls.pop_front();
        call.done(result);
    }
};

struct NotesMirrorEngineTest : ::testing::Test {
    ManualScheduler scheduler;
    MemoryStorage storage;
    FakeRunner runner;
    bool enabled = true;
    // Declared last because members are built in order and the engine uses all those above. The
    // lambda reads enabled at each call, so a test can flip the switch while the engine lives.
    NotesMirrorEngine engine{
        {runner.runner(), storage, [this] { return enabled; }, [this] { return Date{scheduler.now()}; }, scheduler}};

    void succeed(std::string id = "note-1")
    {
        runner.answer({id, std::nullopt});
        // Gives work that is due at the current time its turn, so the result has been handled
        // before the test looks.
        scheduler.advance(0);
    }
};

TEST_F(NotesMirrorEngineTest, TypingSendsOnceAfterAPauseWithTheLastText)
{
    for (const char* text : {"a", "ab", "abc"}) {
        engine.schedule(text);
        // Each new text restarts the two-second pause. The last arrives at 3.0, so nothing has
        // gone out at 4.5 and the send comes at 5.0.
        scheduler.advance(1.5);
    }
    EXPECT_EQ(runner.ran, 0);
    scheduler.advance(0.5);
    ASSERT_EQ(runner.ran, 1);
    EXPECT_EQ(runner.calls.front().text, "abc");
    EXPECT_EQ(runner.calls.front().noteID, std::nullopt);
    succeed();
    EXPECT_EQ(storage.id, "note-1");
    EXPECT_TRUE(engine.idle());
}

TEST_F(NotesMirrorEngineTest, FlushSendsAtOnceAndNeverTheSameTextTwice)
{
    engine.schedule("nota");
    engine.flush("nota");
    ASSERT_EQ(runner.ran, 1);
    succeed();
    engine.flush("nota");
    scheduler.advance(10);
    EXPECT_EQ(runner.ran, 1);
}

TEST_F(NotesMirrorEngineTest, SendsQueuedBehindARunningOneTakeTheLatestTextInOrder)
{
    // The first send holds the runner while two more wait. When it ends, the next takes três, the
    // latest text, and no third send is needed, so two run in all.
    engine.flush("um");
    engine.flush("dois");
    engine.flush("três");
    ASSERT_EQ(runner.calls.size(), 1u);
    succeed("n");
    ASSERT_EQ(runner.calls.size(), 1u);
    EXPECT_EQ(runner.calls.front().text, "três");
    EXPECT_EQ(runner.calls.front().noteID, "n");
    succeed("n");
    EXPECT_EQ(runner.ran, 2);
    EXPECT_TRUE(engine.idle());
}

TEST_F(NotesMirrorEngineTest, AFailureStoresItsTextPausesAMinuteAndRetriesByItself)
{
    engine.flush("texto");
    runner.answer({std::nullopt, -1743});
    scheduler.advance(0);
    EXPECT_EQ(storage.error, "Sem permissão para o Gnote");
    scheduler.advance(10);
    // The new text waits out the failure pause instead of its own two seconds: it is scheduled at
    // 10, still unsent at 12, and goes out at 60 as the retry.
    engine.schedule("texto novo");
    scheduler.advance(2);
    EXPECT_EQ(runner.ran, 1);
    scheduler.advance(48);
    ASSERT_EQ(runner.ran, 2);
    EXPECT_EQ(runner.calls.front().text, "texto novo");
    succeed();
    EXPECT_EQ(storage.error, std::nullopt);
}

TEST_F(NotesMirrorEngineTest, TheSwitchClearsTheErrorCancelsTheRetryAndResendsWhenOn)
{
    engine.flush("texto");
    succeed();
    engine.flush("outro");
    runner.answer({std::nullopt, -1});
    scheduler.advance(0);
    EXPECT_EQ(storage.error, "Não foi possível escrever no Gnote");

    enabled = false;
    engine.optionChanged("outro");
    EXPECT_EQ(storage.error, std::nullopt);
    scheduler.advance(120);
    EXPECT_EQ(runner.ran, 2);

    enabled = true;
    engine.optionChanged("texto");  // the same text as the last success: sent again after a switch
    ASSERT_EQ(runner.ran, 3);
    EXPECT_EQ(runner.calls.front().text, "texto");
}

TEST_F(NotesMirrorEngineTest, ABlankNoteIsSentOnlyToEmptyANoteThatExists)
{
    engine.flush("  \n");
    EXPECT_EQ(runner.ran, 0);
    storage.id = "note-1";
    engine.flush(" \n ");
    EXPECT_EQ(runner.ran, 1);
}

TEST_F(NotesMirrorEngineTest, ASuccessWithoutAnIdKeepsTheStoredOne)
{
    storage.id = "note-1";
    engine.flush("x");
    // No id and no error is a success, so the text counts as sent and the next flush of it does
    // nothing.
    runner.answer({std::nullopt, std::nullopt});
    scheduler.advance(0);
    EXPECT_EQ(storage.id, "note-1");
    engine.flush("x");
    EXPECT_EQ(runner.ran, 1);
}

// The quit send used to run beside a send still in flight: both found no note id and each made a new note.
TEST_F(NotesMirrorEngineTest, TheQuitSendWaitsForTheRunningSendAndReusesItsNote)
{
    engine.flush("primeira");
    engine.flush("segunda");
    ASSERT_EQ(runner.calls.size(), 1u);
    // The quit text takes the place of segunda, which has not started, so two sends run in all.
    engine.sendAtQuit("final");
    EXPECT_EQ(runner.calls.size(), 1u);
    succeed("made-by-first");
    ASSERT_EQ(runner.calls.size(), 1u);
    EXPECT_EQ(runner.calls.front().text, "final");
    EXPECT_EQ(runner.calls.front().noteID, "made-by-first");
    succeed("made-by-first");
    EXPECT_EQ(runner.ran, 2);
    EXPECT_TRUE(engine.idle());
}

TEST_F(NotesMirrorEngineTest, TheQuitSendIgnoresTheRulesButNotTheSwitch)
{
    // No note exists and the text is blank, which flush would skip, yet the quit send goes out;
    // its failure stores no error.
    engine.sendAtQuit("");
    ASSERT_EQ(runner.ran, 1);
    EXPECT_EQ(runner.calls.front().text, "");
    runner.answer({std::nullopt, -1});
    scheduler.advance(0);
    EXPECT_EQ(storage.error, std::nullopt);

    enabled = false;
    engine.sendAtQuit("x");
    EXPECT_EQ(runner.ran, 1);
}

}  // namespace
