/*
 * Runs a media service against fake MPRIS players on a private D-Bus bus and checks what it shows,
 * what it sends and how often it reads. Two kinds of time are at work: bus traffic needs real
 * turns of the Qt event loop, while the service's sleeps pass only when a test advances the manual
 * scheduler. A test therefore starts the service, advances the scheduler so that a due read goes
 * out, and then waits for the answer to show in the service's state. Since sleeps never pass by
 * themselves, the deadlines left in the scheduler tell which pace the service chose.
 */
#include "Skerrow/Features/Media/MediaService.h"
#include "Skerrow/Platform/CoverDownload.h"
#include "Skerrow/Platform/MprisPlayers.h"
#include "tests/support/FakeMprisPlayer.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

using namespace skerrow;
using namespace skerrow::test;
namespace fs = std::filesystem;

namespace {

// Members are built in the order they are declared and destroyed in reverse, so the media service,
// which works on the players, covers and scheduler, has to stay below them.
class MediaServiceTest : public ::testing::Test {
protected:
    TempHome home;
    PrivateBus bus{home.path()};
    ManualScheduler scheduler;
    MprisPlayers players{bus.address()};
    WebSession coverWeb{CoverDownload::webConfiguration()};
    CoverDownload covers{coverWeb, scheduler};
    // The service's date is the scheduler's time on a fixed base: an advance of 3 moves it by 3 s,
    // and real time spent waiting for the bus does not count.
    MediaService media{{players, covers, scheduler, [this] { return Date{1.7e9 + scheduler.now()}; }}};

    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test waits for answers
    // from a bus that is not there.
    void SetUp() override { ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start"; }

    /// Runs what is due now and waits until the reads it started have answered.
    bool readUntil(const std::function<bool()>& condition)
    {
        // The advance is part of the condition, so work that falls due while waiting is run at the
        // next check.
        return waitUntil([&] {
            scheduler.advance(0);
            return condition();
        });
    }

    // Writes a plain red square and returns its URL. The file name is fixed, so a second call for
    // the same folder overwrites the first image.
    QString pngIn(const fs::path& folder, int side = 8)
    {
        fs::create_directories(folder);
        QImage image(side, side, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = QString::fromStdString((folder / "capa.png").string());
        image.save(path);
        return QStringLiteral("file://") + path;
    }

    /// Runs the wake of a player's notice once it has come; no read's sleep passes meanwhile.
    bool wokenByNotice()
    {
        // A deadline no further off than changeGap is taken for a notice's wake. That holds only
        // while the sleeps between reads are longer than the gap.
        const bool noticed = waitUntil(
            [&] { return std::ranges::any_of(sleeps(), [](double left) { return left <= MediaService::changeGap; }); });
        scheduler.advance(MediaService::changeGap);
        return noticed;
    }

    // Turns the scheduler's absolute deadlines into time left: a deadline at 5 with the clock at 2
    // gives 3.
    std::vector<double> sleeps() const
    {
        std::vector<double> relative;
        for (const double at : scheduler.deadlines()) relative.push_back(at - scheduler.now());
        return relative;
    }
};

// MPRIS counts in microseconds, so the length of 240000000 is 240 s. The track id is the same for
// every title, and SetPosition has to name it again.
QJsonObject track(const QString& title, const QString& artUrl = {})
{
    QJsonObject metadata{{"mpris:trackid", "/org/fake/track/1"},
                         {"xesam:title", title},
                         {"xesam:artist", QJsonArray{"Artista"}},
                         {"xesam:album", ""},
                         {"mpris:length", 240000000}};
    if (!artUrl.isEmpty()) metadata.insert("mpris:artUrl", artUrl);
    return metadata;
}

}  // namespace

TEST_F(MediaServiceTest, showsThePlayerAndReadsAtThePaceOfThePolicy)
{
    // The cover lies below the home folder because covers from outside it are refused.
    FakeMprisPlayer spotify(bus.address(), "spotify", {{"Metadata", track("Teste", pngIn(home.path() / "capas"))}});
    ASSERT_TRUE(spotify.ready());
    media.start();
    ASSERT_TRUE(readUntil([&] { return media.nowPlaying().has_value(); }));
    // Title, artist, album and length come from track(); position, volume, shuffle and repeat are
    // not set here and are the fake's own defaults.
    NowPlaying expected{MediaSource::spotify, "Teste", "Artista", "", 240, 65, true};
    expected.volume = 50;
    expected.shuffle = false;
    expected.repeatMode = RepeatMode::off;
    EXPECT_EQ(*media.nowPlaying(), expected);
    // The cover is loaded apart from the track and may come later, so it gets its own wait.
    ASSERT_TRUE(waitUntil([&] { return !media.artwork().isNull(); })) << "the cover file in the user's home";
    EXPECT_EQ(media.artwork().pixelColor(0, 0), QColor(Qt::red));

    // Closed with a player running: every 3 s; open: every 1 s; concealed with nothing live: no reads at all.
    EXPECT_EQ(sleeps(), std::vector<double>{3});
    PollingPolicy open;
    open.islandOpen = true;
    media.setPolicy(open);
    // The new policy has to make a read due at once: readUntil moves the clock by 0, so the count
    // could not grow if the 3 s sleep had to run out first.
    const auto reads = spotify.calls("GetAll").size();
    ASSERT_TRUE(readUntil([&] { return spotify.calls("GetAll").size() > reads; }));
    // The fake counts a call before its answer is back, and the next sleep is set only after that,
    // hence another wait.
    ASSERT_TRUE(waitUntil([&] { return sleeps() == std::vector<double>{1}; }));

    PollingPolicy concealed;
    concealed.concealed = true;
    media.setPolicy(concealed);
    scheduler.advance(0);
    EXPECT_EQ(sleeps(), std::vector<double>{MediaService::stoppedSleep});
    const auto idle = spotify.calls("GetAll").size();
    // The whole sleep passes, then 200 ms of real time in which a read would reach the fake. The
    // unchanged count shows that the loop woke without reading.
    scheduler.advance(MediaService::stoppedSleep);
    QTest::qWait(200);
    EXPECT_EQ(spotify.calls("GetAll").size(), idle);
}

TEST_F(MediaServiceTest, aChangeThePlayerSignalsIsReadAtOnce)
{
    FakeMprisPlayer spotify(bus.address(), "spotify");
    media.start();
    ASSERT_TRUE(readUntil([&] { return media.nowPlaying().has_value(); }));
    spotify.set({{"Metadata", track("Outra")}});
    // No sleep has to pass: the notice wakes the loop, at most a quarter second after the last one.
    ASSERT_TRUE(waitUntil([&] {
        scheduler.advance(0);
        return media.nowPlaying() && media.nowPlaying()->title == "Outra";
    }));

    // A flood of notices makes one read per gap, not one per notice.
    const auto before = spotify.calls("GetAll").size();
    // The volumes run from 0 to 0.4, so the last notice stands for 40.
    for (int i = 0; i < 5; ++i) spotify.set({{"Volume", 0.1 * i}});
    QTest::qWait(300);
    scheduler.advance(0);
    QTest::qWait(300);
    // The clock stands still here, so at most one read may go out; the other notices have to wait
    // for the gap.
    EXPECT_LE(spotify.calls("GetAll").size(), before + 1);
    // Once the gap has passed, the held-back read must bring the last value of the flood: merging
    // notices may not lose the final state.
    scheduler.advance(MediaService::changeGap);
    ASSERT_TRUE(waitUntil([&] { return media.nowPlaying() && media.nowPlaying()->volume == 40; }));
}

TEST_F(MediaServiceTest, eachCommandReachesThePlayerExactly)
{
    FakeMprisPlayer spotify(bus.address(), "spotify");
    media.start();
    ASSERT_TRUE(readUntil([&] { return media.nowPlaying().has_value(); }));
    // The member is the D-Bus method the player must receive, and its arguments are compared as a
    // whole, order and types included.
    struct Case {
        MediaCommand command;
        QString member;
        QJsonArray arguments;
    };
    // The numbers show the conversions: 120.7 s is cut to 120 s and sent as 120000000 µs, 1e300 is
    // held to the track's length of 240 s, and a volume of 40 becomes 0.4. Properties go out as
    // Set with interface, name and value.
    const Case cases[] = {
        {MediaCommands::PlayPause{}, "PlayPause", {}},
        {MediaCommands::Next{}, "Next", {}},
        {MediaCommands::Previous{}, "Previous", {}},
        {MediaCommands::Seek{120.7}, "SetPosition", {"/org/fake/track/1", 120000000}},
        {MediaCommands::Seek{1e300}, "SetPosition", {"/org/fake/track/1", 240000000}},
        {MediaCommands::Volume{40}, "Set", {"org.mpris.MediaPlayer2.Player", "Volume", 0.4}},
        {MediaCommands::SetShuffle{true}, "Set", {"org.mpris.MediaPlayer2.Player", "Shuffle", true}},
        {MediaCommands::SetRepeat{RepeatMode::all}, "Set", {"org.mpris.MediaPlayer2.Player", "LoopStatus", "Playlist"}},
        {MediaCommands::SetRepeat{RepeatMode::off}, "Set", {"org.mpris.MediaPlayer2.Player", "LoopStatus", "None"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member.toStdString());
        // Several cases share the member Set, so only a call beyond this count belongs to the
        // current case.
        const auto before = spotify.calls(c.member).size();
        media.send(c.command);
        ASSERT_TRUE(waitUntil([&] { return spotify.calls(c.member).size() > before; }));
        EXPECT_EQ(spotify.calls(c.member).back().arguments, c.arguments);
        // The read after the command shows the player's own state.
        const auto reads = spotify.calls("GetAll").size();
        // This wait does not touch the scheduler, so the read has to follow from the command and
        // not from a sleep that ran out.
        ASSERT_TRUE(waitUntil([&] { return spotify.calls("GetAll").size() > reads; }));
    }
    ASSERT_TRUE(waitUntil([&] { return media.nowPlaying()->repeatMode == RepeatMode::off; }));

    // Shuffle flips at once, before the player answers.
    media.send(MediaCommands::SetShuffle{false});
    // No event loop turns between the send and this check, so the value cannot have come from the
    // player.
    EXPECT_EQ(media.nowPlaying()->shuffle, false);
    media.send(MediaCommands::SetShuffle{true});
    EXPECT_EQ(media.nowPlaying()->shuffle, true);

    // Spotify has no favourite mark: nothing is sent.
    QTest::qWait(300);
    // The pause before this lets the calls of the shuffle commands arrive, so the count is at rest
    // when it is taken.
    const auto all = spotify.calls().size();
    media.send(MediaCommands::SetLoved{true});
    QTest::qWait(300);
    EXPECT_EQ(spotify.calls().size(), all);
}

TEST_F(MediaServiceTest, twoPlayersOfferTheOtherAndAQuitEmptiesTheCard)
{
    FakeMprisPlayer spotify(bus.address(), "spotify");
    // The bus name carries an instance suffix, and the player must still be recognised as VLC.
    FakeMprisPlayer vlc(bus.address(), "vlc.instance42", {{"Metadata", track("Vídeo")}});
    media.start();
    ASSERT_TRUE(readUntil([&] { return media.alternative().has_value(); }));
    EXPECT_EQ(media.nowPlaying()->source, MediaSource::spotify);
    EXPECT_EQ(media.alternative(), MediaSource::vlc);

    // The swap shows in the same turn, with no new read to wait for.
    media.switchSource();
    EXPECT_EQ(media.nowPlaying()->source, MediaSource::vlc);
    EXPECT_EQ(media.alternative(), MediaSource::spotify);
    // VLC has no shuffle: nothing is sent and the track stays as it was.
    const auto shown = *media.nowPlaying();
    media.send(MediaCommands::SetShuffle{true});
    EXPECT_EQ(*media.nowPlaying(), shown);
    QTest::qWait(200);
    EXPECT_TRUE(vlc.calls("Set").empty());

    vlc.quit();
    // Passes a full sleep at the closed pace, so a read is due even if the bus's word of the quit
    // is not in yet.
    scheduler.advance(3);
    ASSERT_TRUE(readUntil([&] { return media.nowPlaying() && media.nowPlaying()->source == MediaSource::spotify; }));
    EXPECT_EQ(media.alternative(), std::nullopt);
    spotify.quit();
    scheduler.advance(3);
    ASSERT_TRUE(readUntil([&] { return !media.nowPlaying(); }));
    EXPECT_EQ(media.problem(), std::nullopt) << "a player that quit is no failure";
}

TEST_F(MediaServiceTest, aPlayerThatStartsOrQuitsIsShownAtOnceAndWithNoPlayerNothingIsRead)
{
    media.start();
    // The first sleep appears once the service has looked for players and found none.
    ASSERT_TRUE(readUntil([&] { return !sleeps().empty(); }));
    EXPECT_FALSE(media.nowPlaying());
    EXPECT_EQ(sleeps(), std::vector<double>{MediaService::stoppedSleep}) << "the bus tells of the next player";
    // The second round shows that a player is noticed again after it has quit under the same name.
    for (const char* title : {"Primeira", "De volta"}) {
        FakeMprisPlayer spotify(bus.address(), "spotify", {{"Metadata", track(title)}});
        ASSERT_TRUE(spotify.ready());
        ASSERT_TRUE(wokenByNotice());
        ASSERT_TRUE(readUntil([&] { return media.nowPlaying() && media.nowPlaying()->title == title; })) << title;
        spotify.quit();
        ASSERT_TRUE(wokenByNotice());
        ASSERT_TRUE(readUntil([&] { return !media.nowPlaying(); })) << title;
        // The loop must be back in its long sleep before the next round, or wokenByNotice could
        // take a leftover short deadline for the next player's notice.
        ASSERT_TRUE(waitUntil([&] { return sleeps() == std::vector<double>{MediaService::stoppedSleep}; })) << title;
    }
}

TEST_F(MediaServiceTest, theProcessOfAPlayerIsTheOneThatOwnsItsName)
{
    FakeMprisPlayer spotify(bus.address(), "spotify");
    ASSERT_TRUE(spotify.ready());
    media.start();
    ASSERT_TRUE(readUntil([&] { return media.nowPlaying().has_value(); }));
    // An entry is made for each answer, even one without a process, so the size counts answers and
    // not players found. Waiting for both also keeps the callbacks from outliving this map.
    std::map<MediaSource, std::optional<std::int64_t>> found;
    for (const MediaSource player : {MediaSource::spotify, MediaSource::vlc})
        players.processID(player, [&found, player](std::optional<std::int64_t> pid) { found[player] = pid; });
    ASSERT_TRUE(waitUntil([&] { return found.size() == 2; }));
    EXPECT_EQ(found[MediaSource::spotify], spotify.processId());
    EXPECT_EQ(found[MediaSource::vlc], std::nullopt) << "not running";
}

TEST_F(MediaServiceTest, aPlayerThatIsNotRunningIsNeverStarted)
{
    // The bus could start the player on a call to its name.
    const fs::path services = home.path() / "data" / "dbus-1" / "services";
    fs::create_directories(services);
    const fs::path started = home.path() / "started";
    // Starting the service would run touch and leave this file behind, so its absence at the end
    // shows that the bus was not made to start the player.
    std::ofstream(services / "org.mpris.MediaPlayer2.spotify.service")
        << "[D-BUS Service]\nName=org.mpris.MediaPlayer2.spotify\nExec=/usr/bin/touch " << started.string() << "\n";
    fs::create_directories(home.path() / "activating");
    // A second bus, started after the service file was written, so the file is already there when
    // its daemon comes up.
    PrivateBus activating(home.path() / "activating");
    MprisPlayers elsewhere(activating.address());
    MediaService idle({elsewhere, covers, scheduler, [] { return Date{1.7e9}; }});
    idle.start();
    bool answered = false;
    // Waits for a full answer from the bus before the command is sent; a player reported as
    // running would leave this false.
    elsewhere.running([&](std::set<MediaSource> running) { answered = running.empty(); });
    ASSERT_TRUE(readUntil([&] { return answered; }));
    idle.send(MediaCommands::PlayPause{});
    // Gives the daemon real time to run the program, had the command started it.
    QTest::qWait(300);
    EXPECT_FALSE(idle.nowPlaying());
    EXPECT_FALSE(fs::exists(started));
}

TEST_F(MediaServiceTest, aPlayerThatNeverAnswersGetsANoticeAndTheMainThreadGoesOn)
{
    FakeMprisPlayer spotify(bus.address(), "spotify");
    spotify.hang();
    media.start();
    scheduler.advance(0);
    // While the read waits for the player, the main thread keeps turning.
    bool turned = false;
    QTimer::singleShot(0, [&] { turned = true; });
    ASSERT_TRUE(waitUntil([&] { return turned; }));
    // The service sets its next sleep only when the read has ended, so a deadline means the
    // timeout has passed, in real time.
    ASSERT_TRUE(waitUntil([&] { return !scheduler.deadlines().empty(); })) << "the read times out";
    EXPECT_EQ(media.problem(), std::nullopt) << "one failure is no notice yet";
    // Takes the loop past its sleep to a second read. That one times out too and raises the
    // notice: two failures, hence the two log lines expected below.
    scheduler.advance(10);
    ASSERT_TRUE(waitUntil([&] { return media.problem().has_value(); }));
    EXPECT_EQ(media.problem()->title(), "Spotify não responde");
    EXPECT_EQ(takeWarnings(), QStringList(2, "mídia: spotify falhou: timeout")) << "logged until the notice shows";
    EXPECT_EQ(media.problem()->actionTitle(), "Tentar de novo");

    // Retrying takes the notice away at once, before any new read has answered.
    media.retry();
    EXPECT_EQ(media.problem(), std::nullopt);
}

TEST_F(MediaServiceTest, coversOnlyFromTheUsersFilesAndWithinTheirCaps)
{
    // A sibling of the home folder, named after it so that homes with different names get
    // different folders: for a home /tmp/abc it is /tmp/fora-abc.
    const fs::path outside = home.path().parent_path() / ("fora-" + home.path().filename().string());
    struct Case {
        QString artUrl;
        bool shown;
    };
    QFile huge(QString::fromStdString((home.path() / "grande.png").string()));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // One byte past the limit; resize sets the length without writing any contents.
    huge.resize(MprisPlayers::coverLimit + 1);
    huge.close();
    const fs::path link = home.path() / "atalho.png";
    const QString outsidePng = pngIn(outside);
    fs::create_symlink(outsidePng.mid(7).toStdString(), link);
    // The accepted cover comes first, so the next case starts with an image on show that has to be
    // cleared.
    const Case cases[] = {
        {pngIn(home.path() / "ok"), true},
        {outsidePng, false},
        {"file://" + QString::fromStdString(link.string()), false},
        {"file://" + huge.fileName(), false},
        {"file:///proc/self/environ", false},
    };
    FakeMprisPlayer spotify(bus.address(), "spotify");
    media.start();
    ASSERT_TRUE(readUntil([&] { return media.nowPlaying().has_value(); }));
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.artUrl.toStdString());
        QSignalSpy covers(&media, &MediaService::artworkChanged);
        const QString title = QString("Faixa %1").arg(++n);
        spotify.set({{"Metadata", track(title, c.artUrl)}});
        // The new track clears the cover in the turn it shows, then its own comes (or none).
        qsizetype shownAt = -1;
        // Notes how many cover signals had come when the new title first showed. With none before,
        // shownAt is 0: signal 0 must be the empty cover and signal 1 the track's own result,
        // which is why the wait below asks for shownAt + 2.
        const auto watch = QObject::connect(&media, &MediaService::nowPlayingChanged, [&](const auto& playing) {
            if (shownAt < 0 && playing && playing->title == title.toStdString()) shownAt = covers.count();
        });
        ASSERT_TRUE(waitUntil([&] {
            scheduler.advance(MediaService::changeGap);
            return shownAt >= 0 && covers.count() >= shownAt + 2;
        }));
        // The handler refers to locals of this round while the service lives on, so it has to go
        // before they do.
        QObject::disconnect(watch);
        EXPECT_TRUE(covers.at(shownAt).at(0).value<QImage>().isNull()) << "the old cover goes first";
        EXPECT_EQ(!media.artwork().isNull(), c.shown);
    }
    // This folder lies outside the temporary home and has to be removed here.
    fs::remove_all(outside);
}
