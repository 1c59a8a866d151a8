/*
 * Checks how a notify line for the helper is put into and taken out of a Codex TOML config, and
 * how a Codex notification becomes a hook event. In the config cases, state classifies a text, and
 * install and uninstall return the new text, or nullopt where they refuse or where uninstall finds
 * no line of ours. The notification cases pass JSON to hookEvent and compare the Stop event it
 * returns, or expect none. The two halves share no state; what they have in common is the fixture
 * reader.
 */
#include "SkerrowKit/Agents/CodexConfig.h"
#include "SkerrowKit/Agents/CodexNotify.h"

#include "tests/support/TestSupport.h"

#include <nlohmann/json.hpp>

using namespace skerrow;
using State = CodexConfig::State;

namespace {

const std::string helper = "/opt/brimlet/brimlet-hook";
const std::string ours = CodexConfig::line(helper);

}  // namespace

TEST(CodexConfig, ourLineEscapesThePathAsATomlString)
{
    EXPECT_EQ(ours, R"(notify = ["/opt/brimlet/brimlet-hook", "--codex"])");
    EXPECT_EQ(CodexConfig::preview(helper), ours + "\n");

    // Quotes and backslashes, also side by side, have to survive being written and read back. That
    // the same text is outdated for helper shows that state compares the whole path, not just the
    // file name.
    for (const std::string path :
         {R"(/tmp/a "quoted" dir/brimlet-hook)", R"(/tmp/back\slash\/brimlet-hook)", R"(/tmp/both\"/brimlet-hook)"}) {
        SCOPED_TRACE(path);
        const auto installed = CodexConfig::install("", path);
        ASSERT_TRUE(installed);
        EXPECT_EQ(CodexConfig::state(*installed, path), State::connected);
        EXPECT_EQ(CodexConfig::state(*installed, helper), State::outdated);
    }
    // Each quote and each backslash of the path gets one backslash in front, so b\c becomes b\\c.
    EXPECT_EQ(CodexConfig::line(R"(/a"b\c/brimlet-hook)"), R"(notify = ["/a\"b\\c/brimlet-hook", "--codex"])");
}

TEST(CodexConfig, stateReadsOnlyTheTopLevelNotifyKey)
{
    // text is a std::string because two rows contain a NUL byte. They add it with std::string(1,
    // '\0'), since a plain literal would be cut off there on conversion.
    struct Case {
        const char* name;
        std::string text;
        State state;
    };
    // A line is ours only unindented, with the --codex flag and as the one notify at the top
    // level; any other notify there is otherNotify. Constructs over several lines make a text
    // unsupported only above the first table header, because a reader that goes by lines could
    // take a line inside them for a key or a header. The byte C3 begins a two-byte UTF-8
    // character, which 28 cannot complete.
    const Case cases[] = {
        {"empty", "", State::notConnected},
        {"fixture without notify", test::readFixture("Agents/codex/config.toml"), State::notConnected},
        {"ours", ours + "\nmodel = \"o3\"\n", State::connected},
        {"ours after other keys", "model = \"o3\"\n" + ours + "\n", State::connected},
        {"ours of another place", R"(notify = ["/Applications/Brimlet.app/Contents/MacOS/brimlet-hook", "--codex"])",
         State::outdated},
        {"ours by the former name", R"(notify = ["/opt/skerrow/skerrow-hook", "--codex"])", State::outdated},
        {"another program", "notify = [\"notify-send\", \"Codex\"]\n", State::otherNotify},
        {"quoted key", "\"notify\" = [\"x\"]\n", State::otherNotify},
        {"dotted key", "notify.program = \"x\"\n", State::otherNotify},
        {"two lines of ours", ours + "\n" + ours + "\n", State::otherNotify},
        {"indented line of ours", "  " + ours + "\n", State::otherNotify},
        {"ours without the flag", R"(notify = ["/opt/brimlet/brimlet-hook"])", State::otherNotify},
        {"a notify table below ours", ours + "\n[notify]\nprogram = \"x\"\n", State::otherNotify},
        {"a notify array of tables", "[[notify]]\nprogram = \"x\"\n", State::otherNotify},
        {"a notify subtable", "[ 'notify'.x ]\n", State::otherNotify},
        {"notify only in a profile", "[profiles.x]\nnotify = [\"x\"]\n", State::notConnected},
        {"notifier is another key", "notifier = 1\n", State::notConnected},
        {"a header with a comment ends the top level", "[tui] # ui\nnotify = [\"x\"]\n", State::notConnected},
        {"carriage returns", ours + "\r\n", State::unsupported},
        {"byte-order mark", "\xEF\xBB\xBF" + ours + "\n", State::unsupported},
        {"multi-line array", "notify = [\n  \"x\",\n]\n", State::unsupported},
        {"multi-line inline table", "tui = { a = 1,\n b = 2 }\n", State::unsupported},
        {"multi-line string", "instructions = \"\"\"\nBe brief.\n\"\"\"\n", State::unsupported},
        {"multi-line literal string", "instructions = '''\nBe brief.\n'''\n", State::unsupported},
        {"multi-line constructs below the top level", "[profiles.x]\nlist = [\n 1,\n]\ntext = '''\nx\n'''\n",
         State::notConnected},
        {"one-line array", "trust = [\"/home/dev\"] # ok\n", State::notConnected},
        {"tabs", ours + "\nmodel\t= \"o3\"\t# ok\n", State::connected},
        // No text Codex reads: our line in it does nothing.
        {"binary garbage after ours", ours + "\n\x89PNG\x1A\x0A" + std::string(1, '\0') + "\xFF\xD8",
         State::unsupported},
        {"a NUL after ours", ours + "\n" + std::string(1, '\0'), State::unsupported},
        {"bytes that are no UTF-8", ours + "\nmodel = \"\xC3\x28\"\n", State::unsupported},
        {"a control character", ours + "\nmodel = \"\x1B[31mo3\"\n", State::unsupported},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CodexConfig::state(c.text, helper), c.state);
        // isEditable must agree with state: just the unsupported texts are not editable, while one
        // with another program's notify is.
        const bool editable = c.state != State::unsupported;
        EXPECT_EQ(CodexConfig::isEditable(c.text), editable);
        // Another program's notify, and what this editor does not handle, are never changed.
        if (c.state == State::otherNotify || c.state == State::unsupported) {
            EXPECT_EQ(CodexConfig::install(c.text, helper), std::nullopt);
        }
        // uninstall is checked for unsupported texts only, since rows of otherNotify can still
        // contain a line of ours.
        if (c.state == State::unsupported) {
            EXPECT_EQ(CodexConfig::uninstall(c.text), std::nullopt);
        }
    }
}

TEST(CodexConfig, installPutsOurLineFirstAndUninstallGivesTheFileBackByteForByte)
{
    const std::string user = test::readFixture("Agents/codex/config.toml");
    const auto installed = CodexConfig::install(user, helper);
    ASSERT_TRUE(installed);
    // The line goes to the very top, since below a table header it would be a key of that table.
    EXPECT_EQ(*installed, ours + "\n" + user);
    EXPECT_EQ(CodexConfig::state(*installed, helper), State::connected);
    EXPECT_EQ(CodexConfig::install(*installed, helper), installed) << "installing twice changes nothing";
    EXPECT_EQ(CodexConfig::uninstall(*installed), user);

    // A file that starts with a table still gets a top-level line.
    const std::string tables = "[model_providers.local]\nbase_url = \"http://127.0.0.1:11434/v1\"\n";
    EXPECT_EQ(CodexConfig::state(*CodexConfig::install(tables, helper), helper), State::connected);

    EXPECT_EQ(CodexConfig::install("", helper), ours + "\n");
    // The line feed goes together with the line, so a file that held nothing else ends up empty.
    EXPECT_EQ(CodexConfig::uninstall(ours + "\n"), "");
    EXPECT_EQ(CodexConfig::uninstall(ours), "") << "a last line without its line feed";
    // nullopt is not the same as an empty result: here it means there was nothing to remove, while
    // the empty text above is a file to write.
    EXPECT_EQ(CodexConfig::uninstall(user), std::nullopt) << "no line of ours";
    EXPECT_EQ(CodexConfig::uninstall("notify = [\"notify-send\"]\n"), std::nullopt);
}

TEST(CodexConfig, anOutdatedLineIsReplacedAndEveryOtherLineStays)
{
    const std::string old = R"(notify = ["/old/place/skerrow-hook", "--codex"])";
    // The old line sits in the middle of the top-level keys. Its replacement goes to the top and
    // not into the gap, and the blank line above it and the comment below it stay.
    const std::string text = "model = \"o3\"\n\n" + old + "\n# keep me\n[profiles.x]\nmodel = \"o4\"\n";
    EXPECT_EQ(CodexConfig::state(text, helper), State::outdated);
    EXPECT_EQ(CodexConfig::install(text, helper),
              ours + "\nmodel = \"o3\"\n\n# keep me\n[profiles.x]\nmodel = \"o4\"\n");
    // Only the first top-level line of ours goes; one below a table is another key of that table.
    EXPECT_EQ(CodexConfig::uninstall("[x]\n" + ours + "\n"), std::nullopt);
}

TEST(CodexConfig, topLevelEndsAtTheFirstTableHeader)
{
    // Indentation, blanks inside the brackets and a quoted name do not keep the third line from
    // being a header. The header itself is left out along with what follows it.
    const std::vector<std::string_view> lines = {"a = 1", "", "  [ 'quoted' ]  ", "b = 2"};
    EXPECT_EQ(CodexConfig::topLevel(lines), (std::vector<std::string_view>{"a = 1", ""}));
    const std::vector<std::string_view> notHeaders = {"[1]", "[]", "x = 1"};
    EXPECT_EQ(CodexConfig::topLevel(notHeaders), notHeaders) << "a header name starts with a letter, _ or a quote";
    // A letter outside ASCII starts a header name too, so the top level ends before the first
    // line.
    EXPECT_EQ(CodexConfig::topLevel({"[é]", "x"}).size(), 0u);
}

TEST(CodexNotify, aFinishedTurnBecomesAStopOfItsThread)
{
    const auto event = CodexNotify::hookEvent(test::readFixture("Agents/codex/notify-agent-turn-complete.json"));
    ASSERT_TRUE(event);
    EXPECT_THAT(*event, test::EqualsJSON(R"({"hook_event_name":"Stop",)"
                                         R"("session_id":"codex-0199a213-81c0-7800-8aa1-bbab2a035a53",)"
                                         R"("cwd":"/home/dev/shop-api"})"));
    // hookEvent puts codex- before the thread id, and isCodex tells these sessions from those of
    // other agents by it.
    EXPECT_TRUE(CodexNotify::isCodex("codex-1"));
    EXPECT_FALSE(CodexNotify::isCodex("cursor-1"));
}

TEST(CodexNotify, theInteractiveTitleTurnMakesNoSession)
{
    // One prompt in the real interactive Codex: its own turn, then a hidden one of another thread for the title.
    const auto turn = CodexNotify::hookEvent(
        test::readFixture("other-agents/codex/events/notify.agent-turn-complete.tui.json"));
    ASSERT_TRUE(turn);
    EXPECT_THAT(*turn, test::EqualsJSON(R"({"hook_event_name":"Stop",)"
                                        R"("session_id":"codex-01a27c5f-87c0-7b62-a81e-9804a12cfabd",)"
                                        R"("cwd":"/home/tester/project"})"));
    // The title turn is reported as finished like a real one, but under another thread id, so
    // letting it through would show a second session for one prompt.
    EXPECT_FALSE(CodexNotify::hookEvent(
        test::readFixture("other-agents/codex/events/notify.agent-turn-complete.title-thread.tui.json")));
    EXPECT_TRUE(
        CodexNotify::hookEvent(test::readFixture("other-agents/codex/events/notify.agent-turn-complete.exec.json")));

    // The user's own words alone, however they begin, are a turn of theirs.
    const std::string asked = R"({"type":"agent-turn-complete","thread-id":"t1","client":"codex-tui",)"
                              R"("input-messages":["Generate a concise, single-line task title for me"]})";
    EXPECT_TRUE(CodexNotify::hookEvent(asked));
}

TEST(CodexNotify, idsKeepLettersDigitsAndHyphensOrFallBackToTheFolder)
{
    // Without a thread id the folder stands in for it, so turns in the same folder share one
    // session id.
    const std::string folderID = "codex-dir-" + CodexNotify::fnv1a("/w");
    // A sessionID of nullopt means that no event is expected, and cwd is then not compared.
    struct Case {
        const char* name;
        std::string notification;
        std::optional<std::string> sessionID;
        std::string cwd;
    };
    // A thread id that is missing or no string falls back to the folder. One that is there but
    // empty, or has nothing left after filtering like "/._ ", gives no event. Dropped characters
    // are not replaced, so a/b.c d_e-1 becomes abcde-1, and the limit of 80 does not count the
    // codex- prefix.
    const Case cases[] = {
        {"thread id", R"({"type":"agent-turn-complete","thread-id":"t-1","cwd":"/w"})", "codex-t-1", "/w"},
        {"other characters dropped", R"({"type":"agent-turn-complete","thread-id":"a/b.c d_e-1"})", "codex-abcde-1",
         ""},
        {"letters of any script", R"({"type":"agent-turn-complete","thread-id":"sessão-日本-٣"})",
         "codex-sessão-日本-٣", ""},
        {"no thread id: the folder's hash", R"({"type":"agent-turn-complete","cwd":"/w"})", folderID, "/w"},
        {"an empty thread id does not fall back", R"({"type":"agent-turn-complete","thread-id":"","cwd":"/w"})",
         std::nullopt, ""},
        {"nothing usable left", R"({"type":"agent-turn-complete","thread-id":"/._ ","cwd":"/w"})", std::nullopt, ""},
        {"no id, no folder", R"({"type":"agent-turn-complete"})", std::nullopt, ""},
        {"a thread id of another type", R"({"type":"agent-turn-complete","thread-id":7,"cwd":"/w"})", folderID, "/w"},
        {"a long id is cut to 80", R"({"type":"agent-turn-complete","thread-id":")" + std::string(100, 'x') + "\"}",
         "codex-" + std::string(80, 'x'), ""},
        {"another notification", R"({"type":"approval-requested","thread-id":"t-1"})", std::nullopt, ""},
        {"no type", R"({"thread-id":"t-1"})", std::nullopt, ""},
        {"not an object", R"(["agent-turn-complete"])", std::nullopt, ""},
        {"not JSON", "agent-turn-complete", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto event = CodexNotify::hookEvent(c.notification);
        // ASSERT and not EXPECT: once it holds, event and sessionID are both set or both empty, so
        // the one check below covers both dereferences.
        ASSERT_EQ(event.has_value(), c.sessionID.has_value());
        if (!event) continue;
        const auto parsed = nlohmann::json::parse(*event);
        EXPECT_EQ(parsed["session_id"], *c.sessionID);
        // A notification without a folder still gives a cwd member, with empty text.
        EXPECT_EQ(parsed["cwd"], c.cwd);
        EXPECT_EQ(parsed["hook_event_name"], "Stop");
        // Three members and no more, so nothing else from the notification slips into the event.
        EXPECT_EQ(parsed.size(), 3u);
    }
}

TEST(CodexNotify, theFolderHashIsFnv1aInLowercaseHex)
{
    // With no byte to mix in, the result is the start value of 64-bit FNV-1a itself.
    EXPECT_EQ(CodexNotify::fnv1a(""), "cbf29ce484222325");
    EXPECT_EQ(CodexNotify::fnv1a("a"), "af63dc4c8601ec8c");
    EXPECT_EQ(CodexNotify::fnv1a("foobar"), "85944171f73967e8");
    EXPECT_EQ(CodexNotify::fnv1a("/w"), CodexNotify::fnv1a("/w"));
}
