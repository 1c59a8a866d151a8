/*
 * Checks how a queue of permission requests is settled by later hook events, by explicit ids and
 * by time. The tests fill a fresh PermissionQueue through add, using events written as JSON and
 * read back by AgentHookEvent::parse, so the parser takes part in every test. They then compare
 * the ids handed back by resolve, release or expire with the ids still in pending. A settled
 * request must appear in the first list and be gone from the second, and both keep arrival order.
 */
#include "SkerrowKit/Agents/PermissionQueue.h"

#include "tests/support/TestSupport.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace skerrow;

namespace {

using Ids = std::vector<std::string>;
// A fixed moment instead of the clock, so that the expiry limits can be tested exactly.
const Date start{1'800'000'000};

// An absent tool or input is left out of the payload rather than written as null. A failed parse
// is recorded as a test failure, and the default event then lets the test run on without reading
// an empty optional.
AgentHookEvent event(const char* kind, const char* session, std::optional<std::string> tool = std::nullopt,
                     std::optional<nlohmann::json> input = std::nullopt)
{
    nlohmann::json payload = {{"hook_event_name", kind}, {"session_id", session}, {"cwd", "/w/app"}};
    if (tool) payload["tool_name"] = *tool;
    if (input) payload["tool_input"] = *input;
    auto parsed = AgentHookEvent::parse(payload.dump());
    EXPECT_TRUE(parsed) << payload.dump();
    return parsed.value_or(AgentHookEvent{});
}

AgentHookEvent permission(const char* session, std::string tool, nlohmann::json input)
{
    return event("PermissionRequest", session, std::move(tool), std::move(input));
}

// Takes the ids in queue order, so that comparing them checks order as well as content.
Ids ids(const PermissionQueue& queue)
{
    Ids out;
    for (const auto& request : queue.pending) out.push_back(request.id);
    return out;
}

const nlohmann::json ls = {{"command", "ls"}, {"description", "Lista"}};
const nlohmann::json pwd = {{"command", "pwd"}};

}  // namespace

TEST(PermissionQueue, addKeepsArrivalOrderAndDuplicates)
{
    PermissionQueue queue;
    EXPECT_TRUE(queue.pending.empty());
    // The two requests differ only in id and time, so their signatures are equal and the queue
    // must still keep both.
    queue.add("a", permission("S", "Bash", ls), start);
    queue.add("b", permission("S", "Bash", ls), start + 1);
    EXPECT_EQ(ids(queue), (Ids{"a", "b"}));
    EXPECT_EQ(queue.pending[0].signature, queue.pending[1].signature);
    EXPECT_EQ(queue.pending[1].createdAt, start + 1);
}

TEST(PermissionQueue, sessionEventsSettleEveryRequestOfTheirSession)
{
    // These events carry neither tool nor input, so the session alone selects: s2 goes although
    // its tool and input differ from those of s1, and t1 stays.
    for (const char* kind : {"SessionStart", "UserPromptSubmit", "Stop", "StopFailure", "SessionEnd"}) {
        SCOPED_TRACE(kind);
        PermissionQueue queue;
        queue.add("s1", permission("S", "Bash", ls), start);
        queue.add("t1", permission("T", "Bash", ls), start);
        queue.add("s2", permission("S", "Edit", pwd), start);
        EXPECT_EQ(queue.resolve(event(kind, "S")), (Ids{"s1", "s2"}));
        EXPECT_EQ(ids(queue), (Ids{"t1"}));
    }
}

TEST(PermissionQueue, toolEventsSettleTheOldestMatchingRequest)
{
    for (const char* kind : {"PostToolUse", "PostToolUseFailure"}) {
        SCOPED_TRACE(kind);
        PermissionQueue queue;
        // The oldest entry has the same tool and input but another session, so taking the first
        // equal signature without regard to the session would fail here.
        queue.add("t1", permission("T", "Bash", ls), start);
        queue.add("s1", permission("S", "Bash", ls), start);
        queue.add("s2", permission("S", "Bash", ls), start);
        queue.add("s3", permission("S", "Bash", pwd), start);

        // s1 and s2 are identical; one finished tool call settles one request, and s2 waits for
        // its own event.
        EXPECT_EQ(queue.resolve(event(kind, "S", "Bash", ls)), (Ids{"s1"}));
        EXPECT_EQ(ids(queue), (Ids{"t1", "s2", "s3"}));
        // Three near misses, each differing from s2 in one respect: the input, the tool, then the
        // session.
        EXPECT_EQ(queue.resolve(event(kind, "S", "Bash", {{"command", "ls -la"}})), Ids{});
        EXPECT_EQ(queue.resolve(event(kind, "S", "Read", ls)), Ids{});
        EXPECT_EQ(queue.resolve(event(kind, "U", "Bash", ls)), Ids{});
        EXPECT_EQ(ids(queue), (Ids{"t1", "s2", "s3"}));
    }

    // An event without a tool name matches a request without one.
    PermissionQueue queue;
    queue.add("x", event("PermissionRequest", "S", std::nullopt, pwd), start);
    EXPECT_EQ(queue.resolve(event("PostToolUse", "S", std::nullopt, pwd)), (Ids{"x"}));
}

TEST(PermissionQueue, answeredQuestionSettlesByToolName)
{
    const nlohmann::json asked = {{"questions", {{{"question", "Q?"}}}}};
    // The finished call carries the answers next to the questions, so its input no longer equals
    // the one in the request and comparing inputs would find nothing.
    const nlohmann::json answered = {{"questions", {{{"question", "Q?"}}}}, {"answers", {{"Q?", "sim"}}}};
    PermissionQueue queue;
    queue.add("other", permission("T", "AskUserQuestion", asked), start);
    queue.add("bash", permission("S", "Bash", ls), start);
    queue.add("q1", permission("S", "AskUserQuestion", asked), start);
    queue.add("q2", permission("S", "AskUserQuestion", asked), start);

    EXPECT_EQ(queue.resolve(event("PostToolUse", "S", "AskUserQuestion", answered)), (Ids{"q1"}));
    // Matching by tool name alone is not extended to Bash: the pending request is for ls, so pwd
    // leaves it in place.
    EXPECT_EQ(queue.resolve(event("PostToolUse", "S", "Bash", pwd)), Ids{});
    EXPECT_EQ(ids(queue), (Ids{"other", "bash", "q2"}));
}

TEST(PermissionQueue, otherEventsSettleNothing)
{
    // Session, tool and input all match the pending request here, so only the kind of the event
    // can keep it in the queue.
    for (const char* kind : {"PreToolUse", "Notification", "SubagentStop", "PreCompact", "PermissionRequest"}) {
        SCOPED_TRACE(kind);
        PermissionQueue queue;
        queue.add("a", permission("S", "Bash", ls), start);
        EXPECT_EQ(queue.resolve(event(kind, "S", "Bash", ls)), Ids{});
        EXPECT_EQ(ids(queue), (Ids{"a"}));
    }
}

TEST(PermissionQueue, removeAndRelease)
{
    PermissionQueue queue;
    for (const char* id : {"a", "b", "c"}) queue.add(id, permission("S", "Bash", ls), start);

    EXPECT_FALSE(queue.remove("x"));
    EXPECT_TRUE(queue.remove("b"));
    EXPECT_FALSE(queue.remove("b"));
    EXPECT_EQ(ids(queue), (Ids{"a", "c"}));

    // Unknown ids are skipped and a repeated id is reported once.
    EXPECT_EQ(queue.release({"x", "c", "c"}), (Ids{"c"}));
    EXPECT_EQ(ids(queue), (Ids{"a"}));
    EXPECT_EQ(queue.release({}), Ids{});

    queue.add("b", permission("S", "Bash", ls), start);
    queue.add("d", permission("S", "Bash", ls), start);
    // The answer follows the queue, which holds a, b, d, and not the order of the argument.
    EXPECT_EQ(queue.release({"d", "a"}), (Ids{"a", "d"}));
    EXPECT_EQ(ids(queue), (Ids{"b"}));
}

TEST(PermissionQueue, expiresAfterTheHoldingTime)
{
    PermissionQueue queue;
    queue.add("old", permission("S", "Bash", ls), start);
    queue.add("new", permission("S", "Bash", ls), start + 50);
    // Created later than every moment passed to expire below, so its age is negative and must not
    // count as expired.
    queue.add("future", permission("S", "Bash", ls), start + 1000);

    EXPECT_EQ(queue.expire(start + 99.9), Ids{});
    // The limit is inclusive: a request goes as soon as its age reaches holdFor. The same holds
    // for "new", which was added at 50 and is still held at 149.9 but gone at 150.
    EXPECT_EQ(queue.expire(start + PermissionQueue::holdFor), (Ids{"old"}));
    EXPECT_EQ(queue.expire(start + 149.9), Ids{});
    EXPECT_EQ(queue.expire(start + 150), (Ids{"new"}));
    EXPECT_EQ(ids(queue), (Ids{"future"}));
}
