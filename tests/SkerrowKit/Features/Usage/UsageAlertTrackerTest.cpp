/*
 * Feeds runs of usage readings to one tracker and checks which of them raise an alert. The tracker
 * remembers the readings before, so a result depends on the order of the run: a window must first
 * be seen below the level before a reading at or above it can fire. The shared helper turns each
 * reading into a title or an empty string, and a test that needs a fresh start assigns a new
 * tracker. The last test looks at the whole item that an alert carries.
 */
#include "SkerrowKit/Features/Usage/UsageAlertTracker.h"

#include <gtest/gtest.h>

#include <limits>

using namespace skerrow;

namespace {

const Date now{1'800'000'000};
// One hour after now. As the default reset of every reading, it keeps them all in the same
// five-hour window unless a case passes another time.
const Date fourteen = now + 3600;

// Sets a reset only for the five-hour window; the week's reset stays unset even when a week figure
// is given.
UsageGlance glance(std::optional<double> fiveHour, std::optional<double> week = std::nullopt,
                   std::optional<Date> fiveHourResets = fourteen,
                   UsageGlance::Source source = UsageGlance::Source::claude)
{
    UsageGlance out;
    out.fiveHour = fiveHour;
    out.week = week;
    out.source = source;
    out.fiveHourResetsAt = fiveHourResets;
    return out;
}

class UsageAlertTrackerTest : public ::testing::Test {
protected:
    /// The titles of the alerts a run of readings raises, "" for a reading that raises none.
    std::vector<std::string> run(const std::vector<std::optional<UsageGlance>>& readings,
                                 UsageGlanceAlert alert = UsageGlanceAlert::oitenta)
    {
        std::vector<std::string> titles;
        for (const auto& reading : readings) {
            // The time is the same for the whole run, so only the figures and resets in the
            // readings can change the outcome. State also carries over from one call of run to the
            // next in a test.
            const auto item = tracker.check(reading, alert, UsageGlanceSettings(), now, calendar);
            titles.push_back(item ? item->title : "");
        }
        return titles;
    }

    UsageAlertTracker tracker;
    Calendar calendar = *Calendar::inTimeZone("UTC");
};

}  // namespace

TEST_F(UsageAlertTrackerTest, firesOncePerCrossing)
{
    using Titles = std::vector<std::string>;
    // Traced at level 80: 70 arms, 82 fires and disarms, 84 stays silent, 79 arms again and 81
    // fires. In the renewed case the 85 comes with a reset five hours later, so the arm from the
    // 70 no longer counts.
    const struct {
        const char* name;
        std::vector<std::optional<UsageGlance>> readings;
        Titles titles;
    } cases[] = {
        {"70 then 85", {glance(70), glance(85)}, {"", "Uso em 85 %"}},
        {"the first reading never fires",
         {glance(90), glance(90), glance(50), glance(90)},
         {"", "", "", "Uso em 90 %"}},
        {"no second alert above", {glance(70), glance(82), glance(84)}, {"", "Uso em 82 %", ""}},
        {"re-armed below", {glance(70), glance(82), glance(79), glance(81)}, {"", "Uso em 82 %", "", "Uso em 81 %"}},
        {"both windows, one item with the peak", {glance(78, 79), glance(81, 88)}, {"", "Uso em 88 %"}},
        {"a peak of 84.5 reads 85", {glance(70), glance(84.5)}, {"", "Uso em 85 %"}},
        {"a renewed window is disarmed",
         {glance(70), glance(85, std::nullopt, now + 6 * 3600), glance(3)},
         {"", "", ""}},
        {"a reset moving 45 s keeps the arm",
         {glance(70), glance(85, std::nullopt, fourteen + 45)},
         {"", "Uso em 85 %"}},
        {"no glance forgets", {glance(70), std::nullopt, glance(85)}, {"", "", ""}},
        {"a glance without entries keeps the states",
         {glance(70), glance(std::nullopt), glance(85)},
         {"", "", "Uso em 85 %"}},
        {"not a number neither arms nor fires",
         {glance(std::numeric_limits<double>::quiet_NaN()), glance(85)},
         {"", ""}},
    };
    for (const auto& c : cases) {
        // Without a new tracker the arm left by one case would leak into the next, and "the first
        // reading never fires" could fail.
        tracker = UsageAlertTracker();
        EXPECT_EQ(run(c.readings), c.titles) << c.name;
    }
}

TEST_F(UsageAlertTrackerTest, theLevelAndTheProviders)
{
    EXPECT_EQ(run({glance(70), glance(85)}, UsageGlanceAlert::noventaECinco), (std::vector<std::string>{"", ""}));
    // The 70 read above armed the window and 85 stayed under 95, so 96 is the first crossing and
    // fires.
    EXPECT_EQ(run({glance(96)}, UsageGlanceAlert::noventaECinco), (std::vector<std::string>{"Uso em 96 %"}))
        << "changing the level keeps the armed states";

    tracker = UsageAlertTracker();
    run({glance(70)});
    EXPECT_EQ(run({glance(85)}, UsageGlanceAlert::nunca), (std::vector<std::string>{""}));
    // Had the arm from 70 outlived the nunca reading, this 85 would fire.
    EXPECT_EQ(run({glance(85)}), (std::vector<std::string>{""})) << "never forgets the states";

    tracker = UsageAlertTracker();
    const auto codex = [](double used) { return glance(used, std::nullopt, fourteen, UsageGlance::Source::codex); };
    // Codex at 90 is the first reading of that provider, so it is silent; 85 then fires from the
    // arm Claude got at 70.
    EXPECT_EQ(run({glance(70), codex(90), glance(85)}), (std::vector<std::string>{"", "", "Uso em 85 %"}))
        << "the Claude window keeps its state while Codex is shown";
}

TEST_F(UsageAlertTrackerTest, theItem)
{
    // Arms the window; the item checked below exists only because of this reading.
    run({glance(70, 10)});
    const auto item = tracker.check(glance(85, 10), UsageGlanceAlert::oitenta, UsageGlanceSettings(), now, calendar);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->id, "usage-alert");
    EXPECT_EQ(item->kind, ActivityKind::usageAlert);
    EXPECT_EQ(item->detail, "Uso do Claude: sessão 85%, semana 10%");
    EXPECT_EQ(item->symbol, "exclamationmark");
    EXPECT_EQ(item->tone, ActivityTone::warning);
    EXPECT_EQ(item->expires, now + 6);
    EXPECT_FALSE(item->wide);
}
