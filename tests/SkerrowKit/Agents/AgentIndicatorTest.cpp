/*
 * Reduces a list of agent sessions to the single indicator that stands for them all, and checks
 * the words and tones drawn from it. AgentIndicator::make picks the most urgent state, and summary
 * and activity then phrase that result. Card roles and moods are smaller mappings from the same
 * states. The last checks join both ends by turning the indicator's tone into a mood.
 */
#include "SkerrowKit/Agents/AgentIndicator.h"
#include "SkerrowKit/Agents/AgentCardRole.h"
#include "SkerrowKit/Agents/AgentMood.h"

#include <gtest/gtest.h>

using namespace skerrow;

namespace {

// A fixed moment passed in as the current time, so the results do not depend on the clock.
const Date t0{1'800'000'000};

// The sessions made here all have the id "s"; make still counts four of them as four, so it does
// not merge by id.
AgentSession session(AgentState state, Date updatedAt = t0, std::string step = "")
{
    AgentSession s;
    s.id = "s";
    s.state = state;
    s.updatedAt = updatedAt;
    s.step = std::move(step);
    return s;
}

}  // namespace

TEST(AgentIndicator, mostUrgentState)
{
    EXPECT_FALSE(AgentIndicator::make({}, t0));
    // An idle session counts as ready while its step is exactly "Pronto" and it is less than 8
    // old. Here one has another step, one is exactly 8 old and one is in lower case, so there is
    // no indicator.
    EXPECT_FALSE(
        AgentIndicator::make({session(AgentState::idle, t0, "Sessão aberta"),
                              session(AgentState::idle, t0 - 8, "Pronto"), session(AgentState::idle, t0, "pronto")},
                             t0));

    // One waiting session outranks three working ones, while the count still covers all four.
    const auto waiting = AgentIndicator::make({session(AgentState::working), session(AgentState::waiting),
                                               session(AgentState::working), session(AgentState::working)},
                                              t0);
    ASSERT_TRUE(waiting);
    EXPECT_EQ(*waiting, (AgentIndicator{AgentIndicator::State::waiting, 4, 1, std::nullopt}));
    EXPECT_EQ(waiting->summary(), "4 sessões \u00B7 1 esperando você");
    EXPECT_EQ(waiting->activity(),
              ActivityItem("agents", ActivityKind::agents, "4", std::string("4 sessões \u00B7 1 esperando você"),
                           std::nullopt, ActivityTone::warning));

    // The two idle sessions finished long ago, so they are left out of the count and the summary
    // is in the singular.
    const auto working = AgentIndicator::make({session(AgentState::working),
                                               session(AgentState::idle, t0 - 600, "Pronto"),
                                               session(AgentState::idle, t0 - 900, "Pronto")},
                                              t0);
    ASSERT_TRUE(working);
    EXPECT_EQ(working->count, 1);
    EXPECT_EQ(working->summary(), "1 sessão \u00B7 trabalhando");
    // A count of one leaves the title empty instead of writing "1".
    EXPECT_EQ(working->activity().title, "");
    EXPECT_EQ(working->activity().tone, ActivityTone::accent2);
    EXPECT_EQ(working->activity().expires, std::nullopt);

    // The newest session sets the expiry: t0 + 3 plus the 8 for which ready lasts gives t0 + 11.
    // An update time ahead of the current time is accepted.
    const auto ready = AgentIndicator::make({session(AgentState::idle, t0 - 2, "Pronto"),
                                             session(AgentState::idle, t0 - 5, "Pronto"),
                                             session(AgentState::idle, t0 + 3, "Pronto")},
                                            t0);
    ASSERT_TRUE(ready);
    EXPECT_EQ(ready->state, AgentIndicator::State::ready);
    EXPECT_EQ(ready->count, 3);
    EXPECT_EQ(ready->waiting, 0);
    EXPECT_EQ(ready->expires, t0 + 11);
    EXPECT_EQ(ready->summary(), "3 sessões \u00B7 pronto");
    EXPECT_EQ(ready->activity().expires, t0 + 11);
    EXPECT_EQ(ready->activity().tone, ActivityTone::success);
}

TEST(AgentIndicator, cardRoles)
{
    using namespace AgentCardRoles;
    EXPECT_EQ(role(AgentState::waiting), AgentCardRole::attention);
    EXPECT_EQ(role(AgentState::working), AgentCardRole::busy);
    EXPECT_EQ(role(AgentState::idle), AgentCardRole::calm);
    EXPECT_EQ(label(AgentState::working), "TRABALHANDO");
    // On a card an idle session reads as waiting for the user, while one in the waiting state
    // reads as asking for something.
    EXPECT_EQ(label(session(AgentState::idle)), "ESPERANDO");
    auto waiting = session(AgentState::waiting);
    // Without a wait reason the label falls back to a general one; setting the reason narrows it.
    EXPECT_EQ(label(waiting), "PEDE VOCÊ");
    waiting.waitReason = WaitReason::approval;
    EXPECT_EQ(label(waiting), "PEDE APROVAÇÃO");
    waiting.waitReason = WaitReason::answer;
    EXPECT_EQ(label(waiting), "PEDE RESPOSTA");
    EXPECT_FALSE(usesCards(1));
    EXPECT_TRUE(usesCards(2));
}

TEST(AgentIndicator, moods)
{
    using namespace AgentMoods;
    // Going there and back through the tone works only while the moods have distinct tones. Two
    // moods sharing one would fail here.
    for (AgentMood mood : allCases) {
        EXPECT_EQ(fromRawValue(rawValue(mood)), mood);
        EXPECT_EQ(fromTone(tone(mood)), mood);
    }
    EXPECT_FALSE(fromRawValue("Idle"));
    EXPECT_FALSE(fromRawValue(""));
    for (ActivityTone other :
         {ActivityTone::neutral, ActivityTone::danger, ActivityTone::timer, ActivityTone::mic, ActivityTone::camera}) {
        EXPECT_FALSE(fromTone(other));
    }
    EXPECT_EQ(badge(AgentMood::approval), "Aprovar?");
    EXPECT_EQ(badge(AgentMood::done), std::nullopt);
    EXPECT_EQ(accessibilityLabel(AgentMood::thinking), "Agente pensando");
    EXPECT_EQ(accessibilityLabel(AgentMood::approval), "Agente pedindo aprovação");
    // The indicator's tones read as the moods the wing draws.
    EXPECT_EQ(fromTone(AgentIndicator{AgentIndicator::State::working, 1, 0, std::nullopt}.tone()), AgentMood::thinking);
    // The indicator keeps no wait reason, so a waiting state reads as approval even if the session
    // behind it wants an answer.
    EXPECT_EQ(fromTone(AgentIndicator{AgentIndicator::State::waiting, 1, 1, std::nullopt}.tone()), AgentMood::approval);
    EXPECT_EQ(fromTone(AgentIndicator{AgentIndicator::State::ready, 1, 0, t0}.tone()), AgentMood::done);
}
