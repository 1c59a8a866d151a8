#include "Skerrow/Features/Media/AudioTapService.h"

#include "SkerrowKit/Support/Preferences.h"
#include "tests/support/PrivatePulse.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace skerrow;
using namespace skerrow::test;

namespace {

constexpr int rate = 48000;

/// A mono 16-bit WAV of `seconds` of a full-scale sine (0 Hz: silence).
void writeTone(const std::filesystem::path& path, double hertz, int seconds)
{
    const std::uint32_t samples = std::uint32_t(rate * seconds);
    QByteArray bytes;
    const auto put32 = [&](std::uint32_t v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
    const auto put16 = [&](std::uint16_t v) { bytes.append(reinterpret_cast<const char*>(&v), 2); };
    bytes.append("RIFF");
    put32(36 + samples * 2);
    bytes.append("WAVEfmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    bytes.append("data");
    put32(samples * 2);
    for (std::uint32_t k = 0; k < samples; ++k)
        put16(std::uint16_t(std::int16_t(32000 * std::sin(2 * std::numbers::pi * hertz * double(k) / rate))));
    QFile file(QString::fromStdString(path.string()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

struct Fixture {
    Fixture() : pulse(home.path() / "pulse")
    {
        // 937.5 Hz sits on bin 20 at 48 kHz, which only bar 2 reads; 6 kHz only bar 4.
        writeTone(home.path() / "player.wav", 937.5, 60);
        writeTone(home.path() / "other.wav", 6000, 60);
        writeTone(home.path() / "silence.wav", 0, 60);
        QObject::connect(&service, &AudioTapService::levelsChanged, [this] { heard.push_back(service.levels()); });
    }
    ~Fixture()
    {
        for (auto& process : processes) {
            process->kill();
            process->waitForFinished();
        }
    }

    /// A process that plays the file again each time it ends or its server goes, as a player plays on.
    QProcess& play(const char* file)
    {
        auto& process = *processes.emplace_back(std::make_unique<QProcess>());
        const QString path = QString::fromStdString((home.path() / file).string());
        process.start(QStringLiteral("sh"),
                      {QStringLiteral("-c"), QStringLiteral("while :; do paplay '%1'; sleep 0.2; done").arg(path)});
        process.waitForStarted();
        return process;
    }
    /// The number of playback streams and of recordings on the server.
    int count(const char* what)
    {
        const auto out = pulse.pactl({QStringLiteral("list"), QStringLiteral("short"), QLatin1String(what)});
        return out ? int(out->split(QLatin1Char('\n'), Qt::SkipEmptyParts).size()) : -1;
    }
    bool playing(int streams)
    {
        return waitUntil([&] { return count("sink-inputs") == streams; });
    }
    bool recordings(int streams)
    {
        return waitUntil([&] { return count("source-outputs") == streams; });
    }
    /// Waits until the bars show bar 2 up, then for `more` further readings, each of which must show the player's
    /// tone alone.
    bool hearsThePlayerAlone(std::size_t more = 10)
    {
        if (!waitUntil([&] { return service.levels().size() == 5 && service.levels()[2] > 0.5f; })) return false;
        const std::size_t from = heard.size();
        if (!waitUntil([&] { return heard.size() >= from + more; })) return false;
        for (std::size_t i = from; i < heard.size(); ++i) {
            if (heard[i].empty()) continue;
            if (heard[i].size() != 5) return false;
            EXPECT_LT(heard[i][4], 0.05f) << "another program's sound reached the bars";
            EXPECT_LT(heard[i][0], 0.05f);
            if (heard[i][4] >= 0.05f || heard[i][0] >= 0.05f) return false;
        }
        return true;
    }

    TempHome home;
    PrivatePulse pulse;
    MemoryPreferences defaults;
    std::int64_t player = 0;
    int lookups = 0;
    AudioTapService service{{.defaults = defaults, .findProcess = [this](MediaSource, AudioTapService::Found found) {
                                 ++lookups;
                                 found(player ? std::optional<std::int64_t>(player) : std::nullopt);
                             }}};
    std::vector<std::vector<float>> heard;
    std::vector<std::unique_ptr<QProcess>> processes;
};

}  // namespace

TEST(AudioTapService, hearsOnlyThePlayersOwnSoundAndOnlyWithConsent)
{
    Fixture f;
    ASSERT_TRUE(f.pulse.isUp());
    // Another program plays loudly on the same output before the player starts.
    f.play("other.wav");
    ASSERT_TRUE(f.playing(1));
    f.player = f.play("player.wav").processId();
    ASSERT_TRUE(f.playing(2));

    // Undecided: nothing listens.
    f.service.update(MediaSource::music, true, true);
    EXPECT_FALSE(f.service.listeningPID());
    EXPECT_EQ(f.lookups, 0);
    EXPECT_EQ(f.count("source-outputs"), 0);

    f.service.decide(AudioVisualizerConsent::allowed);
    EXPECT_EQ(f.defaults.string(AudioVisualizerConsents::storageKey), "allowed");
    EXPECT_FALSE(f.service.listeningPID()) << "an answer starts nothing by itself";
    f.service.update(MediaSource::music, true, true);
    EXPECT_EQ(f.service.listeningPID(), f.player);
    EXPECT_TRUE(f.hearsThePlayerAlone()) << "the player plays from a child process; only its stream is heard";
    EXPECT_EQ(f.count("source-outputs"), 1);

    // The bars hidden: the tap goes at once, and with it the recording.
    f.service.update(MediaSource::music, true, false);
    EXPECT_TRUE(f.service.levels().empty());
    EXPECT_FALSE(f.service.listeningPID());
    EXPECT_TRUE(f.recordings(0));

    // Reduced motion keeps it off; declining stops a running tap and empties the bars.
    f.service.reduceMotion = [] { return true; };
    f.service.update(MediaSource::music, true, true);
    EXPECT_FALSE(f.service.listeningPID());
    f.service.reduceMotion = [] { return false; };
    f.service.update(MediaSource::music, true, true);
    ASSERT_TRUE(f.hearsThePlayerAlone(2));
    f.service.decide(AudioVisualizerConsent::declined);
    EXPECT_TRUE(f.service.levels().empty());
    EXPECT_FALSE(f.service.listeningPID());
    EXPECT_TRUE(f.recordings(0));
    f.service.update(MediaSource::music, true, true);
    EXPECT_FALSE(f.service.listeningPID());
}

TEST(AudioTapService, silenceShowsNothingAndAnotherProgramNeverShows)
{
    Fixture f;
    ASSERT_TRUE(f.pulse.isUp());
    f.player = f.play("silence.wav").processId();
    ASSERT_TRUE(f.playing(1));
    f.service.update(MediaSource::spotify, true, true);
    EXPECT_FALSE(f.service.listeningPID());
    // The settings' switch turned on while the bars show: the tap starts at once.
    f.defaults.set(AudioVisualizerConsents::storageKey, "allowed");
    f.service.reloadConsent();
    ASSERT_EQ(f.service.consent(), AudioVisualizerConsent::allowed);
    EXPECT_EQ(f.service.listeningPID(), f.player);
    ASSERT_TRUE(f.recordings(1));

    // Loud sound of someone else on the same output, then the player's own tone as a new stream of its own.
    f.play("other.wav");
    ASSERT_TRUE(f.playing(2));
    auto& tone = f.play("player.wav");
    ASSERT_TRUE(f.playing(3));
    // Neither tone is the player's: the bars stay empty.
    EXPECT_TRUE(f.service.levels().empty());
    f.player = tone.processId();
    f.service.update(MediaSource::spotify, true, true);
    EXPECT_EQ(f.service.listeningPID(), f.player);
    EXPECT_TRUE(f.hearsThePlayerAlone());
    for (const auto& levels : f.heard) {
        if (!levels.empty()) EXPECT_LT(levels[4], 0.05f);
    }
}

TEST(AudioTapService, aServerThatGoesAwayAndComesBackShowsNothingStale)
{
    Fixture f;
    ASSERT_TRUE(f.pulse.isUp());
    f.defaults.set(AudioVisualizerConsents::storageKey, "allowed");
    f.service.reloadConsent();
    f.player = f.play("player.wav").processId();
    ASSERT_TRUE(f.playing(1));
    f.service.update(MediaSource::vlc, true, true);
    ASSERT_TRUE(f.hearsThePlayerAlone(2));

    f.pulse.stop();
    EXPECT_TRUE(waitUntil([&] { return f.service.levels().empty(); })) << "the last levels stayed up";
    EXPECT_EQ(f.service.listeningPID(), f.player) << "still following the player";

    // The player plays again once the server is back, and the tap finds its new stream by itself.
    ASSERT_TRUE(f.pulse.restart());
    ASSERT_TRUE(f.playing(1));
    EXPECT_TRUE(f.hearsThePlayerAlone(2));
    EXPECT_EQ(f.count("source-outputs"), 1);
}

TEST(AudioTapService, aProcessWithoutSoundFailsOnceUntilTheConditionsChange)
{
    Fixture f;
    ASSERT_TRUE(f.pulse.isUp());
    f.defaults.set(AudioVisualizerConsents::storageKey, "allowed");
    f.service.reloadConsent();
    QProcess quiet;
    quiet.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(quiet.waitForStarted());
    f.player = quiet.processId();
    std::size_t logged = 0;
    const auto failures = [&] {
        for (const QString& line : takeWarnings()) {
            EXPECT_EQ(line, QStringLiteral("visualizador: não ligou (process(0))"));
            ++logged;
        }
        return logged;
    };

    f.service.update(MediaSource::music, true, true);
    ASSERT_TRUE(waitUntil([&] { return failures() == 1; }));
    EXPECT_FALSE(f.service.listeningPID());
    f.service.update(MediaSource::music, true, true);
    EXPECT_FALSE(f.service.listeningPID()) << "no second try for the same process";
    QCoreApplication::processEvents();
    EXPECT_EQ(failures(), 1u);

    // Paused, then playing again: one new attempt.
    f.service.update(MediaSource::music, false, true);
    f.service.update(MediaSource::music, true, true);
    EXPECT_EQ(f.service.listeningPID(), f.player);
    EXPECT_TRUE(waitUntil([&] { return failures() == 2; }));
    // No player running: nothing is tried.
    f.player = 0;
    f.service.update(MediaSource::music, true, true);
    EXPECT_FALSE(f.service.listeningPID());
    quiet.kill();
    quiet.waitForFinished();
}
