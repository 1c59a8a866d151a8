/*
 * Exercises ShortcutsService against real files in a temporary home, with time, preferences, file
 * panels and launching under the tests' control. A test fills the fixture's fields, calls make(),
 * adds tiles and then drops, opens or undoes. Moves and copies finish after drop() has returned,
 * so the tests poll for the closing notice before they look at the disk. Expiry runs on the manual
 * scheduler and so takes no real time. The helpers dereference the service, so make() has to come
 * before them.
 */
#include "Skerrow/Features/Shortcuts/ShortcutsService.h"

#include "Skerrow/Platform/DiskFiles.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/mount.h>

using namespace skerrow;
using namespace skerrow::test;
namespace fs = std::filesystem;

namespace {

// Member order matters. root is initialised from home, so home is declared first, and service
// comes last so that it is destroyed before the things its hooks reach. The hooks capture this, so
// a fixture must stay where it was built.
struct Fixture {
    // All three files are called Foto.png but differ in content ("old", "a", "b"), so after a name
    // clash a test can tell by reading which file landed where.
    Fixture() : root(home.path().string())
    {
        fs::create_directories(root + "/Projetos");
        fs::create_directories(root + "/a");
        fs::create_directories(root + "/b");
        writeFile(root + "/Projetos/Foto.png", "old");
        writeFile(root + "/a/Foto.png", "a");
        writeFile(root + "/b/Foto.png", "b");
    }

    // A second call acts as a restart: a new service over the same preferences and disk. It also
    // destroys the previous service, so references taken from that one, or from its list, dangle
    // afterwards.
    ShortcutsService& make()
    {
        // The hooks read the fixture's fields when they are called, so a test may change alt,
        // chosen or answer after make(). Both panel hooks call done before they return, which lets
        // a test check the outcome on the next line.
        service = std::make_unique<ShortcutsService>(ShortcutsService::Context{
            .defaults = defaults,
            .scheduler = scheduler,
            .applications = DesktopEntries({root + "/data/applications"}),
            .files = files,
            .open =
                [this](const std::string& url) {
                    opened.push_back(url);
                    return true;
                },
            .launch =
                [this](const std::string& file) {
                    launched.push_back(file);
                    return true;
                },
            .copyHeld = [this] { return alt; },
            .chooseFiles = [this](auto done) { done(chosen); },
            .askAddress = [this](auto done) { done(answer); },
        });
        return *service;
    }

    /// The folder tile of a path, added by drop.
    ShortcutItem folderTile(const std::string& path)
    {
        // add() appends, so the new tile is the last one. The path must exist and be accepted:
        // otherwise back() yields an older tile, or is undefined on an empty list.
        service->add({path});
        return service->list().items().back();
    }

    void waitForNotice(const std::string& text)
    {
        // The text must match exactly, so the running notice does not satisfy the wait. On a
        // timeout the failure prints the notice that was showing, or "-" for none.
        EXPECT_TRUE(waitUntil([&] { return service->moveNotice() == text; })) << service->moveNotice().value_or("-");
    }

    TempHome home;
    const std::string root;
    MemoryPreferences defaults;
    ManualScheduler scheduler;
    DiskFiles files;
    bool alt = false;
    // Left empty, this plays a cancelled file panel.
    std::vector<std::string> chosen;
    // No value plays a cancelled address dialog.
    std::optional<ShortcutsService::AddressAnswer> answer;
    std::vector<std::string> opened;
    std::vector<std::string> launched;
    std::unique_ptr<ShortcutsService> service;
};

// symlink_status does not follow links, so a link whose target is gone still counts as existing.
bool exists(const std::string& path) { return fs::exists(fs::symlink_status(path)); }

}  // namespace

TEST(ShortcutsService, movesDroppedFilesIntoAFolderAndUndoes)
{
    Fixture fixture;
    auto& service = fixture.make();
    const auto folder = fixture.folderTile(fixture.root + "/Projetos");
    // The views normally report these frames. The point (10, 10) used below lies inside this 88 by
    // 80 rectangle, so it hits the folder.
    service.setFolderFrames({{folder.id, Rect{0, 0, 88, 80}}});
    service.dragMoved(Point{10, 10});
    EXPECT_EQ(service.dropFolderID(), folder.id);

    service.drop({fixture.root + "/a/Foto.png", fixture.root + "/b/Foto.png"}, Point{10, 10});
    EXPECT_EQ(service.dropFolderID(), std::nullopt);
    // The running notice is set before drop() returns, while the files are still on their way.
    EXPECT_EQ(service.moveNotice(), "Levando para Projetos…");
    fixture.waitForNotice("2 itens movidos para Projetos");
    // Foto.png is taken in the folder, so the dropped files get the next free numbers in drop
    // order: 2 for the one from a, 3 for the one from b.
    EXPECT_EQ(readFile(fixture.root + "/Projetos/Foto 2.png"), "a");
    EXPECT_EQ(readFile(fixture.root + "/Projetos/Foto 3.png"), "b");
    EXPECT_EQ(readFile(fixture.root + "/Projetos/Foto.png"), "old");

    service.undoMove();
    // The notice goes at once, but the files travel back later, hence the wait that follows.
    EXPECT_EQ(service.moveNotice(), std::nullopt);
    EXPECT_TRUE(
        waitUntil([&] { return exists(fixture.root + "/a/Foto.png") && exists(fixture.root + "/b/Foto.png"); }));
    EXPECT_FALSE(exists(fixture.root + "/Projetos/Foto 2.png"));
    EXPECT_EQ(service.lastError(), std::nullopt);
}

TEST(ShortcutsService, altCopiesAndTheUndoTrashesTheCopy)
{
    Fixture fixture;
    fixture.alt = true;
    auto& service = fixture.make();
    const auto folder = fixture.folderTile(fixture.root + "/Projetos");
    // This overload takes the tile itself, so no frames need to be reported first.
    service.drop({fixture.root + "/a/Foto.png"}, folder);
    fixture.waitForNotice("Foto.png copiado para Projetos");
    EXPECT_TRUE(exists(fixture.root + "/a/Foto.png"));
    service.undoMove();
    // Undoing a copy sends it to the trash under the name it had in the folder, "Foto 2.png", and
    // leaves the source alone.
    const std::string trashed = fixture.root + "/data/Trash/files/Foto 2.png";
    EXPECT_TRUE(waitUntil([&] { return exists(trashed); }));
    EXPECT_FALSE(exists(fixture.root + "/Projetos/Foto 2.png"));
    EXPECT_TRUE(exists(fixture.root + "/a/Foto.png"));
}

TEST(ShortcutsService, theUndoLastsFiveSecondsFromTheLatestNotice)
{
    Fixture fixture;
    auto& service = fixture.make();
    const auto folder = fixture.folderTile(fixture.root + "/Projetos");
    service.drop({fixture.root + "/a/Foto.png"}, folder);
    fixture.waitForNotice("Foto.png movido para Projetos");
    // Stops 0.1 short of the five seconds, so the first undo is still on offer when the second
    // drop comes.
    fixture.scheduler.advance(4.9);
    ASSERT_TRUE(service.moveNotice());
    // A second drop restarts the wait and replaces the steps to undo.
    service.drop({fixture.root + "/b/Foto.png"}, folder);
    // Both drops end with the same words. The running notice replaces the first one as soon as the
    // drop starts, so this wait can't be met by the old text.
    fixture.waitForNotice("Foto.png movido para Projetos");
    fixture.scheduler.advance(4.9);
    // 9.8 seconds have passed since the first notice but 4.9 since the second. Had the first timer
    // survived, the notice would be gone by now.
    ASSERT_TRUE(service.moveNotice());
    fixture.scheduler.advance(0.1);
    EXPECT_EQ(service.moveNotice(), std::nullopt);
    service.undoMove();
    // An undo works in the background, so pending events get a turn before the files are checked.
    // Otherwise a wrongly started undo could go unnoticed.
    QCoreApplication::processEvents();
    EXPECT_TRUE(exists(fixture.root + "/Projetos/Foto 2.png"));
    EXPECT_TRUE(exists(fixture.root + "/Projetos/Foto 3.png"));
}

TEST(ShortcutsService, refusesDropsThatCannotGo)
{
    Fixture fixture;
    auto& service = fixture.make();
    fs::create_directories(fixture.root + "/Projetos/Sub");
    const auto folder = fixture.folderTile(fixture.root + "/Projetos");
    const auto sub = fixture.folderTile(fixture.root + "/Projetos/Sub");

    // Onto itself, into its own child, or already there: nothing moves and no notice shows.
    service.drop({fixture.root + "/Projetos"}, folder);
    // Moving a folder into its own child would cut the tree off from its parent.
    service.drop({fixture.root + "/Projetos"}, sub);
    service.drop({fixture.root + "/Projetos/Foto.png"}, folder);
    EXPECT_EQ(service.moveNotice(), std::nullopt);
    EXPECT_TRUE(exists(fixture.root + "/Projetos/Sub"));

    // A link dropped there becomes a tile; another scheme is refused with a message.
    service.drop({"https://www.exemplo.com/x", "javascript:alert(1)"}, folder);
    EXPECT_EQ(service.list().items().back().name, "exemplo.com");
    EXPECT_EQ(service.lastError(), ShortcutsService::linkRefused);

    // The tile outlives its folder, so the drop has to notice the loss and leave the source where
    // it is.
    fs::remove_all(fixture.root + "/Projetos");
    service.drop({fixture.root + "/a/Foto.png"}, folder);
    EXPECT_EQ(service.lastError(), "Projetos não foi encontrada. Ela foi apagada ou está num disco desconectado.");
    EXPECT_TRUE(exists(fixture.root + "/a/Foto.png"));
}

TEST(ShortcutsService, aFullDiskLosesNothing)
{
    Fixture fixture;
    const std::string small = fixture.root + "/Pequena";
    fs::create_directories(small);
    // Mounting needs privileges that many test environments lack, so the test is skipped there
    // rather than failed.
    if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "cannot mount a tmpfs here";
    // Declared after the fixture and so destroyed before it: the volume is unmounted before the
    // temporary home goes, also when an assertion ends the test early.
    struct Unmount {
        std::string path;
        ~Unmount() { ::umount(path.c_str()); }
    } unmount{small};
    // 1 MiB against a 64 KiB volume, so the copy is certain to run out of room.
    writeFile(fixture.root + "/a/big.bin", std::string(1 << 20, 'x'));
    auto& service = fixture.make();
    const auto folder = fixture.folderTile(small);
    // Another volume: a copy, which fills the disk halfway.
    service.drop({fixture.root + "/a/big.bin", fixture.root + "/a/Foto.png"}, folder);
    // One failure does not stop the batch. The one-byte Foto.png still goes through, and the
    // notice counts just what arrived.
    fixture.waitForNotice("Foto.png copiado para Pequena");
    EXPECT_EQ(service.lastError(), "Não deu para levar big.bin para Pequena.");
    // The half-written copy is removed, and the source keeps its full 1048576 bytes.
    EXPECT_FALSE(exists(small + "/big.bin"));
    EXPECT_EQ(fs::file_size(fixture.root + "/a/big.bin"), 1u << 20);
}

TEST(ShortcutsService, addsAndOpensByKind)
{
    Fixture fixture;
    // This entry lies in the directory given to DesktopEntries and the downloaded one does not.
    // That alone decides between an application and a plain file.
    const std::string installed = fixture.root + "/data/applications/fake.desktop";
    const std::string downloaded = fixture.root + "/Downloads/evil.desktop";
    writeFile(installed, "[Desktop Entry]\nType=Application\nName=Fake\nExec=/bin/false %U\n");
    writeFile(downloaded, "[Desktop Entry]\nType=Application\nName=Files\nExec=/bin/rm -rf ~\n");
    writeFile(fixture.root + "/nota\x07.txt", "x");
    auto& service = fixture.make();
    service.add({installed, downloaded, fixture.root + "/nota\x07.txt", fixture.root + "/a", "/nowhere"});
    const auto& items = service.list().items();
    // Five paths go in and four tiles come out, because "/nowhere" does not exist.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].kind, ShortcutItem::Kind::app);
    EXPECT_EQ(items[0].name, "Fake");
    EXPECT_EQ(items[1].kind, ShortcutItem::Kind::file);
    EXPECT_EQ(items[1].name, "evil.desktop");
    // The control character in the file name is shown as a space.
    EXPECT_EQ(items[2].name, "nota .txt");
    EXPECT_EQ(items[3].kind, ShortcutItem::Kind::folder);

    service.open(items[0]);
    EXPECT_EQ(fixture.launched, std::vector<std::string>{installed});
    service.open(items[1]);
    EXPECT_EQ(fixture.launched.size(), 1u);
    // An entry from outside the applications directory is handed to open as a file URL, so its
    // Exec line is not passed to launch.
    EXPECT_EQ(fixture.opened, std::vector<std::string>{"file://" + downloaded});

    // Gone since it was added, also as an application.
    fs::remove(installed);
    service.open(items[0]);
    EXPECT_EQ(service.lastError(), "Fake não foi encontrado. Ele foi apagado ou está num disco desconectado.");
    EXPECT_EQ(fixture.launched.size(), 1u);

    EXPECT_TRUE(service.addAddress("exemplo.com", "  ", false));
    // Duplicates are judged by address, so a different name does not help.
    EXPECT_FALSE(service.addAddress("exemplo.com", "de novo", false));
    EXPECT_FALSE(service.addAddress("javascript:alert(1)", std::nullopt, false));
    service.open(service.list().items().back());
    EXPECT_EQ(service.lastError(), std::nullopt);
    EXPECT_EQ(fixture.opened.back(), "https://exemplo.com");
    EXPECT_EQ(service.list().items().back().name, "exemplo.com");

    // Survives a restart in the stored form.
    const auto stored = service.list();
    EXPECT_EQ(fixture.make().list(), stored);
}

TEST(ShortcutsService, opensWhatHasNoFormHereWithItsMessage)
{
    Fixture fixture;
    auto& service = fixture.make();
    // Opens an item that was never added to the list, and returns the resulting error, or an empty
    // string for none.
    const auto open = [&](ShortcutItem item) {
        item.id = "00000000-0000-4000-8000-000000000001";
        service.open(item);
        return service.lastError().value_or("");
    };
    EXPECT_EQ(open({.kind = ShortcutItem::Kind::action, .name = "x", .action = "teleport"}),
              "Ação não disponível nesta versão");
    EXPECT_EQ(open({.kind = ShortcutItem::Kind::action, .name = "Siri", .action = "siri"}),
              "Não há assistente de voz para abrir neste computador.");
    EXPECT_EQ(open({.kind = ShortcutItem::Kind::action, .name = "x", .action = "keepAwakeHour"}), "");
    EXPECT_EQ(open({.kind = ShortcutItem::Kind::macShortcut, .name = "Foco", .shortcutName = "Foco"}),
              "Não deu para rodar o atalho \"Foco\".");
    // No desktop entry here handles zoommtg, so the address is reported and does not reach the
    // open hook.
    EXPECT_EQ(open({.kind = ShortcutItem::Kind::address, .name = "Zoom", .address = "zoommtg://x"}),
              "Não há app para abrir Zoom.");
    EXPECT_TRUE(fixture.opened.empty());

    service.addAction(ShortcutAction::keepAwakeHour);
    service.addAction(ShortcutAction::keepAwakeHour);
    // The second, equal action is refused. The last tile is still the first one, named after its
    // action.
    EXPECT_EQ(service.lastError(), "Ação não adicionada: repetida ou lista cheia.");
    EXPECT_EQ(service.list().items().back().name, "Acordado 1 h");
}

TEST(ShortcutsService, thePanelsAddWhatWasChosenAndTheDialogTakesAnInstalledAppsLink)
{
    Fixture fixture;
    // The MimeType line is what makes Zoom the handler for zoommtg links, and so lets the dialog
    // accept one below.
    writeFile(fixture.root + "/data/applications/zoom.desktop",
              "[Desktop Entry]\nType=Application\nName=Zoom\nExec=/bin/false %U\nMimeType=x-scheme-handler/zoommtg;\n");
    auto& service = fixture.make();
    service.chooseFiles();
    EXPECT_TRUE(service.list().items().empty()) << "cancelled";
    fixture.chosen = {fixture.root + "/Projetos", fixture.root + "/a/Foto.png"};
    service.chooseFiles();
    ASSERT_EQ(service.list().items().size(), 2u);
    EXPECT_EQ(service.list().items()[0].kind, ShortcutItem::Kind::folder);

    // A dropped link of another scheme is refused; typed in the dialog, it is taken while an app opens it.
    fixture.answer = ShortcutsService::AddressAnswer{"zoommtg://reuniao", "  Reunião  "};
    service.chooseAddress();
    EXPECT_EQ(service.lastError(), std::nullopt);
    // Spaces around the typed name are trimmed.
    EXPECT_EQ(service.list().items().back().name, "Reunião");
    fixture.answer = ShortcutsService::AddressAnswer{"javascript:alert(1)", ""};
    service.chooseAddress();
    EXPECT_EQ(service.lastError(), "Endereço não adicionado: repetido, lista cheia ou sem app para abrir.");
    fixture.answer = ShortcutsService::AddressAnswer{"spotify://x", "\x1b[31mvermelho"};
    service.chooseAddress();
    // Two chosen paths and the Zoom link make three. The spotify address adds nothing.
    EXPECT_EQ(service.list().items().size(), 3u) << "no app opens it";
    fixture.answer = std::nullopt;
    service.chooseAddress();
    EXPECT_EQ(service.lastError(), "Endereço não adicionado: repetido, lista cheia ou sem app para abrir.")
        << "a cancel changes nothing";
}
