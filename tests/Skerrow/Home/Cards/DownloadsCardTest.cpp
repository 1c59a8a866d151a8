/*
 * Runs the downloads card against a real folder in a temporary home, watched through inotify by a
 * real DownloadsService. Files written there travel from the watch to the service's snapshot, from
 * there to the card model and on to the QML items whose texts the tests read. Two kinds of time
 * meet: folder changes arrive in real time and must be waited for with shows(), while the timers
 * of service and card run on the manual scheduler. Showing the card is what starts the service, so
 * each test calls show() before it expects anything from the folder.
 */
#include "Skerrow/Design/FileNameFit.h"
#include "Skerrow/Features/Downloads/DownloadsService.h"
#include "Skerrow/Home/Cards/DownloadsCardModel.h"
#include "Skerrow/Home/Cards/FileIcons.h"
#include "Skerrow/Platform/FolderWatch.h"

#include "tests/Skerrow/Design/DesignHarness.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QQmlContext>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>

using namespace skerrow;
using namespace skerrow::test;
namespace fs = std::filesystem;

namespace {

// Sets access and modification time alike, cut to whole seconds. The ASSERT is possible because
// the function returns nothing; it ends this helper, not the calling test.
void setModified(const fs::path& path, Date modified)
{
    const timespec stamp{static_cast<time_t>(modified.secondsSince1970), 0};
    const timespec times[2] = {stamp, stamp};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// The real time with its fraction of a second. The files get their modification times from the
// system's clock, so the card's clock has to begin at the same moment for their ages to make
// sense.
Date preciseNow()
{
    return Date{std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count()};
}

class DownloadsCardTest : public testing::Test {
protected:
    // The folder must exist before the service starts to watch it.
    DownloadsCardTest() { fs::create_directories(downloads); }

    // The real starting moment plus the time advanced by hand: it stands still while a test waits
    // for the folder.
    Date now() const { return start + scheduler.now(); }
    QString text(const char* name) { return findItem(root, name)->property("text").toString(); }
    bool visible(const char* name) { return findItem(root, name)->isVisible(); }
    // `extra` is pasted into the card's QML after the model, for tests that set one more property.
    // The engine takes ownership of the image provider, so the bare `new` needs no delete.
    QQuickItem* show(const char* extra = "")
    {
        harness.engine().addImageProvider(QString::fromLatin1(FileIconProvider::providerName), new FileIconProvider);
        harness.engine().rootContext()->setContextProperty("cardModel", &card);
        root = harness.show(
            QByteArray("import QtQuick\nimport Skerrow.Home.Cards\nDownloadsCard { model: cardModel; ") + extra +
                " }\n",
            240, 180);
        return root;
    }
    /// Waits for the folder's change to reach the card.
    bool shows(const std::function<bool()>& condition) { return waitUntil(condition); }
    // Saves a picture only when the environment variable names a folder; otherwise it does
    // nothing, not even the grab.
    void saveShot(const char* name)
    {
        const QString folder = qEnvironmentVariable("BRIMLET_SHOTS");
        if (!folder.isEmpty()) harness.grab().save(folder + "/" + name);
    }

    TempHome home;
    fs::path downloads = home.path() / "Downloads";
    const Date start = preciseNow();
    MemoryPreferences defaults;
    ManualScheduler scheduler;
    // The preferences, scheduler and folder path are used by this initialiser and so are declared
    // above it. The card comes after the service it reads from.
    DownloadsService service{
        {.defaults = defaults,
         .scheduler = scheduler,
         .now = [this] { return now(); },
         .userDownloads = downloads.string(),
         .makeWatch = [] { return std::make_unique<InotifyFolderWatch>(InotifyFolderWatch::Changes::entries); }}};
    std::vector<std::string> revealed;
    DownloadsCardModel card{{.service = service,
                             .scheduler = scheduler,
                             .now = [this] { return now(); },
                             .locale = "pt_BR",
                             .reveal = [this](const std::string& path) { revealed.push_back(path); }}};
    DesignHarness harness;
    QQuickItem* root = nullptr;
};

}  // namespace

TEST_F(DownloadsCardTest, showingTheCardStartsTheWatchAndPassesTheIslandOn)
{
    // Opening before the card is shown does not start the service, but the state is remembered and
    // passed on once the card appears.
    card.setOpen(true);
    EXPECT_FALSE(service.isStarted());
    EXPECT_FALSE(service.isOpen());
    ASSERT_TRUE(show());
    EXPECT_TRUE(service.isStarted());
    EXPECT_TRUE(service.isOpen());
    card.setOpen(false);
    EXPECT_FALSE(service.isOpen());
    // Empty: the header and the empty text only.
    EXPECT_TRUE(visible("downloadsEmpty"));
    EXPECT_EQ(text("downloadsEmpty"), "Nenhum download por aqui");
    EXPECT_FALSE(visible("downloadsActive"));
    EXPECT_FALSE(visible("downloadsReady"));
    saveShot("downloads-card-empty.png");
}

TEST_F(DownloadsCardTest, theMostRecentRunningDownload)
{
    ASSERT_TRUE(show());
    // The name is shown without ".crdownload", and 2048 bytes read as "2 KB".
    writeFile(downloads / "movie.mkv.crdownload", std::string(2048, 'x'));
    ASSERT_TRUE(shows([&] { return card.hasActive(); }));
    EXPECT_EQ(text("downloadsActiveName"), "movie.mkv");
    EXPECT_EQ(text("downloadsProgress"), "2 KB");
    EXPECT_EQ(card.progressValue(), "Em andamento");
    // Without a size to come, the bar is full and dim.
    QQuickItem* fill = findItem(root, "downloadsBarFill");
    EXPECT_EQ(fill->width(), fill->parentItem()->width());
    EXPECT_DOUBLE_EQ(fill->opacity(), 0.35);
    EXPECT_FALSE(visible("downloadsEmpty"));

    // A bundle with its sizes, changed last, and two more running.
    writeFile(downloads / "a.part", "x");
    // The times are set back by hand because the newest download is the one shown: a.part is 30 s
    // old, the movie 20 s, which leaves the bundle as the latest.
    setModified(downloads / "a.part", now() - 30);
    setModified(downloads / "movie.mkv.crdownload", now() - 20);
    // The bundle is put together outside the watched folder and moved in with one rename, so the
    // watch never meets it without its Info.plist.
    fs::create_directories(home.path() / "song.mp3.download");
    writeFile(home.path() / "song.mp3.download" / "Info.plist", readFixture("Downloads/bundle-quarter.bplist"));
    fs::rename(home.path() / "song.mp3.download", downloads / "song.mp3.download");
    // Waits for the size as well as the count, since a negative fraction means that the total is
    // not known.
    ASSERT_TRUE(shows([&] { return service.snapshot().active.size() == 3 && card.fraction() >= 0; }));
    EXPECT_EQ(text("downloadsActiveName"), "song.mp3");
    // 3 MB of 12 MB is a quarter, so the bar fills a quarter of its track. "+2" counts the two
    // other downloads.
    EXPECT_EQ(text("downloadsProgress"), "25% · 3 MB de 12 MB · +2");
    EXPECT_EQ(card.progressValue(), "25%");
    EXPECT_DOUBLE_EQ(fill->width(), fill->parentItem()->width() / 4);
    EXPECT_DOUBLE_EQ(fill->opacity(), 1);
    saveShot("downloads-card-running.png");
}

TEST_F(DownloadsCardTest, theArrivalRevealsAndTellsItsSizeAfterAMinute)
{
    ASSERT_TRUE(show());
    writeFile(downloads / "relatório.pdf", std::string(1500, 'x'));
    ASSERT_TRUE(shows([&] { return card.hasReady(); }));
    EXPECT_TRUE(visible("downloadsReady"));
    EXPECT_FALSE(visible("downloadsEmpty"));
    EXPECT_EQ(text("downloadsReadyName"), "relatório.pdf");
    EXPECT_EQ(text("downloadsReadySubline"), "chegou agora");
    EXPECT_TRUE(card.justArrived());
    EXPECT_EQ(card.readyIcon(), "application-pdf,x-office-document");
    saveShot("downloads-card-arrived.png");

    const Date arrived = service.snapshot().ready->modified;
    // The minute counts from the file's own modification time, not from when the card noticed it.
    // This step stops 0.01 s before the minute is over, and the next 0.02 s crosses it.
    scheduler.advance(arrived + 60 - now() - 0.01);
    EXPECT_EQ(text("downloadsReadySubline"), "chegou agora");
    scheduler.advance(0.02);
    // 1500 bytes are rounded to "2 KB".
    EXPECT_EQ(text("downloadsReadySubline"), "2 KB");
    EXPECT_EQ(scheduler.pending(), 0u) << "nothing more to redraw";

    harness.grab();
    QQuickItem* button = findItem(root, "downloadsReady");
    QTest::mouseClick(&harness.window(), Qt::LeftButton, {},
                      button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
    EXPECT_EQ(revealed, std::vector<std::string>{(downloads / "relatório.pdf").string()});
    EXPECT_EQ(card.readyUri(), QUrl::fromLocalFile(QString::fromStdString((downloads / "relatório.pdf").string()))
                                   .toString(QUrl::FullyEncoded));
    // The "ó" is two bytes in UTF-8, C3 and B3, and each is percent-encoded.
    EXPECT_TRUE(card.readyUri().endsWith("/relat%C3%B3rio.pdf")) << card.readyUri().toStdString();
}

TEST_F(DownloadsCardTest, whileHomeIsEditedTheArrivalDoesNothing)
{
    // With `interactive: false` the file is still shown, but its button is disabled.
    ASSERT_TRUE(show("interactive: false"));
    writeFile(downloads / "photo.jpg", "x");
    ASSERT_TRUE(shows([&] { return card.hasReady(); }));
    harness.grab();
    QQuickItem* button = findItem(root, "downloadsReady");
    EXPECT_FALSE(button->isEnabled());
    // The click is sent to the window all the same, so the empty list shows that the disabled
    // button ignored it.
    QTest::mouseClick(&harness.window(), Qt::LeftButton, {},
                      button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
    EXPECT_TRUE(revealed.empty());
}

// The card cuts a long name as the tray does, by the one rule for file names: in the middle, the extension kept.
TEST_F(DownloadsCardTest, aLongNameIsCutInTheMiddleAndKeepsItsExtension)
{
    ASSERT_TRUE(show());
    const std::string name = "relatorio-anual-de-atividades-do-laboratorio-de-ilhas-versao-final-revisada.pdf";
    writeFile(downloads / name, "x");
    ASSERT_TRUE(shows([&] { return card.hasReady(); }));
    harness.grab();
    QQuickItem* shown = findItem(root, "downloadsReadyName");
    const QString cut = shown->property("text").toString();
    EXPECT_TRUE(cut.startsWith("relatorio") && cut.contains("…") && cut.endsWith("revisada.pdf")) << cut.toStdString();
    // The expected text is computed with the item's own font and width, so the check does not
    // depend on the fonts installed.
    EXPECT_EQ(
        cut, FileNameFit::fit(QString::fromStdString(name), shown->property("font").value<QFont>(), shown->width(), 1));
    EXPECT_EQ(shown->property("lineCount").toInt(), 1);
    // The name was already shortened to fit, so the Text item must not cut it a second time.
    EXPECT_FALSE(shown->property("truncated").toBool());
    saveShot("downloads-card-long-name.png");
}

TEST_F(DownloadsCardTest, namesFromOutsideAreOneLineOfPlainText)
{
    ASSERT_TRUE(show());
    // Each odd part has its own outcome: the newline becomes a space, the escape character and
    // U+202E are dropped, and ".part" is removed as the mark of a running download. With U+202E
    // left in, "fdp.exe" would be drawn as "exe.pdf". The "[31m" stays, as it is ordinary text
    // without the escape before it.
    writeFile(downloads / "<b>bold\nline\x1b[31m\u202Efdp.exe.part", "x");
    ASSERT_TRUE(shows([&] { return card.hasActive(); }));
    const QString name = text("downloadsActiveName");
    EXPECT_EQ(name, QString::fromUtf8("<b>bold line [31mfdp.exe"));
    EXPECT_EQ(findItem(root, "downloadsActiveName")->property("textFormat").toInt(), Qt::PlainText);
    saveShot("downloads-card-odd-name.png");
}
