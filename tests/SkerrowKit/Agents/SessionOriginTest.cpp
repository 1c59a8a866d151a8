/*
 * Pins down how a session's origin is told from its app ID and entrypoint, which session a message
 * goes to and how its text is cut, and which state the agents tab shows. The functions under test
 * are called with plain values and their results compared, so no test depends on another. Larger
 * rule sets sit in tables, where a loop runs the rows and labels a failing one in the output.
 */
#include "SkerrowKit/Agents/SessionOrigin.h"
#include "SkerrowKit/Agents/AgentsTabState.h"
#include "SkerrowKit/Agents/SessionMessage.h"

#include <gtest/gtest.h>

using namespace skerrow;

TEST(SessionOrigin, fromBundleAndEntrypoint)
{
    struct Case {
        std::optional<std::string> appID;
        std::optional<std::string> entrypoint;
        SessionOrigin origin;
    };
    // An entrypoint starting with "remote", whatever its letter case, beats the app ID, so
    // Terminal with "REMOTE-control" is remote, while "sdk-remote" falls back to the app. App IDs
    // match case exactly: "com.apple.terminal" is unknown. The JetBrains family needs something
    // after its dot, so the bare "com.jetbrains" does not count.
    const Case cases[] = {
        {std::nullopt, std::nullopt, SessionOrigin::unknown},
        {"com.apple.Terminal", std::nullopt, SessionOrigin::terminal},
        {"com.apple.terminal", std::nullopt, SessionOrigin::unknown},
        {"com.jetbrains.intellij", std::nullopt, SessionOrigin::terminal},
        {"com.jetbrains", std::nullopt, SessionOrigin::unknown},
        {"net.kovidgoyal.kitty", "cli", SessionOrigin::terminal},
        {"com.openai.codex", std::nullopt, SessionOrigin::desktopApp},
        {"com.apple.Terminal", "remote", SessionOrigin::remote},
        {"com.apple.Terminal", "REMOTE-control", SessionOrigin::remote},
        {std::nullopt, "Remote", SessionOrigin::remote},
        {"com.apple.Terminal", "sdk-remote", SessionOrigin::terminal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.appID.value_or("-") + " " + c.entrypoint.value_or("-"));
        EXPECT_EQ(SessionOrigins::origin(c.appID, c.entrypoint), c.origin);
    }
    EXPECT_EQ(SessionOrigins::terminals().size(), 14u);
    EXPECT_EQ(SessionOrigins::label(SessionOrigin::terminal), "Terminal");
    EXPECT_EQ(SessionOrigins::label(SessionOrigin::desktopApp), "App");
    EXPECT_EQ(SessionOrigins::detail(SessionOrigin::desktopApp), "Sessão rodando no app desktop");
    EXPECT_TRUE(SessionOrigins::detail(SessionOrigin::remote)->starts_with("Sessão remota ("));
    EXPECT_FALSE(SessionOrigins::label(SessionOrigin::unknown));
    EXPECT_FALSE(SessionOrigins::detail(SessionOrigin::unknown));
}

TEST(SessionOrigin, onlyRunsOfTheSDKsCannotAskTheirUser)
{
    // The exact prefix "sdk-" decides: "sdk-py" cannot ask, but "SDK-cli" and a bare "sdk" can, as
    // can a missing entrypoint.
    const std::pair<std::optional<std::string>, bool> cases[] = {
        {std::nullopt, true}, {"cli", true},     {"claude-desktop", true}, {"remote", true}, {"sdk-cli", false},
        {"sdk-ts", false},    {"sdk-py", false}, {"SDK-cli", true},        {"sdk", true},
    };
    for (const auto& [entrypoint, asks] : cases) {
        SCOPED_TRACE(entrypoint.value_or("-"));
        EXPECT_EQ(SessionOrigins::asksItsUser(entrypoint), asks);
    }
}

TEST(SessionMessage, targetIsALocalSession)
{
    const auto make = [](std::string id, std::optional<std::string> host) {
        AgentSession s;
        s.id = std::move(id);
        s.remoteHost = std::move(host);
        return s;
    };
    // The remote session comes first so that taking the first entry blindly would fail; with no
    // pick the target is "b", the first one without a host.
    const std::vector<AgentSession> sessions = {make("vps:a", "VPS"), make("b", std::nullopt), make("c", std::nullopt)};
    EXPECT_EQ(SessionMessage::target(sessions, std::nullopt)->id, "b");
    EXPECT_EQ(SessionMessage::target(sessions, "c")->id, "c");
    // A pick that is remote or missing gives no target at all rather than falling back to "b", so
    // text cannot land in a session the user did not choose.
    EXPECT_FALSE(SessionMessage::target(sessions, "vps:a"));
    EXPECT_FALSE(SessionMessage::target(sessions, "zzz"));
    EXPECT_FALSE(SessionMessage::target({make("x", "Mac"), make("y", "VPS")}, std::nullopt));
    EXPECT_FALSE(SessionMessage::target({}, std::nullopt));
}

TEST(SessionMessage, textAndLabels)
{
    EXPECT_EQ(SessionMessage::prepared("  \n hello \n"), "hello");
    EXPECT_FALSE(SessionMessage::prepared(" \n\t\u2028"));
    // The limit of 4000 applies after trimming: this text is 4003 characters long as typed, yet
    // nothing is cut.
    const std::string exact(4000, 'x');
    EXPECT_EQ(SessionMessage::prepared("  " + exact + "\n"), exact);
    EXPECT_FALSE(SessionMessage::isTruncated("  " + exact + "\n"));
    std::string longer;
    for (int i = 0; i < 4001; ++i) longer += "e\u0301";
    EXPECT_TRUE(SessionMessage::isTruncated(longer));
    EXPECT_EQ(SessionMessage::prepared(longer)->size(), longer.size() - 3);

    AgentSession session;
    session.cwd = "/home/dev/shop-api";
    EXPECT_EQ(SessionMessage::destination(session), "Para shop-api");
    EXPECT_FALSE(SessionMessage::destination(std::nullopt));
    EXPECT_EQ(SessionMessage::placeholder(session), "Escreva para shop-api…");
    EXPECT_EQ(SessionMessage::placeholder(std::nullopt), "Escreva para a sessão…");
    EXPECT_TRUE(SessionMessage::shouldUnpin(true, false));
    EXPECT_FALSE(SessionMessage::shouldUnpin(true, true));
    EXPECT_FALSE(SessionMessage::shouldUnpin(false, false));
}

TEST(SessionMessage, aPickedSessionStopsBeingTheChoiceOnceItGoesOrNoOtherIsLeft)
{
    struct Case {
        const char* name;
        std::vector<std::string> ids;
        std::optional<std::string> pinned;
        bool lapses;
    };
    // A choice lapses when the pinned ID has gone or when fewer than two sessions remain. The last
    // row shows that the second reason needs no pin.
    const Case cases[] = {
        {"still there among others", {"a", "b", "c"}, "b", false},
        {"gone", {"a", "c"}, "b", true},
        {"the only one left", {"b"}, "b", true},
        {"none left", {}, "b", true},
        {"nothing pinned among others", {"a", "b"}, std::nullopt, false},
        {"nothing pinned, one left", {"a"}, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SessionMessage::choiceLapses(c.ids, c.pinned), c.lapses);
    }
}

TEST(AgentsTabState, decide)
{
    using enum AgentsTabState;
    struct Case {
        bool installed, upToDate, canInstall, pending, sessions;
        AgentsTabState state;
    };
    // An offer to connect or update needs canInstall, a connection not up to date and nothing
    // pending. Without an offer the sessions decide: list if there are some, waiting if not. For
    // example, flags 1,0,1,0,1 give update, but setting pending turns that into list.
    const Case cases[] = {
        {false, false, true, false, false, connect}, {false, false, true, false, true, connectStrip},
        {false, false, true, true, true, list},      {false, false, true, true, false, waiting},
        {true, false, true, false, false, update},   {true, false, true, false, true, update},
        {true, false, true, true, true, list},       {true, false, false, false, true, list},
        {true, false, false, false, false, waiting}, {true, true, true, false, true, list},
        {true, true, false, false, false, waiting},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AgentsTabStates::decide(c.installed, c.upToDate, c.canInstall, c.pending, c.sessions), c.state)
            << c.installed << c.upToDate << c.canInstall << c.pending << c.sessions;
    }
}
