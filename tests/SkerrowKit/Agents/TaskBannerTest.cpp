/*
 * Checks how an alert for a finished turn becomes a banner: which alert kinds raise it, how the
 * subtitle joins project and duration, and what activity item comes out. The activity's detail
 * uses the same wording as the subtitle, so a change there shows up in both tests.
 */
#include "SkerrowKit/Agents/TaskBanner.h"
#include "SkerrowKit/Agents/AgentAlert.h"

#include <gtest/gtest.h>

using namespace skerrow;

TEST(TaskBanner, onlyAFinishedTurnRaisesIt)
{
    AgentAlert alert;
    alert.kind = AgentAlert::Kind::finished;
    EXPECT_TRUE(TaskBanner::triggers(alert));
    alert.kind = AgentAlert::Kind::failed;
    EXPECT_FALSE(TaskBanner::triggers(alert));
    alert.kind = AgentAlert::Kind::needsYou;
    EXPECT_FALSE(TaskBanner::triggers(alert));
}

TEST(TaskBanner, subtitleJoinsWhatIsThere)
{
    struct Case {
        const char* project;
        std::optional<double> duration;
        const char* subtitle;
    };
    // Whichever part is missing goes together with the separator. A 3 second turn is too short to
    // mention; 150 s is cut down to 2 min, and 7200 s drops its zero minutes.
    const Case cases[] = {
        {"api", 150, "api \u00B7 2 min"},
        {"api", 3, "api"},
        {"", 7200, "2 h"},
        {"", std::nullopt, ""},
        {"api", std::nullopt, "api"},
        {"web", 3900, "web \u00B7 1 h 5 min"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subtitle);
        EXPECT_EQ(TaskBanner::subtitle(c.project, c.duration), c.subtitle);
    }
}

TEST(TaskBanner, itemTakesTheNotificationCardsPlace)
{
    AgentAlert alert;
    alert.kind = AgentAlert::Kind::finished;
    alert.sessionID = "s1";
    alert.project = "brimlet";
    alert.turnDuration = 42;
    // The banner stays 4.5 seconds, hence the expiry at 1004.5.
    const Date now{1000};
    const auto item = TaskBanner::activity(alert, now);
    EXPECT_EQ(item.id, "notification");
    EXPECT_EQ(item.kind, ActivityKind::notification);
    EXPECT_EQ(item.title, "TAREFA CONCLUÍDA");
    EXPECT_EQ(item.detail, "brimlet \u00B7 42 s");
    EXPECT_EQ(item.symbol, std::nullopt);
    EXPECT_EQ(item.tone, ActivityTone::success);
    EXPECT_EQ(item.expires, Date{1004.5});
    EXPECT_FALSE(item.wide);
    EXPECT_EQ(item.progress, std::nullopt);
    EXPECT_EQ(item.card, (NotificationCard{"TAREFA CONCLUÍDA", "brimlet \u00B7 42 s"}));
    EXPECT_TRUE(item.vice);
    EXPECT_EQ(item.sequence, 0);
}
