/*
 * Drives the music card from a media player to the screen and back. Fake MPRIS players on a
 * private bus feed the media service, the card's model turns its state into properties, and the
 * QML card drawn by the harness is read and clicked through its item names; clicks are checked as
 * calls the fake player recorded. Two kinds of time are at work: the manual scheduler moves when a
 * test advances it, while bus and sound server answers arrive in real time and are waited for. The
 * usual order is player, service, a wait for the track, then drawing.
 */
#include "Skerrow/Features/Media/AudioOutputService.h"
#include "Skerrow/Features/Media/AudioTapService.h"
#include "Skerrow/Features/Media/LyricsService.h"
#include "Skerrow/Features/Media/MediaService.h"
#include "Skerrow/Home/Cards/LyricsModel.h"
#include "Skerrow/Home/Cards/MusicCardModel.h"
#include "Skerrow/Home/Cards/OutputChipModel.h"
#include "Skerrow/Platform/CoverDownload.h"
#include "Skerrow/Platform/MprisPlayers.h"
#include "SkerrowKit/Features/Media/LyricsCache.h"
#include "SkerrowKit/Features/Media/LyricsRepository.h"
#include "SkerrowKit/Support/Preferences.h"
#include "tests/Skerrow/Design/DesignHarness.h"
#include "tests/support/FakeMprisPlayer.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/PrivatePulse.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QAccessible>
#include <QJsonArray>
#include <QQmlContext>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace skerrow;
using namespace skerrow::test;

namespace {

// The order of the members is part of the setup, since they are built from top to bottom: the bus
// lives in the temporary home, the players connect to the bus address, and the service needs
// players, covers and scheduler. They are destroyed in reverse, so the harness with its scene goes
// before the model the scene is bound to.
class MusicCardTest : public testing::Test {
protected:
    TempHome home;
    PrivateBus bus{home.path()};
    ManualScheduler scheduler;
    MprisPlayers players{bus.address()};
    WebSession coverWeb{CoverDownload::webConfiguration()};
    CoverDownload covers{coverWeb, scheduler};
    // The service's date is a fixed start plus the scheduler's own time, so its dates and its
    // timers move together when a test advances the scheduler.
    MediaService media{{players, covers, scheduler, [this] { return Date{1.7e9 + scheduler.now()}; }}};
    MusicCardModel model{media};
    DesignHarness harness;

    QQuickItem* show(int width, int height)
    {
        // The QML below looks cardModel up by this name, so it has to be set before the card is
        // loaded. A test that calls this again for another size goes on with the new root and
        // finds its items in it afresh.
        harness.engine().rootContext()->setContextProperty("cardModel", &model);
        return harness.show("import QtQuick\nimport Skerrow.Home.Cards\nMusicCard { model: cardModel }\n", width,
                            height);
    }

    void shot(const char* name) { harness.shot(QString::fromLatin1(name)); }

    // Waits for a condition that hangs on a read of the player. Advancing by zero on each pass
    // runs what the scheduler already has due without moving its clock. Work due later needs an
    // advance of its own, inside the condition or before the call.
    bool read(const std::function<bool()>& condition)
    {
        return waitUntil([&] {
            scheduler.advance(0);
            return condition();
        });
    }

    static QPoint at(QQuickItem* item, double fx = 0.5, double fy = 0.5) { return sceneAt(item, fx, fy); }

    void click(QQuickItem* item, double fx = 0.5)
    {
        // A frame is drawn first so that the layout is settled when the item's position is turned
        // into a point of the window. The fraction fx runs along the width, 0.5 being the middle.
        harness.grab();
        QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, at(item, fx));
    }
};

QString text(QQuickItem* root, const char* name)
{
    QQuickItem* item = findItem(root, name);
    // A missing item gives a text no card shows instead of a null access, so the failed comparison
    // says what happened and the test goes on.
    return item ? item->property("text").toString() : QStringLiteral("<none>");
}

}  // namespace

TEST_F(MusicCardTest, theFullCardShowsTheTrackAndItsControlsReachThePlayer)
{
    FakeMprisPlayer spotify(bus.address(), "spotify");
    media.start();
    ASSERT_TRUE(read([&] { return model.hasTrack(); }));
    QQuickItem* root = show(560, 200);
    ASSERT_TRUE(root);
    EXPECT_EQ(text(root, "musicTitle"), "Teste");
    // The fake player's track is 240 s long and stands at 65 s: that is 1:05 gone, and 240 - 65 =
    // 175 s, or 2:55, to go.
    EXPECT_EQ(text(root, "scrubElapsed"), "1:05");
    EXPECT_EQ(text(root, "scrubRemaining"), "-2:55");
    shot("music-card-full");

    // A click in the middle of the bar seeks once, to half the track, on release.
    QQuickItem* bar = findItem(root, "scrubArea");
    ASSERT_TRUE(bar);
    harness.grab();
    QTest::mousePress(&harness.window(), Qt::LeftButton, {}, at(bar));
    // The pause gives a seek sent on the press time to reach the fake player. Without it the empty
    // list could just mean that the call was still on its way.
    QTest::qWait(50);
    EXPECT_TRUE(spotify.calls("SetPosition").empty()) << "nothing while pressing";
    QTest::mouseRelease(&harness.window(), Qt::LeftButton, {}, at(bar));
    ASSERT_TRUE(waitUntil([&] { return !spotify.calls("SetPosition").empty(); }));
    // MPRIS counts positions in microseconds: half of 240 s is 120 s, or 120000000. The first
    // argument names the track that the position is meant for.
    EXPECT_EQ(spotify.calls("SetPosition").back().arguments, (QJsonArray{"/org/fake/track/1", 120000000}));

    // The repeat toggle cycles Spotify's repeat: off, then all.
    QQuickItem* repeat = findDrawn(root, "toggle_repeat");
    ASSERT_TRUE(repeat);
    click(repeat);
    // The message is built when the wait fails: the calls that did arrive and where the button was
    // help tell a click that missed from a call that was not sent.
    ASSERT_TRUE(waitUntil([&] { return !spotify.calls("Set").empty(); })) << [&] {
        std::string all;
        for (const auto& call : spotify.calls()) all += call.member.toStdString() + " ";
        return all + " visible " + std::to_string(repeat->isVisible()) + " x " + std::to_string(at(repeat).x());
    }();
    // Player properties are written through the standard Set call, whose arguments are interface,
    // property and value. Playlist is the MPRIS value for repeating the whole list.
    EXPECT_EQ(spotify.calls("Set").back().arguments,
              (QJsonArray{"org.mpris.MediaPlayer2.Player", "LoopStatus", "Playlist"}));

    // The volume slider under the pointer: a click at its middle sets 50.
    QQuickItem* volume = findItem(root, "volumeControl");
    ASSERT_TRUE(volume);
    QTest::mouseMove(&harness.window(), at(volume, 0.1));
    QQuickItem* slider = findItem(root, "volumeSlider");
    // The slider fades in while the pointer is over the control, so the click waits until it is
    // fully there.
    ASSERT_TRUE(waitUntil([&] { return slider->opacity() == 1; }));
    click(slider, 0.5);
    // The repeat toggle has already left one Set in the list, so the volume's is waited for as the
    // second. Asking for a list that is not empty would pass at once on the old call.
    ASSERT_TRUE(waitUntil([&] { return spotify.calls("Set").size() >= 2; }));
    EXPECT_EQ(spotify.calls("Set").back().arguments, (QJsonArray{"org.mpris.MediaPlayer2.Player", "Volume", 0.5}));

    // The play button pauses the player.
    click(findItem(root, "playPauseButton"));
    ASSERT_TRUE(waitUntil([&] { return !spotify.calls("PlayPause").empty(); }));
    ASSERT_TRUE(waitUntil([&] { return !model.playing(); }));
    // The label names what the next press does, so a paused player shows "Tocar".
    EXPECT_EQ(findItem(root, "playPauseButton")->property("label").toString(), "Tocar");
}

TEST_F(MusicCardTest, smallCardsAndTheEmptyCard)
{
    FakeMprisPlayer spotify(bus.address(), "spotify");
    media.start();
    ASSERT_TRUE(read([&] { return model.hasTrack(); }));
    QQuickItem* root = show(150, 150);
    ASSERT_TRUE(root);
    QQuickItem* tiny = findItem(root, "tinyPlayPause");
    ASSERT_TRUE(tiny && tiny->isVisible());
    // The accessible name is read because it says what the button does; with the track playing,
    // that is to pause it.
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(tiny);
    ASSERT_TRUE(access);
    EXPECT_EQ(access->text(QAccessible::Name), "Pausar");
    shot("music-card-tiny");

    root = show(300, 110);
    ASSERT_TRUE(findItem(root, "compactFace")->isVisible());
    EXPECT_FALSE(findItem(root, "upNextButton")->isVisible());
    shot("music-card-compact");

    spotify.quit();
    // The read that finds the player gone is due later on the scheduler's clock, and read()
    // advances by zero, so the time is moved by hand first.
    scheduler.advance(3);
    ASSERT_TRUE(read([&] { return !model.hasTrack(); }));
    root = show(300, 150);
    QQuickItem* empty = findItem(root, "musicEmpty");
    ASSERT_TRUE(empty && empty->isVisible());
    EXPECT_EQ(empty->property("title").toString(), "Nada tocando agora");
    EXPECT_EQ(empty->property("message").toString(), "Toque uma música ou inicie um agente no terminal.");
    EXPECT_EQ(empty->property("actionTitle").toString(), "");
    shot("music-card-empty");
}

TEST_F(MusicCardTest, aPlayerIsCalledByTheNameItGivesItself)
{
    FakeMprisPlayer spotify(bus.address(), "spotify", {{"Identity", "Spotify"}});
    FakeMprisPlayer other(bus.address(), "rhythmbox", {{"Identity", "Rhythmbox"}});
    FakeMprisPlayer nameless(bus.address(), "vlc", {{"Identity", ""}, {"PlaybackStatus", "Paused"}});
    media.start();
    ASSERT_TRUE(read([&] { return model.hasTrack() && media.alternative().has_value(); }));
    QQuickItem* root = show(560, 200);
    ASSERT_TRUE(root);
    // Which player is current and which is the alternative is the service's choice, so the
    // expected names are looked up by source instead of being fixed. Rhythmbox comes in under the
    // music source.
    const std::map<MediaSource, QString> named = {
        {MediaSource::spotify, "Spotify"}, {MediaSource::music, "Rhythmbox"}, {MediaSource::vlc, "VLC"}};
    EXPECT_EQ(model.playerName(), named.at(media.nowPlaying()->source));
    EXPECT_EQ(model.alternativeName(), named.at(*media.alternative()));
    QQuickItem* change = findItem(root, "switchPlayer");
    ASSERT_TRUE(change && change->isVisible());
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(change);
    ASSERT_TRUE(access);
    EXPECT_EQ(access->text(QAccessible::Description), "Trocar tocador: " + named.at(*media.alternative()));
    EXPECT_EQ(model.switchHelp(), "Trocar tocador: " + named.at(*media.alternative()));
    // Spotify or VLC giving no name of its own keeps its slot's; another player its bus name.
    EXPECT_EQ(players.name(MediaSource::vlc), "VLC");
    // Rhythmbox leaves so that the next player can take over the music source. Each pass of the
    // wait moves the clock by three seconds, giving the service further turns to notice both
    // changes.
    other.quit();
    FakeMprisPlayer unnamed(bus.address(), "mpd", {{"Identity", ""}});
    ASSERT_TRUE(read([&] {
        scheduler.advance(3);
        return players.name(MediaSource::music) == "mpd";
    }));
}

TEST_F(MusicCardTest, aHiddenCardWaitsForTheNextOpeningToShowNewReads)
{
    FakeMprisPlayer spotify(bus.address(), "spotify");
    media.start();
    // Here the card is drawn before the track is known, so what it shows comes from a later change
    // of the model and not from its first load.
    QQuickItem* root = show(340, 170);
    ASSERT_TRUE(read([&] { return model.hasTrack(); }));
    EXPECT_EQ(text(root, "scrubElapsed"), "1:05");

    model.setShown(false);
    // Made after the card is hidden, so the changes that brought in the track are not counted.
    QSignalSpy changes(&model, &MusicCardModel::changed);
    spotify.set({{"Position", qint64(90000000)}});
    // The next read, at the policy's pace, finds the player further on.
    ASSERT_TRUE(read([&] {
        scheduler.advance(3);
        return media.nowPlaying() && media.nowPlaying()->position == 90;
    }));
    EXPECT_EQ(changes.count(), 0) << "the hidden card is not told";
    EXPECT_EQ(text(root, "scrubElapsed"), "1:05");

    model.setShown(true);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(text(root, "scrubElapsed"), "1:30");
    model.setShown(false);
    model.setShown(true);
    // The count is still the one from the first opening: no read came in between this hiding and
    // showing, so there was nothing held back to tell.
    EXPECT_EQ(changes.count(), 1) << "nothing new, nothing to redraw";
}

TEST_F(MusicCardTest, theOutputChipSwitchesTheDefaultOutput)
{
    PrivatePulse pulse(home.path() / "pulse");
    ASSERT_TRUE(pulse.isUp());
    // The chip is there when there is a choice to make. This output joins the null output that the
    // server already has, which makes two; the end of the test goes back to one.
    ASSERT_TRUE(pulse.addOutput(QStringLiteral("fone"), QStringLiteral("Fone")));
    AudioOutputService outputs;
    OutputChipModel chip(outputs);
    model.setOutputs(&chip);
    outputs.setWatched(true);
    FakeMprisPlayer spotify(bus.address(), "spotify");
    media.start();
    ASSERT_TRUE(read([&] { return model.hasTrack(); }));
    ASSERT_TRUE(waitUntil([&] { return chip.shown(); }));
    // Wide enough for the chip beside the volume.
    QQuickItem* root = show(720, 200);
    ASSERT_TRUE(root);
    // The full face's chip: the compact face has one too, never drawn.
    QQuickItem* button = findDrawn(findItem(root, "fullFace"), "outputChipButton");
    ASSERT_TRUE(button && button->isVisible());
    EXPECT_EQ(chip.currentLabel(), "Saída de áudio: Null Output");

    click(button);
    QQuickItem* drawnChip = button->parentItem();
    QQuickItem* panel = findItem(drawnChip, "outputPanel");
    ASSERT_TRUE(waitUntil([&] { return panel->isVisible(); }));
    shot("music-card-output-panel");
    // The panel is opaque: down its trailing edge, inside its border and beside its rows, one colour, whatever
    // of the card lies under it.
    {
        // The column sampled lies 3 pixels inside the right edge, and 13 pixels are left out at
        // the top and bottom to stay clear of the corners. The differences of the three colour
        // channels are added up, and a sum of up to 6 passes as the same colour.
        const QImage drawn = harness.grab();
        const QRectF frame = panel->mapRectToScene(QRectF(0, 0, panel->width(), panel->height()));
        const int x = int(frame.right()) - 3;
        const QColor first = drawn.pixelColor(x, int(frame.top()) + 13);
        for (int y = int(frame.top()) + 13; y < int(frame.bottom()) - 13; ++y) {
            const QColor here = drawn.pixelColor(x, y);
            ASSERT_LE(std::abs(here.red() - first.red()) + std::abs(here.green() - first.green()) +
                          std::abs(here.blue() - first.blue()),
                      6)
                << "at " << x << "," << y;
        }
    }
    QQuickItem* fone = findDrawn(root, "outputRow_0");
    ASSERT_TRUE(fone);
    EXPECT_EQ(fone->property("modelData").toMap().value("name"), "Fone");
    click(fone);
    // The server itself is asked, which proves that the default output really moved. The chip's
    // own name is checked afterwards, as the news has to come back to it first.
    ASSERT_TRUE(waitUntil([&] { return pulse.pactl({QStringLiteral("get-default-sink")}) == "fone"; }));
    EXPECT_FALSE(panel->isVisible()) << "choosing closes the panel";
    ASSERT_TRUE(waitUntil([&] { return chip.currentName() == "Fone"; }));
    EXPECT_EQ(chip.currentSymbol(), "headphones");
    shot("music-card-output-chip");

    // Down to one output, the chip goes, and its panel with it.
    click(button);
    ASSERT_TRUE(waitUntil([&] { return panel->isVisible(); }));
    // Given a name instead of a number, pactl unloads every module of that name.
    ASSERT_TRUE(pulse.pactl({QStringLiteral("unload-module"), QStringLiteral("module-null-sink")}));
    ASSERT_TRUE(waitUntil([&] { return !chip.shown(); }));
    EXPECT_FALSE(drawnChip->isVisible());
    // The panel lies inside the chip and disappears with it, so its being out of sight would not
    // prove it closed. The chip's own open state does.
    EXPECT_FALSE(drawnChip->property("open").toBool());
}

TEST_F(MusicCardTest, theVisualizerQuestionTakesTheControlsPlaceUntilAnswered)
{
    PrivatePulse pulse(home.path() / "pulse");
    ASSERT_TRUE(pulse.isUp());
    MemoryPreferences defaults;
    // The process lookup answers at once that there is none, so the question and its answers are
    // tested without depending on what runs on the machine.
    AudioTapService audio(
        {.defaults = defaults, .findProcess = [](MediaSource, AudioTapService::Found found) { found(std::nullopt); }});
    AudioOutputService outputs;
    model.setAudio(&audio, &outputs);
    FakeMprisPlayer spotify(bus.address(), "spotify");
    media.start();
    ASSERT_TRUE(read([&] { return model.hasTrack(); }));
    QQuickItem* root = show(560, 200);
    ASSERT_TRUE(root);
    QQuickItem* ask = findItem(root, "audioAsk");
    ASSERT_TRUE(ask);
    EXPECT_FALSE(ask->isVisible()) << "not before a sound server answers";
    outputs.setWatched(true);
    ASSERT_TRUE(waitUntil([&] { return ask->isVisible(); }));
    EXPECT_FALSE(findItem(findItem(root, "fullFace"), "musicControls")->isVisible()) << "in the control row's place";
    EXPECT_EQ(ask->property("oneRow").toBool(), true);
    shot("music-card-audio-ask");

    // "Permitir" answers; the row comes back and the answer is kept.
    click(findItem(ask, "audioAllow"));
    ASSERT_TRUE(waitUntil([&] { return !ask->isVisible(); }));
    EXPECT_EQ(defaults.string(AudioVisualizerConsents::storageKey), "allowed");
    EXPECT_TRUE(findItem(findItem(root, "fullFace"), "musicControls")->isVisible());

    // Undecided again, on a narrow card: the buttons go under the question, which is never cut.
    defaults.remove(AudioVisualizerConsents::storageKey);
    audio.reloadConsent();
    // The card is resized in place instead of being shown anew, so the question found above stays
    // the one under test.
    harness.window().resize(380, 220);
    root->setSize(QSizeF(380, 220));
    ASSERT_TRUE(waitUntil([&] { return ask->isVisible(); }));
    EXPECT_FALSE(ask->property("oneRow").toBool());
    shot("music-card-audio-ask-narrow");
    click(findItem(ask, "audioDecline"));
    ASSERT_TRUE(waitUntil([&] { return !ask->isVisible(); }));
    EXPECT_EQ(defaults.string(AudioVisualizerConsents::storageKey), "declined");

    // Paused, the question waits: it is not asked, and not answered either.
    defaults.remove(AudioVisualizerConsents::storageKey);
    audio.reloadConsent();
    ASSERT_TRUE(waitUntil([&] { return ask->isVisible(); }));
    spotify.set({{"PlaybackStatus", "Paused"}});
    ASSERT_TRUE(read([&] { return !model.playing(); }));
    EXPECT_FALSE(ask->isVisible());
    // The question went out of sight without a button being pressed, and that must not count as
    // declining.
    EXPECT_EQ(audio.consent(), AudioVisualizerConsent::undecided);
}

TEST_F(MusicCardTest, syncedLinesFollowThePositionOnTheFullCard)
{
    // The track's lyrics are kept already: nothing goes to the web.
    const std::string folder = (home.dataFolder() / "lyrics").string();
    // Artist, title and length in seconds form the key and have to match the fake player's track
    // for the lookup to find this entry. Its date equals the service's fixed clock, so it has no
    // age. The second line carries an escape character, which must be gone on screen while the
    // harmless "[31m" after it stays.
    FileLyricsStore(folder).save(
        {.lrc = "[01:00.00]antes\n[01:04.00]agora \x1b[31mtoca\n[01:10.00]depois", .savedAt = Date{1.7e9}},
        LyricsCacheKey::make("Artista", "Teste", 240));
    MemoryPreferences defaults;
    LyricsService lyrics({.defaults = defaults,
                          .scheduler = scheduler,
                          .now = [] { return Date{1.7e9}; },
                          .directory = folder,
                          .userAgent = "Brimlet/test (x)"});
    LyricsModel lyricsModel(lyrics, media);
    model.setLyrics(&lyricsModel);
    // Paused, the track stays at 65 s until the test moves it. That is past the line at 1:04 and
    // before the one at 1:10, so the middle row holds the second line.
    FakeMprisPlayer spotify(bus.address(), "spotify", {{"PlaybackStatus", "Paused"}});
    media.start();
    ASSERT_TRUE(read([&] { return model.hasTrack(); }));
    QQuickItem* root = show(560, 200);
    ASSERT_TRUE(root);
    // Once the settle delay has passed, the missing lines are due to the preference and not to a
    // lookup that has yet to run.
    scheduler.advance(LyricsService::settle);
    EXPECT_FALSE(lyricsModel.hasLines()) << "lyrics are off until the user turns them on";

    defaults.set(LyricsPreference::enabledKey, true);
    // The model is told to look again after the preference changes, and the settle delay then has
    // to pass once more.
    lyricsModel.follow();
    scheduler.advance(LyricsService::settle);
    ASSERT_TRUE(waitUntil([&] { return findItem(root, "lyricsView")->isVisible(); }));
    EXPECT_EQ(text(root, "lyricRow_0"), "antes");
    EXPECT_EQ(text(root, "lyricRow_1"), "agora [31mtoca") << "no control character reaches the screen";
    EXPECT_EQ(text(root, "lyricRow_2"), "depois");
    shot("music-card-lyrics");

    // A new read of the position moves the lines; past the last one the next row is a blank.
    spotify.set({{"Position", 71000000}});
    ASSERT_TRUE(read([&] { return model.position() > 70; }));
    ASSERT_TRUE(waitUntil([&] { return text(root, "lyricRow_1") == "depois"; }));
    EXPECT_EQ(text(root, "lyricRow_2"), " ");

    // A card too small for the full face lets the lyrics go.
    root = show(300, 110);
    ASSERT_TRUE(root);
    EXPECT_FALSE(lyricsModel.wanted());
    EXPECT_FALSE(lyricsModel.hasLines());
}
