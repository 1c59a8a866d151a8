/*
 * Checks what the agents card shows for a given size: which sessions get a row, what is said about
 * the rest and which hint fills an empty card. AgentsCard::leaders first reduces the sessions to
 * at most two local ones plus a count, and plan turns that into rows by width and height. It can
 * also take the sessions directly. Status text, change counts, tool names and tones are formatted
 * by separate functions that need just one session or state.
 */
#include "SkerrowKit/Agents/AgentsCard.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace skerrow;

namespace {

// The folder is built from s.id because id has already been moved from. The update time is an
// offset in seconds from a fixed base, so the cases can use small numbers.
AgentSession session(std::string id, AgentState state, double updated = 0)
{
    AgentSession s;
    s.id = std::move(id);
    s.cwd = "/home/ana/" + s.id;
    s.state = state;
    s.updatedAt = Date{1'800'000'000 + updated};
    return s;
}

// Keeps the order of the rows, so comparing the ids checks the ranking as well as the selection.
std::vector<std::string> ids(const AgentsCard::Plan& plan)
{
    std::vector<std::string> out;
    for (const auto& s : plan.shown) out.push_back(s.id);
    return out;
}

}  // namespace

TEST(AgentStyle, statusLineByState)
{
    AgentSession approving = session("a", AgentState::waiting);
    approving.waitReason = WaitReason::approval;
    AgentSession answering = session("b", AgentState::waiting);
    answering.waitReason = WaitReason::answer;
    AgentSession stepping = session("c", AgentState::working);
    stepping.step = "Editando main.c";
    const AgentSession working = session("d", AgentState::working);
    AgentSession discovered = session("e", AgentState::idle);
    discovered.isDiscovered = true;
    const AgentSession idle = session("f", AgentState::idle);

    // A waiting session shows the action it needs and ignores the summary; without a reason it
    // asks for approval. A working one shows its step, or the state title if that is empty. When
    // idle, a summary that is present wins even if it is an empty string, and only without one
    // does the card tell a discovered session from a finished one.
    const struct {
        const char* name;
        AgentSession session;
        std::optional<std::string> summary;
        std::string status;
    } cases[] = {
        {"approval", approving, "resumo", "Aprovar ›"},
        {"no reason", session("g", AgentState::waiting), std::nullopt, "Aprovar ›"},
        {"answer", answering, std::nullopt, "Responder ›"},
        {"step, summary unused", stepping, "resumo", "Editando main.c"},
        {"empty step", working, std::nullopt, working.stateTitle()},
        {"idle summary", idle, "Terminou os testes", "Terminou os testes"},
        {"even an empty summary", idle, "", ""},
        {"discovered", discovered, std::nullopt, "Aberta"},
        {"idle", idle, std::nullopt, "Pronto"},
    };
    for (const auto& c : cases) EXPECT_EQ(AgentStyle::status(c.session, c.summary), c.status) << c.name;
}

TEST(AgentsCard, emptyStateHintAndSymbolBySize)
{
    // As a waiting session it would lead the card if it counted, so an empty plan proves that it
    // was left out.
    AgentSession remote = session("r", AgentState::waiting);
    remote.remoteHost = "VPS";
    // Width selects the wording and the symbol, with 160 already on the wide side. Height decides
    // whether the hint fits: in the narrow card it is gone at 139, in the wide one it is still
    // there at 90 and gone at 80.
    const struct {
        double width, height;
        const char* hint;
        double symbol;
    } cases[] = {
        {150, 150, "Inicie um agente", 22},
        {150, 139, "", 22},
        {150, 100, "", 22},
        {300, 90, "Inicie um agente em um terminal", 26},
        {300, 80, "", 26},
        {160, 200, "Inicie um agente em um terminal", 26},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        // A session of another machine does not count.
        const AgentsCard::Plan plan = AgentsCard::plan({remote}, c.width, c.height);
        EXPECT_TRUE(plan.shown.empty());
        EXPECT_EQ(plan.emptyHint, c.hint);
        EXPECT_EQ(plan.emptySymbolSize, c.symbol);
        EXPECT_EQ(plan.overflow, "");
    }
}

TEST(AgentsCard, rowsAndOverflowBySize)
{
    const std::vector<AgentSession> five = {
        session("idle", AgentState::idle, 50),   session("old", AgentState::working, 1),
        session("wait", AgentState::waiting, 0), session("new", AgentState::working, 9),
        session("idle2", AgentState::idle, 60),
    };
    // Copies the first n in the order listed above, not by attention: first(3) is idle, old and
    // wait. n must not exceed the five entries.
    const auto first = [&five](std::size_t n) { return std::vector<AgentSession>(five.begin(), five.begin() + n); };
    // A narrow card has one row and a wide one two, and the overflow is what remains: five
    // sessions less two rows gives "+3 sessões". The activity area needs a wide card at least 120
    // high, which the pair 119 and 120 pins down.
    const struct {
        const char* name;
        std::vector<AgentSession> sessions;
        double width, height;
        std::vector<std::string> shown;
        const char* overflow;
        bool activity;
    } cases[] = {
        {"narrow, two", first(2), 150, 150, {"old"}, "+1 sessão", false},
        {"narrow, five", five, 150, 150, {"wait"}, "+4 sessões", false},
        {"narrow, one", first(1), 150, 150, {"idle"}, "", false},
        {"wide, two", first(2), 300, 150, {"old", "idle"}, "", true},
        {"wide, three", first(3), 300, 150, {"wait", "old"}, "+1 sessão", true},
        {"wide, five", five, 300, 119, {"wait", "new"}, "+3 sessões", false},
        {"wide, tall enough", five, 300, 120, {"wait", "new"}, "+3 sessões", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AgentsCard::Plan plan = AgentsCard::plan(c.sessions, c.width, c.height);
        EXPECT_EQ(ids(plan), c.shown);
        EXPECT_EQ(plan.overflow, c.overflow);
        EXPECT_EQ(plan.activity, c.activity);
        EXPECT_EQ(plan.compact, c.width < 160);
    }
}

TEST(AgentsCard, leadersAreTheFirstLocalSessionsByAttentionInOnePass)
{
    // Ties in state and time fall to the id; remote sessions never count.
    AgentSession remote = session("aaa-remote", AgentState::waiting, 99);
    remote.remoteHost = "vps";
    const std::vector<AgentSession> all = {
        session("b", AgentState::working, 5),
        session("a", AgentState::working, 5),
        remote,
        session("c", AgentState::idle, 90),
        session("d", AgentState::waiting, 1),
        session("e", AgentState::waiting, 1),
    };
    std::vector<AgentSession> order = all;
    // next_permutation stops when it wraps round to sorted order, so starting sorted is what makes
    // the loop visit all 720 orders of the six sessions.
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    do {
        const AgentsCard::Leaders leaders = AgentsCard::leaders(order);
        // Stops the test before the indexing below could read past a shorter list.
        ASSERT_EQ(leaders.first.size(), 2u);
        EXPECT_EQ(leaders.first[0].id, "d");
        EXPECT_EQ(leaders.first[1].id, "e");
        // Five of the six count, as the remote one is left out although it is waiting and newest.
        EXPECT_EQ(leaders.count, 5u);
    } while (
        std::next_permutation(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.id < b.id; }));

    EXPECT_EQ(AgentsCard::leaders({session("x", AgentState::idle)}).first.size(), 1u);
    // With nothing local, the result equals a default-constructed value, count included.
    EXPECT_EQ(AgentsCard::leaders({remote}), AgentsCard::Leaders{});
    EXPECT_EQ(ids(AgentsCard::plan(AgentsCard::leaders(all), 300, 150)), (std::vector<std::string>{"d", "e"}));
}

TEST(AgentsCard, activityLines)
{
    AgentSession s = session("a", AgentState::working);
    EXPECT_EQ(AgentsCard::counts(s), std::nullopt);
    s.added = 12;
    // One side changed is enough to show both, so the untouched side reads zero. The minus is the
    // typographic sign, not the ASCII hyphen.
    EXPECT_EQ(AgentsCard::counts(s), (std::pair<std::string, std::string>{"+12", "−0"}));
    s.recentTools = {"Read", "Edit", "Bash"};
    EXPECT_EQ(AgentsCard::tools(s), "Read · Edit · Bash");
    EXPECT_EQ(AgentsCard::stateTone(AgentState::waiting), "warning");
    // These tones are names in text form and differ from the indicator's: here success stands for
    // working, there for ready.
    EXPECT_EQ(AgentsCard::stateTone(AgentState::working), "success");
    EXPECT_EQ(AgentsCard::stateTone(AgentState::idle), "blue");
}
