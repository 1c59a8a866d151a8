/*
 * Checks when Home asks for the mirror to close, when edits to its cards show, and when the music
 * card gets a tint. Home reads its cards from preferences, but a write from outside reaches it
 * only through preferencesChanged(), which a PreferenceFollow calls in the fixture and in the
 * table test. The edit test leaves that link out, to tell Home's own edits from those made
 * elsewhere. Close requests are counted with a signal spy.
 */
#include "Skerrow/Home/HomeModel.h"

#include "tests/SkerrowKit/Features/Home/GridNotation.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/PreferenceFollow.h"

#include "SkerrowKit/Support/Preferences.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace skerrow;

namespace {

constexpr Date start{1'800'000'000};

PendingPermission request()
{
    PendingPermission pending;
    pending.id = "r1";
    pending.tool = "Bash";
    return pending;
}

/// A Home edited to hold the mirror card.
void seed(Preferences& preferences)
{
    // A card needs both entries: its name in `homeWidgets` and its place in `homeGrid`. The mirror
    // takes columns 0 and 1 over two rows; the other two cards sit one above the other in column
    // 2.
    preferences.set("homeWidgets", "mirror,timer,agents");
    preferences.set("homeCustomized", true);
    preferences.set("homeGrid", GridNotation::storedText(
                                    GridNotation::cards({"mirror 2x2@0,0", "timer 1x1@2,0", "agents 1x1@2,1"})));
}

class HomeModelTest : public testing::Test {
protected:
    // The members exist before this body runs, so the model starts on empty preferences and hears
    // of the seeded cards through `follow`.
    HomeModelTest()
    {
        seed(preferences);
        model.setGridWidth(740);
        model.setGridHeight(220);
    }

    MemoryPreferences preferences;
    test::ManualScheduler scheduler;
    HomeModel model{preferences, scheduler, [this] { return start + scheduler.now(); }};
    // As the graph puts it on the route.
    test::PreferenceFollow follow{preferences, HomeModel::preferenceKeys, [this] { model.preferencesChanged(); }};
};

}  // namespace

TEST_F(HomeModelTest, aMirrorOpenedOnHomeClosesWhenItsCardStopsShowing)
{
    // A request needs the first three flags all true and a change that takes the card away. Three
    // of the cases that stay quiet clear one flag each; the last keeps all three but makes a
    // change that leaves the card in place.
    const struct {
        const char* name;
        bool onScreen;
        bool open;
        bool onHome;
        std::function<void(HomeModel&, Preferences&)> change;
        bool closes;
    } cases[] = {
        {"edit mode", true, true, true, [](HomeModel& m, Preferences&) { m.setEditing(true); }, true},
        {"an urgent pane", true, true, true, [](HomeModel& m, Preferences&) { m.setPendingPermissions({request()}); },
         true},
        {"the card removed", true, true, true, [](HomeModel&, Preferences& p) { p.set("homeWidgets", "timer,agents"); },
         true},
        {"the card hidden", true, true, true, [](HomeModel&, Preferences& p) { p.set("mirrorHidden", true); }, true},
        {"the mirror shows on another tab", true, true, false, [](HomeModel& m, Preferences&) { m.setEditing(true); },
         false},
        {"the mirror is off", true, false, true, [](HomeModel& m, Preferences&) { m.setEditing(true); }, false},
        {"Home is not on screen", false, true, true, [](HomeModel& m, Preferences&) { m.setEditing(true); }, false},
        {"the card keeps showing", true, true, true, [](HomeModel& m, Preferences&) { m.setExpanded(true); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Home for each case, over its own preferences that hide the fixture's, so that no
        // edit carries over to the next one.
        MemoryPreferences preferences;
        seed(preferences);
        HomeModel home{preferences, scheduler, [this] { return start + scheduler.now(); }};
        test::PreferenceFollow follow{preferences, HomeModel::preferenceKeys, [&home] { home.preferencesChanged(); }};
        home.setOnScreen(c.onScreen);
        home.setMirror(c.open, c.onHome);
        // The spy starts after the setup, so only what the change itself sends is counted.
        QSignalSpy closes(&home, &HomeModel::closeMirrorRequested);
        c.change(home, preferences);
        EXPECT_EQ(closes.size(), c.closes ? 1 : 0);
    }
}

TEST(HomeModelEdits, homesOwnEditsAndTheGallerysShowBeforeTheRouteCarriesThem)
{
    MemoryPreferences preferences;
    seed(preferences);
    test::ManualScheduler scheduler;
    HomeModel home{preferences, scheduler, [&scheduler] { return start + scheduler.now(); }};
    home.setGridWidth(740);
    home.setGridHeight(220);
    // Asks for the slot at each call, so the answer follows the edit just made.
    const auto placed = [&](HomeWidget widget) { return home.slot(widget)->placed(); };
    ASSERT_TRUE(placed(HomeWidget::agents));

    // Nothing carries the writes back here: what shows is Home's own reading after its edit.
    home.removeCard("agents");
    EXPECT_FALSE(placed(HomeWidget::agents));
    home.gallery()->tap("agents");
    EXPECT_TRUE(placed(HomeWidget::agents)) << "the gallery writes through Home";

    // An edit from elsewhere waits for the route.
    preferences.set("homeWidgets", "mirror,timer");
    EXPECT_TRUE(placed(HomeWidget::agents));
    home.preferencesChanged();
    EXPECT_FALSE(placed(HomeWidget::agents));
}

TEST_F(HomeModelTest, theMirrorIsNotClosedAgainWhenItsCardComesBack)
{
    model.setOnScreen(true);
    model.setMirror(true, true);
    QSignalSpy closes(&model, &HomeModel::closeMirrorRequested);
    model.setEditing(true);
    model.setEditing(false);
    // The mirror was never reported closed, so for the model it is still open on Home, and the
    // card going away a second time asks again. Coming back asks for nothing.
    model.setPendingPermissions({request()});
    EXPECT_EQ(closes.size(), 2) << "each time the card goes";
    model.setPendingPermissions({});
    EXPECT_EQ(closes.size(), 2);
}

TEST_F(HomeModelTest, theMusicCardIsTintedByTheArtworkOnlyWhileATrackIsKnown)
{
    QImage white(20, 20, QImage::Format_ARGB32);
    white.fill(Qt::white);
    model.setArtwork(white);
    EXPECT_EQ(model.musicTint().alpha(), 0) << "the empty pane has no tint";

    // The artwork is not set again: the image given before the track was known is kept and now
    // gives the tint.
    model.setMedia(true, false);
    EXPECT_NEAR(model.musicTint().redF(), 0.3133, 0.005);
    EXPECT_EQ(model.musicTint().alphaF(), 1);

    QImage transparent(20, 20, QImage::Format_ARGB32);
    transparent.fill(Qt::transparent);
    model.setArtwork(transparent);
    EXPECT_EQ(model.musicTint().alpha(), 0) << "an artwork of nothing but transparent pixels";
    model.setArtwork(white);
    EXPECT_GT(model.musicTint().alpha(), 0);
    model.setArtwork(QImage());
    EXPECT_EQ(model.musicTint().alpha(), 0) << "no artwork";
}
