#include "Skerrow/Features/Notes/NotesMirrorService.h"

#include "Skerrow/Platform/MainScheduler.h"
#include "tests/support/ManualScheduler.h"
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
    std::vector<std::string> scripts;
    std::function<void(NotesRunResult)> answer;
    QuickNoteStore note = QuickNoteStore::note(UserFolders::fromEnvironment());

    NotesMirrorEngine::Runner runner()
    {
        return [this](const std::string& script, std::function<void(NotesRunResult)> done) {
            scripts.push_back(script);
            answer = std::move(done);
        };
    }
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
    auto service = make({}, scheduler);
    EXPECT_FALSE(service->available());
    service->schedule("a");
    service->flush("b");
    service->optionChanged();
    scheduler.advance(120);
    service->sendOnTerminate();
    EXPECT_EQ(defaults.keys(), std::vector<std::string>{std::string(NotesMirror::defaultsKey)});
}

TEST_F(NotesMirrorServiceTest, SendsKeepTheNoteIdAndTheErrorTextInThePreferences)
{
    defaults.set(NotesMirror::defaultsKey, true);
    auto service = make(runner(), scheduler);
    ASSERT_TRUE(service->available());
    service->schedule("primeira");
    scheduler.advance(1.9);
    EXPECT_TRUE(scripts.empty());
    scheduler.advance(0.1);
    ASSERT_EQ(scripts.size(), 1u);
    EXPECT_NE(scripts[0].find("<div>primeira</div>"), std::string::npos);
    answer({"note-7", std::nullopt});
    scheduler.advance(0);
    EXPECT_EQ(defaults.string(NotesMirror::noteIDKey), "note-7");

    service->flush("segunda");
    ASSERT_EQ(scripts.size(), 2u);
    EXPECT_NE(scripts[1].find("set targetID to \"note-7\""), std::string::npos);
    answer({std::nullopt, NotesMirror::permissionDenied});
    scheduler.advance(0);
    EXPECT_EQ(defaults.string(NotesMirror::errorKey), "Sem permissão para o Notas");

    // The switch turned off and on again: the error goes and the stored note is sent at once.
    ASSERT_TRUE(note.save("do arquivo"));
    service->optionChanged();
    EXPECT_FALSE(defaults.object(NotesMirror::errorKey));
    ASSERT_EQ(scripts.size(), 3u);
    EXPECT_NE(scripts[2].find("<div>do arquivo</div>"), std::string::npos);
}

TEST_F(NotesMirrorServiceTest, QuittingSendsTheStoredNoteOnceTheMirrorWasUsed)
{
    MainScheduler main;
    defaults.set(NotesMirror::defaultsKey, true);
    ASSERT_TRUE(note.save("ao sair"));
    // Answers at once: quitting waits only as long as the send takes.
    auto service = make(
        [this](const std::string& script, std::function<void(NotesRunResult)> done) {
            scripts.push_back(script);
            done({"note-9", std::nullopt});
        },
        main);
    service->sendOnTerminate();
    EXPECT_TRUE(scripts.empty()) << "not used in this run: nothing at quit";

    service->schedule("digitando");
    service->sendOnTerminate();
    ASSERT_EQ(scripts.size(), 1u);
    EXPECT_NE(scripts[0].find("<div>ao sair</div>"), std::string::npos);
    EXPECT_EQ(defaults.string(NotesMirror::noteIDKey), "note-9");

    defaults.set(NotesMirror::defaultsKey, false);
    service->sendOnTerminate();
    EXPECT_EQ(scripts.size(), 1u);
}

}  // namespace
