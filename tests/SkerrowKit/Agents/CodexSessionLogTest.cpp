/*
 * Checks how agent sessions are worked out from the head and the tail of Codex log files. The head
 * gives the id and folder, and the last turn marker in the tail tells whether a turn is running;
 * sessions joins both with the age of the file, after meta and turnRunning have been tested alone.
 * header, marker and log build the text in memory, and the fixed now lets the age limits be tested
 * to the second.
 */
#include "SkerrowKit/Agents/CodexSessionLog.h"

#include "SkerrowKit/Agents/SessionBoard.h"

#include <gtest/gtest.h>

using namespace skerrow;
using CodexSessionLog::File;

namespace {

const Date now{1'760'000'000};

// id and cwd go into the JSON unescaped, so they must not contain quotes or backslashes.
std::string header(const std::string& id, const std::string& cwd = "/w/app")
{
    return R"({"timestamp":"2026-01-01T00:00:00Z","type":"session_meta","payload":{"id":")" + id + R"(","cwd":")" +
           cwd + R"("}})" + "\n";
}

std::string marker(const std::string& type)
{
    return R"({"type":"event_msg","payload":{"type":")" + type + R"("}})" + "\n";
}

// age is in seconds before now. The header is in the tail as well, as in a log so short that both
// pieces reach over it.
File log(const std::string& id, TimeInterval age, const std::string& tail = "")
{
    return File{now - age, header(id), header(id) + tail};
}

std::vector<std::string> ids(const std::vector<AgentSession>& sessions)
{
    std::vector<std::string> out;
    for (const auto& s : sessions) out.push_back(s.id);
    return out;
}

}  // namespace

TEST(CodexSessionLog, sessionHeaders)
{
    using Meta = CodexSessionLog::Meta;
    // The blanks push cwd more than 8200 characters into the line, where meta no longer finds it;
    // the id in front of them still counts.
    const std::string longPrefix = R"({"type":"session_meta","id":"a1",)" + std::string(8200, ' ');
    // Both fields are found inside payload and at the top level. An id with no usable character,
    // like ::, gives no session, while a missing cwd only comes back empty.
    const std::pair<std::string, std::optional<Meta>> cases[] = {
        {header("abc-123"), Meta{"abc-123", "/w/app"}},
        {header("abc_def:1"), Meta{"abcdef1", "/w/app"}},
        {R"({"type":"session_meta","payload":{"id":"x","cwd":"C:\\dir \"q\""}})", Meta{"x", "C:\\dir \"q\""}},
        {R"({"type" : "session_meta","id":"x"})", std::nullopt},  // the marker is matched as written
        {R"({"type":"session_meta","id":"x"})", Meta{"x", ""}},
        {R"({"type":"session_meta","id":"::"})", std::nullopt},
        {R"({"type":"session_meta","id":7})", std::nullopt},
        {R"({"type":"session_meta","id" : "s\u00e9"})", Meta{"s\u00e9", ""}},
        {std::string(R"({"type":"session_meta","id":")") + std::string(100, 'a') + "\"}",
         Meta{std::string(80, 'a'), ""}},
        {longPrefix + R"("cwd":"/late"})", Meta{"a1", ""}},
        {"\n" + header("x"), std::nullopt},  // only the first line
        {"\xff\xfe binary \x01", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [head, meta] : cases) {
        SCOPED_TRACE(head.substr(0, 80));
        EXPECT_EQ(CodexSessionLog::meta(head), meta);
    }
}

TEST(CodexSessionLog, theLastTurnMarkerDecides)
{
    // Other events after a marker do not change the answer. nullopt means that no marker was
    // found, which differs from false: the start of the turn may lie before the tail. A marker
    // name counts only as the payload type of an event_msg.
    const std::pair<std::string, std::optional<bool>> cases[] = {
        {marker("task_started"), true},
        {marker("task_started") + marker("agent_message") + "\n\n", true},
        {marker("task_started") + marker("task_complete"), false},
        {marker("task_complete") + marker("task_started"), true},
        {marker("turn_aborted"), false},
        {R"(cut line"}})"
         "\n" +
             marker("agent_message"),
         std::nullopt},
        {R"({"type":"response_item","payload":{"type":"task_started"}})", std::nullopt},
        {R"({"type":"event_msg","payload":"task_started"})", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [tail, running] : cases) {
        SCOPED_TRACE(tail);
        EXPECT_EQ(CodexSessionLog::turnRunning(tail), running);
    }
}

TEST(CodexSessionLog, workingOrIdleByMarkerAndAge)
{
    struct Case {
        TimeInterval age;
        std::string tail;
        AgentState state;
    };
    // Without a marker, a log counts as working while it is younger than 180 seconds. An open
    // task_started stretches that to 1800, and a finished or aborted turn is idle at once.
    const Case cases[] = {
        {179, "", AgentState::working},
        {180, "", AgentState::idle},
        {1799, marker("task_started"), AgentState::working},
        {1800, marker("task_started"), AgentState::idle},
        {1, marker("turn_aborted"), AgentState::idle},
        {1, marker("task_complete"), AgentState::idle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.age) + " " + c.tail);
        const auto sessions = CodexSessionLog::sessions({log("s", c.age, c.tail)}, now);
        ASSERT_EQ(sessions.size(), 1u);
        EXPECT_EQ(sessions[0].state, c.state);
        EXPECT_EQ(sessions[0].step, c.state == AgentState::working ? "Trabalhando" : SessionBoard::readyStep());
    }
}

TEST(CodexSessionLog, recentLogsNewestFirstOncePerSessionAtMostFive)
{
    // The newer log of a, at 20 seconds, puts it second behind b at 10. The empty log and the one
    // without a folder are the newest of all, so they must drop out before the limit of five is
    // applied. f and edge then fall beyond it.
    std::vector<File> files = {
        log("old", 86400),  // exactly a day: out
        log("a", 50),
        log("b", 10),
        log("a", 20),  // a's newer log counts, with its own time
        File{now - 5, "", ""},  // empty
        File{now - 6, header("nocwd", ""), ""},
        log("c", 30),
        log("d", 40),
        log("e", 60),
        log("f", 70),
        log("edge", 86399),
    };
    const auto sessions = CodexSessionLog::sessions(files, now);
    EXPECT_EQ(ids(sessions), (std::vector<std::string>{"codex-b", "codex-a", "codex-c", "codex-d", "codex-e"}));
    EXPECT_EQ(sessions[1].updatedAt, now - 20);
    EXPECT_EQ(sessions[1].startedAt, now - 20);
    EXPECT_EQ(sessions[1].cwd, "/w/app");
    EXPECT_FALSE(sessions[1].isDiscovered);

    // The limit of five hid edge above, so the age limit is tested here with just the two logs on
    // either side of it.
    const auto late = CodexSessionLog::sessions({log("edge", 86399), log("old", 86400)}, now);
    EXPECT_EQ(ids(late), (std::vector<std::string>{"codex-edge"}));
}

TEST(CodexSessionLog, dayFoldersStepBackWholeDays)
{
    // A named time zone keeps the expected days independent of the machine's own. The seven
    // folders cross the end of February, which has 28 days in 2026.
    const auto calendar = Calendar::inTimeZone("America/Sao_Paulo");
    ASSERT_TRUE(calendar);
    const auto noon = calendar->date(2026, 3, 2);
    ASSERT_TRUE(noon);
    EXPECT_EQ(CodexSessionLog::dayFolders(*noon + 12 * 3600, *calendar),
              (std::vector<std::string>{"2026/03/02", "2026/03/01", "2026/02/28", "2026/02/27", "2026/02/26",
                                        "2026/02/25", "2026/02/24"}));
}
