/*
 * Pins down how the helper's hook entries and status line are put into and taken out of a JSON
 * settings file. The JSON cases build a settings text, pass it through the install and uninstall
 * calls and compare the parsed result as a whole, so a lost or extra member fails too. ourHooks
 * supplies the expected hooks object for them, and failureOf turns a thrown Failure into a value
 * to compare. The last cases cover the choice of a backup, loading, and the cycle of read, edit,
 * backup and save, with in-memory pairs and callbacks in place of real files.
 */
#include "SkerrowKit/Agents/ClaudeHookSettings.h"

#include "tests/support/TestSupport.h"

#include <nlohmann/json.hpp>

using namespace skerrow;
using nlohmann::json;
namespace Settings = ClaudeHookSettings;

namespace {

const std::string helper = "/opt/brimlet/brimlet-hook";
// Has to stay below helper: globals of one file are initialised in the order of their definition.
const std::string ours = Settings::command(helper);

/// What install writes into an empty file for `command`.
json ourHooks(const std::string& command)
{
    // nlohmann::json turns a braced list of pairs that start with a string into an object, so
    // json::array is spelled out wherever a list of groups or entries is meant.
    const json plain = json::array({{{"hooks", json::array({{{"command", command}, {"type", "command"}}})}}});
    // A json copy is deep, so the matcher added to tool leaves plain as it is, and permission then
    // takes the matcher along.
    json tool = plain;
    tool[0]["matcher"] = "*";
    json permission = tool;
    // The timeout belongs to the entry inside the group, the matcher above to the group itself.
    permission[0]["hooks"][0]["timeout"] = 150;
    // The tests compare this object as a whole, so an event that install gains or loses has to
    // change here too.
    return {
        {"SessionStart", plain}, {"UserPromptSubmit", plain},       {"PreToolUse", tool},
        {"PostToolUse", tool},   {"PostToolUseFailure", tool},      {"Notification", plain},
        {"Stop", plain},         {"SubagentStop", plain},           {"PreCompact", plain},
        {"SessionEnd", plain},   {"PermissionRequest", permission}, {"StopFailure", plain},
    };
}

// Comparing parsed values ignores whitespace and member order; cases that care about the exact
// bytes compare strings instead.
json parsed(const std::string& text) { return json::parse(text); }

// Runs edit and gives back the Failure it threw, or nullopt if it returned normally. Other
// exceptions pass through and fail the test, so they are not mistaken for an expected refusal.
template <typename Edit>
std::optional<Settings::Failure> failureOf(Edit edit)
{
    try {
        edit();
    } catch (Settings::Failure failure) {
        return failure;
    }
    return std::nullopt;
}

}  // namespace

TEST(ClaudeHookSettings, commandsQuoteThePathSoTheShellGivesItBack)
{
    // The ending || true gives the command status 0 even if the helper is missing or fails, and
    // 2>/dev/null hides what it writes to standard error.
    EXPECT_EQ(ours, "'/opt/brimlet/brimlet-hook' 2>/dev/null || true");
    EXPECT_EQ(Settings::statusLineCommand(helper), "'/opt/brimlet/brimlet-hook' --statusline 2>/dev/null || true");

    // Single quotes cannot contain a single quote, so the quoting closes before it, adds an
    // escaped one and opens again.
    const std::string awkward = "/tmp/it's here/brimlet-hook";
    EXPECT_EQ(Settings::command(awkward), "'/tmp/it'\\''s here/brimlet-hook' 2>/dev/null || true");
    EXPECT_EQ(Settings::firstShellWord(Settings::command(awkward)), awkward);
    EXPECT_EQ(Settings::firstShellWord(Settings::statusLineCommand(awkward)), awkward);
}

TEST(ClaudeHookSettings, firstShellWordReadsLikeTheShell)
{
    struct Case {
        const char* command;
        const char* word;
    };
    // A backslash outside quotes goes and keeps the character after it, while inside single quotes
    // it stays. Quoted and bare pieces that touch form one word, so pre'fix 'post gives prefix
    // post. Broken input still gives a word: an unclosed quote runs to the end, and a lone last
    // backslash disappears.
    const Case cases[] = {
        {"", ""},
        {" \t /bin/hook --flag", "/bin/hook"},
        {"\"/a b/hook\" x", "/a b/hook"},
        {"/a\\ b/hook x", "/a b/hook"},
        {"'/a\\b' x", "/a\\b"},
        {"\"a\\\"b\" x", "a\"b"},
        {"pre'fix 'post rest", "prefix post"},
        {"'' rest", ""},
        {"line\nfeed more", "line\nfeed"},
        {"'unclosed quote", "unclosed quote"},
        {"trailing\\", "trailing"},
        {"a \u0301b c", "a \u0301b"},  // a blank with a combining mark is another character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(Settings::firstShellWord(c.command), c.word);
    }
}

TEST(ClaudeHookSettings, installIntoNothingWritesExactlyOurGroups)
{
    // An absent file, an empty one and one of whitespace are different values of Bytes, and each
    // must count as empty settings rather than as broken JSON.
    for (const Settings::Bytes& empty : {Settings::Bytes(), Settings::Bytes(""), Settings::Bytes(" \n\t\r\n")}) {
        const std::string written = Settings::install(empty, ours);
        EXPECT_EQ(parsed(written), json({{"hooks", ourHooks(ours)}}));
        EXPECT_EQ(written.back(), '\n');
        // JSON may also write a slash with a backslash before it, and both forms parse to the same
        // value, so only a search in the raw text can tell them apart.
        EXPECT_NE(written.find("\"'/opt/brimlet/brimlet-hook' 2>/dev/null || true\""), std::string::npos)
            << "slashes are written as they are";
        EXPECT_TRUE(Settings::isInstalled(written));
        EXPECT_TRUE(Settings::isUpToDate(written, ours));
    }
    // The preview has to match, byte for byte, what an install into an absent file writes.
    EXPECT_EQ(Settings::preview(ours), Settings::install(std::nullopt, ours));
}

TEST(ClaudeHookSettings, filesItCannotUnderstandAreRefusedAndHoldNothingOfOurs)
{
    const std::string array = "[{\"hooks\": {}}]";
    EXPECT_EQ(failureOf([&] { Settings::install(array, ours); }), Settings::Failure::notAnObject);
    EXPECT_EQ(failureOf([&] { Settings::uninstall(array); }), Settings::Failure::notAnObject);
    EXPECT_EQ(failureOf([&] { Settings::installStatusLine(array, ours); }), Settings::Failure::notAnObject);
    // A bare number or string is valid JSON, yet it gives a ParseError like malformed text; of
    // these inputs only the array above gives notAnObject.
    for (const char* text : {"{\"hooks\": ", "not json", "3", "\"text\""}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Settings::install(std::string(text), ours), Settings::ParseError);
        EXPECT_THROW(Settings::uninstallStatusLine(std::string(text)), Settings::ParseError);
        // The queries do not throw where the edits do: text they cannot read counts as holding
        // nothing of ours.
        EXPECT_FALSE(Settings::isInstalled(std::string(text)));
        EXPECT_FALSE(Settings::isUpToDate(std::string(text), ours));
        EXPECT_EQ(Settings::statusLineState(std::string(text)), Settings::StatusLineState::none);
    }
    EXPECT_FALSE(Settings::isInstalled(array));
    EXPECT_FALSE(Settings::object(std::string(" ")));
}

TEST(ClaudeHookSettings, installKeepsEverythingElseAndGoesAfterOtherToolsTwiceTheSame)
{
    const json other = {{"hooks", json::array({{{"command", "/usr/local/bin/notify-done"}, {"type", "command"}}})}};
    // The numbers list takes each kind of JSON scalar but text through the round trip, with one
    // integer too large for 32 bits. Odd is an event whose value is no list, which install must
    // leave alone.
    const json before = {
        {"model", "opus"},
        {"env", {{"A", "1"}}},
        {"numbers", json::array({1, -2, 3.25, 12345678901234LL, nullptr, true, false})},
        {"hooks", {{"Stop", json::array({other})}, {"CustomEvent", json::array({other})}, {"Odd", 7}}},
    };
    const std::string once = Settings::install(before.dump(), ours);
    json expected = before;
    // update replaces whole members by key, so Stop loses the other tool's group here and gets it
    // back on the next line, with ours behind it. CustomEvent and Odd are no keys of ourHooks and
    // stay.
    expected["hooks"].update(ourHooks(ours));
    expected["hooks"]["Stop"] = json::array({other, ourHooks(ours)["Stop"][0]});
    EXPECT_EQ(parsed(once), expected);
    // Compared as text, so a second install may neither add a group nor change a byte.
    EXPECT_EQ(Settings::install(once, ours), once);
}

TEST(ClaudeHookSettings, installReplacesOlderEntriesOfOursInsteadOfAddingASecondSet)
{
    const std::string moved = Settings::install(std::nullopt, Settings::command("/old/place/brimlet-hook"));
    json legacy = parsed(moved);
    // This entry has another file name and neither quotes nor redirection, yet it must be
    // recognised as ours, or the update would leave it beside the new one.
    legacy["hooks"]["Stop"][0]["hooks"][0]["command"] = "/Applications/Old.app/Contents/MacOS/skerrow-hook";
    EXPECT_TRUE(Settings::isInstalled(legacy.dump()));
    EXPECT_FALSE(Settings::isUpToDate(legacy.dump(), ours));

    const std::string updated = Settings::install(legacy.dump(), ours);
    EXPECT_EQ(parsed(updated), json({{"hooks", ourHooks(ours)}}));
    EXPECT_TRUE(Settings::isUpToDate(updated, ours));
}

TEST(ClaudeHookSettings, anInstallWithoutTheFailedTurnHookIsBroughtUpToDateAndNothingElseMoves)
{
    // What earlier versions wrote: every event but StopFailure, beside another tool's Stop hook.
    const json other = {{"hooks", json::array({{{"command", "/usr/local/bin/notify-done"}, {"type", "command"}}})}};
    json earlier = parsed(Settings::install(std::nullopt, ours));
    earlier["hooks"].erase("StopFailure");
    // The other tool's group goes in front, the order that install itself produces, so the update
    // has no reason to reorder Stop.
    earlier["hooks"]["Stop"].insert(earlier["hooks"]["Stop"].begin(), other);
    EXPECT_TRUE(Settings::isInstalled(earlier.dump()));
    EXPECT_FALSE(Settings::isUpToDate(earlier.dump(), ours));

    const json updated = parsed(Settings::install(earlier.dump(), ours));
    EXPECT_TRUE(Settings::isUpToDate(updated.dump(), ours));
    json expected = earlier;
    expected["hooks"]["StopFailure"] = ourHooks(ours)["StopFailure"];
    EXPECT_EQ(updated, expected);
}

TEST(ClaudeHookSettings, installReplacesOnlyWhatItMustWriteTo)
{
    EXPECT_EQ(parsed(Settings::install(std::string("{\"hooks\": \"text\"}"), ours)), json({{"hooks", ourHooks(ours)}}));
    // Stop holds text where install needs a list, so it gives way. Elsewhere is just as odd, but
    // install writes nothing under that name and keeps it.
    const json mixed = {{"hooks", {{"Stop", "not groups"}, {"Elsewhere", "kept"}}}};
    json expected = {{"hooks", ourHooks(ours)}};
    expected["hooks"]["Elsewhere"] = "kept";
    EXPECT_EQ(parsed(Settings::install(mixed.dump(), ours)), expected);
}

TEST(ClaudeHookSettings, removeOursTakesOnlyOurEntries)
{
    const json otherEntry = {{"command", "/usr/bin/other-tool --x"}, {"type", "command"}};
    const json ourEntry = {{"command", ours}, {"type", "command"}};
    const json envEntry = {{"command", "/usr/bin/env brimlet-hook"}, {"type", "command"}};  // names it second
    // PreToolUse loses one entry but keeps its group and matcher. In Stop our entry was the last
    // one, so the emptied group goes and then the event itself. SessionEnd loses only its second
    // group, because the hooks of the first are no list. An entry without a command, as in
    // Notification, is not ours.
    const json hooks = {
        {"PreToolUse", json::array({{{"matcher", "Bash"}, {"hooks", json::array({ourEntry, otherEntry})}}})},
        {"Stop", json::array({{{"hooks", json::array({ourEntry})}}})},
        {"Notification", json::array({{{"hooks", json::array({envEntry, {{"type", "command"}}})}}})},
        {"SessionEnd", json::array({{{"hooks", "odd"}}, {{"hooks", json::array({ourEntry})}}})},
        {"PreCompact", json::array({1, 2})},
        {"Custom", "text"},
    };
    // hooks is const, and operator[] on a const json needs a key that exists, as Notification
    // does.
    const json expected = {
        {"PreToolUse", json::array({{{"matcher", "Bash"}, {"hooks", json::array({otherEntry})}}})},
        {"Notification", hooks["Notification"]},
        {"SessionEnd", json::array({{{"hooks", "odd"}}})},
        {"PreCompact", json::array({1, 2})},
        {"Custom", "text"},
    };
    EXPECT_EQ(Settings::removeOurs(hooks), expected);
}

TEST(ClaudeHookSettings, uninstallTakesTheHooksMemberAwayWhenOnlyOursWereThere)
{
    // Hooks and status line are both installed to show that uninstall takes only the hooks; the
    // status line has its own uninstallStatusLine.
    json settings = parsed(
        Settings::installStatusLine(Settings::install(std::nullopt, ours), Settings::statusLineCommand(helper)));
    settings["model"] = "sonnet";
    const json after = parsed(Settings::uninstall(settings.dump()));
    EXPECT_EQ(after, json({{"model", "sonnet"}, {"statusLine", settings["statusLine"]}}));
    EXPECT_FALSE(Settings::isInstalled(after.dump()));
    // A hooks member that is a list holds nothing of ours and is kept, not dropped as a leftover.
    EXPECT_EQ(parsed(Settings::uninstall(std::string("{\"hooks\": [1]}"))), json({{"hooks", json::array({1})}}));
}

TEST(ClaudeHookSettings, upToDateNeedsEveryEventWithTheExactCommand)
{
    const json full = parsed(Settings::install(std::nullopt, ours));
    // Three ways to fall short: an event is gone, its list is empty, or one command names another
    // path. The remaining events still hold our entries, so isInstalled stays true for all three.
    json missing = full;
    missing["hooks"].erase("SessionEnd");
    json empty = full;
    empty["hooks"]["PreCompact"] = json::array();
    json otherText = full;
    otherText["hooks"]["Stop"][0]["hooks"][0]["command"] = Settings::command("/moved/brimlet-hook");
    for (const json& settings : {missing, empty, otherText}) {
        EXPECT_FALSE(Settings::isUpToDate(settings.dump(), ours)) << settings.dump();
        EXPECT_TRUE(Settings::isInstalled(settings.dump()));
    }
    // The matcher is no part of the check: a group without it is still up to date as long as its
    // command is the exact text.
    json noMatcher = full;
    noMatcher["hooks"]["PreToolUse"][0].erase("matcher");
    EXPECT_TRUE(Settings::isUpToDate(noMatcher.dump(), ours));
}

TEST(ClaudeHookSettings, statusLineIsOursOnlyByItsCommand)
{
    using State = Settings::StatusLineState;
    struct Case {
        const char* settings;
        State state;
    };
    // Only a missing statusLine is none; one without a command, or one that is plain text, counts
    // as someone else's. Ours is told by the program's file name, in whatever folder and with or
    // without quotes. The checks below pick rows 3 and 4 by index, so new rows belong at the end.
    const Case cases[] = {
        {"{}", State::none},
        {"{\"statusLine\": {\"type\": \"command\"}}", State::someoneElses},
        {"{\"statusLine\": \"text\"}", State::someoneElses},
        {"{\"statusLine\": {\"command\": \"~/bin/my-line.sh\"}}", State::someoneElses},
        {"{\"statusLine\": {\"command\": \"/somewhere/brimlet-hook --statusline\"}}", State::ours},
        {"{\"statusLine\": {\"command\": \"'/old/skerrow-hook' --statusline\"}}", State::ours},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        EXPECT_EQ(Settings::statusLineState(std::string(c.settings)), c.state);
    }
    const std::string line = Settings::statusLineCommand(helper);
    const json written = parsed(Settings::installStatusLine(std::string(cases[4].settings), line));
    EXPECT_EQ(written, json({{"statusLine", {{"command", line}, {"padding", 0}, {"type", "command"}}}}));
    EXPECT_EQ(parsed(Settings::uninstallStatusLine(written.dump())), json::object());

    EXPECT_EQ(failureOf([&] { Settings::installStatusLine(std::string(cases[3].settings), line); }),
              Settings::Failure::statusLineTaken);
    // Where the install throws, the uninstall gives someone else's line back unchanged.
    EXPECT_EQ(parsed(Settings::uninstallStatusLine(std::string(cases[3].settings))), parsed(cases[3].settings));
}

TEST(ClaudeHookSettings, restorableBackupIsTheNewestWithoutOurEntries)
{
    const std::string installed = Settings::install(std::nullopt, ours);
    const std::string prefix = "settings.json.skerrow-backup-2026-03-09T14-05-";
    // The names differ only in their seconds, so their text order is their order in time. 29Z is
    // the newest but holds our entries, so 28Z wins; its text need not even be JSON. The pairs are
    // shuffled so that taking the first or the last one fails.
    EXPECT_EQ(Settings::restorableBackup({{prefix + "27Z", "{}"},
                                          {prefix + "29Z", installed},
                                          {prefix + "28Z", "not json"},
                                          {prefix + "26Z", "{\"model\": \"x\"}"}}),
              prefix + "28Z");
    EXPECT_EQ(Settings::restorableBackup({{prefix + "27Z", installed}}), std::nullopt);
    EXPECT_EQ(Settings::restorableBackup({}), std::nullopt);
}

TEST(ClaudeHookSettings, loadTurnsAnyReadFailureIntoUnreadable)
{
    // With false the reader must not run at all: its exception would come out as a Failure instead
    // of the expected nullopt.
    EXPECT_EQ(Settings::load(false, []() -> std::string { throw std::runtime_error("never called"); }), std::nullopt);
    EXPECT_EQ(Settings::load(true, [] { return std::string("{}"); }), Settings::Bytes("{}"));
    EXPECT_EQ(failureOf([] { Settings::load(true, []() -> std::string { throw std::runtime_error("EACCES"); }); }),
              Settings::Failure::unreadable);
}

TEST(ClaudeHookSettings, applyEditWritesOnlyWhatItEditedAndOnlyAfterTheBackup)
{
    // reads also numbers the reads for the reading callback. order records backups and saves only,
    // so an empty order means that nothing was written.
    struct Calls {
        int reads = 0, edits = 0;
        std::vector<std::string> order;
    };
    // Runs applyEdit with callbacks that note their calls. reading gets the number of the read,
    // from 0, and can so change the file between two reads; saveRefusals is how many saves report
    // that the file was overtaken.
    const auto run = [](Calls& calls, std::function<Settings::Bytes(int)> reading, bool backupFails = false,
                        int saveRefusals = 0) {
        Settings::applyEdit([&] { return reading(calls.reads++); },
                            [&](const Settings::Bytes& bytes) {
                                ++calls.edits;
                                return bytes.value_or("none") + "+edit";
                            },
                            [&](const Settings::Bytes& bytes) {
                                calls.order.push_back("backup " + bytes.value_or("none"));
                                if (backupFails) throw std::runtime_error("full disk");
                            },
                            [&](const std::string& bytes) {
                                calls.order.push_back("save " + bytes);
                                // The count drops with each save: starting at 1, the first save
                                // sees 1 and is refused, the second sees 0 and is accepted.
                                return saveRefusals-- <= 0;
                            });
    };

    // Every read differs from the one before, so the check after the edit fails each time. Three
    // attempts of two reads and one edit make 6 reads and 3 edits, and then it gives up.
    Calls restless;
    EXPECT_EQ(failureOf([&] { run(restless, [](int n) { return std::to_string(n); }); }),
              Settings::Failure::changedDuringEdit);
    EXPECT_EQ(restless.reads, 6);
    EXPECT_EQ(restless.edits, 3);
    EXPECT_TRUE(restless.order.empty());

    Calls absent;
    // Absent on both reads counts as unchanged, and the backup callback is still called, with
    // nullopt.
    run(absent, [](int) { return std::nullopt; });
    EXPECT_EQ(absent.order, (std::vector<std::string>{"backup none", "save none+edit"}));

    Calls settles;  // changed once under the first edit, then still
    // Reads 0 and 1 differ, which drops the first edit before its backup; reads 2 and 3 agree on
    // b.
    run(settles, [](int n) { return n == 0 ? Settings::Bytes("a") : Settings::Bytes("b"); });
    EXPECT_EQ(settles.order, (std::vector<std::string>{"backup b", "save b+edit"}));
    EXPECT_EQ(settles.reads, 4);

    // The file changed after all just before the rename: the save wrote nothing and the edit starts again.
    Calls overtaken;
    // Reads 0 and 1 agree on a, so a is backed up before its save is refused. The next attempt
    // finds b and must back that up as well before saving.
    run(
        overtaken, [](int n) { return Settings::Bytes(n < 2 ? "a" : "b"); }, false, 1);
    EXPECT_EQ(overtaken.order, (std::vector<std::string>{"backup a", "save a+edit", "backup b", "save b+edit"}));
    // Refused saves use up the attempts too: after the third one the edit is given up.
    Calls alwaysOvertaken;
    EXPECT_EQ(failureOf([&] {
                  run(
                      alwaysOvertaken, [](int) { return Settings::Bytes("a"); }, false, 3);
              }),
              Settings::Failure::changedDuringEdit);
    EXPECT_EQ(alwaysOvertaken.edits, 3);

    // A failed backup has to end the edit before the save, or the old content would be overwritten
    // without a copy. Its own exception reaches the caller.
    Calls failing;
    EXPECT_THROW(run(
                     failing, [](int) { return Settings::Bytes("x"); }, true),
                 std::runtime_error);
    EXPECT_EQ(failing.order, std::vector<std::string>{"backup x"});

    Calls unreadable;
    EXPECT_EQ(failureOf([&] { run(unreadable, [](int) -> Settings::Bytes { throw Settings::Failure::unreadable; }); }),
              Settings::Failure::unreadable);
    EXPECT_EQ(unreadable.edits, 0);
}
