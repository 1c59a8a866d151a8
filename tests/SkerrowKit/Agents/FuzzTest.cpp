/*
 * Drives real, altered and random payloads through the chain that a hook message takes:
 * AgentHookEvent::parse, then the alert tracker, then the session board. One board and one tracker
 * live through all rounds, so damage done by an early event can surface much later. After each
 * accepted event expectSound checks what the board must keep true, whatever came in. The random
 * source has a fixed seed and the seed payloads are sorted, so that a failing run can be repeated.
 */
#include "SkerrowKit/Agents/AgentAlert.h"
#include "SkerrowKit/Agents/AgentHookEvent.h"
#include "SkerrowKit/Agents/AgentIndicator.h"
#include "SkerrowKit/Agents/SessionBoard.h"

#include "tests/support/TestSupport.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <sstream>

using namespace skerrow;

namespace {

std::vector<std::string> seedPayloads()
{
    std::vector<std::string> seeds;
    // index.json lies in the same folder but is not used as a payload. Each other file is taken as
    // raw text, in whatever layout it was saved.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(test::fixturePath("claude-code/events"))) {
        if (entry.is_regular_file() && entry.path().filename() != "index.json") {
            seeds.push_back(test::readFile(entry.path()));
        }
    }
    // Each line of the replay wraps its payload in an object. at() throws when the member is
    // missing, so a damaged fixture stops the test instead of thinning out the seeds.
    std::istringstream replay(test::readFixture("Agents/claude-turn-replay.jsonl"));
    for (std::string line; std::getline(replay, line);)
        seeds.push_back(nlohmann::json::parse(line).at("payload").dump());
    std::sort(seeds.begin(), seeds.end());  // directory order is not fixed; the run must be
    return seeds;
}

// Draws everything from one generator, so the whole run follows from the seed and the order of the
// calls: one more draw anywhere changes all that come after it. The generator's numbers are fixed
// by the C++ standard, but the way uniform_int_distribution maps them is not, so another standard
// library may produce other payloads.
class Mutator {
public:
    explicit Mutator(std::uint32_t seed) : m_random(seed) {}

    // Gives a number from 0 to n - 1. For n = 0, as with an empty string, it returns 0, because n
    // - 1 would wrap and open the range to any index.
    std::size_t below(std::size_t n)
    {
        return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(m_random);
    }
    bool chance(int percent) { return static_cast<int>(below(100)) < percent; }

    // Joins up to five pieces and may return an empty text. The rare long forms, one letter up to
    // 299 times or 70 lines, are there to press on limits of length and line count.
    std::string text()
    {
        static const char* const pieces[] = {
            "",
            "a",
            " ",
            "\n",
            "\r\n",
            "\u2028",
            "é",
            "e\u0301",
            "\U0001F600",
            "/",
            "/dev/pts/3",
            "/dev/ttys001",
            "vps:",
            "codex-",
            "permission",
            "scratch-2025-06-01-abc",
            "=",
            "\"",
            "\\",
            "mcp__a__b",
            "\t",
            "x/y/z.ts",
            "https://example.com/p",
            "[",
            "{",
            "\u0000",
        };
        std::string out;
        const std::size_t count = below(6);
        for (std::size_t i = 0; i < count; ++i) out += pieces[below(std::size(pieces))];
        if (chance(3)) out += std::string(below(300), static_cast<char>('a' + below(26)));
        if (chance(2)) {
            for (int i = 0; i < 70; ++i) out += "line " + std::to_string(i) + "\n";
        }
        return out;
    }

    nlohmann::json value(int depth = 0)
    {
        // The depth ends the recursion: beyond 3 only the five plain kinds can be drawn, so a
        // value at depth 4 holds no further arrays or objects.
        switch (below(depth > 3 ? 5 : 7)) {
        case 0: return text();
        case 1: return static_cast<std::int64_t>(below(1000)) - 500;
        case 2: return chance(50);
        case 3: return nullptr;
        case 4: return static_cast<double>(below(100000)) / 7.0;
        case 5: {
            nlohmann::json array = nlohmann::json::array();
            for (std::size_t i = below(4); i > 0; --i) array.push_back(value(depth + 1));
            return array;
        }
        default: {
            nlohmann::json object = nlohmann::json::object();
            // A key drawn twice overwrites its earlier value, so the object may have fewer members
            // than the loop has turns.
            for (std::size_t i = below(4); i > 0; --i) object[key()] = value(depth + 1);
            return object;
        }
        }
    }

    std::string key()
    {
        static const char* const keys[] = {
            "hook_event_name",
            "session_id",
            "cwd",
            "tool_name",
            "tool_input",
            "message",
            "skerrow_terminal",
            "skerrow_tty",
            "tool_use_id",
            "agent_type",
            "skerrow_entrypoint",
            "prompt",
            "permission_mode",
            "notification_type",
            "file_path",
            "old_string",
            "new_string",
            "content",
            "command",
            "description",
            "edits",
            "run_in_background",
            "subagent_type",
            "questions",
            "question",
            "options",
            "label",
            "url",
            "pattern",
            "query",
        };
        // Drawing from names that payloads use puts values of the wrong type where a text or an
        // object is expected, which random names would seldom do.
        return keys[below(std::size(keys))];
    }

    /// A change of the decoded payload, so that most mutants still reach the board.
    std::string structural(const std::string& seed)
    {
        // The seed must be a valid JSON object, since parse throws otherwise; all seeds come from
        // fixtures.
        auto payload = nlohmann::json::parse(seed);
        static const char* const kinds[] = {
            "SessionStart", "UserPromptSubmit", "PreToolUse", "PostToolUse", "PostToolUseFailure", "Notification",
            "Stop",         "SubagentStop",     "PreCompact", "SessionEnd",  "PermissionRequest",  "stop"};
        static const char* const tools[] = {"Edit", "MultiEdit",       "Write",    "Read", "Bash",      "Agent",
                                            "Task", "AskUserQuestion", "WebFetch", "Grep", "mcp__x__y", "TodoWrite"};
        // So few ids make events pile up in the same sessions, and eight tool ids further down let
        // the start and the end of a tool call meet. "vps:x" and the empty id are among them
        // because the board must never hold such a session.
        static const char* const sessions[] = {"s1", "s2", "codex-1", "vps:x", ""};
        payload["hook_event_name"] = kinds[below(std::size(kinds))];
        if (chance(70)) payload["session_id"] = sessions[below(std::size(sessions))];
        if (chance(50)) payload["tool_name"] = tools[below(std::size(tools))];
        if (chance(40)) payload["tool_use_id"] = "toolu_" + std::to_string(below(8));
        if (chance(20)) payload["agent_type"] = chance(50) ? "general-purpose" : "Explore";
        if (chance(40)) {
            nlohmann::json input = nlohmann::json::object();
            for (std::size_t i = below(6); i > 0; --i) input[key()] = value(1);
            // One time in ten the tool input may be any value at all, so it need not be an object.
            payload["tool_input"] = chance(90) ? input : value();
        }
        // Up to two stray members are added last and may overwrite what was just set, even the
        // hook name or the session id.
        for (std::size_t i = below(3); i > 0; --i) payload[key()] = value();
        // With replace, a text that is not valid UTF-8 is written with a substitute character; the
        // default handler would throw out of dump.
        return payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }

    /// A change of the bytes themselves.
    std::string bytes(std::string message)
    {
        for (std::size_t edits = 1 + below(4); edits > 0; --edits) {
            // The position may equal the length, which is valid for an insert at the end and for a
            // resize, but not for the erase, which therefore tests it again.
            const std::size_t at = below(message.size() + 1);
            switch (below(5)) {
            case 0:
                if (!message.empty()) message[below(message.size())] = static_cast<char>(below(256));
                break;
            case 1: message.resize(at); break;
            case 2: message.insert(at, text()); break;
            // The text holds seven characters that shape JSON, and below(7) picks one of them, not
            // the terminator. One to three copies go in, enough to break the nesting.
            case 3: message.insert(at, std::string(1 + below(3), "[{\"]}:,"[below(7)])); break;
            default:
                // The count runs from 0 to all that is left after the position, so the edit may
                // remove nothing or the whole tail.
                if (at < message.size()) message.erase(at, below(message.size() - at + 1));
                break;
            }
        }
        return message;
    }

    std::string random()
    {
        std::string out(below(200), '\0');
        for (char& c : out) c = static_cast<char>(below(256));
        return out;
    }

private:
    std::mt19937 m_random;
};

// States what must hold for each session after any event. The ASSERT macros leave just this
// function on a failure, so the caller has to wrap the call to stop the test as well.
void expectSound(const SessionBoard& board)
{
    for (const auto& [id, session] : board.sessions()) {
        ASSERT_EQ(id, session.id);
        ASSERT_FALSE(id.empty());
        ASSERT_FALSE(id.starts_with("vps:"));
        ASSERT_LE(session.recentTools.size(), AgentSession::recentToolsLimit);
        ASSERT_LE(session.changedFiles.size(), AgentSession::changedFilesLimit);
        // The two go together both ways: a waiting session has a reason, and a session that is no
        // longer waiting has dropped it.
        ASSERT_EQ(session.waitReason.has_value(), session.state == AgentState::waiting);
        if (session.tty) {
            ASSERT_TRUE(TerminalJump::validTTY(*session.tty));
        }
        // Running and finished subagents have limits of their own, so the finished ones are
        // counted as the total less the running ones.
        const auto running = std::count_if(session.subagents.begin(), session.subagents.end(),
                                           [](const Subagent& s) { return s.state == Subagent::State::running; });
        ASSERT_LE(running, static_cast<long>(Subagent::runningLimit));
        ASSERT_LE(session.subagents.size() - static_cast<std::size_t>(running), Subagent::storedLimit);
        ASSERT_GE(session.added, 0);
        ASSERT_GE(session.removed, 0);
    }
}

}  // namespace

TEST(Fuzz, randomAndMutatedPayloadsThroughParseAlertsAndBoard)
{
    const auto seeds = seedPayloads();
    ASSERT_FALSE(seeds.empty());
    Mutator mutate(20261215);
    SessionBoard board;
    AgentAlertTracker tracker;
    AgentAlertSettings settings;
    settings.minimumTurn = 0;
    Date now{1'800'000'000};
    int events = 0;
    for (int round = 0; round < 8000; ++round) {
        const std::string& seed = seeds[mutate.below(seeds.size())];
        std::string message;
        // Each source gets a quarter of the rounds. Untouched seeds fill 2000 of the 8000, so the
        // count of more than 2500 asked for at the end cannot be reached without over 500 accepted
        // messages of the other kinds.
        switch (round % 4) {
        case 0: message = seed; break;
        case 1: message = mutate.structural(seed); break;
        case 2: message = mutate.bytes(mutate.chance(50) ? seed : mutate.structural(seed)); break;
        default: message = mutate.random(); break;
        }
        const auto event = AgentHookEvent::parse(message);
        // A refused message is a fine result; the round ends without touching the clock, the
        // tracker or the board.
        if (!event) continue;
        ++events;
        ASSERT_FALSE(event->sessionID.empty());
        // An empty text stands for no tool input. Anything else must parse again, however badly
        // the payload was damaged.
        if (const std::string json = event->toolInputJSON(); !json.empty()) {
            ASSERT_TRUE(nlohmann::json::accept(json));
        }
        // Now and then a long silence, so subagents go stale and sessions are pruned.
        now += mutate.chance(2) ? SessionBoard::staleAfter : static_cast<double>(mutate.below(30));
        if (const auto alert = tracker.apply(*event, now, settings, std::nullopt)) {
            const auto item = alert->activity(now);
            ASSERT_EQ(item.id, "alert-" + event->sessionID);
        }
        board.apply(*event, now);
        // Without this wrapper a failed check would return here and the loop would go on with a
        // broken board.
        ASSERT_NO_FATAL_FAILURE(expectSound(board));
        // This is reached just when the message of such a round was accepted, so the pruning
        // happens at most every 50 rounds.
        if (round % 50 == 0) {
            board.prune(now);
            // The board is pruned first, because the sessions that survive there are the ones
            // whose alert state the tracker may keep.
            std::set<std::string> keeping;
            for (const auto& [id, session] : board.sessions()) keeping.insert(id);
            tracker.prune(keeping);
            // The result is dropped on purpose: the call has to get through whatever sessions the
            // board holds by now.
            if (const auto indicator = AgentIndicator::make(board.ordered(), now)) indicator->activity();
        }
    }
    // Most mutants must get past the reader, or the board was barely exercised.
    EXPECT_GT(events, 2500);
}
