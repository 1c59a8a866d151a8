/*
 * Checks how the quick note is mirrored to a notes application: after a pause in typing, at once
 * on a flush, and when the app quits. Most tests put a recording function in the application's
 * place and answer it by hand; the last one writes to a real Gnote on a private bus. The note's id
 * and the last error live in the preferences, so each send can reach the note made by an earlier
 * one. Sends at quit need a scheduler that runs by itself, while the typing pause is tested with a
 * manual one.
 */
#include "Skerrow/Features/Notes/NotesMirrorService.h"

#include "Skerrow/Platform/GnoteNotes.h"
#include "Skerrow/Platform/MainScheduler.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/PrivateGnote.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace skerrow;
using namespace skerrow::test;
namespace fs = std::filesystem;

namespace {

struct NotesMirrorServiceTest : ::testing::Test {
    TempHome home;
    MemoryPreferences defaults;
    ManualScheduler scheduler;
    struct Sent {
        std::string text;
        std::optional<std::string> noteID;
    };
    std::vector<Sent> sent;
    // The callback of the latest send, kept so that a test decides when and how that send ends. A
    // further send replaces it.
    std::function<void(NotesRunResult)> answer;
    QuickNoteStore note = QuickNoteStore::note(UserFolders::fromEnvironment());

    NotesMirrorEngine::Runner runner()
    {
        return [this](const std::string& text, const std::optional<std::string>& noteID,
                      std::function<void(NotesRunResult)> done) {
            sent.push_back({text, noteID});
            answer = std::move(done);
        };
    }
    // The timers run on the scheduler passed in, but the date is read from the manual one in
    // either case.
    std::unique_ptr<NotesMirrorService> make(NotesMirrorEngine::Runner run, Scheduling& clock)
    {
        return std::make_unique<NotesMirrorService>(NotesMirrorService::Context{
            .defaults = defaults,
            .scheduler = clock,
            .clock = [this] { return Date{scheduler.now()}; },
            .note = note,
            .run = std::move(run),
        });
    }
};

TEST_F(NotesMirrorServiceTest, WithoutANotesApplicationNothingIsEverSentOrStored)
{
    defaults.set(NotesMirror::defaultsKey, true);
    ASSERT_TRUE(note.save("nota"));
    // The empty runner stands for a system without a notes application.
    auto service = make({}, scheduler);
    EXPECT_FALSE(service->available());
    service->schedule("a");
    service->flush("b");
    service->optionChanged();
    // Far beyond the typing pause, so a send that was wrongly planned would have run by now.
    scheduler.advance(120);
    service->sendOnTerminate();
    // Only the switch set above may be stored: neither a note id nor an error.
    EXPECT_EQ(defaults.keys(), std::vector<std::string>{std::string(NotesMirror::defaultsKey)});
}

TEST_F(NotesMirrorServiceTest, SendsKeepTheNoteIdAndTheErrorTextInThePreferences)
{
    defaults.set(NotesMirror::defaultsKey, true);
    auto service = make(runner(), scheduler);
    ASSERT_TRUE(service->available());
    service->schedule("primeira");
    // The two steps close in on the pause: nothing at 1.9 s, one send at 1.9 + 0.1 = 2 s.
    scheduler.advance(1.9);
    EXPECT_TRUE(sent.empty());
    scheduler.advance(0.1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].text, "primeira");
    EXPECT_EQ(sent[0].noteID, std::nullopt);
    answer({"note-7", std::nullopt});
    // The result is taken up through the scheduler and not inside the callback, so a zero advance
    // is needed before the id can be read.
    scheduler.advance(0);
    EXPECT_EQ(defaults.string(NotesMirror::noteIDKey), "note-7");

    // A flush sends without any advance, and it carries the stored id so that the same note is
    // written again.
    service->flush("segunda");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].noteID, "note-7");
    answer({std::nullopt, NotesMirror::permissionDenied});
    scheduler.advance(0);
    EXPECT_EQ(defaults.string(NotesMirror::errorKey), "Sem permissão para o Gnote");

    // The switch turned off and on again: the error goes and the stored note is sent at once.
    ASSERT_TRUE(note.save("do arquivo"));
    service->optionChanged();
    EXPECT_FALSE(defaults.object(NotesMirror::errorKey));
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2].text, "do arquivo");
}

TEST_F(NotesMirrorServiceTest, QuittingSendsTheStoredNoteOnceTheMirrorWasUsed)
{
    // Quitting waits for its send to end, and a manual scheduler would not move during that wait.
    MainScheduler main;
    defaults.set(NotesMirror::defaultsKey, true);
    ASSERT_TRUE(note.save("ao sair"));
    // Answers at once: quitting waits only as long as the send takes.
    auto service = make(
        [this](const std::string& text, const std::optional<std::string>& noteID,
               std::function<void(NotesRunResult)> done) {
            sent.push_back({text, noteID});
            done({"note-9", std::nullopt});
        },
        main);
    service->sendOnTerminate();
    EXPECT_TRUE(sent.empty()) << "not used in this run: nothing at quit";

    // This counts as use of the mirror, but its pause does not run out before the quit. What goes
    // out is therefore the stored note, "ao sair", and not the typed text.
    service->schedule("digitando");
    service->sendOnTerminate();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].text, "ao sair");
    EXPECT_EQ(defaults.string(NotesMirror::noteIDKey), "note-9");

    // With the switch off nothing is sent, even though the mirror was used in this run.
    defaults.set(NotesMirror::defaultsKey, false);
    service->sendOnTerminate();
    EXPECT_EQ(sent.size(), 1u);
}

// The real Gnote, started by its bus: a note typed on the card is there after the typing pause, and the note as
// the app quits is there too, in the same note.
TEST_F(NotesMirrorServiceTest, TheQuickNoteReachesGnoteAfterItsPauseAndAsTheAppQuits)
{
    PrivateGnote gnote(home.path());
    ASSERT_TRUE(gnote.isUp());
    MainScheduler main;
    GnoteNotes notes(gnote.connect(QStringLiteral("brimlet")), main);
    // Holds the notes object by reference, so that object has to outlive both services made below.
    const auto toGnote = [&notes](const std::string& text, const std::optional<std::string>& noteID,
                                  std::function<void(NotesRunResult)> done) {
        notes.write(text, noteID, std::move(done));
    };
    defaults.set(NotesMirror::defaultsKey, true);
    auto service = make(toGnote, scheduler);
    service->schedule("lista de compras");
    scheduler.advance(1.9);
    const auto mirrored = [&] { return defaults.string(NotesMirror::noteIDKey).has_value(); };
    // This wait is meant to run out: for 300 ms of real time Gnote could answer, but the manual
    // clock still stands before the pause.
    EXPECT_FALSE(waitUntil(mirrored, 300)) << "sent before the pause";
    scheduler.advance(0.1);
    // Gnote's answer arrives over the event loop and is then taken up through the manual
    // scheduler, so each check needs both.
    ASSERT_TRUE(waitUntil([&] {
        scheduler.advance(0);
        return mirrored();
    }));
    const std::string uri = *defaults.string(NotesMirror::noteIDKey);
    EXPECT_EQ(gnote.contents(uri), "Skerrow\nlista de compras");

    // At quit the app's own clock runs the send.
    auto atQuit = make(toGnote, main);
    ASSERT_TRUE(note.save("ao sair"));
    atQuit->schedule("digitando");
    atQuit->sendOnTerminate();
    // No wait is needed here: sendOnTerminate returns only when the write is done.
    EXPECT_EQ(gnote.contents(uri), "Skerrow\nao sair");
    EXPECT_EQ(defaults.string(NotesMirror::noteIDKey), uri);
}

}  // namespace
