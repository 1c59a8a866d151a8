/*
 * Drives the Sessions page and its message field with events sent over the real hook socket, then
 * checks the page shown, the rows, the clipboard and the terminal jumps. The fixture has already
 * called `pageShown`, so rows exist from the start, but each test starts the service itself and
 * calls `fieldShown` before it types. Jumps go to a recording function instead of the desktop.
 * Time has two sources that do not move each other: `now` sets ages and the lifetime of a
 * dictation request, while `scheduler.advance` ends the notes that show for a few seconds.
 */
#include "tests/Skerrow/Agents/SessionsPageFixture.h"

#include "Skerrow/Agents/MessageFieldModel.h"
#include "Skerrow/Platform/TransientClipboard.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <nlohmann/json.hpp>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace skerrow;

namespace {

/// A terminal stand-in that notes the folder it was started in.
void writeFakeTerminal(const std::filesystem::path& folder, const std::filesystem::path& note)
{
    std::filesystem::create_directories(folder);
    const auto script = folder / "x-terminal-emulator";
    // The stream is a temporary, closed at the end of this statement. The script must be closed
    // before it is run, since Linux refuses to execute a file that is still open for writing.
    std::ofstream(script) << "#!/bin/sh\npwd > '" << note.string() << "'\n";
    ::chmod(script.c_str(), 0755);
}

// Adds to the fixture a record of what the page asks of the outside: jump targets, finished jumps
// and keyboard requests.
class SessionsPageTest : public test::SessionsPageFixture {
protected:
    SessionsPageTest()
    {
        // Stands in for bringing a terminal forward. The target is noted even when the jump is
        // refused, and the returned false is what the service takes as a refusal.
        service.focus = [this](const TerminalJump::Target& target) {
            const std::lock_guard lock(jumpsLock);
            jumps.push_back(target);
            return !jumpRefused;
        };
        // Counts refused jumps as well as successful ones, so waiting on `jumpsEnded` works for
        // both. The tests read `jumps` without the lock only after that wait.
        QObject::connect(&service, &SessionsService::jumped, [this] { ++jumpsEnded; });
        QObject::connect(&page, &SessionsPageModel::keyboardRequested,
                         [this](bool wanted) { keyboard.push_back(wanted); });
    }

    void start() { service.start(); }

    // An index past the end gives an empty map, so a missing row fails the comparison instead of
    // crashing the test.
    QVariantMap row(int index) { return page.sessions()->rows().value(index); }

    // Bound while this class is being built, which works because `page` belongs to the fixture and
    // is complete by then.
    MessageFieldModel& field = *page.field();
    // The jumps run off the main thread.
    std::mutex jumpsLock;
    std::vector<TerminalJump::Target> jumps;
    std::atomic<bool> jumpRefused = false;
    int jumpsEnded = 0;
    // Every request in order, so `back()` is the latest wish. It needs at least one request to
    // have been made.
    std::vector<bool> keyboard;
};

}  // namespace

// Walks through the page's states in one go: connect, the strip, the list, then twice from the
// update card back to the list, each time by installing the hooks.
TEST_F(SessionsPageTest, thePageFollowsTheHooksTheRequestsAndTheSessions)
{
    start();
    EXPECT_EQ(page.page(), "connect") << "no hooks, no session";
    EXPECT_EQ(page.connectTexts().value("button"), "Conectar");

    addSession("s1", "/tmp/loja");
    EXPECT_EQ(page.page(), "connectStrip") << "sessions arrive before the hooks are connected";

    page.installHooks();
    ASSERT_TRUE(claudeHooks.hooksInstalled());
    EXPECT_EQ(page.page(), "list");
    EXPECT_EQ(page.count(), 1);
    EXPECT_FALSE(page.usesCards()) << "one session is a row";

    // Our entries written for a helper elsewhere are out of date: the update card, even with sessions.
    const auto settings = home.path() / ".claude" / "settings.json";
    std::string text = test::readFile(settings);
    const std::string ours = QCoreApplication::applicationDirPath().toStdString() + "/brimlet-hook";
    // The search starts over after each replacement. It ends because the new path does not contain
    // the old one, so every round leaves one occurrence fewer.
    for (auto at = text.find(ours); at != std::string::npos; at = text.find(ours)) {
        text.replace(at, ours.size(), "/old/place/brimlet-hook");
    }
    test::writeFile(settings, text);
    // The settings were changed behind the service's back, so it has to be told to read them again
    // before the page can follow.
    claudeHooks.refreshInstalled();
    EXPECT_EQ(page.page(), "update");
    // They run another program (a clone that moved, another copy): the card says which, and points them here.
    EXPECT_EQ(page.connectTexts().value("title"), "Os hooks do Claude Code chamam outro Brimlet");
    EXPECT_EQ(page.connectTexts().value("button"), "Apontar para este");
    const QString explanation = page.connectTexts().value("explanation").toString();
    EXPECT_TRUE(explanation.contains("/old/place/brimlet-hook")) << explanation.toStdString();
    EXPECT_TRUE(explanation.contains(QString::fromStdString(ours))) << explanation.toStdString();
    page.installHooks();
    EXPECT_EQ(page.page(), "list");
    // Installing replaces the entries that name the other helper. Had it only added ours next to
    // them, the old path would still be found here.
    EXPECT_EQ(test::readFile(settings).find("/old/place/"), std::string::npos);

    // Our entries for this program in an older shape: the update card.
    nlohmann::json older = nlohmann::json::parse(test::readFile(settings));
    // The remaining entries still name this program's helper, so the card speaks of updating the
    // connection and not of another Brimlet.
    older["hooks"].erase("SessionStart");
    test::writeFile(settings, older.dump(2));
    claudeHooks.refreshInstalled();
    EXPECT_EQ(page.page(), "update");
    EXPECT_EQ(page.connectTexts().value("title"), "Atualizar a conexão com o Claude Code");
    page.installHooks();
    EXPECT_EQ(page.page(), "list");
}

// Hiding the page empties the row model but not the session list behind it: `count` goes on to 2
// while `rowCount` stays 0, and showing the page builds both rows without a new event.
TEST_F(SessionsPageTest, rowsAreMadeOnlyWhileAViewShowsThePage)
{
    start();
    addSession("s1", "/tmp/loja");
    EXPECT_EQ(page.sessions()->rowCount(), 1);

    // Closed island, other tab: the events keep the page and its count, but no row is made.
    page.pageHidden();
    EXPECT_EQ(page.sessions()->rowCount(), 0);
    addSession("s2", "/tmp/feira");
    EXPECT_EQ(page.sessions()->rowCount(), 0);
    EXPECT_EQ(page.count(), 2);
    EXPECT_EQ(page.page(), "connectStrip");

    // A view made again sees every session at once.
    page.pageShown();
    EXPECT_EQ(page.sessions()->rowCount(), 2);
    EXPECT_EQ(page.sessions()->row("s2").value("project"), "feira");
}

TEST_F(SessionsPageTest, theStateColourFollowsTheSeasonTheViewsWear)
{
    start();
    page.installHooks();
    addSession("s1", "/tmp/loja");
    // No season and an unknown one both fall back to blue. The row is read straight after
    // `setSeason`, so the change has to reach existing rows without a new hook event.
    const std::pair<QString, QString> cases[] = {
        {"", "blue"}, {"vice", "violet"}, {"christmas", "xmasFrost"}, {"x", "blue"}};
    for (const auto& [season, color] : cases) {
        page.setSeason(season);
        EXPECT_EQ(row(0).value("stateColor"), color) << season.toStdString();
    }
}

TEST_F(SessionsPageTest, rowsCarryCleanTextsAndTheFirstLocalSessionIsSelected)
{
    start();
    page.installHooks();
    EXPECT_EQ(page.page(), "waiting");
    // U+202E turns the reading direction around, which could make a folder name look like another
    // one. It must be gone from the project name and from the capitals derived from it.
    addSession("s1", "/tmp/loja\u202Eexe.txt");
    addSession("s2", "/tmp/api");
    ASSERT_EQ(page.count(), 2);
    EXPECT_TRUE(page.usesCards());

    int selected = 0;
    for (int i = 0; i < page.count(); ++i) {
        const auto r = row(i);
        EXPECT_FALSE(r.value("project").toString().contains(QChar(0x202E))) << "no direction override survives";
        EXPECT_EQ(r.value("wheelProject"), r.value("project").toString().toUpper()) << "capitals of the clean name";
        EXPECT_EQ(r.value("wheelDetail"), r.value("cardSubtitle").toString() + " · agora");
        if (r.value("selected").toBool()) ++selected;
        EXPECT_EQ(r.value("age"), "agora");
        EXPECT_EQ(r.value("roleLabel"), "ESPERANDO");
    }
    EXPECT_EQ(selected, 1);
    const QString first = row(0).value("id").toString();
    EXPECT_TRUE(row(0).value("selected").toBool()) << "nothing pinned: the first session of this machine";

    // Moving the clock tells nobody, so `tick` is what brings the ages up to date: 61 seconds turn
    // "agora" into "1 min".
    now = now + 61;
    page.tick();
    EXPECT_EQ(row(0).value("age"), "1 min");

    const QString second = row(1).value("id").toString();
    page.select(second);
    EXPECT_EQ(page.pinnedIDText(), second);
    EXPECT_TRUE(page.chosenByUser());
    EXPECT_EQ(page.focusToken(), 1);
    EXPECT_TRUE(page.sessions()->row(second).value("selected").toBool());
    EXPECT_FALSE(page.sessions()->row(first).value("selected").toBool());

    page.pageShown();
    EXPECT_TRUE(page.pinnedIDText().isEmpty()) << "a page made anew starts without a pick";
    EXPECT_EQ(page.focusToken(), 0);

    // The pick was dropped just above, so the jump goes by the id it is given and not by what is
    // selected.
    page.jump(second);
    ASSERT_TRUE(test::waitUntil([&] { return jumpsEnded == 1; }));
    ASSERT_EQ(jumps.size(), 1u);
    EXPECT_EQ(jumps[0].cwd, "/tmp/api");
}

TEST_F(SessionsPageTest, typingPinsTheTargetAndSendingCopiesAndJumps)
{
    start();
    page.installHooks();
    addSession("s1", "/tmp/loja");
    addSession("s2", "/tmp/api");
    field.fieldShown();
    const std::string first = page.sessions()->rows()[0].value("id").toString().toStdString();

    // With nothing picked, typing pins the session that is selected at that moment, so the text
    // cannot change its target while it is being written. Such a pin lasts only as long as there
    // is text.
    field.setText("o");
    EXPECT_EQ(page.pinnedID(), first) << "the first keystroke fixes the target";
    field.setText("");
    EXPECT_FALSE(page.pinnedID()) << "emptied without a pick: unpinned";

    const QString text = QStringLiteral("  roda os testes\n");
    field.setText(text);
    EXPECT_TRUE(field.sendEnabled());
    EXPECT_FALSE(field.destination().isEmpty());
    field.submit();

    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->text(), "roda os testes");
    // The marker formats travel with the plain text: the first counts by its mere presence and
    // carries no data, the second by its value.
    EXPECT_TRUE(copied->hasFormat(TransientClipboard::transientType));
    EXPECT_TRUE(copied->data(TransientClipboard::transientType).isEmpty());
    EXPECT_EQ(copied->data(TransientClipboard::passwordManagerHint), "secret");
    ASSERT_TRUE(test::waitUntil([&] { return jumpsEnded == 1; }));
    ASSERT_EQ(jumps.size(), 1u);
    // The expected folder follows whichever session came first in the rows, so the check does not
    // depend on their order.
    EXPECT_EQ(jumps[0].cwd, "/tmp/" + std::string(first == "s1" ? "loja" : "api"));
    EXPECT_TRUE(field.text().isEmpty());
    EXPECT_TRUE(field.copied());
    EXPECT_FALSE(page.pinnedID());
    EXPECT_EQ(keyboard.back(), false) << "the island gives the keyboard back";

    field.setText("mais");
    EXPECT_TRUE(field.destination().isEmpty()) << "hidden while the copy note shows";
    scheduler.advance(3.0);
    EXPECT_FALSE(field.copied());
    EXPECT_FALSE(field.destination().isEmpty());
}

// The text is copied whether or not the jump succeeds, but the field is emptied and unpinned only
// on success. After a refusal the same text can be sent again without typing or picking anew.
TEST_F(SessionsPageTest, aRefusedJumpKeepsTextAndPin)
{
    start();
    page.installHooks();
    // A terminal tab is to be chosen only for a session on a terminal device.
    addSession("s1", "/tmp/loja", R"(,"skerrow_tty":"/dev/pts/77")");
    field.fieldShown();
    jumpRefused = true;
    field.setText("oi");
    field.send();
    ASSERT_TRUE(test::waitUntil([&] { return jumpsEnded == 1; }));
    EXPECT_EQ(field.text(), "oi");
    EXPECT_EQ(page.pinnedID(), "s1");
    EXPECT_FALSE(field.copied());
    EXPECT_FALSE(service.lastError().isEmpty());
    EXPECT_EQ(page.lastError(), service.lastError()) << "the page shows it under the field";
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "oi") << "the text is on the clipboard all the same";

    jumpRefused = false;
    field.send();
    ASSERT_TRUE(test::waitUntil([&] { return jumpsEnded == 2; }));
    EXPECT_TRUE(service.lastError().isEmpty()) << "each jump clears the last one's error";
    EXPECT_TRUE(field.copied());
    EXPECT_TRUE(field.text().isEmpty());
}

// The same refusal reads differently by session: without a terminal device the message says that
// no terminal is known. The later jump to a session with a device succeeds and clears it.
TEST_F(SessionsPageTest, aJumpWithNoKnownTerminalSaysWhy)
{
    start();
    page.installHooks();
    addSession("s1", "/tmp/loja");
    // What the desktop answers for a session without a terminal device: nothing to bring forward.
    jumpRefused = true;
    page.jump("s1");
    ASSERT_TRUE(test::waitUntil([&] { return jumpsEnded == 1; }));
    EXPECT_EQ(page.lastError(), "Nenhum terminal conhecido para esta sessão.");

    addSession("s2", "/tmp/api", R"(,"skerrow_tty":"/dev/pts/77")");
    jumpRefused = false;
    page.jump("s2");
    ASSERT_TRUE(test::waitUntil([&] { return jumpsEnded == 2; }));
    EXPECT_TRUE(page.lastError().isEmpty());
}

TEST_F(SessionsPageTest, whatIsTypedWhileTheJumpRunsStays)
{
    start();
    page.installHooks();
    addSession("s1", "/tmp/loja", R"(,"skerrow_tty":"/dev/pts/77")");
    field.fieldShown();
    field.setText("oi");
    field.send();
    // The first jump is still under way here, so this call is ignored and not queued for later.
    field.send();
    field.setText("oi e mais");
    ASSERT_TRUE(test::waitUntil([&] { return jumpsEnded == 1; }));
    // A second jump started by mistake would end a little later, so the test gives it 50 ms to
    // show up before counting.
    QTest::qWait(50);
    EXPECT_EQ(jumpsEnded, 1) << "a second Return while the jump runs does nothing";
    // The jump was for "oi", and the field holds something else when it ends. Clearing it then
    // would lose words that were never sent.
    EXPECT_EQ(field.text(), "oi e mais");
    EXPECT_TRUE(field.copied());
}

// When the picked session ends, the pick is dropped but the pin stays, so the waiting text does
// not slip over to the other session. Emptying the field lets go of the pin, and the target
// becomes the remaining session, loja.
TEST_F(SessionsPageTest, aPickedSessionThatEndsLeavesTheTextWithoutTarget)
{
    start();
    page.installHooks();
    addSession("s1", "/tmp/loja");
    addSession("s2", "/tmp/api");
    field.fieldShown();
    page.select("s2");
    field.setText("oi");
    send(R"({"hook_event_name":"SessionEnd","session_id":"s2","cwd":"/tmp/api"})");
    ASSERT_TRUE(test::waitUntil([&] { return page.count() == 1; }));
    EXPECT_FALSE(page.chosenByUser());
    EXPECT_EQ(page.pinnedID(), "s2") << "the pin stays while text waits";
    EXPECT_TRUE(field.ended());
    EXPECT_FALSE(field.sendEnabled());
    EXPECT_EQ(field.sendHelp(), "Escolha uma sessão para mandar o texto");
    field.setText("");
    EXPECT_FALSE(page.pinnedID());
    EXPECT_EQ(field.placeholder(), "Escreva para loja…");
}

TEST_F(SessionsPageTest, newAgentModeCopiesTheCommandAndOpensATerminalInTheFolder)
{
    start();
    page.installHooks();
    // The folder has to exist, unlike the `/tmp` names in other tests, because a terminal is
    // really started in it.
    const auto project = home.path() / "loja";
    std::filesystem::create_directories(project);
    addSession("s1", project.string());
    field.fieldShown();
    field.toggleNewMode();
    EXPECT_EQ(field.placeholder(), "Tarefa para o novo agente");
    EXPECT_EQ(field.commandLine(), "Escreva a tarefa para ver o comando.");
    EXPECT_FALSE(field.canOpenTerminal());

    field.setText("corrige o login");
    const QString command = "cd '" + QString::fromStdString(project.string()) + "' && claude 'corrige o login'";
    EXPECT_EQ(field.commandLine(), command);
    // A known value on the clipboard, so that an unwanted copy would show. With no terminal found,
    // the clipboard must be left as it was.
    QGuiApplication::clipboard()->setText("antes");
    field.submit();
    EXPECT_EQ(field.notice(), "Terminal não encontrado; o comando não foi copiado.");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "antes") << "nothing copied without a terminal";

    const auto note = home.path() / "started-in";
    // The terminal turns up only after the first try, so it has to be looked for again on each
    // attempt.
    writeFakeTerminal(home.path() / "bin", note);
    field.copyAndOpenTerminal();
    EXPECT_EQ(field.notice(), "Comando copiado. Cole no Terminal.");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), command);
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(TransientClipboard::transientType));
    // The shell creates the note before `pwd` writes to it, so existing is not enough: the test
    // waits until it has content.
    ASSERT_TRUE(test::waitUntil([&] { return std::filesystem::exists(note) && !test::readFile(note).empty(); }));
    EXPECT_EQ(test::readFile(note), project.string() + "\n");
    EXPECT_EQ(field.text(), "corrige o login") << "the mode and the task stay";
    scheduler.advance(3.0);
    EXPECT_TRUE(field.notice().isEmpty());

    // Switching the agent saves the choice and rebuilds the command around the task already typed.
    field.setAgentIndex(1);
    EXPECT_EQ(preferences.string(NewAgentCommand::choiceKey), "codex");
    EXPECT_TRUE(field.commandLine().endsWith("&& codex 'corrige o login'"));
}

TEST_F(SessionsPageTest, choosingAFolderStartsAtTheFieldsFolderAndCancellingKeepsIt)
{
    start();
    page.installHooks();
    addSession("s1", "/tmp/loja");
    field.fieldShown();
    field.toggleNewMode();
    EXPECT_EQ(field.folderLabel(), "loja");

    // The fixture only keeps the question, so the test plays the dialog by calling `folderDone`:
    // nullopt for a cancel, a path for a choice. The label shows the last part of the path, the
    // help text all of it.
    field.chooseFolder();
    EXPECT_EQ(folderStart, "/tmp/loja");
    folderDone(std::nullopt);
    EXPECT_EQ(field.folderLabel(), "loja") << "cancelled: the previous folder";
    EXPECT_EQ(keyboard.back(), true) << "the field takes the keyboard again";

    field.chooseFolder();
    folderDone("/srv/api");
    EXPECT_EQ(field.folderLabel(), "api");
    EXPECT_EQ(field.folderHelp(), "/srv/api");
}

TEST_F(SessionsPageTest, theDictateHotkeyIsTakenOnlyByAShownFieldWithinItsLifetime)
{
    start();
    page.installHooks();
    addSession("s1", "/tmp/loja");

    dictation.request(now);
    page.dictationRequested();
    EXPECT_TRUE(dictation.requestedAt) << "no field shows: the request waits for the island's own notice";

    // The request is 1.5 seconds old here and still counts. The one further down has reached 2.5
    // seconds and is dropped.
    now = now + 1.5;
    field.fieldShown();
    EXPECT_FALSE(dictation.requestedAt) << "the field takes it when it shows";
    EXPECT_EQ(field.voiceProblem(), "O reconhecimento de voz não existe para o idioma do sistema.")
        << "no speech recognition here: the reason shows";
    EXPECT_FALSE(field.listening()) << "and nothing records";
    EXPECT_EQ(keyboard.back(), true);

    field.fieldShown();
    dictation.request(now);
    now = now + 2.5;
    page.dictationRequested();
    // A request that is taken and one that is dropped both leave `requestedAt` empty. What tells
    // them apart is `voiceProblem`, filled above when dictation was tried and empty here.
    EXPECT_FALSE(dictation.requestedAt) << "an old request is dropped";
    EXPECT_TRUE(field.voiceProblem().isEmpty()) << "and starts nothing";
}
