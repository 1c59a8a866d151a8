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
#include "tests/SkerrowKit/Features/Home/GridNotation.h"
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
    NowViewMusicTest()
    {
        prefs().set("homeCustomized", true);
        harness.engine().rootContext()->setContextProperty("testHome", &home);
    }

    Preferences& prefs() { return harness.preferences(); }

    /// The grid of those cards, in the Home page of an island of that size.
    QQuickItem* show(IslandSize size, Size page, std::vector<std::string> cards)
    {
        std::vector<std::string> widgets;
        for (const std::string& card : cards) widgets.push_back(card.substr(0, card.find(' ')));
        std::string list;
        for (const std::string& widget : widgets) list += (list.empty() ? "" : ",") + widget;
        prefs().set("homeWidgets", list);
        prefs().set("homeGrid", GridNotation::storedText(GridNotation::cards(cards)));
        const QByteArray qml = "import QtQuick\nimport Skerrow.Home\nNowView {\n"
                               "    anchors.fill: parent\n    home: testHome\n"
                               "    island: QtObject {\n"
                               "        property string islandSize: \"" +
                               QByteArray(IslandSizes::rawValue(size).data()) +
                               "\"\n"
                               "        property bool editingHome: false\n"
                               "        property bool homeGallery: false\n"
                               "        property bool expanded: true\n"
                               "        property bool contentVisible: true\n"
                               "    }\n}\n";
        root = harness.show(qml, int(page.width), int(page.height));
        if (!root || !waitUntil([&] { return home.measured(); })) return nullptr;
        return root;
    }

    /// The music card drawn in the grid's own slot, not the stack's member.
    QQuickItem* gridMusic() { return findDrawn(findDrawn(root, "homeCard_music"), "musicContent"); }

    bool read(const std::function<bool()>& condition)
    {
        return waitUntil([&] {
            scheduler.advance(0);
            return condition();
        });
    }

    QPoint at(QQuickItem* item, double fx = 0.5, double fy = 0.5)
    {
        return item->mapToScene(QPointF(item->width() * fx, item->height() * fy)).toPoint();
    }

    void shot(const std::string& name)
    {
        const QString folder = qEnvironmentVariable("BRIMLET_TEST_SHOTS");
        if (!folder.isEmpty()) harness.grab().save(folder + "/" + QString::fromStdString(name) + ".png");
    }

    TempHome temp;
    PrivateBus bus{temp.path()};
    ManualScheduler scheduler;
    MprisPlayers players{bus.address()};
    WebSession coverWeb{CoverDownload::webConfiguration()};
    CoverDownload covers{coverWeb, scheduler};
    MediaService media{{players, covers, scheduler, [this] { return Date{1.7e9 + scheduler.now()}; }}};
    MusicCardModel music{media};
    const std::string lyricsFolder = (temp.dataFolder() / "lyrics").string();
    MemoryPreferences lyricsDefaults;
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
    FileLyricsStore(lyricsFolder)
        .save({.lrc = "[01:00.00]antes\n[01:04.00]agora\n[01:10.00]depois", .savedAt = Date{1.7e9}},
              LyricsCacheKey::make("Artista", "Teste", 240));
    lyricsDefaults.set(LyricsPreference::enabledKey, true);
    music.setLyrics(&lyricsModel);
    prefs().set("stackMembers", "music,usage");
    stack.preferencesChanged();
    stack.setOpen(true);
    home.setCards({.music = &music, .stack = &stack});
    FakeMprisPlayer spotify(bus.address(), "spotify", {{"PlaybackStatus", "Paused"}});
    media.start();
    ASSERT_TRUE(read([&] { return music.hasTrack(); }));
    home.setMedia(true, false);

    // The grid's card is large enough for lyrics; the stack, one row high, shows the same track small.
    ASSERT_TRUE(show(IslandSize::normal, {740, 220}, {"music 3x2@0,0", "stack 3x1@3,0"}));
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem* member = findDrawn(root, "stackMember_music");
        return member && member->isVisible() && gridMusic();
    }));
    ASSERT_EQ(findDrawn(root, "stackMember_music")->property("item").value<QQuickItem*>()->property("face"), "compact");
    ASSERT_EQ(gridMusic()->property("face"), "full");
    scheduler.advance(LyricsService::settle);
    EXPECT_TRUE(lyricsModel.wanted()) << "the small member does not turn them off for the grid's card";
    ASSERT_TRUE(waitUntil([&] { return findDrawn(gridMusic(), "lyricsView")->isVisible(); }));
    EXPECT_EQ(findDrawn(gridMusic(), "lyricRow_1")->property("text"), "agora");

    // With the grid's card gone too, nothing wants them.
    prefs().set("homeGrid", GridNotation::storedText(GridNotation::cards({"stack 3x1@3,0"})));
    prefs().set("homeWidgets", "stack");
    ASSERT_TRUE(waitUntil([&] { return !gridMusic(); }));
    ASSERT_TRUE(waitUntil([&] { return !lyricsModel.wanted(); }));
}
