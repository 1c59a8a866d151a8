/*
 * Covers the notes board and the quick note, first through their models and then through the drawn
 * cards. An edit goes to a file in the test's data folder after half a second without another
 * edit, or at once when the screen is left or saveNow is called. Copies, file dialogs, keyboard
 * requests and closings go to callbacks that the board's fixture records, and time moves when a
 * test advances the scheduler. Much of it guards what is on disk: an unreadable file stays as it
 * was, a change from outside is joined with a pending edit, and a note shown in part takes no
 * edits.
 */
#include "Skerrow/Features/Notes/NotesBoardModel.h"
#include "Skerrow/Home/Cards/NoteCardModel.h"
#include "Skerrow/Home/Cards/TextCap.h"
#include "SkerrowKit/Features/Notes/NotesCodec.h"
#include "tests/Skerrow/Design/DesignHarness.h"
#include "tests/Skerrow/Features/Calendar/CalendarFolder.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

using namespace skerrow;
using namespace skerrow::test;
namespace fs = std::filesystem;

namespace {

// The home comes first because the store finds its folder through the environment and the tests
// look for its file under that home. The model comes after all that its callbacks record into and
// after the store and scheduler it is built on.
struct NotesBoardModelTest : ::testing::Test {
    TempHome home;
    ManualScheduler scheduler;
    std::vector<QString> copied;
    // The answer the model waits for from the file dialog. Choosing a file just stores it here, so
    // the test decides when the dialog ends: with a path for a choice, with nullopt for a cancel.
    std::function<void(std::optional<std::string>)> pendingChoice;
    std::vector<bool> keyboard;
    int closed = 0;
    NotesStore store = NotesStore::inDataFolder(UserFolders::fromEnvironment(), [] { return Date{1797000000}; });
    std::unique_ptr<NotesBoardModel> model = make();
    fs::path file = home.dataFolder() / "notes.json";

    // Builds a new model over the same store, so a test can damage the file or change how the
    // store behaves first and then begin as a newly opened screen would.
    std::unique_ptr<NotesBoardModel> make()
    {
        return std::make_unique<NotesBoardModel>(NotesBoardModel::Context{
            .store = store,
            .scheduler = scheduler,
            .copy = [this](const QString& text) { copied.push_back(text); },
            .chooseFile =
                [this](const std::string&, std::function<void(std::optional<std::string>)> done) {
                    pendingChoice = std::move(done);
                },
            .requestKeyboard = [this](bool wanted) { keyboard.push_back(wanted); },
            .close = [this] { ++closed; },
        });
    }
    // Decodes the file anew on each call, so the checks see what was written and not what the
    // model holds.
    std::optional<NotesBoard> onDisk() const { return NotesCodec::decode(readFile(file)); }
};

TEST_F(NotesBoardModelTest, AFirstEditIsSavedHalfASecondAfterTheLastOne)
{
    model->loadIfNeeded();
    EXPECT_TRUE(model->canSave());
    EXPECT_EQ(model->notice(), "");
    for (const char* text : {"a", "ab", "abc"}) {
        model->setNote(text);
        scheduler.advance(0.1);
    }
    EXPECT_FALSE(fs::exists(file));
    // The edits came at 0, 0.1 and 0.2 s and the clock stood at 0.3. Now it is at 0.7, half a
    // second after the last edit, which is when the save is due.
    scheduler.advance(0.4);
    ASSERT_TRUE(onDisk());
    EXPECT_EQ(onDisk()->note, "abc");
    // The notes are private: the owner may read and write them, nobody else.
    EXPECT_EQ(modeOf(file), 0600u);
}

TEST_F(NotesBoardModelTest, LeavingTheScreenWritesAtOnceAndThePendingSaveNeverRuns)
{
    model->loadIfNeeded();
    model->setNote("rápido");
    scheduler.advance(0.2);
    model->disappeared();
    EXPECT_EQ(onDisk()->note, "rápido");
    // A second write would leave the same text, so the file's stamp is compared. The edit's own
    // save was due at 0.5 s, and the clock goes on from 0.2 to 1.2.
    const FileStamp written = fileStamp(file.string());
    scheduler.advance(1);
    EXPECT_EQ(fileStamp(file.string()), written);
}

TEST_F(NotesBoardModelTest, ABoardThatCouldNotBeReadIsNeverWritten)
{
    fs::create_directories(home.dataFolder());
    writeFile(file, "{damaged");
    // When the damaged file cannot be moved aside it is still in its place, and a save would
    // overwrite the only copy. The edit is therefore kept on screen alone, and all three ways to a
    // save are tried below: the pause, leaving the screen and saveNow.
    store.moveAside = [](const std::string&, const std::string&) { return false; };
    model = make();
    model->loadIfNeeded();
    EXPECT_EQ(model->notice(), "Notas com problema; edições não serão salvas");
    model->setNote("editado na tela");
    EXPECT_EQ(model->note(), "editado na tela");
    scheduler.advance(1);
    model->disappeared();
    model->saveNow();
    EXPECT_EQ(readFile(file), "{damaged");
    model->loadIfNeeded();  // a second load is not tried
    EXPECT_EQ(model->note(), "editado na tela");
}

TEST_F(NotesBoardModelTest, ASaveFailureShowsUntilTheNextSuccessButALoadNoticeStays)
{
    fs::create_directories(home.dataFolder());
    // There is a backup but no notes.json, so the load has to fall back on the copy and say so.
    writeFile(home.dataFolder() / "notes.json.bak", NotesCodec::encode(NotesBoard(NotesMode::note, "cópia", {})));
    model->loadIfNeeded();
    EXPECT_EQ(model->note(), "cópia");
    EXPECT_EQ(model->notice(), "Recuperado da cópia de segurança");
    model->setNote("outra");
    scheduler.advance(0.5);
    // This save succeeded, yet the notice stays: it tells of the load, which a later save does not
    // undo.
    EXPECT_EQ(model->notice(), "Recuperado da cópia de segurança");

    fs::remove(file);
    fs::create_directories(file / "blocked");  // a folder where the file goes: the rename fails
    model->setNote("falha");
    scheduler.advance(0.5);
    EXPECT_EQ(model->notice(), "Não deu para salvar as notas");
    fs::remove_all(file);
    model->setNote("de novo");
    scheduler.advance(0.5);
    // The failure had replaced the load's notice. The next success clears the failure, and the
    // older notice does not come back.
    EXPECT_EQ(model->notice(), "");
    EXPECT_EQ(onDisk()->note, "de novo");
}

TEST_F(NotesBoardModelTest, MarkdownGoesToTheClipboardOrAChosenFile)
{
    model->loadIfNeeded();
    EXPECT_FALSE(model->hasMarkdown());
    model->setNote(" ideia \n");
    EXPECT_TRUE(model->addTodo("a\n\nb"));
    EXPECT_FALSE(model->addTodo(" \n "));
    model->toggle(model->todos()[0].toMap()["id"].toString());
    model->copyMarkdown();
    EXPECT_EQ(copied, std::vector<QString>{"ideia\n\n- [x] a b"});

    model->saveMarkdown();
    ASSERT_TRUE(pendingChoice);
    const fs::path chosen = home.path() / "Notas.md";
    pendingChoice(chosen.string());
    EXPECT_EQ(readFile(chosen), "ideia\n\n- [x] a b");

    model->saveMarkdown();
    // The folder in this path does not exist, so the write fails and the notice has something to
    // report.
    pendingChoice((home.path() / "missing" / "x.md").string());
    EXPECT_EQ(model->notice(), "Não deu para salvar o arquivo");
    model->saveMarkdown();
    pendingChoice(std::nullopt);
    EXPECT_EQ(model->notice(), "Não deu para salvar o arquivo") << "a cancelled dialog changes nothing";
}

// The editor's cap used to count UTF-16 units only and could cut a character in two.
TEST(TextCapTest, AnEditPastTheBoundKeepsWhatFitsOfTheInsertionInWholeCharacters)
{
    // The text before and after an edit, the bound in UTF-16 units, and what should remain. The
    // cursor is where the caret goes after a cut; -1 means that the text fitted and the caret is
    // left alone.
    struct Case {
        QString before;
        QString after;
        int limit;
        QString expected;
        int cursor;
    };
    const QString emoji = QString::fromUtf8("\U0001F600");  // two UTF-16 units
    // One visible character made of eight units: three emoji of two units each and two joiners.
    // After "ab" a bound of 8 leaves six units, enough for part of the family, but it is kept
    // whole or not at all, and the "x" behind it does not slip in either.
    const QString family = QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    // What stood around the insertion is kept and the insertion is cut to the room left. Turning
    // "ab" into "a12345b" with a bound of 5 leaves 5 - 2 = 3 units, so "123" stays, giving "a123b"
    // with the caret at 1 + 3 = 4. In "aXYZWe" the typed part replaces "bcd", so "a" and "e" stay
    // and "XYZ" fits between them.
    const std::vector<Case> cases = {
        {"abc", "abcdefgh", 5, "abcde", 5},     {"ab", "a12345b", 5, "a123b", 4},
        {"abcd", "abcd" + emoji, 5, "abcd", 4}, {"ab", "ab" + family + "x", 8, "ab", 2},
        {"abcde", "abcde", 5, "abcde", -1},     {"abcde", "aXYZWe", 5, "aXYZe", 4},
        {"12345", "12345!", 5, "12345", 5},
    };
    for (const Case& c : cases) {
        const QVariantMap fitted = TextCap::fit(c.before, c.after, c.limit);
        EXPECT_EQ(fitted["text"].toString(), c.expected) << c.after.toStdString();
        EXPECT_EQ(fitted["cursor"].toInt(), c.cursor) << c.after.toStdString();
    }
}

// The calendar helper comes first, as it brings the home, scheduler, clock and service that the
// note's model is built with. One list collects the texts handed on after a save, the other those
// handed on when the card leaves the screen.
struct NoteCardTest : ::testing::Test {
    CalendarFolder calendar{Date{1797000000}};
    std::vector<std::string> saved;
    std::vector<std::string> left;
    QuickNoteStore store = QuickNoteStore::note(UserFolders::fromEnvironment());
    fs::path file = calendar.home.dataFolder() / "nota.txt";
    NoteCardModel model{{.store = store,
                         .scheduler = calendar.scheduler,
                         .calendar = calendar.service,
                         .clock = [this] { return calendar.now; },
                         .locale = "pt_BR",
                         .requestKeyboard = [](bool) {},
                         .close = [] {},
                         .saved = [this](const std::string& text) { saved.push_back(text); },
                         .left = [this](const std::string& text) { left.push_back(text); }}};
    void SetUp() override
    {
        // Passes the service's changes on to the model. The tests in which a press waits for
        // calendar access count on the model hearing that the access was given.
        QObject::connect(&calendar.service, &CalendarService::changed, &model, &NoteCardModel::accessChanged);
    }
};

TEST_F(NoteCardTest, TypingIsSavedAfterAPauseAndHandedOn)
{
    model.appeared();
    model.setText("a");
    calendar.scheduler.advance(0.3);
    model.setText("ab");
    calendar.scheduler.advance(0.3);
    // The clock is at 0.6 s. The first edit alone would have been saved at 0.5, but the second
    // one, at 0.3, started the pause again, so the save is due at 0.8.
    EXPECT_FALSE(fs::exists(file));
    calendar.scheduler.advance(0.2);
    EXPECT_EQ(readFile(file), "ab");
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_EQ(saved, std::vector<std::string>{"ab"});
}

// At quit the card is still on screen: its edit must be in the file before the mirror's last copy reads it.
TEST_F(NoteCardTest, QuittingWritesTheEditStillInItsPause)
{
    model.appeared();
    model.setText("ao sair");
    model.saveNow();
    EXPECT_EQ(readFile(file), "ao sair");
    EXPECT_EQ(saved, std::vector<std::string>{"ao sair"});
    // The pause that the edit had started runs out here, after its text has already been written.
    // Neither that nor a second saveNow may hand the same text on again.
    calendar.scheduler.advance(1);
    model.saveNow();
    EXPECT_EQ(saved.size(), 1u) << "nothing more to write";
}

TEST_F(NoteCardTest, ANoteThatIsNotUTF8IsNeverWritten)
{
    fs::create_directories(calendar.home.dataFolder());
    // The byte 0xFF does not occur in UTF-8, so the file cannot be shown as text. The card starts
    // empty, but writing what is typed there would destroy the bytes, so both the pause and
    // leaving must let the file be.
    writeFile(file, "\xff\xfe");
    model.appeared();
    EXPECT_EQ(model.text(), "");
    model.setText("digitado");
    calendar.scheduler.advance(1);
    model.disappeared();
    EXPECT_EQ(readFile(file), "\xff\xfe");
}

TEST_F(NoteCardTest, ANoteLinkWhileTheCardIsOpenIsNeverLost)
{
    fs::create_directories(calendar.home.dataFolder());
    writeFile(file, "compras");
    model.appeared();
    EXPECT_EQ(model.text(), "compras");

    // Without an edit of its own, leaving writes nothing: the appended line stays.
    writeFile(file, "compras\nleite");
    model.disappeared();
    EXPECT_EQ(readFile(file), "compras\nleite");
    model.appeared();
    EXPECT_EQ(model.text(), "compras\nleite");

    // With an edit pending, the link's line and the edit both stay.
    model.setText("compras!\nleite");
    // Three texts meet here: the one last read, the card's own with "!" on the first line, and the
    // file's with a third line. Each side's change against the text last read is kept, which gives
    // "compras!", "leite" and "pão".
    writeFile(file, "compras\nleite\npão");
    model.disappeared();
    EXPECT_EQ(readFile(file), "compras!\nleite\npão");
    EXPECT_EQ(model.text(), "compras!\nleite\npão");
}

TEST_F(NoteCardTest, AnOutsideEditWhileTheCardIsShownIsTakenAtOnce)
{
    fs::create_directories(calendar.home.dataFolder());
    writeFile(file, "compras");
    model.appeared();
    writeFile(file, "compras\nleite");
    model.folderChanged();
    EXPECT_EQ(model.text(), "compras\nleite");
    // Long enough for a save to come due, had taking the outside text counted as an edit.
    calendar.scheduler.advance(1);
    EXPECT_TRUE(saved.empty()) << "a text taken from the file is not written back";

    // An edit of the card's own, not saved yet, goes on top of the new text and is saved as usual.
    model.setText("compras!\nleite");
    writeFile(file, "compras\nleite\npão");
    model.folderChanged();
    EXPECT_EQ(model.text(), "compras!\nleite\npão");
    calendar.scheduler.advance(0.5);
    EXPECT_EQ(readFile(file), "compras!\nleite\npão");
    // The card's own save is no outside edit: nothing is read again, the offer and its notice stay.
    calendar.scheduler.advance(1);
    // The signals are watched from here, after the save and its pause are over, so the edit's own
    // changes are not counted. The counts are added so that a single signal of either kind fails
    // the test.
    QSignalSpy offer(&model, &NoteCardModel::scheduleChanged);
    QSignalSpy text(&model, &NoteCardModel::textChanged);
    model.folderChanged();
    calendar.scheduler.advance(1);
    EXPECT_EQ(offer.count() + text.count(), 0);

    // Off screen the card waits for its next appearance.
    model.disappeared();
    // The card hands its text on as it leaves the screen. From then on folderChanged reads
    // nothing, and the next appearance takes what the file holds.
    EXPECT_EQ(left, std::vector<std::string>{"compras!\nleite\npão"});
    writeFile(file, "fora");
    model.folderChanged();
    EXPECT_EQ(model.text(), "compras!\nleite\npão");
    model.appeared();
    EXPECT_EQ(model.text(), "fora");
}

TEST_F(NoteCardTest, AHugeNoteIsShownOnlyInPartAndNeverCut)
{
    fs::create_directories(calendar.home.dataFolder());
    // The dated line is put first so that it falls in the part that is shown. The lines after it
    // mix direction marks, control characters, a combining accent and joined emoji, so the cut
    // falls in a text full of characters of several bytes.
    std::string huge = "reunião amanhã às 15h\n";
    while (huge.size() < 10 * 1024 * 1024)
        huge += "linha \u202Eao contr\u00e1rio\u202C \x01\x1b ç\u0301 \U0001F468\u200D\U0001F469\n";
    writeFile(file, huge);
    model.appeared();
    // The search for a date is queued on the scheduler, and advancing by zero runs it.
    calendar.scheduler.advance(0);
    ASSERT_TRUE(model.partial());
    const std::string shown = model.text().toStdString();
    EXPECT_LE(shown.size(), NoteCardModel::maxShownBytes);
    // A UTF-8 character takes at most four bytes, so going back to the end of a whole one gives up
    // at most three. The shown part is therefore longer than the limit less four.
    EXPECT_GT(shown.size(), NoteCardModel::maxShownBytes - 4) << "cut after the last whole character";
    EXPECT_TRUE(huge.starts_with(shown));
    EXPECT_TRUE(model.hasSchedule()) << "the dated line at the top of a long note is offered";

    // The model holds just the start of the note, so taking this edit and saving it would replace
    // ten megabytes with that start. The edit is refused and the text stays as it was.
    model.setText(model.text() + "!");
    EXPECT_EQ(model.text().toStdString(), shown) << "a note shown in part is not edited here";
    calendar.scheduler.advance(1);
    model.disappeared();
    EXPECT_EQ(readFile(file), huge) << "never cut, never written";
    EXPECT_TRUE(saved.empty());
    EXPECT_TRUE(left.empty()) << "the start is not the note: nothing is handed on";

    // Made short again elsewhere, it is the card's to edit again.
    writeFile(file, "curta");
    model.appeared();
    EXPECT_FALSE(model.partial());
    model.setText("curta!");
    calendar.scheduler.advance(0.5);
    EXPECT_EQ(readFile(file), "curta!");
}

TEST_F(NoteCardTest, AnEditMeetingANoteGrownLongMeanwhileGoesOntoItWhole)
{
    fs::create_directories(calendar.home.dataFolder());
    writeFile(file, "compras");
    model.appeared();
    model.setText("compras!");
    // Long enough to push the note past the part a card shows, while the pending "!" belongs near
    // its start.
    const std::string tail = "\n" + std::string(200 * 1024, 'x');
    writeFile(file, "compras" + tail);
    model.folderChanged();
    // The file already holds the edit without the clock having moved. Once the note is shown in
    // part the card takes no more edits, so the join is written at once, and it is the whole text
    // that is handed on, not the part shown.
    EXPECT_EQ(readFile(file), "compras!" + tail);
    EXPECT_TRUE(model.partial());
    EXPECT_EQ(model.text().toStdString(), ("compras!" + tail).substr(0, NoteCardModel::maxShownBytes));
    EXPECT_EQ(saved, std::vector<std::string>{"compras!" + tail});
    // Neither the pause nor leaving the card may now write the shown start over the whole note.
    calendar.scheduler.advance(1);
    model.disappeared();
    EXPECT_EQ(readFile(file), "compras!" + tail);
}

TEST_F(NoteCardTest, ADatedLineOffersAnEventThatLandsInTheCalendarOnce)
{
    fs::create_directories(calendar.home.dataFolder());
    writeFile(file, "lista\nligar pro banco amanhã às 10h");
    // An event that is already in the calendar, left out of the count of new files further down.
    calendar.add("daily", timed("daily", "Daily", "20261216T150000Z", "20261216T151500Z"));
    model.appeared();
    calendar.scheduler.advance(0);
    ASSERT_TRUE(model.hasSchedule());
    EXPECT_TRUE(model.preview().startsWith("ligar pro banco · "));
    EXPECT_TRUE(model.preview().endsWith("10:00")) << model.preview().toStdString();

    model.createEvent();
    EXPECT_EQ(calendar.chooserStarts.size(), 1u) << "access not decided yet: the request runs";
    EXPECT_EQ(model.notice(), "") << "no folder chosen: still undecided, nothing made";
    // Allowing goes on with the creation that waited for it, without a second press.
    ASSERT_TRUE(calendar.reloadsAfter([&] { calendar.grant(); }));
    EXPECT_EQ(model.notice(), "Evento criado");
    EXPECT_TRUE(model.noticeIsSuccess());
    // The text has not changed since the event was made, so neither the same button nor the
    // reminder's makes a second entry from it.
    model.createEvent();
    model.createReminder();

    std::vector<std::string> made;
    for (const auto& entry : fs::directory_iterator(calendar.root / "trabalho"))
        if (entry.path().extension() == ".ics" && entry.path().stem() != "daily")
            made.push_back(readFile(entry.path()));
    ASSERT_EQ(made.size(), 1u) << "a second press makes nothing until the text changes";
    EXPECT_NE(made[0].find("SUMMARY:ligar pro banco"), std::string::npos);
    EXPECT_NE(made[0].find("BEGIN:VEVENT"), std::string::npos);

    model.setText(model.text() + "!");
    EXPECT_EQ(model.notice(), "");
    // The edit has cleared the notice and opened the way for another creation. The clock is taken
    // past the pause before the reminder is asked for.
    calendar.scheduler.advance(0.6);
    ASSERT_TRUE(calendar.reloadsAfter([&] { model.createReminder(); }));
    EXPECT_EQ(model.notice(), "Lembrete criado");
}

TEST_F(NoteCardTest, AllowingTheCalendarFromTheOfferCreatesTheEventThatWaited)
{
    fs::create_directories(calendar.home.dataFolder());
    writeFile(file, "dentista amanhã às 9h");
    // The calendar is on and no folder is chosen yet: the access is undecided.
    calendar.service.setActive(true);
    ASSERT_EQ(calendar.service.access(), EventAccess::notDetermined);
    model.appeared();
    calendar.scheduler.advance(0);
    ASSERT_TRUE(model.hasSchedule());

    // The dialog now stays open until the test answers it. The press is thus left waiting, with no
    // notice yet, since nothing has been made or refused.
    calendar.answersLater = true;
    model.createEvent();
    ASSERT_TRUE(calendar.answerNow) << "the folder is asked for";
    EXPECT_EQ(model.notice(), "");

    // Chosen in the dialog: the event that waited is made once the folder is read, without a second press.
    ASSERT_TRUE(calendar.reloadsAfter([&] { calendar.answerNow(calendar.root.string()); }));
    EXPECT_EQ(model.notice(), "Evento criado");
    std::size_t made = 0;
    for (const auto& entry : fs::directory_iterator(calendar.root / "trabalho"))
        made += entry.path().extension() == ".ics";
    EXPECT_EQ(made, 1u);
}

TEST_F(NoteCardTest, AGoneCalendarFolderSaysWhereToChooseAnother)
{
    // A folder was chosen once but is not there now. That counts as denied and not as undecided,
    // so a press gives a notice instead of opening the dialog.
    calendar.defaults.set(CalendarService::folderKey, (calendar.home.path() / "sumiu").string());
    calendar.service.setActive(true);
    ASSERT_EQ(calendar.service.access(), EventAccess::denied);
    fs::create_directories(calendar.home.dataFolder());
    writeFile(file, "dentista amanhã às 9h");
    model.appeared();
    calendar.scheduler.advance(0);
    // Both buttons go through the same checks, each row pairing the method to call with the notice
    // it should leave.
    const struct {
        void (NoteCardModel::*press)();
        const char* notice;
    } cases[] = {
        {&NoteCardModel::createEvent, "Sem acesso ao Calendário. Escolha a pasta da agenda no cartão Calendário."},
        {&NoteCardModel::createReminder, "Sem acesso aos Lembretes. Escolha a pasta da agenda no cartão Calendário."},
    };
    for (const auto& c : cases) {
        (model.*c.press)();
        EXPECT_EQ(model.notice(), c.notice);
        EXPECT_TRUE(calendar.chooserStarts.empty()) << "no dialog is opened from the note";
    }
}

// Puts the drawn cards on top of the board's fixture, so the tests can press keys and click and
// then look at the same store, file and recorded callbacks.
struct NotesCardViewTest : NotesBoardModelTest {
    DesignHarness harness;

    // The type is the name of the QML card to load and the model is published before it, as the
    // card binds to it by name. The width is fixed at 340, so the tests change the layout through
    // the height.
    QQuickItem* show(const char* type, QObject* cardModel, int height)
    {
        harness.engine().rootContext()->setContextProperty("cardModel", cardModel);
        return harness.show(
            QByteArray("import QtQuick\nimport Skerrow.Home.Cards\n") + type + " { model: cardModel }\n", 340, height);
    }
    /// The note card over the note file of the test's home, with `calendar`'s service.
    NoteCardModel::Context noteCard(CalendarFolder& calendar)
    {
        // The store looks the folder up when this runs, after the calendar helper has set up a
        // home of its own, so the tests put nota.txt under that home. The card runs on this
        // fixture's scheduler and not on the helper's, so this is the one to advance.
        return {.store = QuickNoteStore::note(UserFolders::fromEnvironment()),
                .scheduler = scheduler,
                .calendar = calendar.service,
                .clock = [] { return Date{1797000000}; },
                .locale = "pt_BR",
                .requestKeyboard = [](bool) {},
                .close = [] {}};
    }
    void type(const char* text)
    {
        // Sends one key click per byte, which suits ASCII text. Anything beyond that goes in
        // through the clipboard.
        for (const char* c = text; *c; ++c) QTest::keyClick(&harness.window(), *c);
    }
    void click(QQuickItem* item)
    {
        // Drawing a frame first settles the layout, so the centre worked out below is where the
        // item really is.
        harness.grab();
        const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, centre);
    }
};

TEST_F(NotesCardViewTest, TypingInTheBoardCardReachesTheFileAndReturnAddsOneTodo)
{
    QQuickItem* root = show("NotesBoardCard", model.get(), 220);
    ASSERT_TRUE(root);
    QQuickItem* editor = findDrawn(root, "islandTextEdit");
    ASSERT_TRUE(editor);
    click(editor);
    type("oi");
    // The first request on record has to ask for the keyboard, not give it back; without it the
    // typed keys would not reach a card on the desktop.
    EXPECT_EQ(keyboard.front(), true);
    // Return breaks the line; Escape closes the island and types nothing.
    QTest::keyClick(&harness.window(), Qt::Key_Return);
    QTest::keyClick(&harness.window(), Qt::Key_Escape);
    EXPECT_EQ(closed, 1);
    // Half a second after the last edit, which was the line break. Closing with Escape in between
    // has neither dropped the pending save nor changed the text.
    scheduler.advance(0.5);
    EXPECT_EQ(onDisk()->note, "oi\n");

    click(findDrawn(root, "todoMode"));
    EXPECT_EQ(model->mode(), "todos");
    // The input is looked for inside the draft row, so that no other text input on the card can be
    // taken for it.
    QQuickItem* draft = findDrawn(findDrawn(root, "todoDraft"), "textInput");
    ASSERT_TRUE(draft);
    click(draft);
    type("leite");
    QTest::keyClick(&harness.window(), Qt::Key_Return);
    ASSERT_EQ(model->todos().size(), 1);
    QTest::keyClick(&harness.window(), Qt::Key_Escape);
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(model->todos()[0].toMap()["text"].toString(), "leite");
    harness.grab();
    EXPECT_TRUE(findDrawn(root, "openCount")->isVisible());
}

// A paste past the editor's bound used to be cut by UTF-16 units and could leave half a character in the note.
TEST_F(NotesCardViewTest, APastePastTheEditorsBoundKeepsWholeCharactersOnly)
{
    model->loadIfNeeded();
    // The editor's bound is 20000 units, so this leaves room for two.
    model->setNote(QString(19998, 'a'));
    QQuickItem* root = show("NotesBoardCard", model.get(), 220);
    ASSERT_TRUE(root);
    QQuickItem* editor = findDrawn(root, "noteEditor");  // the visible view; its text runs far below
    ASSERT_TRUE(editor);
    click(editor);
    const QString emoji = QString::fromUtf8("\U0001F600");
    struct Case {
        QString pasted;
        QString tail;
    };
    // Two units of room: "b" and the first half of the emoji would fit, but not the emoji; then one unit takes
    // no emoji either, one letter fills the note, and a full note takes nothing.
    const std::vector<Case> cases = {{"b" + emoji + "c", "ab"}, {emoji, "ab"}, {"x", "abx"}, {"y", "abx"}};
    for (const Case& c : cases) {
        QGuiApplication::clipboard()->setText(c.pasted);
        // The caret goes to the end before each paste, as the cases build on one another: "b"
        // leaves one unit free, the emoji needs two, "x" takes the last, and "y" finds none.
        QTest::keyClick(&harness.window(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(&harness.window(), Qt::Key_V, Qt::ControlModifier);
        const QString note = model->note();
        EXPECT_TRUE(note.endsWith(c.tail)) << note.right(4).toStdString();
        EXPECT_LE(note.size(), 20000);
        // A character outside the basic plane is two units, the high one first. A note that ends
        // in a high one has lost the other half.
        EXPECT_FALSE(note.back().isHighSurrogate()) << "half a character was kept";
    }
}

// The cap used to replace the whole text, which emptied the editor's undo history.
TEST_F(NotesCardViewTest, ACappedPasteIsOneStepOfTheUndoHistory)
{
    model->loadIfNeeded();
    model->setNote(QString(19998, 'a'));
    QQuickItem* root = show("NotesBoardCard", model.get(), 220);
    ASSERT_TRUE(root);
    click(findDrawn(root, "noteEditor"));
    QTest::keyClick(&harness.window(), Qt::Key_End, Qt::ControlModifier);
    type("z");
    const QString typed = QString(19998, 'a') + "z";
    ASSERT_EQ(model->note(), typed);
    QGuiApplication::clipboard()->setText("bcd");
    // 19998 letters and the "z" make 19999 units, so of "bcd" just the "b" fits.
    QTest::keyClick(&harness.window(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(model->note(), typed + "b");

    // One undo takes back the paste, kept part and all; the next one the typing before it.
    QTest::keyClick(&harness.window(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(model->note(), typed);
    QTest::keyClick(&harness.window(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(model->note(), QString(19998, 'a'));
    // Redo brings back the typed "z", which is the state the next part starts from.
    QTest::keyClick(&harness.window(), Qt::Key_Z, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(model->note(), typed);

    // A paste over a selection, capped, comes back whole too.
    QMetaObject::invokeMethod(findDrawn(root, "islandTextEdit"), "select", Q_ARG(int, 19998), Q_ARG(int, 19999));
    QGuiApplication::clipboard()->setText("xyq");
    QTest::keyClick(&harness.window(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(model->note().right(3).toStdString(), "axy");
    QTest::keyClick(&harness.window(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(model->note(), typed);
}

TEST_F(NotesCardViewTest, TheNoteCardLaysOutOnlyTheStartOfALongNoteAndTakesNoTyping)
{
    CalendarFolder calendar{Date{1797000000}};
    NoteCardModel note{noteCard(calendar)};
    fs::create_directories(calendar.home.dataFolder());
    const fs::path file = calendar.home.dataFolder() / "nota.txt";
    // One byte per letter, so the length of the editor's text can be compared directly with a
    // limit given in bytes.
    const std::string huge(11 * 1000 * 1000, 'a');
    writeFile(file, huge);
    QQuickItem* root = show("NoteCard", &note, 200);
    ASSERT_TRUE(root);
    harness.grab();
    EXPECT_TRUE(findDrawn(root, "notePartial")->isVisible());
    QQuickItem* editor = findDrawn(root, "islandTextEdit");
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->property("text").toString().size(), qsizetype(NoteCardModel::maxShownBytes));
    EXPECT_TRUE(editor->property("readOnly").toBool());
    // The click gives the editor the focus, so the keys typed next do arrive there and it is the
    // read-only state that turns them away.
    click(root);
    EXPECT_TRUE(editor->hasActiveFocus());
    type("xy");
    scheduler.advance(1);
    EXPECT_EQ(readFile(file), huge);
}

TEST_F(NotesCardViewTest, TheNoteCardShowsTheOfferUnderItsEditor)
{
    CalendarFolder calendar{Date{1797000000}};
    NoteCardModel note{noteCard(calendar)};
    fs::create_directories(calendar.home.dataFolder());
    writeFile(calendar.home.dataFolder() / "nota.txt", "reunião amanhã às 15h");
    QQuickItem* root = show("NoteCard", &note, 200);
    ASSERT_TRUE(root);
    // Runs the queued search for a date, without which there would be no offer to draw.
    scheduler.advance(0);
    harness.grab();
    EXPECT_TRUE(findDrawn(root, "scheduleOffer")->isVisible());
    EXPECT_FALSE(findDrawn(root, "scheduleButton")->isVisible());

    // At 120 high there is no room for the offer under the editor, so a button stands in for it
    // and opens a panel that asks which of the two to create.
    QQuickItem* compact = show("NoteCard", &note, 120);
    harness.grab();
    EXPECT_FALSE(findDrawn(compact, "scheduleOffer")->isVisible());
    ASSERT_TRUE(findDrawn(compact, "scheduleButton")->isVisible());
    click(findDrawn(compact, "scheduleButton"));
    EXPECT_TRUE(note.confirming());
    harness.grab();
    QQuickItem* reminder = findDrawn(compact, "confirmReminder");
    ASSERT_TRUE(reminder && reminder->isVisible());
    // The button's lower edge is mapped into the card's coordinates: 120 high less a margin of 8
    // puts it at 112, give or take one for rounding.
    EXPECT_NEAR(reminder->mapToItem(compact, QPointF(0, reminder->height())).y(), 120 - 8, 1)
        << "the panel's buttons sit at its foot";
}

}  // namespace
