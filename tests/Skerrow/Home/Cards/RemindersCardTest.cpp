/*
 * Tests the reminders card and the quick field against one RemindersService that reads and writes
 * .ics files in a temporary folder. The fixture writes reminders to disk, grants access by storing
 * the folder's path in the preferences, then either asks the models directly or draws them in QML
 * and sends clicks and keys. The clock stands still at 09:20 and delays pass when a test advances
 * the scheduler. Reading the folder is what tests really wait for, through the service's reloaded
 * signal.
 */
#include "Skerrow/Features/Calendar/RemindersService.h"
#include "Skerrow/Home/Cards/ReminderQuickFieldModel.h"
#include "Skerrow/Home/Cards/RemindersCardModel.h"
#include "SkerrowKit/Support/Preferences.h"

#include "tests/Skerrow/Design/DesignHarness.h"
#include "tests/support/DefaultTimeZone.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QQmlContext>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace skerrow;
using namespace skerrow::test;

namespace {

namespace fs = std::filesystem;

// Wednesday 16 December 2026, 09:20 in São Paulo.
const Date start{1797423600};

// The extra text goes in just before END:VTODO, so each property in it must bring its own CRLF, or
// the next line would run on from its value.
std::string todo(const std::string& uid, const std::string& extra)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Teste//PT\r\nBEGIN:VTODO\r\nUID:" + uid +
           "\r\nSUMMARY:Lembrete " + uid + "\r\n" + extra + "END:VTODO\r\nEND:VCALENDAR\r\n";
}

std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class RemindersCardTest : public testing::Test {
protected:
    RemindersCardTest() { fs::create_directories(list); }

    /// Two overdue and five of today, in the chosen folder.
    void fill()
    {
        // At 09:20 on the 16th, o1 is overdue by its day and o2 by its hour, 08:00.
        writeFile(list / "o1.ics", todo("o1", "DUE;VALUE=DATE:20261214\r\n"));
        writeFile(list / "o2.ics", todo("o2", "DUE:20261216T080000\r\n"));
        // The loop number is the second digit of the hour: i = 1 gives T113000, or 11:30, and i =
        // 5 gives 15:30, all later than 09:20.
        for (int i = 1; i <= 5; ++i) {
            writeFile(list / ("t" + std::to_string(i) + ".ics"),
                      todo("t" + std::to_string(i), "DUE:20261216T1" + std::to_string(i) + "3000\r\n"));
        }
    }

    // The path must be stored before the service is told to reload. The spy is connected before
    // either service call, so an early signal still counts. A timeout marks the test as failed,
    // but ASSERT_TRUE leaves only this helper and the caller goes on.
    void grant()
    {
        defaults.set(RemindersService::folderKey, folder.string());
        QSignalSpy read(&service, &RemindersService::reloaded);
        service.setActive(true);
        service.reload();
        ASSERT_TRUE(waitUntil([&] { return read.count() > 0; }));
    }

    // The models enter the root context before the QML loads, since its bindings look them up by
    // name. The result is kept in root, which item(), visible() and text() search, so this call
    // comes first.
    QQuickItem* show(const char* qml, int width, int height)
    {
        harness.engine().rootContext()->setContextProperty("cardModel", &card);
        harness.engine().rootContext()->setContextProperty("fieldModel", &field);
        return root = harness.show(QByteArray("import QtQuick\nimport Skerrow.Home.Cards\n") + qml, width, height);
    }
    QQuickItem* item(const char* name)
    {
        QQuickItem* found = findDrawn(root, name);
        if (!found) ADD_FAILURE() << "no item named " << name;
        return found;
    }
    // Unlike item(), this reports no failure for an unknown name: a missing item and a hidden one
    // both give false, so tests can expect absence.
    bool visible(const char* name)
    {
        QQuickItem* found = findDrawn(root, name);
        return found && found->isVisible();
    }
    QString text(const char* name)
    {
        QQuickItem* found = findDrawn(root, name);
        if (!found) ADD_FAILURE() << "no item named " << name;
        return found ? found->property("text").toString() : QString();
    }
    /// Key presses with each character's text, as a keyboard with those keys sends them.
    void type(const QString& text)
    {
        for (const QChar c : text) {
            QTest::sendKeyEvent(QTest::Click, &harness.window(), c == ' ' ? Qt::Key_Space : Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
        }
    }
    void click(QQuickItem* target)
    {
        harness.grab();
        QTest::mouseClick(&harness.window(), Qt::LeftButton, {},
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }

    // Members are built in this order and destroyed in reverse. The preferences, scheduler and now
    // must exist before the service that uses them, and the service before the two models. The
    // harness comes after the models so that the QML is gone before the objects it is bound to.
    DefaultTimeZone zone{"America/Sao_Paulo"};
    TempHome home;
    fs::path folder = home.path() / "calendars";
    fs::path list = folder / "pessoal";
    MemoryPreferences defaults;
    ManualScheduler scheduler;
    Date now = start;
    std::vector<bool> keyboard;
    int closed = 0;
    // The folder chooser answers at once with an empty optional, as if the user had cancelled, so
    // access can come only from the stored path.
    RemindersService service{{.defaults = defaults,
                              .scheduler = scheduler,
                              .clock = [this] { return now; },
                              .chooseFolder = [](const std::optional<std::string>&,
                                                 std::function<void(std::optional<std::string>)> done) { done({}); },
                              .suggestedFolder = "",
                              .worker = nullptr}};
    RemindersCardModel card{service, defaults, "pt_BR"};
    ReminderQuickFieldModel field{{.reminders = service,
                                   .scheduler = scheduler,
                                   .clock = [this] { return now; },
                                   .locale = "pt_BR",
                                   .requestKeyboard = [this](bool wanted) { keyboard.push_back(wanted); },
                                   .close = [this] { ++closed; }}};
    DesignHarness harness;
    QQuickItem* root = nullptr;
};

TEST_F(RemindersCardTest, TheSizeDecidesTheHeaderAndHowManyRowsShow)
{
    fill();
    grant();
    // Rows shown and hidden add up to the seven from fill(): 300 x 150 shows 2 and hides 5. The
    // header depends on both dimensions: 150 x 150 loses it to the width, 300 x 100 to the height.
    const struct {
        double width, height;
        bool header;
        int rows;
        const char* hidden;
    } cases[] = {{300, 150, true, 2, "+5 pendentes"},
                 {150, 150, false, 1, "+6 pendentes"},
                 {300, 100, false, 1, "+6 pendentes"},
                 {300, 200, true, 4, "+3 pendentes"},
                 {300, 300, true, 6, "+1 pendentes"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        card.setWidth(c.width);
        card.setHeight(c.height);
        EXPECT_EQ(card.showsHeader(), c.header);
        EXPECT_EQ(card.rows().size(), c.rows);
        EXPECT_EQ(card.hiddenText().toStdString(), c.hidden);
    }
    EXPECT_EQ(card.count(), 7);
    card.setWidth(300);
    const QVariantMap first = card.rows()[0].toMap();
    EXPECT_TRUE(first.value("overdue").toBool());
    EXPECT_EQ(first.value("time").toString(), "");
    EXPECT_EQ(card.rows()[1].toMap().value("time").toString(), "08:00");
}

TEST_F(RemindersCardTest, WithoutAccessItAsksAndThePromptWaitsForAnEarlierGrant)
{
    service.setActive(true);
    // The short wording and the compact layout are separate decisions: 190 x 200 has the header
    // and is not compact, yet still gets the short text.
    const struct {
        double width, height;
        bool compact, header;
        const char* explanation;
    } cases[] = {
        {180, 120, true, false, "Só as listas que você escolher. Fica no computador."},
        {250, 200, false, true, "Mostra só os lembretes das listas que você escolher. Fica no seu computador."},
        {190, 200, false, true, "Só as listas que você escolher. Fica no computador."}};
    for (const auto& c : cases) {
        card.setWidth(c.width);
        card.setHeight(c.height);
        EXPECT_EQ(card.compact(), c.compact) << c.width;
        EXPECT_EQ(card.showsHeader(), c.header) << c.width;
        EXPECT_EQ(card.explanation().toStdString(), c.explanation) << c.width;
    }
    EXPECT_EQ(card.count(), 0);
    EXPECT_EQ(card.prompt(), "");
    // An earlier grant with no folder stored leads to asking again. A stored folder that does not
    // exist, as here, leads to the settings instead.
    defaults.set(Reminders::grantedBeforeKey, true);
    EXPECT_EQ(card.prompt(), "requestAccess");
    defaults.set(RemindersService::folderKey, (home.path() / "sumiu").string());
    service.reload();
    EXPECT_EQ(card.prompt(), "openSettings");
    EXPECT_EQ(card.promptHelp(), "Abre os Ajustes para permitir Lembretes");
}

TEST_F(RemindersCardTest, TheCardListsAndTicksOffOnScreen)
{
    fill();
    grant();
    ASSERT_TRUE(show("RemindersCard { model: cardModel }", 300, 150));
    EXPECT_TRUE(visible("remindersHeader"));
    EXPECT_EQ(text("remindersCount"), "7");
    EXPECT_TRUE(visible("reminderRow_1"));
    EXPECT_FALSE(visible("reminderRow_2"));
    EXPECT_EQ(text("remindersHidden"), "+5 pendentes");
    EXPECT_EQ(text("reminderTime_1"), "08:00");

    // Ticking writes the completed status to the file at once, while the row stays, faded and
    // disabled, until leavingDelay has passed. Then the count falls from 7 to 6 and, with two rows
    // still showing, the hidden ones from 5 to 4.
    click(item("reminderCheck_0"));
    EXPECT_EQ(service.leaving(), std::set<std::string>{"pessoal/o1.ics"});
    EXPECT_FALSE(item("reminderCheck_0")->isEnabled());
    EXPECT_EQ(item("reminderRow_0")->opacity() < 1, true);
    EXPECT_NE(readAll(list / "o1.ics").find("STATUS:COMPLETED"), std::string::npos);
    scheduler.advance(RemindersCardModel::leavingDelay);
    EXPECT_EQ(text("remindersCount"), "6");
    EXPECT_EQ(text("remindersHidden"), "+4 pendentes");
    takeWarnings();
}

TEST_F(RemindersCardTest, WithoutAccessTheSmallCardIsOneButton)
{
    service.setActive(true);
    ASSERT_TRUE(show("RemindersCard { model: cardModel }", 180, 120));
    EXPECT_TRUE(visible("remindersAllowTile"));
    EXPECT_FALSE(visible("remindersNoAccess"));
    EXPECT_FALSE(visible("remindersHeader"));
}

TEST_F(RemindersCardTest, TypingASentenceAndReturnAddsTheReminder)
{
    grant();
    ASSERT_TRUE(show("ReminderQuickField { model: fieldModel; width: 400 }", 420, 80));
    EXPECT_EQ(text("reminderPlaceholder"), "Novo lembrete");
    click(item("reminderInput"));
    EXPECT_EQ(keyboard, std::vector<bool>{true});
    type("amanhã às 10h");
    EXPECT_EQ(text("reminderStatus"), "Falta o que lembrar");
    QTest::keyClick(&harness.window(), Qt::Key_Return);
    EXPECT_TRUE(fs::is_empty(list));

    // Home puts the cursor before the words already typed, so the field now reads "ligar pro banco
    // amanhã às 10h". Tomorrow, counted from the 16th, is the 17th.
    QTest::keyClick(&harness.window(), Qt::Key_Home);
    type("ligar pro banco ");
    EXPECT_EQ(text("reminderStatus"), "ligar pro banco \u00B7 17 de dez. de 2026, 10:00");
    QSignalSpy read(&service, &RemindersService::reloaded);
    QTest::keyClick(&harness.window(), Qt::Key_Return);
    EXPECT_EQ(text("reminderInput"), "");
    EXPECT_EQ(text("reminderStatus"), "Lembrete criado");
    EXPECT_EQ(keyboard, (std::vector<bool>{true, false}));
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(list)) files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    // The line breaks on both sides pin the whole property: a local time with no zone.
    EXPECT_NE(readAll(files[0]).find("\r\nDUE:20261217T100000\r\n"), std::string::npos);
    scheduler.advance(ReminderQuickFieldModel::confirmation);
    EXPECT_FALSE(visible("reminderStatus"));
    ASSERT_TRUE(waitUntil([&] { return read.count() > 0; }));

    QTest::keyClick(&harness.window(), Qt::Key_Escape);
    EXPECT_EQ(closed, 1);
}

TEST_F(RemindersCardTest, TheFieldsStatesFollowTheText)
{
    service.setActive(true);
    // No folder is stored yet, so the submit below fails. The text is kept for another try, and
    // the next edit clears the error.
    field.setText("ler o livro");
    EXPECT_EQ(field.status(), "ler o livro \u00B7 sem data");
    field.submit();
    EXPECT_TRUE(field.createError());
    EXPECT_EQ(field.text(), "ler o livro");
    field.setText("ler o livro!");
    EXPECT_FALSE(field.createError());
    field.setText("");
    EXPECT_EQ(field.statusKind(), "");
    field.setFieldWidth(520);
    EXPECT_EQ(field.placeholder(), "Novo lembrete: amanhã 10h ligar pro Ana");

    grant();
    field.setText("ler o livro");
    field.submit();
    EXPECT_EQ(field.statusKind(), "done");
    // The confirmation's delay has not passed yet. Typing must end the confirmation at once, and
    // letting the delay run out afterwards must change nothing.
    field.setText("x");
    field.setText("");
    EXPECT_EQ(field.statusKind(), "") << "typing ends the confirmation for good";
    scheduler.advance(ReminderQuickFieldModel::confirmation);
    EXPECT_EQ(field.statusKind(), "");
    QCoreApplication::processEvents();
}

}  // namespace
