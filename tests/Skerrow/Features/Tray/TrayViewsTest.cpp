// The Tray tab over the real tray service and real files, driven by pointer events; loading fails on any warning.
#include "Skerrow/Features/Tray/ThumbnailProvider.h"
#include "Skerrow/Features/Tray/TrayPageModel.h"
#include "SkerrowKit/Support/Preferences.h"
#include "tests/Skerrow/Design/DesignHarness.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QImage>
#include <QQmlContext>
#include <QQuickImageProvider>
#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <filesystem>

// Drives the Tray tab's QML in a window over a live TrayService whose files sit in a temporary
// home. A test usually puts files on disk, adds them to the service, lets settle() finish the
// work, then calls show() and looks up drawn items by name. The page model stands between the two:
// the service feeds its entries and notices, and its panel and open callbacks are recorded by the
// fixture instead of reaching a desktop. show() has to come before any lookup or click. The macro
// links in the static QML plugin that the loaded text imports.
Q_IMPORT_QML_PLUGIN(Skerrow_TrayPlugin)

using namespace skerrow;
using namespace skerrow::test;
namespace fs = std::filesystem;

namespace {

/// Stands in for the desktop theme's file icons, and keeps the names asked for.
class IconNames : public QQuickImageProvider {
public:
    // Keeps a reference, so the list has to outlive the provider, which the QML engine owns and
    // deletes.
    explicit IconNames(QStringList& asked) : QQuickImageProvider(QQuickImageProvider::Image), m_asked(asked) {}
    QImage requestImage(const QString& id, QSize* size, const QSize& requested) override
    {
        m_asked << id;
        // An Image without a sourceSize asks for an empty size. The 8 by 8 fallback keeps the
        // result a valid image, since a null one would count as a load failure.
        QImage image(requested.isEmpty() ? QSize(8, 8) : requested, QImage::Format_ARGB32);
        image.fill(Qt::gray);
        if (size) *size = image.size();
        return image;
    }

private:
    QStringList& m_asked;
};

// Member order matters here. Members are destroyed in reverse, so the harness and its QML engine
// go first, while the page, the service and the icon list they refer to still exist. The service
// in turn needs the home, preferences and scheduler built before it.
class TrayViewsTest : public ::testing::Test {
protected:
    TrayViewsTest()
    {
        // The context property and both image providers must be in place before show() loads the
        // tab, because its bindings and image sources resolve against them while loading. The
        // engine takes ownership of the providers, hence the bare new.
        harness.engine().rootContext()->setContextProperty("trayModel", &page);
        harness.engine().addImageProvider("fileicon", new IconNames(iconsAsked));
        harness.engine().addImageProvider(ThumbnailProvider::providerName, new ThumbnailProvider);
    }

    // Loads the tab and waits for a frame, so that positions and sizes are laid out before a test
    // measures or clicks. It sets root, which the lookups below search from.
    QQuickItem* show(int width = 740, int height = 220)
    {
        root = harness.show("import QtQuick\nimport Skerrow.Tray\nTrayTab { model: trayModel }", width, height);
        EXPECT_TRUE(test::nextFrame(harness.window()));
        return root;
    }
    QList<QQuickItem*> all(const char* name)
    {
        // The search runs afresh on each call, so results follow the current scene; pointers kept
        // from an earlier call may dangle once the model changes. isVisible() is false too when an
        // ancestor is hidden, which is how a hidden section's children drop out.
        const QList<QQuickItem*> found = test::allDrawn(root, QString::fromUtf8(name));
        QList<QQuickItem*> shown;
        for (auto* item : found) {
            if (item->isVisible()) shown << item;
        }
        return shown;
    }
    // Records a failure and returns null when nothing matches, so a test that goes on to use the
    // pointer should assert it first. With several matches it gives the first one.
    QQuickItem* item(const char* name)
    {
        const auto found = all(name);
        if (found.isEmpty()) ADD_FAILURE() << "no visible item named " << name;
        return found.isEmpty() ? nullptr : found.first();
    }
    void click(const char* name)
    {
        auto* target = item(name);
        // ASSERT leaves only this helper, not the calling test, which carries on after the
        // recorded failure.
        ASSERT_TRUE(target);
        // The click lands on the item's centre, converted from its own coordinates to the
        // window's, so it goes through real hit testing: an item covered by another would not
        // receive it.
        QTest::mouseClick(&harness.window(), Qt::LeftButton, {},
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
        EXPECT_TRUE(test::nextFrame(harness.window()));
    }
    void settle()
    {
        // Waiting and event processing alternate because a finished job may deliver its result
        // through the event loop, and that result may start another job. Six rounds cover short
        // chains; a longer one would need more.
        for (int round = 0; round < 6; ++round) {
            service.waitForWork();
            QCoreApplication::processEvents();
        }
        EXPECT_TRUE(test::nextFrame(harness.window()));
    }
    /// A capture as the screenshot watch lists it.
    std::string capture(const std::string& name)
    {
        const fs::path path = home.path() / "Pictures/Screenshots" / name;
        fs::create_directories(path.parent_path());
        // Much larger than either strip frame and of another shape, 16:9 against 64 by 40, so a
        // picture read at the wrong size or merely fitted into the frame shows up in
        // picturesRead().
        QImage image(1600, 900, QImage::Format_RGB32);
        image.fill(Qt::darkMagenta);
        EXPECT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));
        return path.string();
    }
    /// Until every picture of the strip is read, at twice the frame's size.
    bool picturesRead(QSize frame)
    {
        // Status 1 is Image.Ready in QML. For a 64 by 40 frame each picture must have an implicit
        // size of 128 by 80; a 1600 by 900 capture only fitted within that would give 128 by 72
        // and keep the wait going until it fails.
        return waitUntil([this, frame] {
            const auto pictures = all("printPicture");
            for (auto* picture : pictures) {
                if (picture->property("status").toInt() != 1 ||
                    QSize(picture->implicitWidth(), picture->implicitHeight()) != frame * 2) {
                    return false;
                }
            }
            // An empty strip counts as not read yet, otherwise the check would pass before any
            // picture exists.
            return !pictures.isEmpty();
        });
    }
    // Creates the file but does not add it to the tray. The content is a single letter whatever
    // the extension, so a "png" made here cannot be decoded and its kind can come only from its
    // name.
    fs::path put(const std::string& name)
    {
        const fs::path path = home.path() / "d" / name;
        fs::create_directories(path.parent_path());
        writeFile(path, "x");
        return path;
    }

    TempHome home;
    MemoryPreferences defaults;
    ManualScheduler scheduler;
    // The clock is fixed and the clipboard discards its text, so results depend neither on the
    // time of the run nor on the desktop.
    TrayService service{{.defaults = defaults,
                         .dataFolder = home.dataFolder().string(),
                         .scheduler = scheduler,
                         .now = [] { return Date{1'800'000'000}; },
                         .copyToClipboard = [](const std::string&) {}}};
    std::vector<TrayPageModel::Panel> asked;
    // What the next panel returns. Unset gives the same empty list as a cancelled panel.
    std::optional<std::vector<std::string>> answer;
    // The chooser answers at once, inside the call that opened it, so a test must set the answer
    // before performing the action. Dropped paths go straight to the service.
    TrayPageModel page{{.service = service,
                        .scheduler = scheduler,
                        .choose =
                            [this](TrayPageModel::Panel panel, const std::string&, auto done) {
                                asked.push_back(panel);
                                done(answer.value_or(std::vector<std::string>()));
                            },
                        .drop = [this](const std::vector<std::string>& paths) { service.add(paths); },
                        .reveal = [](const std::string&) {},
                        .open = [this](const std::string& path) { opened.push_back(path); }}};
    std::vector<std::string> opened;
    QStringList iconsAsked;
    DesignHarness harness;
    QQuickItem* root = nullptr;
};

}  // namespace

TEST_F(TrayViewsTest, anEmptyTrayInvitesFilesAndItsClickAsksForThem)
{
    ASSERT_TRUE(show());
    EXPECT_TRUE(item("emptyTray"));
    EXPECT_TRUE(all("trayHeader").isEmpty());
    // The file exists on disk but is not in the tray yet; it gets there only if the click opens
    // the panel and the answer is taken up.
    answer = std::vector<std::string>{put("a.pdf").string()};
    click("emptyTray");
    settle();
    EXPECT_EQ(asked, std::vector<TrayPageModel::Panel>{TrayPageModel::Panel::filesAndFolders});
    EXPECT_EQ(page.count(), 1);
    EXPECT_EQ(item("countText")->property("text").toString(), "1 item · máx. 30");
}

TEST_F(TrayViewsTest, cellsShowNewestFirstWithTheirBadgesAndTheMissingMark)
{
    const auto gone = put("perdido.txt");
    // Entries are listed newest first, so this order comes back reversed: perdido.txt, foto.png,
    // then the long name.
    service.add({put("relatorio-final-do-projeto-de-pesquisa-sobre-ilhas-2026.pdf").string(), put("foto.png").string(),
                 gone.string()});
    settle();
    // Deleted only after the add has settled, so this covers an entry whose file disappears later,
    // not an add that fails.
    fs::remove(gone);
    page.setShown(true);
    settle();
    ASSERT_TRUE(show());
    const auto cells = all("trayCell");
    ASSERT_EQ(cells.size(), 3);
    EXPECT_EQ(cells[0]->property("entry").toMap()["name"].toString(), "perdido.txt");
    EXPECT_EQ(cells[0]->opacity(), 0.55);
    EXPECT_EQ(all("missingMark").size(), 1);
    QStringList badges;
    // The label is read from the badge's first child item, so wrapping or reordering the badge's
    // content breaks this check.
    for (auto* badge : all("badge")) badges << badge->childItems().first()->property("text").toString();
    EXPECT_EQ(badges, (QStringList{"IMG", "PDF"}));
    QStringList shown;
    for (auto* name : all("cellName")) shown << name->property("text").toString();
    ASSERT_EQ(shown.size(), 3);
    // Only the two short names are compared whole. Where the long one is cut depends on the font,
    // so just its start, its ellipsis and its end are checked.
    EXPECT_EQ(shown.mid(0, 2), (QStringList{"perdido.txt", "foto.png"}));
    // A name too long for its two lines is cut in the middle, its extension kept, and nothing more is lost.
    EXPECT_TRUE(shown[2].startsWith("relatorio") && shown[2].contains("…") && shown[2].endsWith("2026.pdf"))
        << shown[2].toStdString();
    // The text must already fit once cut; if Text had to elide it again, truncated would be true.
    EXPECT_FALSE(all("cellName")[2]->property("truncated").toBool());
    EXPECT_EQ(item("countText")->property("text").toString(), "3 itens · máx. 30");

    click("clearTray");
    settle();
    EXPECT_EQ(page.count(), 0);
    EXPECT_TRUE(fs::exists(home.path() / "d/foto.png")) << "the files stay where they are";
    page.setShown(false);
}

TEST_F(TrayViewsTest, theActionsCardGreysWhatCannotRunAndSaysWhy)
{
    service.add({put("notes.txt").string()});
    settle();
    ASSERT_TRUE(show());
    QStringList notes;
    for (auto* note : all("actionNote")) notes << note->property("text").toString();
    // One note for each greyed action, in the order the rows are drawn. The background note speaks
    // of the computer, not of the files in the tray.
    EXPECT_EQ(notes,
              (QStringList{"Converter: Nada a converter nestes arquivos", "Comprimir: Nenhuma imagem na bandeja",
                           "Texto: Nenhuma imagem ou PDF na bandeja", "Fundo: Recorte indisponível neste computador"}));
    EXPECT_FALSE(item("action-convert")->property("enabledRow").toBool());
    EXPECT_TRUE(item("action-archive")->property("enabledRow").toBool());

    // Calls the model directly, past the greyed row, so the refusal has to come from the model and
    // not only from the QML.
    page.perform("compress");
    EXPECT_EQ(page.noticeText(), "") << "a greyed action does nothing";
    click("action-archive");
    settle();
    EXPECT_EQ(page.noticeText(), "notes.zip pronto");
    EXPECT_TRUE(fs::exists(home.path() / "d/notes.zip"));
    // The new archive joins the tray next to its source, which makes two entries.
    EXPECT_EQ(page.count(), 2);
    EXPECT_TRUE(item("noticeCapsule"));
    // The newest entry, notes.zip, is at index 0, so index 1 is notes.txt. Removing it leaves the
    // archive alone in the tray.
    page.remove(page.entries()[1].toMap()["id"].toString());
    settle();
    for (const char* greyed : {"action-convert", "action-compress", "action-copyText", "action-removeBackground"}) {
        auto* row = item(greyed);
        ASSERT_TRUE(row);
        EXPECT_FALSE(row->property("enabledRow").toBool()) << greyed << " with only an archive in the tray";
    }

    // While work runs every row is greyed, with one note.
    page.perform("archive");
    // The busy state is checked before settle(), which would finish the work and clear it.
    EXPECT_TRUE(page.busy());
    EXPECT_EQ(page.noticeKind(), "working");
    EXPECT_EQ(page.notes(), QStringList{"Mover, Zipar, Converter, Comprimir, Texto, Fundo: Trabalhando, aguarde"});
    settle();
    EXPECT_FALSE(page.busy());
}

TEST_F(TrayViewsTest, convertOffersTheFormatsOfTheFiles)
{
    service.add({put("foto.jpg").string()});
    settle();
    ASSERT_TRUE(show());
    EXPECT_EQ(page.convertOptions().size(), 3);
    EXPECT_EQ(page.convertOptions()[0].toMap()["title"].toString(), "Imagem PNG");
    const auto groups = page.groups();
    // Rows are nested as group, row, then action: this is the second group, first row, second
    // action. Reordering the card means updating these indices.
    const auto convert = groups[1].toMap()["rows"].toList()[0].toList()[1].toMap();
    EXPECT_TRUE(convert["menu"].toBool());
    EXPECT_EQ(convert["label"].toString(), "Converter");
    const auto background = groups[2].toMap()["rows"].toList()[1].toList()[0].toMap();
    EXPECT_EQ(background["label"].toString(), "Tirar fundo");
    EXPECT_FALSE(background["enabled"].toBool());
}

TEST_F(TrayViewsTest, anEmptyTrayAsksForWhatEachActionNeeds)
{
    ASSERT_TRUE(show());
    answer = std::nullopt;
    // With nothing in the tray, each action opens the panel for the input it needs. The empty
    // answer arrives within the call, so the four requests are recorded in order without settling.
    page.perform("compress");
    page.perform("archive");
    page.perform("moveTo");
    page.perform("copyText");
    EXPECT_EQ(asked,
              (std::vector<TrayPageModel::Panel>{TrayPageModel::Panel::files, TrayPageModel::Panel::filesAndFolders,
                                                 TrayPageModel::Panel::folder, TrayPageModel::Panel::files}));
    EXPECT_EQ(page.count(), 0) << "a cancelled panel changes nothing";

    // Now the panel returns a file the action cannot use. It is added before the conversion is
    // refused, so the count is one even though the action failed.
    answer = std::vector<std::string>{put("n.txt").string()};
    page.perform("convert");
    settle();
    EXPECT_EQ(page.noticeText(), "Não há nada para converter nesse formato.");
    EXPECT_EQ(page.count(), 1) << "the chosen files stay in the tray";
}

TEST_F(TrayViewsTest, cellsDrawTheIconOfTheirFilesKind)
{
    service.add({put("foto.png").string(), put("relatorio.pdf").string(), put("sem-tipo").string()});
    settle();
    ASSERT_TRUE(show());
    QStringList sources;
    for (auto* icon : all("fileIcon")) sources << icon->property("source").toString();
    // Sources come newest first, the reverse of the add. Each names a specific icon and then a
    // generic one, separated by a comma; a file without an extension gets the octet-stream pair.
    EXPECT_EQ(sources, (QStringList{"image://fileicon/application-octet-stream,application-x-generic",
                                    "image://fileicon/application-pdf,x-office-document",
                                    "image://fileicon/image-png,image-x-generic"}));
    // Drawing may request icons after the frame, so the test waits until the provider has been
    // asked for all three.
    EXPECT_TRUE(waitUntil([this] { return iconsAsked.size() == 3; })) << iconsAsked.join(' ').toStdString();
}

// A folder (one an unzip just made, say) or a link is told by the file system, never by a name that looks like
// a file's.
TEST_F(TrayViewsTest, aFolderOrALinkIsWhatTheFileSystemSaysWhateverItsName)
{
    const fs::path target = put("relatorio.pdf");
    const fs::path link = home.path() / "d" / "atalho.pdf";
    fs::create_symlink(target, link);
    const fs::path unpacked = home.path() / "d" / "Fotos";
    const fs::path dotted = home.path() / "d" / "capa.png";
    fs::create_directories(unpacked);
    // A directory with an image's name: judged by extension it would get the IMG badge instead of
    // PASTA.
    fs::create_directories(dotted);
    // Only the link is added, not its target. Newest first, the cells are capa.png, Fotos, then
    // atalho.pdf, so index 2 below is the link.
    service.add({link.string(), unpacked.string(), dotted.string()});
    settle();
    ASSERT_TRUE(show());
    const auto cells = all("trayCell");
    ASSERT_EQ(cells.size(), 3);
    QStringList badges, icons, helps;
    for (auto* badge : all("badge")) badges << badge->childItems().first()->property("text").toString();
    // Keeps the part before the comma, leaving the generic fallback out of the comparison.
    for (auto* icon : all("fileIcon")) icons << icon->property("source").toString().section(',', 0, 0);
    for (auto* cell : cells) helps << cell->property("entry").toMap()["help"].toString();
    EXPECT_EQ(badges, (QStringList{"PASTA", "PASTA", "LINK"}));
    EXPECT_EQ(icons, (QStringList{"image://fileicon/inode-directory", "image://fileicon/inode-directory",
                                  "image://fileicon/inode-symlink"}));
    EXPECT_EQ(helps[0], QString::fromStdString(dotted.string()));
    EXPECT_EQ(helps[2], QString::fromStdString(link.string() + "\nLink para " + target.string()));
}

TEST_F(TrayViewsTest, theRecentScreenshotsFollowTheWatchUnderTheEmptyTrayAndOpenOnClick)
{
    ASSERT_TRUE(show());
    EXPECT_TRUE(all("recentPrint").isEmpty()) << "no screenshots, no strip";
    EXPECT_TRUE(all("fullPrints").isEmpty());

    // The second name holds a space, "#", "%" and an accented letter. Put unescaped into an image
    // URL, "#" would start a fragment and "%" an escape, and the picture would not load.
    const std::vector<std::string> prints{capture("Screenshot from 2025-01-01 10-00-00.png"),
                                          capture("Captura de tela #2 é 100%.png"),
                                          (home.path() / "Pictures/Screenshots/quebrado.png").string()};
    writeFile(prints[2], "not a picture");
    // The list goes straight to the page without any service work, so waiting for a frame is
    // enough and settle() is not needed.
    page.setRecentPrints(prints);
    EXPECT_TRUE(test::nextFrame(harness.window()));
    ASSERT_TRUE(item("fullPrints"));
    const auto shown = all("recentPrint");
    ASSERT_EQ(shown.size(), 3);
    for (auto* print : shown) EXPECT_EQ(print->size(), QSizeF(64, 40));
    EXPECT_TRUE(picturesRead({64, 40})) << "a file that does not decode is read as a clear picture, without a warning";
    // The right side comes to 148, so in a window 220 high the empty tray must give up at least
    // the strip's 40.
    EXPECT_TRUE(all("emptyTray").first()->height() < 220 - 32 - 40) << "the strip takes its room under the tray";

    click("recentPrint");
    // The strip keeps the order it was given, unlike the tray's cells, so the first picture is
    // prints[0].
    EXPECT_EQ(opened, std::vector<std::string>{prints[0]});
    // This file exists but is not in the list, so existing on disk is not enough for the open
    // callback to run.
    page.openPrint(QString::fromStdString(put("outro.png").string()));
    EXPECT_EQ(opened.size(), 1u) << "only a listed screenshot opens";

    page.setRecentPrints({});
    EXPECT_TRUE(test::nextFrame(harness.window()));
    EXPECT_TRUE(all("recentPrint").isEmpty());
    EXPECT_TRUE(all("fullPrints").isEmpty());
}

TEST_F(TrayViewsTest, theHeaderCarriesTheCompactStripWhileFilesOrANoticeShow)
{
    std::vector<std::string> prints;
    for (int n = 0; n < 5; ++n) prints.push_back(capture("Screenshot " + std::to_string(n) + ".png"));
    page.setRecentPrints(prints);
    service.showNotice({"Nada a fazer", TrayNotice::Kind::failure});
    ASSERT_TRUE(show());
    // An empty tray with a notice: the header holds the notice and the small strip, the full one is gone.
    EXPECT_TRUE(item("noticeCapsule"));
    ASSERT_TRUE(item("headerPrints"));
    EXPECT_TRUE(all("fullPrints").isEmpty());

    // Time moves only through the manual scheduler, so the notice has to be expired by hand before
    // the file count can take its place in the header.
    scheduler.advance(8);  // the failure notice's time
    service.add({put("a.txt").string()});
    settle();
    auto* strip = item("headerPrints");
    ASSERT_TRUE(strip);
    // Five pictures 44 wide need at least 220 even without gaps, so the strip stops at 148.
    EXPECT_EQ(strip->width(), 148) << "five small pictures are more than the header gives them";
    EXPECT_TRUE(all("fullPrints").isEmpty());
    const auto shown = all("recentPrint");
    // No exact number is expected, because how many pictures count as drawn depends on what the
    // narrowed strip shows.
    ASSERT_FALSE(shown.isEmpty());
    for (auto* print : shown) EXPECT_EQ(print->size(), QSizeF(44, 28));
    auto* count = item("countText");
    ASSERT_TRUE(count);
    // Each x is relative to the item's parent, so the comparison holds only while the count and
    // the strip share one.
    EXPECT_LE(count->x() + count->width(), strip->x()) << "the count stays clear of the strip";
    EXPECT_TRUE(picturesRead({44, 28}));
}
