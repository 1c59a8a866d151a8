// The tray service over real files in a temporary home: the store and "tray.json", files renamed and trashed
// while it runs, and the actions with their notices, on a hand-moved clock.
#include "Skerrow/Features/Tray/TrayService.h"
#include "Skerrow/Platform/BoundedProcess.h"

#include "SkerrowKit/Support/Preferences.h"
#include "tests/support/CategoryLog.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

using namespace skerrow;
namespace fs = std::filesystem;

namespace {

// Services made by one test share the same home, preferences and clock. Dropping one and making
// another therefore plays a restart, with only the files and settings carried over.
class TrayServiceTest : public testing::Test {
protected:
    std::unique_ptr<TrayService> makeService()
    {
        return std::make_unique<TrayService>(TrayService::Context{
            .defaults = preferences,
            .dataFolder = home.dataFolder().string(),
            .scheduler = scheduler,
            .now = [this] { return Date{1'800'000'000 + scheduler.now()}; },
            .copyToClipboard = [this](const std::string& text) { copied = text; },
        });
    }
    /// Until the work sent off and the results it sends back are all in.
    void settle(TrayService& service)
    {
        // Results that come back on the main thread may send off more work, so waiting once is not
        // enough. Each round waits for the background work and then delivers what it posted; the
        // fixed count keeps a service that never rests from hanging the test.
        for (int round = 0; round < 6; ++round) {
            service.waitForWork();
            QCoreApplication::processEvents();
        }
    }
    fs::path put(const std::string& relative, std::string_view bytes = "x")
    {
        const fs::path path = home.path() / relative;
        fs::create_directories(path.parent_path());
        test::writeFile(path, bytes);
        return path;
    }
    std::vector<std::string> names(const TrayService& service)
    {
        std::vector<std::string> out;
        // A question mark after the name stands for a missing entry, so one list checks order,
        // names and state together.
        for (const auto& entry : service.entries()) out.push_back(entry.displayName() + (entry.isMissing() ? "?" : ""));
        return out;
    }
    fs::path trayFile() const { return home.dataFolder() / "tray.json"; }

    test::TempHome home;
    MemoryPreferences preferences;
    test::ManualScheduler scheduler;
    std::string copied;
};

}  // namespace

TEST_F(TrayServiceTest, filesComeInNewestFirstAndSurviveARestart)
{
    auto service = makeService();
    const auto a = put("d/a.txt"), b = put("d/b.pdf"), c = put("d/c.png");
    // The repeated path, the relative path and the path to no file are all dropped; three of the
    // six are kept. Within one batch the last path counts as the newest.
    service->add({a.string(), b.string(), c.string(), a.string(), "relative.txt", (home.path() / "d/gone").string()});
    settle(*service);
    EXPECT_EQ(names(*service), (std::vector<std::string>{"c.png", "b.pdf", "a.txt"}));
    EXPECT_EQ(test::modeOf(trayFile()), 0600u);
    EXPECT_EQ(test::modeOf(home.dataFolder()), 0700u);
    const auto stored = nlohmann::json::parse(test::readFile(trayFile()));
    EXPECT_EQ(stored["version"], 1);
    ASSERT_EQ(stored["items"].size(), 3u);
    EXPECT_EQ(stored["items"][0]["name"], "c.png");
    // An identifier in the usual UUID text form has 32 digits and 4 hyphens, 36 characters.
    EXPECT_EQ(stored["items"][0]["id"].get<std::string>().size(), 36u);
    // The stored time counts from the reference date and not from the Unix epoch, hence the
    // subtraction. A second of slack absorbs rounding.
    EXPECT_NEAR(stored["items"][0]["addedAt"].get<double>(), 1'800'000'000 - Date::referenceOffset, 1);

    // The first service is gone before the second starts, so the list can only come from the file.
    service.reset();
    auto again = makeService();
    settle(*again);
    EXPECT_EQ(names(*again), (std::vector<std::string>{"c.png", "b.pdf", "a.txt"}));
}

TEST_F(TrayServiceTest, renamedFilesShowTheirNewNameAndTrashedOnesShowMissing)
{
    auto service = makeService();
    // The last name holds bytes that are not valid UTF-8. It must pass through the service
    // unchanged, also when the tray is stored as JSON.
    const auto a = put("d/a.txt"), b = put("d/b.txt"), c = put("vol/c.txt"), odd = put("d/\xff\xfe-odd.txt");
    service->add({a.string(), b.string(), c.string(), odd.string()});
    settle(*service);
    fs::rename(a, home.path() / "d/renamed.txt");
    ASSERT_TRUE(QFile::moveToTrash(QString::fromStdString(b.string())));
    // Confirms that the trash used lies in the temporary home, so the check below is about a file
    // that really moved there.
    ASSERT_TRUE(fs::exists(home.path() / "data/Trash/files/b.txt"));
    // A volume's own trash, as another disk keeps it.
    fs::create_directories(home.path() / "vol/.Trash-0/files");
    fs::rename(c, home.path() / "vol/.Trash-0/files/c.txt");
    service->refresh();
    settle(*service);
    // Both trashed files still exist on disk, yet they show as missing: being found inside a trash
    // folder counts as gone. A plain rename only changes the name.
    EXPECT_EQ(names(*service), (std::vector<std::string>{"\xff\xfe-odd.txt", "c.txt?", "b.txt?", "renamed.txt"}));
    const auto stored = nlohmann::json::parse(test::readFile(trayFile()));
    EXPECT_EQ(stored["items"][3]["name"], "renamed.txt") << "the new name is stored";
}

TEST_F(TrayServiceTest, aThousandFilesAreOneWriteAndTheLimitHolds)
{
    // Set before the service is made, so the limit holds from its start.
    preferences.set("trayLimit", 100);
    auto service = makeService();
    std::vector<std::string> many;
    for (int i = 0; i < 1000; ++i) many.push_back(put("many/f" + std::to_string(i) + ".txt").string());
    test::CategoryLog log("com.vardel.brimlet.tray");
    service->add(many);
    settle(*service);
    ASSERT_EQ(service->entries().size(), 100u);
    // A batch past the limit keeps its newest end: f999 leads and the early files are dropped.
    EXPECT_EQ(service->entries().front().displayName(), "f999.txt");
    const auto lines = log.lines();
    // Counting the log line shows that a batch is saved once and not once for each file.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "tray file written"), 1);
}

TEST_F(TrayServiceTest, aBrokenTrayFileIsSetAsideNeverLost)
{
    struct Case {
        std::string what;
        std::string bytes;
    };
    // The huge case is valid JSON of the right version, padded with 17 MiB of spaces, so its size
    // is the only reason to refuse it. The deep nesting must be turned down without exhausting the
    // stack.
    const Case cases[] = {
        {"not JSON", "{\"version\":1,"},
        {"deeply nested", test::nestedJSON(100000)},
        {"another version", R"({"version":2,"items":[]})"},
        {"huge", "{\"version\":1,\"items\":[" + std::string(17 << 20, ' ') + "]}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder is emptied for each case, so the single file expected below can only be the
        // one set aside.
        fs::remove_all(home.dataFolder());
        fs::create_directories(home.dataFolder());
        test::writeFile(trayFile(), c.bytes);
        auto service = makeService();
        settle(*service);
        EXPECT_TRUE(service->entries().empty());
        const auto files = test::namesIn(home.dataFolder());
        ASSERT_EQ(files.size(), 1u);
        EXPECT_TRUE(files[0].starts_with("tray.json.corrupt-")) << files[0];
        // The bytes are kept exactly as they were, so the user's data can still be recovered by
        // hand.
        EXPECT_EQ(test::readFile(home.dataFolder() / files[0]), c.bytes);
        const auto warnings = test::takeWarnings();
        ASSERT_EQ(warnings.size(), 1);
        EXPECT_TRUE(warnings[0].startsWith("tray file set aside as ")) << warnings[0].toStdString();
    }
}

TEST_F(TrayServiceTest, withoutKeepOnQuitTheFileIsNeverWritten)
{
    // With keeping switched off, the tray still works in memory, and a file left from earlier is
    // removed as well.
    preferences.set("trayKeepOnQuit", false);
    put("data/Brimlet/tray.json", "{}");
    auto service = makeService();
    service->add({put("d/a.txt").string()});
    settle(*service);
    EXPECT_EQ(service->entries().size(), 1u);
    EXPECT_FALSE(fs::exists(trayFile()));
    service->willQuit();
    EXPECT_FALSE(fs::exists(trayFile()));
}

TEST_F(TrayServiceTest, anUntouchedTrayLeavesNoFileAndKeepingAgainWritesTheFilesKept)
{
    auto service = makeService();
    settle(*service);
    service->applyPreferences();
    service->willQuit();
    EXPECT_FALSE(fs::exists(trayFile())) << "an empty tray that nothing changed is no prior use";

    // A kept file that others can read is made the user's alone, though nothing in it changes.
    service.reset();
    test::writeFile(trayFile(), R"({"version":1,"items":[]})");
    fs::permissions(trayFile(), fs::perms(0644));
    // There is no settle() after this, so the mode must already be tightened when the constructor
    // returns.
    service = makeService();
    EXPECT_EQ(fs::status(trayFile()).permissions() & fs::perms::all, fs::perms(0600));

    service = makeService();
    service->add({put("d/a.txt").string()});
    settle(*service);
    ASSERT_TRUE(fs::exists(trayFile()));
    preferences.set("trayKeepOnQuit", false);
    service->applyPreferences();
    settle(*service);
    // Switching the preference off deletes the stored file while the service runs, but the entries
    // stay in memory. That is why they can be written again below.
    EXPECT_FALSE(fs::exists(trayFile()));
    preferences.set("trayKeepOnQuit", true);
    service->applyPreferences();
    // Nothing settles between this and the check, so willQuit() must have finished the write by
    // the time it returns.
    service->willQuit();
    ASSERT_TRUE(fs::exists(trayFile())) << "switched on again, the tray is kept";
    EXPECT_EQ(nlohmann::json::parse(test::readFile(trayFile()))["items"][0]["name"], "a.txt");
}

TEST_F(TrayServiceTest, zipFromTheTrayWithItsNoticeAndTheArchiveJoinsTheTray)
{
    auto service = makeService();
    service->add({put("p/a.txt").string(), put("p/b.txt").string()});
    settle(*service);
    service->trayAction(DropZone::archive);
    // The busy state and its notice are set within the call itself, before any background work
    // reports back.
    EXPECT_TRUE(service->busy());
    EXPECT_EQ(service->notice()->text, "Trabalhando…");
    // One action at a time: a drop on a zone meanwhile only goes into the tray.
    service->perform(DropZone::compress, {put("p/c.png").string()});
    EXPECT_EQ(service->notice()->text, "Trabalhando, aguarde");
    settle(*service);
    EXPECT_FALSE(service->busy());
    EXPECT_EQ(service->notice(), (TrayNotice{"Arquivo.zip pronto", TrayNotice::Kind::success}));
    EXPECT_TRUE(fs::exists(home.path() / "p/Arquivo.zip"));
    // The refused compression leaves no output, though its file did join the tray and shows in the
    // list below. The archive joins last, once the work is done, and so stands first.
    EXPECT_FALSE(fs::exists(home.path() / "p/c-comprimida.jpg"));
    EXPECT_EQ(names(*service), (std::vector<std::string>{"Arquivo.zip", "c.png", "b.txt", "a.txt"}));
    // The two steps, 4.9 and then 0.2, fall on either side of the 5 second limit. The failure
    // further down is held longer: it is still there at 7.9 and gone at 8.1.
    scheduler.advance(4.9);
    EXPECT_TRUE(service->notice());
    scheduler.advance(0.2);
    EXPECT_FALSE(service->notice()) << "a success shows 5 seconds";

    // Dropping a zip on the archive zone extracts it instead of packing it again; this one is
    // refused with a failure notice.
    service->perform(DropZone::archive, {test::fixturePath("Tray/slip.zip")});
    settle(*service);
    EXPECT_EQ(service->notice(), (TrayNotice{"Não deu para extrair.", TrayNotice::Kind::failure}));
    scheduler.advance(7.9);
    EXPECT_TRUE(service->notice());
    scheduler.advance(0.2);
    EXPECT_FALSE(service->notice());
}

TEST_F(TrayServiceTest, movingTheTrayTakesTheItemsAlong)
{
    auto service = makeService();
    const auto a = put("from/a.txt"), b = put("from/b.txt"), gone = put("from/gone.txt");
    service->add({a.string(), b.string(), gone.string()});
    settle(*service);
    // Removed behind the service's back; the refresh below is what marks the entry as missing
    // before the move.
    fs::remove(gone);
    fs::create_directories(home.path() / "to");
    service->refresh();
    settle(*service);
    service->moveTray((home.path() / "to").string());
    settle(*service);
    // Only the two files that exist are counted; the missing entry stays in the tray in its old
    // place.
    EXPECT_EQ(service->notice()->text, "2 itens movidos");
    EXPECT_EQ(names(*service), (std::vector<std::string>{"gone.txt?", "b.txt", "a.txt"}));
    EXPECT_EQ(*service->entries()[1].url, (home.path() / "to/b.txt").string());
    // A second look at the disk must not lose the moved files or point them back to their old
    // folder.
    service->refresh();
    settle(*service);
    EXPECT_EQ(*service->entries()[1].url, (home.path() / "to/b.txt").string()) << "and stays found there";
}

TEST_F(TrayServiceTest, readTextGoesToTheClipboardAndEmptyActionsSaySo)
{
    auto service = makeService();
    service->trayAction(DropZone::archive);
    EXPECT_EQ(service->notice(), (TrayNotice{"A bandeja está vazia.", TrayNotice::Kind::failure}));
    service->copyText({put("d/notes.txt").string()});
    // These refusals come at once, without settle(), because no given file suits the action and no
    // work is sent off.
    EXPECT_EQ(service->notice()->text, "Não há imagem nem PDF para ler.");
    service->convert({put("d/n.txt").string()}, TrayConvert::Format::png);
    EXPECT_EQ(service->notice()->text, "Não há nada para converter nesse formato.");

    // A blank picture: nothing read, and the clipboard is left alone.
    QImage blank(200, 100, QImage::Format_RGB32);
    blank.fill(Qt::white);
    // put() serves here to create the folder and give the path; its placeholder byte is
    // overwritten by the saved picture.
    ASSERT_TRUE(blank.save(QString::fromStdString(put("d/branco.png").string())));
    service->copyText({(home.path() / "d/branco.png").string()});
    EXPECT_TRUE(service->busy());
    settle(*service);
    EXPECT_EQ(service->notice(), (TrayNotice{"Nenhum texto encontrado", TrayNotice::Kind::failure}));
    EXPECT_EQ(copied, "");
    EXPECT_FALSE(service->busy());
}

TEST_F(TrayServiceTest, aConversionPastItsTimeIsCancelledAndLeavesNoPartialFile)
{
    auto service = makeService();
    const auto clip = home.path() / "v/longo.mov";
    fs::create_directories(clip.parent_path());
    // Makes a long clip that encodes quickly at coarse quality, so the HEVC conversion is still
    // running when the limit is reached.
    BoundedProcess::Request request{.executable = "/usr/bin/ffmpeg",
                                    .arguments = {"-nostdin", "-loglevel", "error", "-f", "lavfi", "-i",
                                                  "testsrc=d=120:s=640x480:r=30", "-c:v", "mpeg4", "-q:v", "31",
                                                  "file:" + clip.string()},
                                    .workingDirectory = "/",
                                    .environment = {{"PATH", "/usr/bin:/bin"}},
                                    .timeout = 120};
    ASSERT_EQ(BoundedProcess::run(request).exitCode, 0);
    service->convert({clip.string()}, TrayConvert::Format::mp4HEVC);
    // Past its time once ffmpeg has begun its hidden file.
    const auto writing = [&] {
        const auto names = test::namesIn(clip.parent_path());
        return std::any_of(names.begin(), names.end(), [](const std::string& n) { return n.starts_with(".brimlet-"); });
    };
    while (!writing()) QCoreApplication::processEvents();
    // Only the service's clock jumps; ffmpeg goes on in real time. The limit is thus reached
    // without a real wait of a minute.
    scheduler.advance(60);
    // The notice and the end of the busy state come from the timeout itself, before the cancelled
    // worker has reported back.
    EXPECT_EQ(service->notice(), (TrayNotice{"Demorou demais e foi cancelado.", TrayNotice::Kind::failure}));
    EXPECT_FALSE(service->busy());
    // Lets the cancelled work end and its result arrive, so the checks below cover both the notice
    // and the hidden file.
    settle(*service);
    EXPECT_EQ(service->notice()->text, "Demorou demais e foi cancelado.") << "the late result says nothing";
    EXPECT_EQ(test::namesIn(clip.parent_path()), std::vector<std::string>{"longo.mov"});
}
