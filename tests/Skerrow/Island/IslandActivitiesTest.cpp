/*
 * Checks how permission requests, agent sessions, focus changes, finished turns and usage reports
 * turn into what the closed island shows. Each test builds a ServiceGraph, feeds it by emitting a
 * service's signal, calling a method or writing to the hook socket, and reads the outcome from the
 * graph's IslandModel. Scheduled work runs when the test advances a ManualScheduler, whereas
 * socket reports arrive on their own and have to be waited for. Preferences are written before the
 * graph is built, or followed by applyPreferences.
 */
#include "Skerrow/Island/IslandActivities.h"

#include "Skerrow/Agents/SessionsService.h"
#include "Skerrow/Island/IslandModel.h"
#include "Skerrow/Platform/AppNotifications.h"
#include "Skerrow/Shell/ServiceGraph.h"
#include "SkerrowKit/Agents/AgentAlert.h"
#include "SkerrowKit/Support/Preferences.h"

#include "tests/Skerrow/Island/TestIsland.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/RawSocket.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <filesystem>

using namespace skerrow;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

/// The closed island's activities as the composition root builds them, and what the island model shows of them.
class IslandActivitiesTest : public test::IslandGraphTest {
protected:
    // Uses the fixture's preferences and scheduler, so a second graph in the same test starts with
    // whatever the first one's run left in them.
    std::unique_ptr<ServiceGraph> makeGraph()
    {
        auto graph = std::make_unique<ServiceGraph>(test::graphContext(preferences, notifications, scheduler));
        graph->startServices();
        return graph;
    }

    // Where the status line test connects to deliver its reports.
    fs::path hookSocket() const { return home.dataFolder() / "hook.sock"; }
};

}  // namespace

// Each emit carries the whole queue, so an arrival is an id that the previous list lacked. Two ids
// arriving together, as in the first list, reveal once.
TEST_F(IslandActivitiesTest, aNewRequestRevealsOnlyWhenItWasNotWaitingBefore)
{
    const auto graph = makeGraph();
    IslandModel* const model = &graph->island();
    int reveals = 0;
    model->onPermissionArrived = [&] { ++reveals; };
    PendingPermission a, b, c;
    a.id = "a";
    b.id = "b";
    c.id = "c";
    // Requests join the queue at its end and leave it anywhere.
    emit graph->sessions().permissions().pendingPermissionsChanged({a, b});
    // b moves to the front when a leaves. It was already waiting, so the count stays at 1;
    // comparing just the front of the queue would wrongly count it.
    emit graph->sessions().permissions().pendingPermissionsChanged({b});
    EXPECT_EQ(reveals, 1);
    // c arrives behind b, so the front is unchanged and the reveal has to come from looking at the
    // rest of the list.
    emit graph->sessions().permissions().pendingPermissionsChanged({b, c});
    EXPECT_EQ(reveals, 2);
    emit graph->sessions().permissions().pendingPermissionsChanged({c});
    emit graph->sessions().permissions().pendingPermissionsChanged({});
    // a was seen in the first list but not in the empty one just before, so it counts as new again
    // and brings the third reveal.
    emit graph->sessions().permissions().pendingPermissionsChanged({a});
    EXPECT_EQ(reveals, 3);
}

TEST_F(IslandActivitiesTest, wantedStarsNeedTheSeasonLookAndItsSwitch)
{
    AgentSession working;
    working.id = "s1";
    working.state = AgentState::working;
    struct Case {
        const char* name;
        nlohmann::json choice;
        nlohmann::json theme;
        int stars;
        double wing;
    };
    // A null theme stands for a preference that is not stored, and the first row shows the look is
    // then on. Stars need both a season choice other than "off" and a theme that is not false; the
    // star goes with a wing of 84 instead of 72.
    const Case cases[] = {
        {"vice look", "vice", nullptr, 1, 84},
        {"christmas look", "christmas", true, 1, 84},
        {"no season look", "off", true, 0, 72},
        {"look switched off", "vice", false, 0, 72},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        preferences.set("season.choice", c.choice);
        // The preferences outlive each row, so the key is removed explicitly to keep an earlier
        // row's value out.
        if (c.theme.is_null()) preferences.remove("vice.theme");
        else preferences.set("vice.theme", c.theme);
        const auto graph = makeGraph();
        IslandModel* const model = &graph->island();
        // Dates the session at the scheduler's present moment, counted from the shared clock
        // start.
        working.updatedAt = Date{test::clockStart + scheduler->now()};
        emit graph->sessions().sessionsChanged({working});
        scheduler->advance(0);  // a wider layout is drawn one turn after its room
        EXPECT_EQ(model->activityLayout().stars, c.stars);
        EXPECT_EQ(model->activityWing(), c.wing);
    }
}

TEST_F(IslandActivitiesTest, aFocusChangeShowsItsNoticeForThreeSeconds)
{
    const auto graph = makeGraph();
    IslandModel* const model = &graph->island();
    // Returns a copy, or nothing when no focus item is listed, so each call reflects the items as
    // they are at that moment.
    const auto focus = [&]() -> std::optional<ActivityItem> {
        const auto& items = model->activities().items();
        const auto it = std::find_if(items.begin(), items.end(), [](const auto& item) { return item.id == "focus"; });
        if (it == items.end()) return std::nullopt;
        return *it;
    };
    // Without a name the notice falls back to the title "Foco"; the named change below uses its
    // own name as the title.
    graph->islandActivities().focusChanged(true, std::nullopt);
    ASSERT_TRUE(focus());
    EXPECT_EQ(focus()->title, "Foco");
    EXPECT_EQ(focus()->detail, "Ligado");

    // The second change comes while the first notice is still up. It must replace that notice,
    // hence the count of exactly one focus item.
    scheduler->advance(1);
    graph->islandActivities().focusChanged(false, "Trabalho");
    ASSERT_TRUE(focus());
    EXPECT_EQ(focus()->title, "Trabalho");
    EXPECT_EQ(focus()->detail, "Desligado");
    EXPECT_EQ(std::count_if(model->activities().items().begin(), model->activities().items().end(),
                            [](const auto& item) { return item.id == "focus"; }),
              1);

    // This is four seconds after the first change and three after the second, so the replacement's
    // time is up as well. The refresh comes before the lookup so that the list is worked out again
    // at this time.
    scheduler->advance(3);
    graph->islandActivities().refresh();
    EXPECT_FALSE(focus());
}

TEST(IslandActivitiesBanner, aFinishedTurnChimesUnlessTheTimerSoundIsSilent)
{
    struct Row {
        const char* what;
        json stored;
        AgentAlert::Kind kind;
        int chimes;
    };
    // timerSoundKind decides whenever it is stored: "none" is silent although timerSound is true,
    // and "soft" chimes although it is false. timerSound counts only when no kind is stored, and
    // with neither stored the chime sounds.
    const Row rows[] = {
        {"nothing stored", json::object(), AgentAlert::Kind::finished, 1},
        {"kind none beats the older switch",
         {{"timerSoundKind", "none"}, {"timerSound", true}},
         AgentAlert::Kind::finished,
         0},
        {"kind soft beats it too", {{"timerSoundKind", "soft"}, {"timerSound", false}}, AgentAlert::Kind::finished, 1},
        {"only the older switch, off", {{"timerSound", false}}, AgentAlert::Kind::finished, 0},
        {"a failed turn raises no banner", json::object(), AgentAlert::Kind::failed, 0},
        {"nor does one waiting for the user", json::object(), AgentAlert::Kind::needsYou, 0},
    };
    // Home, preferences, scheduler and graph are all new for each row, so no chime or banner
    // carries over.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        test::TempHome home;
        json values = row.stored;
        values["season.choice"] = "vice";
        MemoryPreferences preferences(values);
        AppNotifications notifications;
        const auto scheduler = std::make_shared<test::ManualScheduler>();
        ServiceGraph graph(test::graphContext(preferences, notifications, scheduler));
        IslandModel& model = graph.island();
        int chimes = 0;
        model.onBannerSound = [&] { ++chimes; };
        AgentAlert alert;
        alert.kind = row.kind;
        alert.sessionID = "s1";
        alert.project = "api";
        alert.turnDuration = 150;
        graph.sessions().onAlert(alert);
        // Lets the work scheduled by the alert run before the chimes are counted.
        scheduler->advance(0.1);
        EXPECT_EQ(chimes, row.chimes);
        // Checked apart from the sound: the silent rows with a finished turn expect zero chimes
        // and still a banner.
        const bool banner = model.activityLayout().cardItem() && model.activityLayout().cardItem()->vice;
        EXPECT_EQ(banner, row.kind == AgentAlert::Kind::finished);
    }
}

TEST_F(IslandActivitiesTest, statusLineReportsBecomeTheGlanceItsLabelAndOneAlert)
{
    const auto graph = makeGraph();
    IslandModel* const model = &graph->island();
    const auto usageItem = [&]() -> std::optional<ActivityItem> {
        for (const auto& item : model->activities().items()) {
            if (item.id == "usage") return item;
        }
        return std::nullopt;
    };
    int alerts = 0;
    std::string alertTitle;
    // Counts an alert when its title differs from the last one counted, so looking twice at the
    // same live alert adds one.
    const auto countAlerts = [&] {
        for (const auto& item : model->activities().items()) {
            if (item.id == "usage-alert" && item.title != alertTitle) {
                ++alerts;
                alertTitle = item.title;
            }
        }
    };
    // Plays one helper run: send the report, close the sending side so that the server sees the
    // end of input, then read until the other side is done. A failed ASSERT leaves only this
    // lambda, not the test.
    const auto report = [&](const char* fixture) {
        test::RawSocket helper(hookSocket().string());
        ASSERT_TRUE(helper.connected());
        ASSERT_TRUE(helper.send(test::readFixture(std::string("usage/") + fixture)));
        helper.halfClose();
        helper.readToEnd();
    };

    // The report travels through a real socket, so the glance appears some time after the call and
    // is waited for.
    report("statusline-70.json");
    ASSERT_TRUE(test::waitUntil([&] { return model->usageGlance().has_value(); }));
    EXPECT_EQ(model->usageGlance()->fiveHour, 70);
    ASSERT_TRUE(usageItem());
    EXPECT_EQ(usageItem()->detail, "Uso do Claude: sessão 70%, semana 10%");
    countAlerts();
    EXPECT_EQ(alerts, 0) << "the first reading never fires";

    report("statusline-85.json");
    ASSERT_TRUE(test::waitUntil([&] { return model->usageGlance()->fiveHour == 85.0; }));
    EXPECT_EQ(usageItem()->detail, "Uso do Claude: sessão 85%, semana 10%");
    countAlerts();
    EXPECT_EQ(alertTitle, "Uso em 85 %");
    const QVariantMap shown = model->usageGlanceValue().toMap();
    EXPECT_EQ(shown.value("windows").toStringList(), (QStringList{"fiveHour", "week"}));

    // The alert lives six seconds; a higher reading above the level raises none.
    scheduler->advance(6.1);
    // With the last title cleared, an alert still listed or newly raised would be counted again.
    // The total staying at 1 therefore shows both that the old alert has gone and that 86 raised
    // none.
    report("statusline-86.json");
    ASSERT_TRUE(test::waitUntil([&] { return model->usageGlance()->fiveHour == 86.0; }));
    alertTitle.clear();
    countAlerts();
    EXPECT_EQ(alerts, 1);

    // Turning the glance off removes the value and its item. Turning it on again brings the item
    // back without another report being sent.
    preferences.set("usageGlance", false);
    graph->applyPreferences();
    EXPECT_FALSE(model->usageGlance());
    EXPECT_FALSE(usageItem()) << "switching the glance off takes its item";
    preferences.set("usageGlance", true);
    graph->applyPreferences();
    EXPECT_TRUE(usageItem());
    // usageGlance is still true here, so the item goes because of the module switch alone.
    preferences.set("module.usage", false);
    graph->applyPreferences();
    EXPECT_FALSE(usageItem()) << "and so does the usage module";
}
