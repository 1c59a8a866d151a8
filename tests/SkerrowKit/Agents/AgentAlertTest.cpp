/*
 * Checks which agent events raise an alert and what the alert says. Events go one by one into an
 * AgentAlertTracker, which remembers for each session its open turn, a failed tool, an unanswered
 * wait and a title, so the order of events decides the result. Settings and the frontmost
 * application are passed with each event and can silence an alert without undoing what the tracker
 * remembers. An alert then becomes an ActivityItem with the text, symbol and tone to show. The
 * last test covers how stored settings are read.
 */
#include "SkerrowKit/Agents/AgentAlert.h"

#include "tests/SkerrowKit/Agents/AgentsTestSupport.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace skerrow;
using Kind = AgentHookEvent::Kind;
using AlertKind = AgentAlert::Kind;

namespace {

const Date t0{1'800'000'000};

// Gives each event the same folder and terminal. The folder's last part, shop-api, is the project
// name the alerts show.
AgentHookEvent event(Kind kind, std::string sessionID = "s1")
{
    auto e = test::hookEvent(kind, std::move(sessionID));
    e.cwd = "/home/dev/shop-api";
    e.terminalAppID = "com.apple.Terminal";
    return e;
}

AgentHookEvent prompt(std::string text, std::string sessionID = "s1")
{
    auto e = event(Kind::userPromptSubmit, std::move(sessionID));
    e.prompt = std::move(text);
    return e;
}

// One tracker with the settings and frontmost application its events are judged by. Tests change
// these between events, while the tracker's memory carries on.
struct Feed {
    AgentAlertTracker tracker;
    AgentAlertSettings settings;
    std::optional<std::string> frontmost;

    // Reduces the alert to its kind; tests that need its duration or text call the tracker
    // directly.
    std::optional<AlertKind> operator()(const AgentHookEvent& e, Date now)
    {
        const auto alert = tracker.apply(e, now, settings, frontmost);
        return alert ? std::optional(alert->kind) : std::nullopt;
    }
};

}  // namespace

TEST(AgentAlert, turnThatFinishes)
{
    Feed feed;
    EXPECT_EQ(feed(prompt("fix it"), t0), std::nullopt);
    EXPECT_EQ(feed(event(Kind::preToolUse), t0 + 1), std::nullopt);
    const auto alert = feed.tracker.apply(event(Kind::stop), t0 + 12, feed.settings, std::nullopt);
    ASSERT_TRUE(alert);
    // The duration runs from the prompt at t0 to the stop at t0 + 12; the tool event between them
    // does not restart it.
    EXPECT_EQ(*alert, (AgentAlert{AlertKind::finished, "s1", "shop-api", "com.apple.Terminal", 12.0}));
    const ActivityItem item = alert->activity(t0 + 12);
    // The item is dated 4 seconds after the moment given, t0 + 16 for t0 + 12.
    EXPECT_EQ(item, ActivityItem("alert-s1", ActivityKind::agentAlert, "shop-api", std::string("Feito em 12 s"),
                                 std::string("checkmark"), ActivityTone::success, t0 + 16));
    // The turn is closed: another stop says nothing.
    EXPECT_EQ(feed(event(Kind::stop), t0 + 30), std::nullopt);
}

TEST(AgentAlert, minimumTurnAndShortDurations)
{
    struct Case {
        double minimum;
        double length;
        std::optional<std::string> detail;
    };
    // The minimum is inclusive: 9.9 seconds stays silent and 10 does not. A turn of 0 or 3 seconds
    // is announced without a time, and longer times are cut to whole units, so 125 seconds reads 2
    // min.
    const Case cases[] = {
        {10, 9.9, std::nullopt}, {10, 10, "Feito em 10 s"},   {0, 3, "terminou"},
        {0, 0, "terminou"},      {60, 125, "Feito em 2 min"}, {30, 3600, "Feito em 1 h"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minimum << " / " << c.length);
        // A new tracker for each row, so no turn or title is carried over from the row before.
        Feed feed;
        feed.settings.minimumTurn = c.minimum;
        feed(prompt("x"), t0);
        const auto alert = feed.tracker.apply(event(Kind::stop), t0 + c.length, feed.settings, std::nullopt);
        ASSERT_EQ(alert.has_value(), c.detail.has_value());
        if (alert) {
            EXPECT_EQ(alert->activity(t0).detail, c.detail);
        }
    }
}

TEST(AgentAlert, stopWithoutTurnAndCodexSessions)
{
    Feed feed;
    // Without a prompt there is no turn to finish, so the stop says nothing.
    EXPECT_EQ(feed(event(Kind::stop), t0), std::nullopt);
    // An id beginning with codex- is treated differently: its stop alerts without any prompt, with
    // no duration to report.
    const auto codex = feed.tracker.apply(event(Kind::stop, "codex-1"), t0, feed.settings, std::nullopt);
    ASSERT_TRUE(codex);
    EXPECT_EQ(codex->kind, AlertKind::finished);
    EXPECT_EQ(codex->turnDuration, std::nullopt);
    EXPECT_EQ(codex->activity(t0).detail, "terminou");
    // With no turn to close, a second stop a second later alerts again.
    EXPECT_EQ(feed(event(Kind::stop, "codex-1"), t0 + 1), AlertKind::finished);
    // The failed tool is remembered without a turn, so the next stop is not reported as finished,
    // and not as failed either.
    feed(event(Kind::postToolUseFailure, "codex-1"), t0 + 2);
    EXPECT_EQ(feed(event(Kind::stop, "codex-1"), t0 + 3), std::nullopt);  // no open turn to fail
}

TEST(AgentAlert, failedToolEndsTheTurnWithAnError)
{
    Feed feed;
    feed(prompt("x"), t0);
    feed(event(Kind::postToolUseFailure), t0 + 1);
    // The turn lasted 2 seconds, well under the default minimum of 10, which applies to finished
    // turns and not to failed ones.
    const auto failed = feed.tracker.apply(event(Kind::stop), t0 + 2, feed.settings, std::nullopt);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->kind, AlertKind::failed);
    EXPECT_EQ(failed->turnDuration, std::nullopt);
    const auto item = failed->activity(t0);
    EXPECT_EQ(item.detail, "parou com erro");
    EXPECT_EQ(item.symbol, "xmark");
    EXPECT_EQ(item.tone, ActivityTone::danger);

    feed(prompt("y"), t0 + 10);
    feed(event(Kind::postToolUseFailure), t0 + 11);
    // A tool that succeeds afterwards clears the failure, so this turn of 20 seconds ends as
    // finished.
    feed(event(Kind::postToolUse), t0 + 12);
    EXPECT_EQ(feed(event(Kind::stop), t0 + 30), AlertKind::finished);
}

TEST(AgentAlert, aTurnEndedByTheModelServicesErrorFailsAtOnce)
{
    Feed feed;
    feed(prompt("x"), t0);
    feed(event(Kind::postToolUse), t0 + 1);
    // This event raises the alert itself, even though the last tool succeeded and no stop has
    // come.
    EXPECT_EQ(feed(event(Kind::stopFailure), t0 + 2), AlertKind::failed);
    // The failure ended the turn: a stop after it says nothing more.
    EXPECT_EQ(feed(event(Kind::stop), t0 + 3), std::nullopt);
    // Also without a turn seen to start, and switched off like any failure alert.
    EXPECT_EQ(feed(event(Kind::stopFailure, "s2"), t0 + 4), AlertKind::failed);
    // Another new session id, so the silence comes from the switch and not from anything
    // remembered.
    feed.settings.failed = false;
    EXPECT_EQ(feed(event(Kind::stopFailure, "s3"), t0 + 5), std::nullopt);
}

TEST(AgentAlert, needsYouOncePerWait)
{
    struct Step {
        Kind kind;
        std::optional<AlertKind> alert;
    };
    // One session goes through all steps. The first notification alerts and marks it as waiting,
    // and further ones stay silent until the mark is cleared. Tool use, a new prompt, a session
    // start, a subagent's stop and a compaction clear it; a permission request and a stop do not.
    const Step steps[] = {
        {Kind::notification, AlertKind::needsYou},
        {Kind::notification, std::nullopt},
        {Kind::preToolUse, std::nullopt},
        {Kind::notification, AlertKind::needsYou},
        {Kind::permissionRequest, std::nullopt},
        {Kind::notification, std::nullopt},
        {Kind::postToolUse, std::nullopt},
        {Kind::notification, AlertKind::needsYou},
        {Kind::stop, std::nullopt},
        {Kind::notification, std::nullopt},
        {Kind::sessionStart, std::nullopt},
        {Kind::notification, AlertKind::needsYou},
        {Kind::subagentStop, std::nullopt},
        {Kind::notification, AlertKind::needsYou},
        {Kind::preCompact, std::nullopt},
        {Kind::notification, AlertKind::needsYou},
        {Kind::userPromptSubmit, std::nullopt},
        {Kind::notification, AlertKind::needsYou},
    };
    Feed feed;
    int at = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(at);
        // Each step comes one second after the one before; the counter also names the step in the
        // trace above.
        EXPECT_EQ(feed(event(step.kind), t0 + at++), step.alert);
    }
    const auto alert = feed.tracker.apply(event(Kind::preToolUse), t0, feed.settings, std::nullopt);
    EXPECT_FALSE(alert);
    // Built by hand, since the wording depends on the alert alone and not on the tracker.
    const auto item = AgentAlert{AlertKind::needsYou, "s1", "p", std::nullopt, std::nullopt}.activity(t0);
    EXPECT_EQ(item.detail, "quer resposta");
    EXPECT_EQ(item.symbol, "bubble.left.fill");
    EXPECT_EQ(item.tone, ActivityTone::warning);
}

TEST(AgentAlert, switchesAndTheFrontmostTerminalSilenceButStillCount)
{
    Feed feed;
    feed.settings.needsYou = false;
    EXPECT_EQ(feed(event(Kind::notification), t0), std::nullopt);
    feed.settings.needsYou = true;
    EXPECT_EQ(feed(event(Kind::notification), t0 + 1), std::nullopt);  // the dropped one still counted

    // Ends the wait, so that the next notification would alert again if nothing silenced it.
    feed(event(Kind::preToolUse), t0 + 2);
    // The same application as the event's terminal: the user is already looking at it. The
    // notification still marks the wait, so moving to another application does not bring the alert
    // late.
    feed.frontmost = "com.apple.Terminal";
    EXPECT_EQ(feed(event(Kind::notification), t0 + 3), std::nullopt);
    feed.frontmost = "org.gnome.Nautilus";
    EXPECT_EQ(feed(event(Kind::notification), t0 + 4), std::nullopt);

    feed(event(Kind::preToolUse), t0 + 5);
    auto noTerminal = event(Kind::notification);
    // Without a known terminal there is nothing to compare with the frontmost application, so the
    // alert goes out.
    noTerminal.terminalAppID.reset();
    feed.frontmost = "com.apple.Terminal";
    EXPECT_EQ(feed(noTerminal, t0 + 6), AlertKind::needsYou);

    feed.frontmost.reset();
    feed.settings.finished = false;
    // This turn lasts 90 seconds and would be announced; the switch alone keeps it quiet. The next
    // turn does the same for a failure.
    feed(prompt("x"), t0 + 10);
    EXPECT_EQ(feed(event(Kind::stop), t0 + 100), std::nullopt);
    feed.settings.failed = false;
    feed(prompt("x"), t0 + 200);
    feed(event(Kind::postToolUseFailure), t0 + 201);
    EXPECT_EQ(feed(event(Kind::stop), t0 + 202), std::nullopt);
}

TEST(AgentAlert, projectTitleAndForgetting)
{
    Feed feed;
    // The name of a scratch folder says little about the work, so the title comes from the prompt,
    // with the space around it trimmed.
    auto scratch = prompt("\n  Corrigir o login\n");
    scratch.cwd = "/tmp/scratch-2025-06-01-a1b2c3";
    feed.tracker.apply(scratch, t0, feed.settings, std::nullopt);
    auto stop = event(Kind::stop);
    // The stop needs the scratch folder as well, because the event helper would otherwise give it
    // shop-api.
    stop.cwd = scratch.cwd;
    auto alert = feed.tracker.apply(stop, t0 + 20, feed.settings, std::nullopt);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->project, "Corrigir o login");

    // The prompt title outlives the turn, and a prompt without one keeps it.
    feed.tracker.apply(prompt("   ", "s1"), t0 + 30, feed.settings, std::nullopt);
    alert = feed.tracker.apply(stop, t0 + 50, feed.settings, std::nullopt);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->project, "Corrigir o login");

    // Skips the local helper, so no folder is filled in, and with no prompt seen either the
    // project falls back to a general word.
    auto bare = test::hookEvent(Kind::notification, "s2");
    alert = feed.tracker.apply(bare, t0, feed.settings, std::nullopt);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->project, "Sessão");

    EXPECT_EQ(feed.tracker.trackedCount(), 2u);
    // Takes the ids to keep: s1 is dropped, s2 stays, and the unknown one adds nothing.
    feed.tracker.prune({"s2", "other"});
    EXPECT_EQ(feed.tracker.trackedCount(), 1u);

    feed(prompt("x", "s2"), t0);
    // The end of a session forgets it together with its open turn, so the stop below finds nothing
    // to finish though 30 seconds have passed.
    feed(event(Kind::sessionEnd, "s2"), t0 + 20);
    EXPECT_EQ(feed.tracker.trackedCount(), 0u);
    EXPECT_EQ(feed(event(Kind::stop, "s2"), t0 + 30), std::nullopt);
}

TEST(AgentAlert, settingsFromStoredValues)
{
    const AgentAlertSettings defaults;
    // A missing value leaves its default in place.
    EXPECT_EQ(AgentAlertSettings(std::nullopt, std::nullopt, std::nullopt, std::nullopt), defaults);
    EXPECT_TRUE(defaults.finished && defaults.failed && defaults.needsYou);
    EXPECT_EQ(defaults.minimumTurn, 10);

    // In order: finished, failed, needs you, minimum. A switch takes a real boolean, so the string
    // "false" and the number 0 leave theirs on.
    const AgentAlertSettings stored(nlohmann::json(false), nlohmann::json("false"), nlohmann::json(0),
                                    nlohmann::json(30));
    EXPECT_FALSE(stored.finished);
    EXPECT_TRUE(stored.failed);
    EXPECT_TRUE(stored.needsYou);
    EXPECT_EQ(stored.minimumTurn, 30);

    // A minimum counts if it is a number equal to one of the offered options. So 45 and 30.5 fall
    // back to 10, as do the string "30" and the booleans, and false is not read as 0.
    const std::pair<nlohmann::json, double> minimums[] = {
        {0, 0}, {0.0, 0}, {60, 60}, {45, 10}, {30.5, 10}, {"30", 10}, {true, 10}, {false, 10}, {nullptr, 10},
    };
    for (const auto& [value, expected] : minimums) {
        SCOPED_TRACE(value.dump());
        EXPECT_EQ(AgentAlertSettings(std::nullopt, std::nullopt, std::nullopt, value).minimumTurn, expected);
    }
    EXPECT_EQ(AgentAlertSettings::finishedKey, "alertFinished");
    EXPECT_EQ(AgentAlertSettings::minimumTurnKey, "alertMinimumTurn");

    std::vector<std::string> titles;
    for (double option : AgentAlertSettings::minimumTurnOptions)
        titles.push_back(AgentAlertSettings::minimumTurnTitle(option));
    EXPECT_EQ(titles, (std::vector<std::string>{"Sempre", "10 s", "30 s", "1 min"}));
    // Titles cut down to whole units and work for values outside the options: 150 seconds reads 2
    // min.
    EXPECT_EQ(AgentAlertSettings::minimumTurnTitle(59.9), "59 s");
    EXPECT_EQ(AgentAlertSettings::minimumTurnTitle(150), "2 min");
}
