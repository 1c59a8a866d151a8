#include "Skerrow/Features/PrivacyIndicator/PrivacyUseService.h"

#include "Skerrow/Platform/CameraUseWatch.h"
#include "Skerrow/Platform/VideoDevices.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/PrivatePulse.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

using namespace skerrow;
using namespace skerrow::test;

namespace {

/// The service beside a private sound server and a folder of fake camera devices, and what it showed.
struct Fixture {
    explicit Fixture(std::int32_t ownPID = getpid()) : pulse(home.path() / "pulse")
    {
        std::filesystem::create_directories(home.path() / "dev");
        devices = (home.path() / "dev" / "video").string();
        writeFile(devices + "0", "");
        make(ownPID);
    }
    void make(std::int32_t ownPID, CameraUseWatch* watch = nullptr)
    {
        service = std::make_unique<PrivacyUseService>(PrivacyUseService::Context{
            .scheduler = scheduler,
            .cameraHeld =
                [this, prefix = devices] {
                    const bool held = VideoDevices::heldByOthers("/proc", prefix, getuid(), getpid());
                    ++looks;
                    return held;
                },
            .ownPID = ownPID,
            .cameraWatch = watch,
        });
        service->onActivity = [this](std::optional<ActivityItem> item) { shown.push_back(std::move(item)); };
        service->ownCameraRunning = [this] { return ownMirror; };
    }
    /// The title and detail of what shows now; "none" when nothing does.
    std::string now() const
    {
        if (shown.empty() || !shown.back()) return "none";
        return shown.back()->title + (shown.back()->detail ? " " + *shown.back()->detail : "");
    }
    bool shows(const std::string& text)
    {
        return waitUntil([&] { return now() == text; });
    }
    /// Lets the next look at the cameras run and come back.
    void lookAtCameras()
    {
        ASSERT_TRUE(waitUntil([&] {
            return !scheduler.deadlines().empty() &&
                   scheduler.deadlines().back() >= scheduler.now() + PrivacyUseService::cameraInterval - 0.5;
        }));
        const std::size_t before = looks;
        scheduler.advance(PrivacyUseService::cameraInterval);
        ASSERT_TRUE(waitUntil([&] { return looks > before; }));
    }
    /// Whether `text` shows once the cameras have been looked at as often as needed.
    bool showsWithLooks(const std::string& text)
    {
        return waitUntil([&] {
            scheduler.advance(PrivacyUseService::cameraInterval);
            return now() == text;
        });
    }

    TempHome home;
    PrivatePulse pulse;
    std::string devices;
    ManualScheduler scheduler;
    bool ownMirror = false;
    std::atomic<std::size_t> looks = 0;
    std::unique_ptr<PrivacyUseService> service;
    std::vector<std::optional<ActivityItem>> shown;
};

/// A process that holds the file open until killed.
std::unique_ptr<QProcess> holding(const std::string& path)
{
    auto process = std::make_unique<QProcess>();
    process->start(QStringLiteral("/bin/bash"),
                   {QStringLiteral("-c"), QStringLiteral("exec 3<\"$0\"; echo ready; exec sleep 600"),
                    QString::fromStdString(path)});
    process->waitForReadyRead(10000);
    return process;
}

}  // namespace

TEST(PrivacyUseService, namesWhoRecordsFromAMicrophoneButNotFromAMonitor)
{
    Fixture f;
    ASSERT_TRUE(f.pulse.isUp());
    f.service->start();
    f.pulse.record(QStringLiteral("test.monitor"), QStringLiteral("gravador-do-monitor"));
    QProcess* recorder = f.pulse.record(QStringLiteral("mic"), QStringLiteral("gravador"));
    ASSERT_TRUE(f.shows("Microfone em uso por gravador"));
    const auto& item = *f.shown.back();
    EXPECT_EQ(item.symbol, "mic.fill");
    EXPECT_EQ(item.tone, ActivityTone::mic);
    EXPECT_FALSE(item.expires);

    recorder->kill();
    EXPECT_TRUE(f.shows("none"));
    // The second look after the burst changes nothing.
    f.scheduler.advance(PrivacyUseService::settle);
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(f.now(), "none");
}

TEST(PrivacyUseService, ourOwnRecordingIsNotCounted)
{
    Fixture f;
    ASSERT_TRUE(f.pulse.isUp());
    QProcess* own = f.pulse.record(QStringLiteral("mic"), QStringLiteral("nosso"));
    f.make(std::int32_t(own->processId()));
    f.service->start();
    QProcess* other = f.pulse.record(QStringLiteral("mic"), QStringLiteral("outro"));
    ASSERT_TRUE(f.shows("Microfone em uso por outro"));
    other->kill();
    EXPECT_TRUE(f.shows("none"));
}

TEST(PrivacyUseService, aServerThatGoesClearsTheItemAndNoServerIsSilent)
{
    Fixture f;
    ASSERT_TRUE(f.pulse.isUp());
    f.service->start();
    f.pulse.record(QStringLiteral("mic"), QStringLiteral("gravador"));
    ASSERT_TRUE(f.shows("Microfone em uso por gravador"));
    f.pulse.stop();
    EXPECT_TRUE(f.shows("none"));
    // Started again with no server at all: nothing to say.
    f.service->stop();
    f.shown.clear();
    f.service->start();
    waitUntil([] { return false; }, 300);
    EXPECT_TRUE(f.shown.empty());
}

TEST(PrivacyUseService, findsAnotherProcessHoldingACamera)
{
    Fixture f;
    f.service->start();
    // This process's own hold never counts.
    const int ours = ::open((f.devices + "0").c_str(), O_RDONLY | O_CLOEXEC);
    f.lookAtCameras();
    EXPECT_TRUE(f.shown.empty());

    auto other = holding(f.devices + "0");
    ASSERT_TRUE(f.showsWithLooks("Câmera"));
    EXPECT_EQ(f.shown.back()->symbol, "video.fill");
    EXPECT_EQ(f.shown.back()->tone, ActivityTone::camera);

    // While our own mirror runs, a camera is not reported; when it stops, the other holder shows again.
    f.ownMirror = true;
    f.service->cameraChanged();
    ASSERT_TRUE(f.shows("none"));
    f.ownMirror = false;
    f.service->cameraChanged();
    ASSERT_TRUE(f.shows("Câmera"));

    other->kill();
    other->waitForFinished();
    EXPECT_TRUE(f.showsWithLooks("none"));
    ::close(ours);
}

TEST(PrivacyUseService, watchedCamerasAreLookedAtAsTheyOpenAndCloseAndNeverOnATimer)
{
    Fixture f;
    CameraUseWatch watch((f.home.path() / "dev").string(), "video");
    f.make(getpid(), &watch);
    f.service->start();
    ASSERT_TRUE(watch.isWatching());
    ASSERT_TRUE(waitUntil([&] { return f.looks == 1; }));
    f.scheduler.advance(10 * PrivacyUseService::cameraInterval);
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(f.looks, 1u) << "no look while no device opens or closes";

    auto other = holding(f.devices + "0");
    ASSERT_TRUE(f.shows("Câmera"));
    other->kill();
    other->waitForFinished();
    ASSERT_TRUE(f.shows("none"));

    // A camera plugged in later is watched as well.
    writeFile(f.devices + "1", "");
    waitUntil([] { return false; }, 200);
    auto second = holding(f.devices + "1");
    ASSERT_TRUE(f.shows("Câmera"));
    f.service->stop();
    EXPECT_FALSE(watch.isWatching());

    // Where the devices cannot be watched, the looks come every 2 s again.
    CameraUseWatch nowhere((f.home.path() / "absent").string(), "video");
    f.make(getpid(), &nowhere);
    f.shown.clear();
    f.service->start();
    EXPECT_FALSE(nowhere.isWatching());
    f.lookAtCameras();
    EXPECT_TRUE(f.shows("Câmera"));
    second->kill();
    second->waitForFinished();
}

TEST(PrivacyUseService, bothInUseThenOneReleased)
{
    Fixture f;
    ASSERT_TRUE(f.pulse.isUp());
    f.service->start();
    auto camera = holding(f.devices + "0");
    QProcess* recorder = f.pulse.record(QStringLiteral("mic"), QStringLiteral("gravador"));
    ASSERT_TRUE(f.showsWithLooks("Câmera e microfone em uso por gravador"));
    EXPECT_EQ(f.shown.back()->symbol, "mic.fill,video.fill");
    camera->kill();
    camera->waitForFinished();
    ASSERT_TRUE(f.showsWithLooks("Microfone em uso por gravador"));
    // Stopped while in use: the item goes; started again: it comes back.
    f.service->stop();
    EXPECT_EQ(f.now(), "none");
    f.service->start();
    EXPECT_TRUE(f.shows("Microfone em uso por gravador"));
    recorder->kill();
}

TEST(PrivacyUseService, looksAtTheCamerasOnlyWhileStarted)
{
    Fixture f;
    EXPECT_EQ(f.scheduler.pending(), 0u);
    f.service->start();
    f.lookAtCameras();
    f.lookAtCameras();
    EXPECT_EQ(f.looks, 3u);
    f.service->stop();
    EXPECT_EQ(f.scheduler.pending(), 0u);
    f.scheduler.advance(10);
    EXPECT_EQ(f.looks, 3u);
}

// A look still running when the service goes would call into what its owner has already let go (another test's
// counter, under load): the service waits for it.
TEST(PrivacyUseService, aLookAtTheCamerasEndsBeforeTheServiceGoes)
{
    TempHome home;
    ManualScheduler scheduler;
    std::atomic<bool> looking = false;
    std::atomic<bool> ended = false;
    auto service = std::make_unique<PrivacyUseService>(PrivacyUseService::Context{
        .scheduler = scheduler,
        .cameraHeld =
            [&] {
                looking = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                ended = true;
                return false;
            },
        .ownPID = getpid(),
    });
    service->start();
    ASSERT_TRUE(waitUntil([&] { return looking.load(); }));
    service.reset();
    EXPECT_TRUE(ended);
}
