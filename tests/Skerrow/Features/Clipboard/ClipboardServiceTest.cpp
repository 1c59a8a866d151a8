// The clipboard history over the real X clipboard of a private display: other programs (xclip, and a helper that
// offers several formats at once or never answers) copy, the service records.
#include "Skerrow/Features/Clipboard/ClipboardService.h"
#include "Skerrow/Platform/X11ClipboardWatch.h"
#include "SkerrowKit/Features/Clipboard/Clipboard.h"
#include "SkerrowKit/Island/AppModule.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace skerrow;
using namespace skerrow::test;
namespace fs = std::filesystem;
using Kind = ClipItem::Kind;

namespace {

// Encodes a plain picture in memory, so the tests copy real image bytes of a known size. Writing
// TIFF needs Qt's TIFF image plugin at run time.
std::string picture(const char* format, int width, int height, QColor colour = Qt::red)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toStdString();
}
// Runs the real service on the real watch, with other processes as clipboard owners. The service
// refers to the preferences, the watch and the folder under the temporary home, so those are
// declared before it. The constructor only sets the preference: nothing is recorded until a test
// calls refresh(), which lets a test put something on the clipboard first. The clock stands still,
// so the order of items comes from the order of copies and not from their times.
class ClipboardServiceTest : public ::testing::Test {
protected:
    ClipboardServiceTest() { defaults.set(Clipboard::enabledKey, true); }

    /// Another program takes the clipboard with one format, and keeps it until the next copy. Returns once it holds
    /// it: while the history runs, once the watch has seen the new owner, else once a paste reads the text.
    void xclip(const std::string& format, const std::string& bytes)
    {
        // Read before the child starts; taken later, the count might already include the new
        // owner, and the wait for a higher one would run out.
        const auto before = watch.changeCount();
        const fs::path file = home.path() / ("copy" + std::to_string(++m_copies));
        writeFile(file, bytes);
        // With -quiet xclip stays in the foreground, so the child held here is the owner itself
        // and not a parent that has already exited. It must stay alive, as X11 hands over the data
        // only when someone asks the owner for it.
        m_owners.push_back(
            std::make_unique<ChildProcess>(std::vector<std::string>{"/usr/bin/xclip", "-quiet", "-selection",
                                                                    "clipboard", "-t", format, "-i", file.string()},
                                           ""));
        // The change count is of use only while the history runs. Otherwise each try starts a
        // reader and compares what it gets, so the bytes must be text that comes back unchanged.
        if (service.isRunning()) EXPECT_TRUE(waitUntil([&] { return watch.changeCount() > before; }));
        else EXPECT_TRUE(waitUntil([&] { return pasted() == bytes; }));
    }
    /// The helper takes it with several formats (or, silent, answers nothing).
    void owner(std::vector<std::pair<std::string, std::string>> formats, bool silent = false)
    {
        const auto before = watch.changeCount();
        // The helper's command line is its path, the optional switch, then pairs of a format and
        // the file with its bytes. The wait below relies on the change count alone, so call this
        // only while the history runs.
        std::vector<std::string> arguments = {SKERROW_CLIP_OWNER};
        if (silent) arguments.push_back("--silent");
        for (const auto& [format, bytes] : formats) {
            const fs::path file = home.path() / ("format" + std::to_string(++m_copies));
            writeFile(file, bytes);
            arguments.push_back(format);
            arguments.push_back(file.string());
        }
        m_owners.push_back(std::make_unique<ChildProcess>(arguments, ""));
        EXPECT_TRUE(waitUntil([&] { return watch.changeCount() > before; }));
    }
    /// Copies a text and waits until it is the newest item: whatever came before it has been dealt with.
    void copyMarker(const std::string& marker = "marcador")
    {
        xclip("UTF8_STRING", marker);
        // A failed ASSERT leaves this helper but not the test that called it, which goes on to its
        // own checks.
        ASSERT_TRUE(waitUntil([&] { return newestText() == marker; })) << "the marker was not recorded";
    }
    std::optional<std::string> newestText() const
    {
        // Empty both when there is no item and when the newest has no text, such as a picture.
        // Comparing that with a string is false, so a wait on it simply goes on.
        const auto& items = service.history().items;
        return items.empty() ? std::nullopt : items.front().text;
    }
    /// What another program reads off the clipboard.
    std::string pasted()
    {
        ChildProcess reader({"/usr/bin/xclip", "-o", "-selection", "clipboard"}, "");
        // This process may be the owner, which answers from the event loop.
        EXPECT_TRUE(waitUntil([&] { return !reader.running(); }));
        reader.finish();
        return reader.output();
    }
    fs::path clipboardFolder() const { return home.dataFolder() / "clipboard"; }

    TempHome home;
    MemoryPreferences defaults;
    Date clock{1'800'000'000};
    X11ClipboardWatch watch{Clipboard::maxTextBytes, Clipboard::maxImageBytes};
    ClipboardService service{
        {.defaults = defaults, .watch = watch, .folder = clipboardFolder().string(), .now = [this] { return clock; }}};

private:
    int m_copies = 0;
    std::vector<std::unique_ptr<ChildProcess>> m_owners;
};

}  // namespace

TEST_F(ClipboardServiceTest, recordsEachKindAsCopiedByAnotherProgram)
{
    ASSERT_TRUE(watch.watches());
    EXPECT_TRUE(watch.knowsSources());
    // Copied before refresh() starts the history. The count of one after the next marker shows
    // that starting did not pick it up.
    xclip("UTF8_STRING", "antes");
    service.refresh();
    ASSERT_TRUE(service.isRunning());
    // What was there before the start is not recorded.
    copyMarker("Olá\nmundo ");
    ASSERT_EQ(service.history().items.size(), 1u);
    EXPECT_EQ(service.history().items[0].sourceApp, "xclip");

    copyMarker("https://example.com/a");
    EXPECT_EQ(service.history().items[0].kind, Kind::url);
    EXPECT_EQ(service.history().items[0].title(), "example.com/a");
    // The spaces and the line break around a colour are dropped, while the text marker above kept
    // its trailing space.
    xclip("UTF8_STRING", "  #A1b2C3\n");
    ASSERT_TRUE(waitUntil([&] { return newestText() == "#A1b2C3"; }));
    EXPECT_EQ(service.history().items[0].kind, Kind::color);

    // The list of files wins over the plain text offered with it. Its lines end in CRLF and are
    // percent-encoded, so a%20b.txt becomes the path "a b.txt".
    owner({{"text/uri-list", "file:///home/u/a%20b.txt\r\nfile:///home/u/c\r\n"}, {"UTF8_STRING", "a b.txt"}});
    ASSERT_TRUE(waitUntil([&] { return service.history().items[0].kind == Kind::file; }));
    EXPECT_EQ(service.history().items[0].paths, (std::vector<std::string>{"/home/u/a b.txt", "/home/u/c"}));
    EXPECT_EQ(service.history().items[0].sourceApp, "brimlet-clip-owner");

    // A picture with a caption is the caption.
    owner({{"image/png", picture("PNG", 8, 8)}, {"UTF8_STRING", "legenda"}});
    ASSERT_TRUE(waitUntil([&] { return newestText() == "legenda"; }));

    xclip("image/png", picture("PNG", 64, 32));
    ASSERT_TRUE(waitUntil([&] { return service.history().items[0].kind == Kind::image; }));
    const ClipItem image = service.history().items[0];
    EXPECT_EQ(image.title(), "Imagem 64×32");
    ASSERT_TRUE(image.imageFile);
    EXPECT_EQ(modeOf(clipboardFolder()), 0700u);
    EXPECT_EQ(modeOf(clipboardFolder() / *image.imageFile), 0600u);
    EXPECT_EQ(modeOf(clipboardFolder() / "history.json"), 0600u);
    EXPECT_EQ(image.imageDigest->size(), 64u);

    // The file is the history as it is now.
    const ClipHistory saved = ClipHistory::decode(readFile(clipboardFolder() / "history.json"));
    EXPECT_EQ(saved, service.history());
    EXPECT_EQ(takeWarnings().join("\n").toStdString(), "");
}

TEST_F(ClipboardServiceTest, aPictureCopiedTwiceKeepsOneFileAndATiffBecomesPNG)
{
    service.refresh();
    const std::string png = picture("PNG", 16, 16);
    xclip("image/png", png);
    // Waits on the count, not on items[0], because the history is still empty and has no first
    // element to look at.
    ASSERT_TRUE(waitUntil([&] { return service.history().items.size() == 1; }));
    // Puts a text in front, so that the wait for a picture at the top can only end through the
    // second copy. The two items afterwards are this text and the one picture, moved up and not
    // added again.
    copyMarker();
    xclip("image/png", png);
    ASSERT_TRUE(waitUntil([&] { return service.history().items[0].kind == Kind::image; }));
    EXPECT_EQ(service.history().items.size(), 2u);
    EXPECT_EQ(namesIn(clipboardFolder()).size(), 2u) << "one picture and history.json";

    xclip("image/tiff", picture("TIFF", 20, 10, Qt::blue));
    ASSERT_TRUE(waitUntil([&] { return service.history().items[0].imageWidth == 20; }));
    const ClipItem tiff = service.history().items[0];
    EXPECT_EQ(QImage(QString::fromStdString((clipboardFolder() / *tiff.imageFile).string()), "PNG").size(),
              QSize(20, 10));

    // Bytes that are no picture: a PNG without a size, and a TIFF that cannot become one is not recorded.
    xclip("image/png", "not a picture");
    ASSERT_TRUE(waitUntil([&] { return service.history().items[0].imageWidth == std::nullopt; }));
    EXPECT_EQ(service.history().items[0].title(), "Imagem copiada");
    xclip("image/tiff", "not a picture either");
    copyMarker("depois");
    EXPECT_EQ(service.history().items.size(), 5u);
}

TEST_F(ClipboardServiceTest, secretsAndIgnoredProgramsAreNeverStored)
{
    service.refresh();
    // The marker after each hidden copy proves that the copy was handled and left out, not merely
    // late. For the password hint the value decides, while the transient type is offered with no
    // bytes and its presence is enough.
    owner({{"UTF8_STRING", "s3nh@-secreta"}, {"x-kde-passwordManagerHint", "secret"}});
    copyMarker("um");
    owner({{"UTF8_STRING", "s3nh@-transitoria"}, {"org.nspasteboard.TransientType", ""}});
    copyMarker("dois");
    // A hint of another value does not hide the copy.
    owner({{"UTF8_STRING", "aberta"}, {"x-kde-passwordManagerHint", "public"}});
    ASSERT_TRUE(waitUntil([&] { return newestText() == "aberta"; }));

    // The list is split at commas, with the spaces around names ignored, and takes effect on the
    // next copy without a refresh().
    defaults.set(Clipboard::ignoredAppsKey, "xclip, outro");
    xclip("UTF8_STRING", "de um app ignorado");
    // A marker will not do here, since it is copied by xclip, which is now ignored. The helper is
    // not on the list, so its text arrives and shows that the one before it was passed over.
    owner({{"UTF8_STRING", "do ajudante"}});
    ASSERT_TRUE(waitUntil([&] { return newestText() == "do ajudante"; }));
    // Stored empty, the list ignores nobody.
    defaults.set(Clipboard::ignoredAppsKey, "");
    copyMarker("três");

    std::vector<std::string> texts;
    for (const auto& item : service.history().items) texts.push_back(item.text.value_or(""));
    EXPECT_EQ(texts, (std::vector<std::string>{"três", "do ajudante", "aberta", "dois", "um"}));
    EXPECT_EQ(readFile(clipboardFolder() / "history.json").find("s3nh@"), std::string::npos);
}

TEST_F(ClipboardServiceTest, textsAndPicturesBeyondTheCapsAreNotRecorded)
{
    service.refresh();
    // The cap itself still counts as allowed and one byte more does not. At the end the four items
    // are this text and the three markers, with this one last because it is the oldest.
    xclip("UTF8_STRING", std::string(Clipboard::maxTextBytes, 'a'));
    ASSERT_TRUE(waitUntil([&] { return service.history().items.size() == 1; }));
    xclip("UTF8_STRING", std::string(Clipboard::maxTextBytes + 1, 'b'));
    copyMarker("um");
    // A hundred megabytes go in increments; none of them is read.
    xclip("UTF8_STRING", std::string(100 * 1024 * 1024, 'c'));
    copyMarker("dois");
    // These bytes are no picture, but a broken PNG is otherwise recorded without a size, so only
    // its length can keep this one out.
    xclip("image/png", std::string(Clipboard::maxImageBytes + 1, 'd'));
    copyMarker("três");
    EXPECT_EQ(service.history().items.size(), 4u);
    EXPECT_EQ(service.history().items.back().text->size(), Clipboard::maxTextBytes);
}

TEST_F(ClipboardServiceTest, anOwnerThatNeverAnswersHoldsUpNothing)
{
    service.refresh();
    QSignalSpy contents(&watch, &ClipboardWatch::changed);
    owner({{"UTF8_STRING", "nunca"}}, true);
    // The watch reports a silent owner too, once, with answered set to false, and the service
    // records nothing for it.
    ASSERT_TRUE(waitUntil([&] { return contents.count() == 1; }));
    EXPECT_FALSE(contents.at(0).at(0).value<ClipboardContent>().answered);
    // A new copy while it keeps silent is read at once.
    owner({{"UTF8_STRING", "mudo"}}, true);
    copyMarker("logo depois");
    EXPECT_EQ(service.history().items.size(), 1u);
}

TEST_F(ClipboardServiceTest, itsOwnCopiesGoBackWithoutANewItem)
{
    service.refresh();
    copyMarker("primeiro");
    copyMarker("segundo");
    // A copy of the item, because the history's list changes below. The final order shows that
    // copying it did not move it to the top: otherwise the edit would have hit "primeiro" and not
    // "segundo".
    const ClipItem first = service.history().items[1];
    service.copy(first);
    EXPECT_EQ(pasted(), "primeiro");
    // Edits the item in its place and also puts the new text on the clipboard, which the paste
    // then reads.
    service.replaceText(service.history().items[0], "editado");
    EXPECT_EQ(pasted(), "editado");
    copyMarker("terceiro");
    std::vector<std::string> texts;
    for (const auto& item : service.history().items) texts.push_back(*item.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"terceiro", "editado", "primeiro"}));

    // A picture whose file is gone leaves the clipboard empty.
    xclip("image/png", picture("PNG", 4, 4));
    ASSERT_TRUE(waitUntil([&] { return service.history().items[0].kind == Kind::image; }));
    const ClipItem image = service.history().items[0];
    fs::remove(clipboardFolder() / *image.imageFile);
    service.copy(image);
    EXPECT_EQ(pasted(), "");
}

TEST_F(ClipboardServiceTest, theLimitDeletesPicturesNoItemUsesAnyMore)
{
    defaults.set(Clipboard::limitKey, 20);
    service.refresh();
    xclip("image/png", picture("PNG", 4, 4));
    ASSERT_TRUE(waitUntil([&] { return service.history().items.size() == 1; }));
    // The name is kept by value, as the item that holds it is about to fall out. The picture and
    // twenty texts make 21 items against a limit of 20, so the oldest, the picture, goes and takes
    // its file with it.
    const std::string file = *service.history().items[0].imageFile;
    for (int i = 0; i < 20; ++i) copyMarker("texto " + std::to_string(i));
    EXPECT_EQ(service.history().items.size(), 20u);
    EXPECT_FALSE(fs::exists(clipboardFolder() / file));
}

TEST_F(ClipboardServiceTest, aBadOrForeignHistoryFileIsNeitherReadNorFollowed)
{
    fs::create_directories(clipboardFolder());
    // Starts with a folder that others can read; the first save brings it back to 0700. The
    // history in it is cut off in the middle of its JSON, which counts as empty and is replaced at
    // the next copy.
    fs::permissions(clipboardFolder(), fs::perms(0755));
    writeFile(clipboardFolder() / "history.json", "{\"version\": 1, \"items\": [");
    service.refresh();
    EXPECT_TRUE(service.history().items.empty());
    copyMarker("novo");
    EXPECT_EQ(modeOf(clipboardFolder()), 0700u);
    EXPECT_EQ(ClipHistory::decode(readFile(clipboardFolder() / "history.json")).items.size(), 1u);

    // Another user's file in its place is not read; saving puts ours there.
    defaults.set(Clipboard::enabledKey, false);
    service.refresh();
    // Giving a file to another user needs root, so the test stops here without it. Switching off
    // first matters, because the file is read when the history starts again. It holds one valid
    // item by now, so only its owner can explain the empty history.
    ASSERT_EQ(::chown((clipboardFolder() / "history.json").c_str(), 65534, 65534), 0);
    defaults.set(Clipboard::enabledKey, true);
    service.refresh();
    EXPECT_TRUE(service.history().items.empty());
    service.save();
    // lstat looks at the entry itself and would not follow a link. Writing into the old file would
    // have kept its owner, so our own user id shows that saving put a new file in its place.
    struct stat status {};
    ASSERT_EQ(::lstat((clipboardFolder() / "history.json").c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, ::geteuid());

    // A link in its place is replaced, never written through.
    const fs::path elsewhere = home.path() / "elsewhere.json";
    writeFile(elsewhere, "intacto");
    fs::remove(clipboardFolder() / "history.json");
    fs::create_symlink(elsewhere, clipboardFolder() / "history.json");
    service.save();
    EXPECT_EQ(readFile(elsewhere), "intacto");
    EXPECT_FALSE(fs::is_symlink(clipboardFolder() / "history.json"));
    takeWarnings();
}

TEST_F(ClipboardServiceTest, switchingOffKeepsTheItemsAndRemovingAllDeletesTheFolder)
{
    service.refresh();
    copyMarker("guardado");
    service.toggleFavorite(service.history().items[0].id);
    defaults.set(Clipboard::enabledKey, false);
    service.refresh();
    EXPECT_FALSE(service.isRunning());
    EXPECT_EQ(service.history().items.size(), 1u);
    // The service is not running, so this helper waits by pasting. Once switched on again the
    // history still holds a single item: what was copied meanwhile is not caught up on, just as at
    // the first start.
    xclip("UTF8_STRING", "com o histórico desligado");
    defaults.set(Clipboard::enabledKey, true);
    service.refresh();
    ASSERT_EQ(service.history().items.size(), 1u);
    EXPECT_TRUE(service.history().items[0].favorite);

    // The only item is a favourite, so this also shows that being one does not protect it here.
    service.removeAll();
    EXPECT_TRUE(service.history().items.empty());
    EXPECT_FALSE(fs::exists(clipboardFolder()));
    // The module off stops it too.
    defaults.set(AppModules::storageKey(AppModule::clipboard), false);
    service.refresh();
    EXPECT_FALSE(service.isRunning());
}
