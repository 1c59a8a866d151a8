/*
 * Follows a permission request from its hook event to the card that is shown for it. Payloads are
 * parsed into events and added to a queue, and the resulting entry is checked for its title,
 * detail, diff, signature, risk and whether it may be approved in place. The detail is what a
 * person reads, while the signature is what lets a later tool event find its request again, so the
 * two are tested apart. The last tests cover the age window and an input built to be costly to lay
 * out.
 */
#include "SkerrowKit/Agents/PendingPermission.h"

#include "SkerrowKit/Agents/HookSocket.h"
#include "SkerrowKit/Agents/PermissionQueue.h"
#include "SkerrowKit/Support/TextUnits.h"
#include "tests/SkerrowKit/Agents/AgentsTestSupport.h"
#include "tests/support/AllocationCount.h"
#include "tests/support/TestSupport.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace skerrow;

namespace {

// A fixed moment, so that createdAt can be compared exactly.
const Date now{1'800'000'000};

// Text that is not JSON gives a discarded value here instead of an exception, so a comparison with
// the expected value fails in the ordinary way.
nlohmann::json parsed(std::string_view text) { return nlohmann::json::parse(text, nullptr, false); }

// The payload is dumped and parsed again, so the tests go through the same text parser as a real
// message. The event name is overwritten in every case, the session id only filled in when the
// caller gave none.
AgentHookEvent request(nlohmann::json payload)
{
    payload["hook_event_name"] = "PermissionRequest";
    if (!payload.contains("session_id")) payload["session_id"] = "s1";
    auto event = AgentHookEvent::parse(payload.dump());
    EXPECT_TRUE(event) << payload.dump();
    return event.value_or(AgentHookEvent{});
}

// Goes through the queue rather than building the value by hand, so the fields are those a queued
// request really gets. If nothing was queued, the expectation fails and an empty value is
// returned, because front() on an empty list would be undefined behaviour.
PendingPermission added(const AgentHookEvent& event)
{
    PermissionQueue queue;
    queue.add("r1", event, now);
    EXPECT_EQ(queue.pending.size(), 1u);
    return queue.pending.empty() ? PendingPermission{} : queue.pending.front();
}

PendingPermission addedFixture(std::string_view name)
{
    const auto event = AgentHookEvent::parse(
        test::readFixture("claude-code/events/PermissionRequest/" + std::string(name)));
    EXPECT_TRUE(event) << name;
    return added(event.value_or(AgentHookEvent{}));
}

}  // namespace

TEST(PendingPermission, realBashRequestShowsItsBareCommand)
{
    const auto event = AgentHookEvent::parse(
        test::readFixture("claude-code/events/PermissionRequest/i_manual_nothing.Bash.json"));
    ASSERT_TRUE(event);
    const PendingPermission pending = added(*event);
    EXPECT_EQ(pending.id, "r1");
    EXPECT_EQ(pending.sessionID, "33a08955-68d6-40f5-8703-86bfbb713c5d");
    EXPECT_EQ(pending.project, "shop-api");
    EXPECT_EQ(pending.tool, "Bash");
    EXPECT_EQ(pending.title(), "Rodar um comando");
    EXPECT_EQ(pending.detail, "ls -la");
    EXPECT_EQ(pending.diff, std::nullopt);
    // The signature is the tool name, a line feed and the input as compact JSON. It holds the
    // description too, although the detail above leaves that out.
    EXPECT_EQ(pending.signature, R"(Bash
{"command":"ls -la","description":"Lista"})");
    EXPECT_EQ(pending.terminalAppID, std::nullopt);
    EXPECT_EQ(pending.createdAt, now);
    EXPECT_TRUE(pending.canApproveHere());
    EXPECT_EQ(pending.risk, CommandRisk::readOnly);

    EXPECT_EQ(addedFixture("p_write_empty.Bash.json").detail, "touch created-by-mock.txt");
}

TEST(PendingPermission, realEditRequestCarriesItsDiff)
{
    const PendingPermission pending = addedFixture("p_edit_allow.Edit.json");
    EXPECT_EQ(pending.title(), "Editar um arquivo");
    // Compared as parsed values, so the layout of the detail does not matter, only its members.
    EXPECT_EQ(parsed(pending.detail), parsed(R"({"file_path":"/home/dev/shop-api/notes.txt","old_string":"hello",
        "new_string":"hello edited","replace_all":false})"));
    ASSERT_TRUE(pending.diff);
    // One header with the path, one removed line and one added line.
    EXPECT_EQ(pending.diff->lines.size(), 3u);
    EXPECT_EQ(pending.risk, CommandRisk::changesFiles);
}

TEST(PendingPermission, requestWithoutToolOrFolder)
{
    const PendingPermission unnamed = added(request(
        {{"cwd", "/work/proj"}, {"tool_input", nlohmann::json::object()}, {"skerrow_terminal", "org.gnome.Terminal"}}));
    EXPECT_EQ(unnamed.tool, "ferramenta");
    EXPECT_EQ(unnamed.project, "proj");
    EXPECT_EQ(unnamed.detail, "{}");
    EXPECT_EQ(unnamed.signature, "ferramenta\n{}");
    EXPECT_EQ(unnamed.title(), "Usar ferramenta");
    EXPECT_EQ(unnamed.diff, std::nullopt);
    EXPECT_EQ(unnamed.terminalAppID, "org.gnome.Terminal");
    EXPECT_EQ(unnamed.risk, std::nullopt);

    const PendingPermission bare = added(request({{"tool_name", "Bash"}}));
    EXPECT_EQ(bare.project, "Sessão");
    EXPECT_EQ(bare.detail, "");
    EXPECT_EQ(bare.signature, "Bash\n");
    EXPECT_FALSE(bare.canApproveHere());

    // The project is the last component of the folder. The root has none and is shown as itself,
    // and a trailing slash must not produce an empty name.
    EXPECT_EQ(added(request({{"cwd", "/"}})).project, "/");
    EXPECT_EQ(added(request({{"cwd", "/work/proj/"}})).project, "proj");
}

// The timeout forces the detail to be the whole JSON, so the risk has to be taken from the command
// member and not from the text on display.
TEST(PendingPermission, aBashRequestShownAsItsInputIsClassifiedByItsCommand)
{
    const PendingPermission pending = added(
        request({{"tool_name", "Bash"}, {"tool_input", {{"command", "git push --force"}, {"timeout", 60000}}}}));
    EXPECT_EQ(parsed(pending.detail)["command"], "git push --force");
    EXPECT_EQ(pending.risk, CommandRisk::rewritesHistory);
}

// Tool names match by exact case, so "bash" gets the generic title with its name in it, just like
// a tool that has no title of its own.
TEST(PendingPermission, titles)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Bash", "Rodar um comando"},
        {"Edit", "Editar um arquivo"},
        {"MultiEdit", "Editar um arquivo"},
        {"Write", "Criar ou sobrescrever um arquivo"},
        {"Read", "Ler um arquivo"},
        {"WebFetch", "Abrir uma página"},
        {"WebSearch", "Pesquisar na web"},
        {"mcp__github__create_issue", "Usar mcp__github__create_issue"},
        {"bash", "Usar bash"},
    };
    for (const auto& [tool, title] : cases) {
        PendingPermission pending;
        pending.tool = tool;
        EXPECT_EQ(pending.title(), title) << tool;
    }
}

TEST(PendingPermission, bashDetailIsTheBareCommandOnlyForCommandAndDescription)
{
    const auto detail = [](nlohmann::json input) {
        return added(request({{"tool_name", "Bash"}, {"tool_input", input}})).detail;
    };
    EXPECT_EQ(detail({{"command", "ls"}, {"description", "Lista"}}), "ls");
    EXPECT_EQ(detail({{"command", "ls"}}), "ls");

    // A bare command would hide something in each of these: a further member, an empty or non-text
    // command, or no command at all. The whole input is shown instead.
    for (const nlohmann::json& input : {
             nlohmann::json{{"command", "ls"}, {"description", "Lista"}, {"timeout", 5000}},
             nlohmann::json{{"command", "ls"}, {"run_in_background", true}},
             nlohmann::json{{"command", ""}, {"description", "nada"}},
             nlohmann::json{{"command", 7}},
             nlohmann::json{{"description", "only"}},
         }) {
        SCOPED_TRACE(input.dump());
        const auto shown = detail(input);
        EXPECT_EQ(parsed(shown), input);
        // The request was dumped on a single line and none of its strings holds a line feed, so
        // one in the detail proves that the input was laid out over several lines.
        EXPECT_NE(shown.find('\n'), std::string::npos) << "the input JSON as the event wrote it";
    }

    // Only Bash shows its bare command, and only of an object input.
    const auto detailFor = [](std::string_view tool, std::string_view json) {
        return PendingPermission::detailFor(tool, test::jsonValue(json), json);
    };
    // An array is no command even for Bash, and an object with a command is not unwrapped for
    // another tool. Called directly, detailFor hands back the given JSON text unchanged.
    EXPECT_EQ(detailFor("Bash", R"(["command","ls"])"), R"(["command","ls"])");
    EXPECT_EQ(detailFor("Shell", R"({"command":"ls"})"), R"({"command":"ls"})");
}

// Questions are parted by a blank line and their options become bullet lines. An input without
// usable questions falls back to its JSON, so the card is not left blank.
TEST(PendingPermission, askUserQuestionShowsItsQuestions)
{
    const nlohmann::json input = {{"questions",
                                   {{{"question", "Qual banco?"}, {"options", {{{"label", "A"}}, {{"label", "B"}}}}},
                                    {{"question", "Pode seguir?"}}}}};
    const PendingPermission pending = added(request({{"tool_name", "AskUserQuestion"}, {"tool_input", input}}));
    EXPECT_EQ(pending.detail, "Qual banco?\n• A\n• B\n\nPode seguir?");
    EXPECT_EQ(pending.title(), "Usar AskUserQuestion");

    const nlohmann::json noQuestions = {{"prompt", "x"}};
    EXPECT_EQ(parsed(added(request({{"tool_name", "AskUserQuestion"}, {"tool_input", noQuestions}})).detail),
              noQuestions);
}

TEST(PendingPermission, questionsText)
{
    // The two levels differ in strictness. One question that is not an object rejects the whole
    // list, while one option that is not an object only drops the options of its own question.
    // When no question text is left, the result is nullopt and not an empty string.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        // Elements without a question text are skipped, and so are options without a text label.
        {R"({"questions":[{},{"question":""},{"question":3},{"question":"Q","options":[{},{"label":1},{"label":"ok"}]}]})",
         "Q\n• ok"},
        // Options that are not all objects count as none.
        {R"({"questions":[{"question":"Q","options":[{"label":"a"},"b"]}]})", "Q"},
        {R"({"questions":[{"question":"Q","options":{"label":"a"}}]})", "Q"},
        {R"({"questions":[{"question":"Q1"},{"question":"Q2","options":[{"label":"x","description":"d"}]}]})",
         "Q1\n\nQ2\n• x"},
        {R"({"questions":[{"question":"Q"},"not an object"]})", std::nullopt},
        {R"({"questions":[]})", std::nullopt},
        {R"({"questions":[{"header":"only"}]})", std::nullopt},
        {R"({"questions":"Q"})", std::nullopt},
        {R"([{"question":"Q"}])", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [json, expected] : cases) {
        SCOPED_TRACE(json);
        EXPECT_EQ(PendingPermission::questions(test::jsonValue(json)), expected);
    }
}

// The range is 1 to 4000 characters as a reader sees them. The accented text has 4000 characters
// in 12000 bytes and 8000 code points and is accepted, and one more letter refuses it, so neither
// bytes nor code points may be counted.
TEST(PendingPermission, approvableLimitCountsCharacters)
{
    PendingPermission pending;
    const auto withDetail = [&](std::string detail) {
        pending.detail = std::move(detail);
        return pending.canApproveHere();
    };
    EXPECT_FALSE(withDetail(""));
    EXPECT_TRUE(withDetail(std::string(4000, 'x')));
    EXPECT_FALSE(withDetail(std::string(4001, 'x')));

    // An accented letter written as a letter and a combining mark is one character of three bytes.
    std::string accented;
    for (int i = 0; i < 4000; ++i) accented += "e\u0301";
    EXPECT_TRUE(withDetail(accented));
    EXPECT_FALSE(withDetail(accented + "a"));
    EXPECT_FALSE(withDetail(std::string(1 << 20, 'x')));
}

// The window lasts 10 seconds and its end is excluded: 9.99 is fresh, 10 is not. The remainder
// stops at 0 once the window has passed, but it is not capped above, so a start 5 seconds in the
// future leaves 15.
TEST(PermissionAge, freshWindow)
{
    const Date since{1000};
    EXPECT_TRUE(PermissionAge::isFresh(since, since + 9.99));
    EXPECT_FALSE(PermissionAge::isFresh(since, since + 10));
    EXPECT_TRUE(PermissionAge::isFresh(since, since - 5));
    EXPECT_DOUBLE_EQ(PermissionAge::freshRemaining(since, since + 4), 6);
    EXPECT_DOUBLE_EQ(PermissionAge::freshRemaining(since, since + 12), 0);
    EXPECT_DOUBLE_EQ(PermissionAge::freshRemaining(since, since - 5), 15);
    // NaN compares false with everything, so the clamp depends on how it is written: std::max(0.0,
    // x) gives 0 for a NaN x, while std::max(x, 0.0) gives NaN. An unknown start must count as
    // expired.
    const Date unknown{std::nan("")};
    EXPECT_DOUBLE_EQ(PermissionAge::freshRemaining(unknown, since), 0);
    EXPECT_FALSE(PermissionAge::isFresh(unknown, since));
}

TEST(PendingPermission, aDeepInputCostsInProportionToItsMessageAndIsStillKnownByItsToolEvent)
{
    // Arrays nested 500 deep, one after another, over a quarter of the socket's megabyte.
    const std::string deep = std::string(500, '[') + std::string(500, ']');
    std::string items = deep;
    while (items.size() < std::size_t(HookSocket::maxMessage) / 4) items += "," + deep;
    // The messages differ in nothing but the event name, so the request and the later tool event
    // carry the same input.
    const auto message = [&items](std::string_view name) {
        return R"({"hook_event_name":")" + std::string(name) +
               R"(","session_id":"s1","tool_name":"Bash","tool_input":{"command":"rm -rf build","x":[)" + items + "]}}";
    };
    const auto event = AgentHookEvent::parse(message("PermissionRequest"));
    ASSERT_TRUE(event);
    PendingPermission pending;
    {
        // Counting covers just this block, which holds the one call under test. The bound of 64
        // times the input leaves room for parsed values but not for an indented copy, whose
        // leading spaces grow with every level of nesting.
        test::AllocationCount count;
        pending = PermissionQueue::requestFor(*event);
        // Indented, the input would be some 500 times its size.
        if (test::AllocationCount::available()) {
            EXPECT_LT(count.peakBytes(), 64 * items.size());
        }
    }
    EXPECT_EQ(pending.risk, CommandRisk::deletes) << "read whole";
    EXPECT_TRUE(TextUnits::hasAtMostCharacters(pending.detail, PendingPermission::detailLimit)) << "kept in part";
    EXPECT_FALSE(pending.canApproveHere());
    // An input this large is not kept in the signature. A digest of 64 characters after "sha256:"
    // takes its place, so the size stays fixed while different inputs still differ.
    EXPECT_EQ(pending.signature.size(), std::string_view("Bash\nsha256:").size() + 64);
    EXPECT_EQ(PermissionQueue::requestFor(*event), pending) << "the same answer for the same request";

    // The finished tool event must lead to the same signature as the request. If the two sides
    // shortened a large input in different ways, r1 would stay pending after its tool had run.
    PermissionQueue queue;
    queue.add("r1", *event, now);
    const auto done = AgentHookEvent::parse(message("PostToolUse"));
    ASSERT_TRUE(done);
    EXPECT_EQ(queue.resolve(*done), std::vector<std::string>{"r1"});
}
