/*
 * Drives the music card inside the real Home view, from a fake player on a private bus through the
 * media service and the card's model to the drawn items. A test starts the player and the service,
 * waits until the track is read, tells Home about it by hand and only then shows a grid. Two kinds
 * of time run side by side: bus replies and drawing need real waiting, while the services' timers
 * move only with the manual scheduler. The tests cover who asks for lyrics, the turn to the next
 * tracks, and the card's layout at the sizes the grid can give it.
 */
#include "Skerrow/Features/Media/AudioOutputService.h"
#include "Skerrow/Features/Media/LyricsService.h"
#include "Skerrow/Features/Media/MediaService.h"
#include "Skerrow/Home/Cards/LyricsModel.h"
#include "Skerrow/Home/Cards/MusicCardModel.h"
#include "Skerrow/Home/Cards/OutputChipModel.h"
#include "Skerrow/Home/Cards/StackCardModel.h"
#include "Skerrow/Home/HomeModel.h"
#include "Skerrow/Platform/CoverDownload.h"
#include "Skerrow/Platform/MprisPlayers.h"
#include "SkerrowKit/Features/Media/LyricsCache.h"
#include "SkerrowKit/Features/Media/LyricsRepository.h"
#include "SkerrowKit/IslandSize/IslandSize.h"

#include "tests/Skerrow/Design/DesignHarness.h"
#include "tests/Skerrow/Home/HomePages.h"
#include "tests/support/AnimationClock.h"
#include "tests/support/FakeMprisPlayer.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/PreferenceFollow.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/PrivatePulse.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QQmlContext>
#include <QQmlListReference>
#include <QTest>

#include <gtest/gtest.h>

using namespace skerrow;
using namespace skerrow::test;

namespace {

// The music card in the real Home grid, its models over a fake player on a private bus.
class NowViewMusicTest : public testing::Test {
protected:
    // The harness is the last member but one, so it is ready here. `testHome` is the name that the
    // text from nowViewQml() binds to, and must be set before the first show().
    NowViewMusicTest()
    {
        prefs().set("homeCustomized", true);
        harness.engine().rootContext()->setContextProperty("testHome", &home);
    }

    Preferences& prefs() { return harness.preferences(); }

    /// The grid of those cards, in the Home page of an island of that size.
    QQuickItem* show(IslandSize size, Size page, const std::vector<std::string>& cards)
    {
        // The cards are placed before the view loads, so it starts with them. The result is null
        // when loading fails or the grid is not measured in time; a test that goes from page to
        // page must still wait for the slot's new size.
        placeCards(prefs(), cards);
        root = harness.show(nowViewQml(size), int(page.width), int(page.height));
        if (!root || !waitUntil([&] { return home.measured(); })) return nullptr;
        return root;
    }

    /// The music card drawn in the grid's own slot, not the stack's member.
    QQuickItem* gridMusic() { return findDrawn(findDrawn(root, "homeCard_music"), "musicContent"); }

    // Waits for something that needs both kinds of time: the wait lets bus replies come in, and
    // advance(0) runs what they made due on the manual clock without moving it.
    bool read(const std::function<bool()>& condition)
    {
        return waitUntil([&] {
            scheduler.advance(0);
            return condition();
        });
    }

    // `fx` and `fy` are fractions of the item's size, not points; the default is its centre.
    static QPoint at(QQuickItem* item, double fx = 0.5, double fy = 0.5) { return sceneAt(item, fx, fy); }
    void shot(const std::string& name) { harness.shot(QString::fromStdString(name)); }

    TempHome temp;
    PrivateBus bus{temp.path()};
    ManualScheduler scheduler;
    MprisPlayers players{bus.address()};
    WebSession coverWeb{CoverDownload::webConfiguration()};
    CoverDownload covers{coverWeb, scheduler};
    MediaService media{{players, covers, scheduler, [this] { return Date{1.7e9 + scheduler.now()}; }}};
    MusicCardModel music{media};
    // Stands before `lyrics`, which takes it as its directory: members are initialised in the
    // order they are declared.
    const std::string lyricsFolder = (temp.dataFolder() / "lyrics").string();
    MemoryPreferences lyricsDefaults;
    // This clock stands still at the same moment the tests give as `savedAt`, so stored lyrics
    // have an age of zero.
    LyricsService lyrics{{.defaults = lyricsDefaults,
                          .scheduler = scheduler,
                          .now = [] { return Date{1.7e9}; },
                          .directory = lyricsFolder,
                          .userAgent = "Brimlet/test (x)"}};
    LyricsModel lyricsModel{lyrics, media};
    MemoryPreferences preferences;
    StackCardModel stack{preferences};
    HomeModel home{preferences, scheduler, [this] { return Date{1.7e9 + scheduler.now()}; }};
    PreferenceFollow follow{preferences, HomeModel::preferenceKeys, [this] { home.preferencesChanged(); }};
    // The view goes before the models it shows.
    DesignHarness harness{&preferences};
    QQuickItem* root = nullptr;
};

}  // namespace

TEST_F(NowViewMusicTest, theGridsCardKeepsItsLyricsWhileTheStackShowsMusicSmall)
{
    // Stored before the service looks, so the lyrics come from the folder. The key has to match
    // the fake player's artist, title and length in seconds, or the entry is not found.
    FileLyricsStore(lyricsFolder)
        .save({.lrc = "[01:00.00]antes\n[01:04.00]agora\n[01:10.00]depois", .savedAt = Date{1.7e9}},
              LyricsCacheKey::make("Artista", "Teste", 240));
    lyricsDefaults.set(LyricsPreference::enabledKey, true);
    music.setLyrics(&lyricsModel);
    prefs().set("stackMembers", "music,usage");
    // `follow` passes changes to Home only, so the stack has to be told about its members here.
    stack.preferencesChanged();
    stack.setOpen(true);
    home.setCards({.music = &music, .stack = &stack});
    FakeMprisPlayer spotify(bus.address(), "spotify", {{"PlaybackStatus", "Paused"}});
    media.start();
    ASSERT_TRUE(read([&] { return music.hasTrack(); }));
    // Nothing in the fixture joins the media service to Home: without this call Home would not
    // know that there is a track.
    home.setMedia(true, false);

    // The grid's card is large enough for lyrics; the stack, one row high, shows the same track small.
    ASSERT_TRUE(show(IslandSize::normal, homePages().front().page, {"music 3x2@0,0", "stack 3x1@3,0"}));
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem* member = findDrawn(root, "stackMember_music");
        return member && member->isVisible() && gridMusic();
    }));
    ASSERT_EQ(findDrawn(root, "stackMember_music")->property("item").value<QQuickItem*>()->property("face"), "compact");
    ASSERT_EQ(gridMusic()->property("face"), "full");
    // The settling time passes on the manual clock only, so no real waiting would bring the
    // lyrics.
    scheduler.advance(LyricsService::settle);
    EXPECT_TRUE(lyricsModel.wanted()) << "the small member does not turn them off for the grid's card";
    ASSERT_TRUE(waitUntil([&] { return findDrawn(gridMusic(), "lyricsView")->isVisible(); }));
    EXPECT_EQ(findDrawn(gridMusic(), "lyricRow_1")->property("text"), "agora");

    // With the grid's card gone too, nothing wants them.
    placeCards(prefs(), {"stack 3x1@3,0"});
    ASSERT_TRUE(waitUntil([&] { return !gridMusic(); }));
    ASSERT_TRUE(waitUntil([&] { return !lyricsModel.wanted(); }));
}

TEST_F(NowViewMusicTest, turningToTheNextTracksTurnsTheCardOverAndBackUnlessMotionIsReduced)
{
    QJsonArray tracks;
    for (const char* id : {"1", "2", "3"}) {
        // MPRIS gives lengths in microseconds: 240000000 is four minutes.
        tracks.append(QJsonObject{{"mpris:trackid", QString("/org/fake/track/") + id},
                                  {"xesam:title", QString("Faixa ") + id},
                                  {"xesam:artist", QJsonArray{"Artista"}},
                                  {"mpris:length", 240000000}});
    }
    // A player with a track list, as the desktop's players that are not Spotify or VLC.
    FakeMprisPlayer player(bus.address(), "rhythmbox", {{"Tracks", tracks}});
    home.setCards({.music = &music});
    media.start();
    // Three tracks in the list and the first one current leave two to come, with "Faixa 2" at
    // their head.
    ASSERT_TRUE(read([&] { return music.hasTrack() && music.property("upNext").toList().size() == 2; }));
    home.setMedia(true, false);
    ASSERT_TRUE(show(IslandSize::normal, homePages().front().page, {"music 3x2@0,0"}));
    ASSERT_TRUE(waitUntil([&] { return gridMusic() != nullptr; }));
    QQuickItem* card = gridMusic();
    QQuickItem* turning = findDrawn(card, "turningSide");
    QQuickItem* back = findDrawn(card, "upNextSide");
    ASSERT_TRUE(turning && back);
    // An item without exactly one transform gives -1, which matches none of the angles expected
    // below, so a changed structure fails the test.
    const auto angle = [](QQuickItem* item) {
        QQmlListReference transforms(item, "transform");
        return transforms.count() == 1 ? transforms.at(0)->property("angle").toDouble() : -1.0;
    };
    EXPECT_EQ(angle(turning), 0);

    // ASSERT_TRUE leaves only this lambda: a missing button is reported, and the test goes on
    // without the click.
    const auto press = [&](const char* name) {
        QQuickItem* button = findDrawn(card, name);
        ASSERT_TRUE(button && button->isVisible()) << name;
        harness.grab();
        QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, at(button));
    };
    const auto shows = [&](const QString& text) {
        return findDrawn(back, "upNextTrack_0") && findDrawn(back, "upNextTrack_0")->property("title") == text;
    };
    // From here the test steps the animations itself: 60 lands in the middle of a turn and 2000
    // past its end, however slow the machine is.
    AnimationClock clock;
    press("upNextButton");
    // On the way, the card is part turned; at the end the back faces the user, and reads the right way round.
    clock.advance(60);
    EXPECT_GT(angle(turning), 0);
    EXPECT_LT(angle(turning), 180);
    clock.advance(2000);
    EXPECT_EQ(angle(turning), 180);
    EXPECT_EQ(angle(back), 180);
    EXPECT_TRUE(back->isVisible());
    EXPECT_TRUE(shows("Faixa 2"));
    shot("music-card-turned");

    press("upNextButton");
    clock.advance(2000);
    EXPECT_EQ(angle(turning), 0);
    EXPECT_FALSE(back->isVisible());

    // Reduced motion: nothing turns, the back fades in where the face was.
    harness.options().setReduceMotion(true);
    press("upNextButton");
    clock.advance(60);
    EXPECT_EQ(angle(turning), 0);
    EXPECT_GT(back->opacity(), 0);
    EXPECT_LT(back->opacity(), 1);
    clock.advance(2000);
    EXPECT_EQ(angle(turning), 0);
    // The back stands at 0 here, not at the 180 it has in the turned card: with nothing turned in
    // front of it, 180 would show it mirrored.
    EXPECT_EQ(angle(back), 0);
    EXPECT_EQ(back->opacity(), 1);
}

// The control row of the full face at every width a Home grid gives the card, in each island size: the speaker
// under the pointer opens its slider beside the transport, and when the pointer leaves, the row is as it was.
TEST_F(NowViewMusicTest, theControlRowWorksAtEveryWidthTheGridGivesTheCard)
{
    PrivatePulse pulse(temp.path() / "pulse");
    ASSERT_TRUE(pulse.isUp());
    ASSERT_TRUE(pulse.addOutput(QStringLiteral("fone"), QStringLiteral("Fone")));
    AudioOutputService outputs;
    OutputChipModel chip(outputs);
    music.setOutputs(&chip);
    outputs.setWatched(true);
    home.setCards({.music = &music});
    FakeMprisPlayer spotify(bus.address(), "spotify");
    media.start();
    ASSERT_TRUE(read([&] { return music.hasTrack(); }));
    // The chip appears once the outputs have been read from the private sound server. Rows
    // measured before that would not test the place it takes.
    ASSERT_TRUE(waitUntil([&] { return chip.shown(); }));
    home.setMedia(true, false);

    for (const HomePage& island : homePages()) {
        const int columns = island.columns(), rows = island.rows();
        // Starts at two columns and uses all the rows, because each pass below requires the full
        // face.
        for (int span = 2; span <= columns; ++span) {
            const std::string where = std::string(island.name) + " " + std::to_string(span) + "x" +
                                      std::to_string(rows);
            SCOPED_TRACE(where);
            // Another card beside it takes the rest of the row: a card alone widens into the empty columns.
            std::vector<std::string> cards{"music " + std::to_string(span) + "x" + std::to_string(rows) + "@0,0"};
            // In a grid of six columns and two rows, a span of 2 adds "agents 4x2@2,0". At the
            // full span no columns are left, and none are needed.
            if (span < columns)
                cards.push_back("agents " + std::to_string(columns - span) + "x" + std::to_string(rows) + "@" +
                                std::to_string(span) + ",0");
            ASSERT_TRUE(show(island.size, island.page, cards));
            // Once the grid has measured this page: the span's cells and the gaps between them.
            const double width = island.card(span, rows).width;
            // Size and face are checked together, so that a slot still at the last span's width is
            // not taken for this one.
            ASSERT_TRUE(waitUntil([&] {
                QQuickItem* slot = findDrawn(root, "homeCard_music");
                return slot && std::abs(slot->width() - width) < 0.5 &&
                       std::abs(slot->height() - island.page.height) < 0.5 && gridMusic() &&
                       gridMusic()->property("face") == "full";
            })) << "a card "
                << width << " wide";
            QQuickItem* face = findDrawn(gridMusic(), "fullFace");
            QQuickItem* controls = findDrawn(face, "musicControls");
            QQuickItem* transport = findDrawn(controls, "musicTransport");
            QQuickItem* volume = findDrawn(controls, "volumeControl");
            QQuickItem* outputChip = findDrawn(controls, "outputChip");
            ASSERT_TRUE(controls && transport && volume && outputChip);
            // The pointer may still be where the last pass left it; on the title it keeps the
            // slider closed for the check at rest.
            QTest::mouseMove(&harness.window(), at(findDrawn(face, "musicTitle")));
            harness.grab();

            // Each drawn part of the row inside it, and none over another.
            const auto drawn = [&] {
                std::vector<std::pair<const char*, QRectF>> parts;
                for (auto [name, item] :
                     {std::pair<const char*, QQuickItem*>{"toggles", findDrawn(controls, "musicToggles")},
                      {"transport", transport},
                      {"chip", outputChip},
                      {"volume", volume}}) {
                    // Hidden and empty parts take no room and are left out. The others are mapped
                    // into the row's own coordinates, as they may have different parents.
                    if (item && item->isVisible() && item->width() > 0)
                        parts.push_back(
                            {name, item->mapRectToItem(controls, QRectF(0, 0, item->width(), item->height()))});
                }
                return parts;
            };
            const auto fits = [&](const char* when) {
                const auto parts = drawn();
                // Each pair is compared once. Parts that only touch do not intersect, and half a
                // point is allowed on the right for rounding.
                for (std::size_t i = 0; i < parts.size(); ++i) {
                    EXPECT_GE(parts[i].second.left(), 0) << parts[i].first << " " << when;
                    EXPECT_LE(parts[i].second.right(), controls->width() + 0.5) << parts[i].first << " " << when;
                    for (std::size_t j = i + 1; j < parts.size(); ++j)
                        EXPECT_FALSE(parts[i].second.intersects(parts[j].second))
                            << parts[i].first << " over " << parts[j].first << " " << when;
                }
            };
            EXPECT_TRUE(transport->isVisible()) << "the transport always stays";
            // Room for the transport and the volume with its slider open: the volume is there to be used.
            const bool roomForVolume = controls->width() >= 160 + 16 + 8 + 56 + 8;
            EXPECT_EQ(volume->isVisible(), roomForVolume) << "row " << controls->width();
            fits("at rest");
            shot("music-controls-" + where);
            if (!volume->isVisible()) continue;
            // The chip may give way to the open slider, so its state is noted now and compared
            // once the pointer has left.
            const bool chipAtRest = outputChip->isVisible();

            // at() takes a fraction, so 8 / width means 8 points from the left edge at any width:
            // in a control 32 wide, 0.25. That is the speaker's end, not the middle of the open
            // slider.
            QTest::mouseMove(&harness.window(), at(volume, 8 / volume->width()));
            QQuickItem* slider = findDrawn(volume, "volumeSlider");
            // Full opacity marks the end of the opening; checked earlier, the parts could still be
            // moving.
            ASSERT_TRUE(waitUntil([&] { return slider->isVisible() && slider->opacity() == 1; }));
            EXPECT_TRUE(volume->isVisible());
            EXPECT_TRUE(transport->isVisible());
            fits("with the slider open");
            shot("music-controls-" + where + "-volume");

            QTest::mouseMove(&harness.window(), at(findDrawn(face, "musicTitle")));
            ASSERT_TRUE(waitUntil([&] { return !slider->isVisible(); }));
            EXPECT_TRUE(volume->isVisible()) << "the volume stays after the pointer leaves";
            EXPECT_EQ(outputChip->isVisible(), chipAtRest) << "the chip comes back";
        }
    }
}

// The card at every size a Home grid gives it, in each island size: the face its size calls for, the lyrics on the
// full face only. The pictures are kept where BRIMLET_TEST_SHOTS names.
TEST_F(NowViewMusicTest, everySizeTheGridGivesShowsTheFaceItsSizeCallsFor)
{
    FileLyricsStore(lyricsFolder)
        .save({.lrc = "[00:00.00]primeira linha\n[01:04.00]agora\n[01:10.00]depois", .savedAt = Date{1.7e9}},
              LyricsCacheKey::make("Artista", "Teste", 240));
    lyricsDefaults.set(LyricsPreference::enabledKey, true);
    music.setLyrics(&lyricsModel);
    home.setCards({.music = &music});
    FakeMprisPlayer spotify(bus.address(), "spotify");
    media.start();
    ASSERT_TRUE(read([&] { return music.hasTrack(); }));
    home.setMedia(true, false);

    for (const HomePage& island : homePages()) {
        const int columns = island.columns(), rows = island.rows();
        for (int span = 1; span <= columns; ++span) {
            for (int high = 1; high <= rows; ++high) {
                const std::string where = std::string(island.name) + "-" + std::to_string(span) + "x" +
                                          std::to_string(high);
                SCOPED_TRACE(where);
                std::vector<std::string> cards{"music " + std::to_string(span) + "x" + std::to_string(high) + "@0,0"};
                // The neighbour takes all the rows even when the music card is lower. It is there
                // to stop the card from widening; the height waited for below is still that of
                // `high` rows.
                if (span < columns)
                    cards.push_back("agents " + std::to_string(columns - span) + "x" + std::to_string(rows) + "@" +
                                    std::to_string(span) + ",0");
                ASSERT_TRUE(show(island.size, island.page, cards));
                const Size size = island.card(span, high);
                ASSERT_TRUE(waitUntil([&] {
                    QQuickItem* slot = findDrawn(root, "homeCard_music");
                    return slot && std::abs(slot->width() - size.width) < 0.5 &&
                           std::abs(slot->height() - size.height) < 0.5 && gridMusic();
                }));
                // Width decides first: below 160 the face is tiny at any height. From 160 on, a
                // height below 130 gives the compact face, so 160 by 130 is the smallest full one.
                const char* face = size.width < 160 ? "tiny" : size.height < 130 ? "compact" : "full";
                EXPECT_EQ(gridMusic()->property("face"), face);
                if (std::string(face) == "full") {
                    scheduler.advance(LyricsService::settle);
                    // EXPECT and not ASSERT, so one size without lyrics does not end the run
                    // through the others.
                    EXPECT_TRUE(waitUntil([&] { return findDrawn(gridMusic(), "lyricsView")->isVisible(); }));
                }
                harness.grab();
                shot("music-card-" + where);
            }
        }
    }
}
