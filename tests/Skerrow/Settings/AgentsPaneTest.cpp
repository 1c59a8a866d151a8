/*
 * Drives the agents page of the settings window through its QML items and models, then checks the
 * outcome on disk, in the keyring, on the clipboard and at a local HTTPS server. The
 * AgentsPaneTest fixture lays out a home folder with agent files; its tests open the page, press
 * buttons in the rows and sheets, and often compare whole files byte for byte. What is drawn can
 * lag behind a click or a file read, so the tests poll with waitUntil before they look at such
 * items. The PhonePushSection tests build their own harness because they choose its secret store.
 * Warnings from the view fail a test as well: in TearDown for the fixture, in a closing loop for
 * the phone push tests.
 */
#include "Skerrow/Platform/LibsecretStore.h"
#include "Skerrow/Settings/AgentsPaneModel.h"
#include "SkerrowKit/Agents/ClaudeHookSettings.h"
#include "SkerrowKit/Agents/CodexConfig.h"
#include "SkerrowKit/Agents/CopilotHooks.h"
#include "SkerrowKit/Agents/CursorHooks.h"
#include "SkerrowKit/Agents/GeminiHookSettings.h"
#include "SkerrowKit/Agents/OpenCodePlugin.h"
#include "SkerrowKit/Agents/VPSBridge.h"
#include "SkerrowKit/Island/AppModule.h"

#include "tests/Skerrow/Settings/OtherAgentHooks.h"
#include "tests/Skerrow/Settings/SettingsWindowHarness.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/LocalHttpsServer.h"
#include "tests/support/MemorySecretStore.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/PrivateKeyring.h"
#include "tests/support/QtTestSupport.h"

#include <nlohmann/json.hpp>

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <algorithm>
#include <map>

using namespace skerrow;
using namespace skerrow::test;
using nlohmann::json;
using PhonePush::Credentials;
namespace fs = std::filesystem;

namespace {

// Tests compare the settings file with these exact bytes, so the layout counts as much as the
// content. It is already in the layout the writer produces, which is why Claude Code's sheet can
// show just the added entries instead of the whole file.
const char* const claudeSettings = "{\n  \"model\": \"x\"\n}\n";

/// Every agent's files as they are: names and bytes, our own folders left out.
std::map<std::string, std::string> agentFiles(const fs::path& home)
{
    // Keyed by full path, so two snapshots compare equal whatever order the directory iterator
    // returns the entries in.
    std::map<std::string, std::string> files;
    // The last folder is "config/opencode", without a leading dot, matching what the fixture
    // creates under home.
    for (const char* folder : {".claude", ".codex", ".gemini", ".copilot", ".cursor", "config/opencode"}) {
        if (!fs::exists(home / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(home / folder)) {
            // A folder gets a fixed marker instead of contents, so a newly made empty folder also
            // makes two snapshots differ.
            files[entry.path().string()] = entry.is_regular_file() ? readFile(entry.path()) : "<folder>";
        }
    }
    return files;
}

/// The command of our first Claude Code hook for the event, as the settings file holds it.
std::string claudeCommand(const fs::path& settings, const std::string& event)
{
    // Call this once hooks for the event are in the file: the const operator[] used below inserts
    // nothing and requires the key to exist. Text that is not valid JSON makes parse throw, which
    // fails the test.
    const json file = json::parse(readFile(settings));
    for (const auto& group : file["hooks"][event]) {
        for (const auto& hook : group["hooks"]) {
            // A hook without a command reads as an empty string, which the search below passes
            // over instead of throwing.
            const std::string command = hook.value("command", "");
            // The helper's name is matched anywhere in the command, since quoting, a folder path
            // and arguments may surround it.
            if (command.find("brimlet-hook") != std::string::npos) return command;
        }
    }
    return {};
}

// Gives each test its own harness and a home where four agents have a settings file and two have
// just a folder. The home is looked up from the environment on demand, so the helpers and the
// page's code must agree on that environment.
class AgentsPaneTest : public testing::Test {
protected:
    // The harness member is constructed before this body runs, so the environment is read with the
    // harness already in place. The files are there before a test opens the page, so its first
    // read finds them.
    AgentsPaneTest()
    {
        const fs::path home = UserFolders::fromEnvironment().home;
        writeFile(home / ".claude" / "settings.json", claudeSettings);
        writeFile(home / ".codex" / "config.toml", "model = \"o3\"\n");
        writeFile(home / ".gemini" / "settings.json", "{\"theme\": \"Default\"}\n");
        writeFile(home / ".cursor" / "hooks.json", "{\"version\": 1, \"hooks\": {}}\n");
        // Copilot and OpenCode get a folder and no file: the file written for them is entirely
        // ours, and the folder alone is enough for the row to offer a connection.
        fs::create_directories(home / ".copilot");
        fs::create_directories(home / "config" / "opencode");
    }

    // A binding error in the QML would otherwise go unnoticed while the expectations pass.
    // Failures are added one per warning, so all of them are listed.
    void TearDown() override
    {
        for (const QString& warning : SettingsWindowHarness::viewWarnings()) ADD_FAILURE() << warning.toStdString();
    }

    fs::path home() const { return UserFolders::fromEnvironment().home; }
    // Asked for anew on each call instead of being kept, because tests move to another page and
    // back. The cast gives null when the current pane is of another type, hence the assertions on
    // pane() before it is used.
    AgentsPaneModel* pane() { return qobject_cast<AgentsPaneModel*>(harness.model().pane()); }
    QQuickItem* find(const QString& name) { return findItem(harness.window().window()->contentItem(), name); }
    // The search goes through the agent's row first, because names such as "connect" and
    // "disconnect" repeat in the rows. Hidden buttons are still found, so tests check isVisible()
    // and not whether the item exists.
    QQuickItem* control(const QString& agent, const QString& name)
    {
        return findItem(findItem(harness.page(), "connection-" + agent), name);
    }
    // Reads the text from the model's rows, not from the drawn item, so it needs no wait for the
    // view. An unknown agent gives an empty string.
    QString help(const QString& agent) const
    {
        // pane() is not const, so the cast lets this read-only helper call it.
        for (const QVariant& row : const_cast<AgentsPaneTest*>(this)->pane()->connections()) {
            if (row.toMap().value("agent") == agent) return row.toMap().value("help").toString();
        }
        return {};
    }

    // A member, so no state of the window, preferences or services carries over from one test to
    // the next.
    SettingsWindowHarness harness;
};

}  // namespace

TEST_F(AgentsPaneTest, openingThePageOnlyReadsAndOffersToConnectEveryAgent)
{
    // Taken before the page opens, so anything written during opening shows up as a difference,
    // new files and folders included.
    const auto before = agentFiles(home());
    harness.open("agents");
    ASSERT_TRUE(pane());
    EXPECT_EQ(agentFiles(home()), before) << "no agent file was touched";
    for (const char* agent : {"claudeCode", "codex", "gemini", "copilot", "cursor", "openCode"}) {
        SCOPED_TRACE(agent);
        QQuickItem* connect = control(agent, "connect");
        ASSERT_TRUE(connect);
        EXPECT_TRUE(connect->isVisible());
        EXPECT_TRUE(connect->isEnabled());
        // Connect and disconnect both exist in the row and swap visibility, so the one that does
        // not apply has to be checked as hidden.
        EXPECT_FALSE(control(agent, "disconnect")->isVisible());
    }
    EXPECT_EQ(help("claudeCode"), "Liga hooks em ~/.claude/settings.json (com backup) para ver e aprovar sessões.");
}

// Follows one connection from the button to a session in the list: preview, cancel, confirm,
// backup, and then a run of the very command that was written. The file is compared after each
// step that must leave it alone.
TEST_F(AgentsPaneTest, claudeCodeIsWrittenOnlyFromItsSheetAndTheWrittenCommandReachesTheSessions)
{
    // This test alone runs a hook command and waits for the session it reports, so it alone starts
    // the sessions service.
    harness.sessions().start();
    QQuickView& view = harness.open("agents");
    const fs::path settings = home() / ".claude" / "settings.json";

    click(control("claudeCode", "connect"));
    ASSERT_TRUE(waitUntil([&] { return find("sheetTitle") && find("sheetTitle")->isVisible(); }));
    EXPECT_EQ(find("sheetTitle")->property("text").toString(), "Isto será acrescentado ao ~/.claude/settings.json");
    EXPECT_EQ(find("previewText")->property("text").toString(), harness.claudeHooks().hooksPreview());
    EXPECT_FALSE(harness.claudeHooks().hooksPreview().isEmpty());
    // lineCount counts lines as laid out, wrapped pieces included. A preview with 3 newlines must
    // therefore give 4; a 5 would mean that a long line had been wrapped and no longer looks like
    // the file's text.
    EXPECT_EQ(find("previewText")->property("lineCount").toInt(), harness.claudeHooks().hooksPreview().count('\n') + 1)
        << "no line of the JSON is broken";
    EXPECT_EQ(readFile(settings), claudeSettings) << "nothing written before the sheet's Conectar";

    QTest::keyClick(&view, Qt::Key_Escape);
    // A closed sheet may have left the item tree or merely be hidden, so both count as closed.
    ASSERT_TRUE(waitUntil([&] { return !find("sheetTitle") || !find("sheetTitle")->isVisible(); }));
    EXPECT_EQ(readFile(settings), claudeSettings) << "Escape cancels";

    click(control("claudeCode", "connect"));
    ASSERT_TRUE(waitUntil([&] { return find("sheetTitle") && find("sheetTitle")->isVisible(); }));
    // Return confirms the sheet from the keyboard, the counterpart of the Escape above.
    QTest::keyClick(&view, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return harness.claudeHooks().hooksInstalled(); }));
    EXPECT_EQ(json::parse(readFile(settings))["model"], "x") << "the user's settings stay";
    const auto names = namesIn(settings.parent_path());
    // The backup's name ends in a part that is not known here, so it is looked up by its prefix
    // among the folder's names.
    const auto backup = std::find_if(names.begin(), names.end(), [](const std::string& name) {
        return name.starts_with("settings.json.skerrow-backup-");
    });
    ASSERT_NE(backup, names.end());
    // The copy must hold the original bytes and not JSON written out again, because restoring it
    // is meant to give back the same file.
    EXPECT_EQ(readFile(settings.parent_path() / *backup), claudeSettings);
    EXPECT_EQ(help("claudeCode"), "Conectado: hooks em ~/.claude/settings.json. Desconectar tira só os do Brimlet.");
    ASSERT_TRUE(waitUntil([&] { return control("claudeCode", "disconnect")->isVisible(); }));

    // The agent runs the command through the shell, the event on its standard input.
    const std::string command = claudeCommand(settings, "SessionStart");
    ASSERT_FALSE(command.empty());
    // The command taken from the file is run, not one built in the test, so mistakes in its
    // quoting or path would show here.
    ChildProcess hook({"/bin/sh", "-c", command}, readFixture("claude-code/events/SessionStart/p_list.startup.json"));
    ASSERT_TRUE(hook.finish());
    EXPECT_EQ(hook.exitCode(), 0);
    // The event comes in from another process after the child has ended, so the list is polled.
    // Matching by id keeps any other session from satisfying the check.
    EXPECT_TRUE(waitUntil([&] {
        const auto& all = harness.sessions().sessions();
        return std::any_of(all.begin(), all.end(),
                           [](const AgentSession& s) { return s.id == "983dfa46-3586-4483-9602-e3f160c25fd9"; });
    }));
}

// Covers three ways out: restoring the backup, removing our hooks when the backup has vanished,
// and removing them without a question when there is nothing to restore.
TEST_F(AgentsPaneTest, disconnectingClaudeCodeOffersTheBackupAndFallsBackToRemovingOurHooks)
{
    harness.open("agents");
    const fs::path settings = home() / ".claude" / "settings.json";
    // Connecting through the model skips the sheet, which another test covers, and takes effect
    // before the call returns.
    pane()->connectAgent("claudeCode");
    ASSERT_TRUE(harness.claudeHooks().hooksInstalled());

    click(control("claudeCode", "disconnect"));
    ASSERT_TRUE(waitUntil([&] { return find("dialogTitle") && find("dialogTitle")->isVisible(); }));
    EXPECT_EQ(find("dialogTitle")->property("text").toString(), "Desconectar o Claude Code");
    // In this dialog choice-2 cancels and choice-1 restores the backup. The hooks must still be
    // there after the first of these.
    click(find("choice-2"));
    EXPECT_TRUE(harness.claudeHooks().hooksInstalled()) << "Cancelar does nothing";

    click(control("claudeCode", "disconnect"));
    ASSERT_TRUE(waitUntil([&] { return find("choice-1") && find("choice-1")->isVisible(); }));
    click(find("choice-1"));
    EXPECT_FALSE(harness.claudeHooks().hooksInstalled());
    // Compared as bytes: taking out the entries and writing the JSON again would not be enough to
    // prove that the backup itself was put back.
    EXPECT_EQ(readFile(settings), claudeSettings) << "the backup is back";

    // Connected again, with the backup gone by the time the user chooses: our hooks are taken out instead.
    pane()->connectAgent("claudeCode");
    // True means that a backup exists and the user still has to choose, so nothing has been
    // removed yet. False, as at the end of this test, means that the hooks are already out.
    ASSERT_TRUE(pane()->disconnectAgent("claudeCode"));
    for (const auto& name : namesIn(settings.parent_path())) {
        if (name.starts_with("settings.json.skerrow-backup-")) fs::remove(settings.parent_path() / name);
    }
    // Called directly because it stands for the answer given in the dialog. The backup is looked
    // for at this moment, not when the question was asked, so its loss in between has to be coped
    // with.
    pane()->restoreClaudeBackup();
    EXPECT_FALSE(harness.claudeHooks().hooksInstalled());
    EXPECT_EQ(json::parse(readFile(settings))["model"], "x");

    // Without a backup to offer, Desconectar acts at once.
    fs::remove(settings);
    pane()->connectAgent("claudeCode");
    ASSERT_TRUE(harness.claudeHooks().hooksInstalled());
    EXPECT_FALSE(pane()->disconnectAgent("claudeCode"));
    EXPECT_FALSE(harness.claudeHooks().hooksInstalled());
}

// Takes the preview first, connects, and compares the result with it, then disconnects from the
// row. The preview must come first, since connecting changes the file it is worked out from.
TEST_F(AgentsPaneTest, eachOtherAgentWritesExactlyWhatItsSheetShowed)
{
    harness.open("agents");
    // Gemini's and Cursor's files are one line each here, which the write spreads out: their sheets show it all.
    struct Case {
        const char* agent;
        fs::path file;
        // True when the preview is the complete file to be written; false when it is just the text
        // that goes in front of the existing contents.
        bool wholeFile;
        // True when the whole file belongs to us, in which case disconnecting deletes it instead
        // of editing it.
        bool ours;
        const char* title;
    };
    const Case cases[] = {
        {"codex", home() / ".codex" / "config.toml", false, false, "Isto será acrescentado ao ~/.codex/config.toml"},
        {"gemini", home() / ".gemini" / "settings.json", true, false, "Assim ficará o ~/.gemini/settings.json"},
        {"copilot", home() / ".copilot" / "hooks" / "brimlet.json", true, true,
         "Isto será gravado em ~/.copilot/hooks/brimlet.json"},
        {"cursor", home() / ".cursor" / "hooks.json", true, false, "Assim ficará o ~/.cursor/hooks.json"},
        {"openCode", home() / "config" / "opencode" / "plugins" / "brimlet.js", true, true,
         "Isto será gravado em ~/.config/opencode/plugins/brimlet.js"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.agent);
        const QVariantMap sheet = pane()->previewSheet(c.agent).toMap();
        EXPECT_EQ(sheet["title"].toString(), c.title);
        const std::string preview = sheet["text"].toString().toStdString();
        ASSERT_FALSE(preview.empty());
        // Copilot and OpenCode have no file yet, so they start from an empty string.
        const std::string before = fs::exists(c.file) ? readFile(c.file) : "";

        pane()->connectAgent(c.agent);
        const std::string after = readFile(c.file);
        if (c.wholeFile) {
            EXPECT_EQ(after, preview);
        } else {
            // With the fixture's Codex file, the result must be the previewed text followed
            // directly by model = "o3" and its newline. In TOML a key placed after a table header
            // would belong to that table, so the position matters.
            EXPECT_EQ(after, preview + before) << "our line first, the rest as it was";
        }
        ASSERT_TRUE(waitUntil([&] { return control(c.agent, "disconnect")->isVisible(); }));
        EXPECT_FALSE(control(c.agent, "connect")->isVisible());

        // The click acts at once here: unlike Claude Code, these agents raise no question that has
        // to be answered first.
        click(control(c.agent, "disconnect"));
        ASSERT_TRUE(waitUntil([&] { return control(c.agent, "connect")->isVisible(); }));
        if (c.ours) EXPECT_FALSE(fs::exists(c.file)) << "our own file goes";
    }
    // Disconnecting must take out the added text completely, leaving no blank line or other trace
    // in the user's file.
    EXPECT_EQ(readFile(home() / ".codex" / "config.toml"), "model = \"o3\"\n");
}

TEST_F(AgentsPaneTest, aConnectedGeminiSaysItsHooksRunOnlyInTrustedFolders)
{
    harness.open("agents");
    pane()->connectAgent("gemini");
    const QString note = "O Gemini só roda hooks nas pastas que você marcou como confiáveis; as sessões das outras "
                         "não chegam à ilha.";
    // Gemini's folder trust is on unless its own settings turn it off; the trust itself is never changed here.
    EXPECT_TRUE(help("gemini").startsWith("Conectado: hooks em ~/.gemini/settings.json."));
    EXPECT_TRUE(help("gemini").endsWith(note)) << help("gemini").toStdString();
    const fs::path file = home() / ".gemini" / "settings.json";
    // Starts from the file as connected, so our hooks stay in and folder trust is the one thing
    // that changes. The nested operator[] calls create the missing objects on the way down.
    json settings = json::parse(readFile(file));
    settings["security"]["folderTrust"]["enabled"] = false;
    writeFile(file, settings.dump());
    // The text is kept to show further down that reading the page again does not rewrite the
    // user's choice.
    const std::string off = readFile(file);
    // The page reads the file again, off the main thread, when it is shown again.
    harness.open("general");
    harness.open("agents");
    EXPECT_TRUE(waitUntil([&] { return !help("gemini").contains(note); }));
    EXPECT_EQ(readFile(file), off);
}

TEST_F(AgentsPaneTest, aGeminiFileWithCommentsSaysWhyBeforeAnythingIsPressed)
{
    const fs::path file = home() / ".gemini" / "settings.json";
    // The file has to be in place before the page opens, so that the reason appears from the first
    // read without a button being pressed.
    writeFile(file, "// mine\n{\"theme\": \"Default\"}\n");
    harness.open("agents");
    const QString why = "O settings.json do Gemini tem comentários, e gravar o arquivo os apagaria: tire os "
                        "comentários para conectar por aqui, ou adicione os hooks à mão.";
    ASSERT_TRUE(waitUntil([&] { return help("gemini") == why; })) << help("gemini").toStdString();
    EXPECT_FALSE(control("gemini", "connect")->isVisible());

    // Our hooks added by hand, comments and all, read as connected; taking them out is left to the hand too.
    const std::string byHand = "// mine\n" + GeminiHookSettings::install(
                                                 std::nullopt, GeminiHookSettings::command(BRIMLET_HOOK_PATH));
    writeFile(file, byHand);
    harness.open("general");
    harness.open("agents");
    ASSERT_TRUE(waitUntil([&] { return help("gemini").startsWith("Conectado: hooks em ~/.gemini/settings.json."); }))
        << help("gemini").toStdString();
    EXPECT_TRUE(help("gemini").contains("para desconectar, tire os hooks do Brimlet à mão."));
    // QString::contains is case sensitive by default, so the lower-case "desconectar" expected
    // above does not clash with this check for the button's label.
    EXPECT_FALSE(help("gemini").contains("Desconectar")) << "there is no such button";
    EXPECT_FALSE(control("gemini", "disconnect")->isVisible());
    EXPECT_FALSE(control("gemini", "connect")->isVisible());
    EXPECT_EQ(readFile(file), byHand);

    // Hooks by hand that run another copy's helper are there, and Gemini runs them: the row says whose they are.
    const std::string other = (home() / "old clone" / "brimlet-hook").string();
    const std::string otherByHand = "// mine\n" +
                                    GeminiHookSettings::install(std::nullopt, GeminiHookSettings::command(other));
    writeFile(file, otherByHand);
    harness.open("general");
    harness.open("agents");
    ASSERT_TRUE(waitUntil([&] { return help("gemini").contains(QString::fromStdString(other)); }))
        << help("gemini").toStdString();
    EXPECT_TRUE(help("gemini").startsWith("Os hooks em ~/.gemini/settings.json chamam outro programa"));
    EXPECT_TRUE(help("gemini").endsWith("edite-os à mão.")) << help("gemini").toStdString();
    EXPECT_FALSE(help("gemini").contains("adicione os hooks"));
    // None of the four actions may be offered, as every one of them would have to write the file
    // and lose its comment.
    for (const char* name : {"connect", "reconnect", "repoint", "disconnect"}) {
        EXPECT_FALSE(control("gemini", name)->isVisible()) << name;
    }
    EXPECT_EQ(readFile(file), otherByHand);
}

// The writers lay the whole file out anew: a file laid out otherwise is shown whole, as it will be written; one
// laid out that way only gains our entries, which is all its sheet shows.
TEST_F(AgentsPaneTest, aSheetShowsTheWholeFileWhenTheWriteChangesMoreThanOurEntries)
{
    const fs::path claude = home() / ".claude" / "settings.json";
    // The "env" object sits on one line, which the writer would spread out. The change would thus
    // reach beyond our entries, and that is what makes the sheet show the whole file.
    const std::string asClaudeWritesIt = "{\n  \"model\": \"opus\",\n  \"env\": {\"A\": \"1\"}\n}\n";
    writeFile(claude, asClaudeWritesIt);
    const fs::path gemini = home() / ".gemini" / "settings.json";
    // There are no hooks to remove here: uninstall serves to get the text into the writer's own
    // layout. That makes this the opposite case to the Claude Code file above.
    const std::string laidOut = GeminiHookSettings::uninstall(std::string(R"({"theme":"Default"})"));
    writeFile(gemini, laidOut);
    harness.open("agents");

    const QVariantMap whole = pane()->previewSheet("claudeCode").toMap();
    EXPECT_EQ(whole["title"].toString(), "Assim ficará o ~/.claude/settings.json");
    EXPECT_TRUE(whole["note"].toString().contains("ordem alfabética")) << whole["note"].toString().toStdString();
    EXPECT_FALSE(whole["note"].toString().contains("O resto do arquivo não muda"));
    EXPECT_EQ(readFile(claude), asClaudeWritesIt) << "showing writes nothing";
    pane()->connectAgent("claudeCode");
    // The shown text must equal the written file exactly, including the lines that were merely
    // laid out anew.
    EXPECT_EQ(QString::fromStdString(readFile(claude)), whole["text"].toString());

    const QVariantMap entries = pane()->previewSheet("gemini").toMap();
    EXPECT_EQ(entries["title"].toString(), "Isto será acrescentado ao ~/.gemini/settings.json");
    EXPECT_TRUE(entries["note"].toString().contains("O resto do arquivo não muda"));
    EXPECT_EQ(entries["text"].toString(),
              QString::fromStdString(GeminiHookSettings::preview(GeminiHookSettings::command(BRIMLET_HOOK_PATH))));
    pane()->connectAgent("gemini");
    const std::string written = readFile(gemini);
    EXPECT_NE(written.find("\"theme\": \"Default\""), std::string::npos);
    // Removing our entries again must give back the starting text, which proves that the write
    // altered nothing else.
    EXPECT_EQ(GeminiHookSettings::uninstall(written), laidOut) << "only our entries came in";
}

// Builds a second page model beside the harness's own, with a helper path where no program exists.
// Both work on the same home folder, so one can connect and the other disconnect.
TEST_F(AgentsPaneTest, withoutTheHelperNothingThatWritesCanBePressed)
{
    harness.open("agents");
    SessionsService& sessions = harness.sessions();
    AgentHookContext nowhere = AgentHookContext::forApplication(UserFolders::fromEnvironment());
    // This one field differs; the rest of the context stays as the application would set it up.
    nowhere.helperPath = "/nowhere/brimlet-hook";
    // The services are declared before the model that receives them, so they are destroyed after
    // it.
    OtherAgentHooks hooks(nowhere);
    AgentsPaneModel missing({.defaults = harness.preferences(),
                             .sessions = sessions,
                             .claudeHooks = harness.claudeHooks(),
                             .phonePush = harness.phonePush(),
                             .agents = hooks.services(),
                             .hooks = nowhere});
    for (ConnectableAgent agent : AgentConnectionRows::allAgents) {
        // Claude Code is left out because the model above gets that service from the harness, not
        // from the context with the missing helper.
        if (agent == ConnectableAgent::claudeCode) continue;
        SCOPED_TRACE(std::string(AgentConnectionRows::rawValue(agent)));
        EXPECT_FALSE(missing.row(agent).installEnabled);
    }
    // A connection made earlier can still be taken out.
    pane()->connectAgent("copilot");
    missing.disconnectAgent("copilot");
    EXPECT_FALSE(fs::exists(home() / ".copilot" / "hooks" / "brimlet.json"));
}

TEST_F(AgentsPaneTest, anAgentWithoutItsFolderSaysWhyItCannotConnectAndConnectsOnceTheFolderIsMade)
{
    // The fixture has just made these folders. Removing them before the page opens gives the state
    // of an agent that has never run.
    fs::remove_all(home() / ".codex");
    fs::remove_all(home() / "config" / "opencode");
    harness.open("agents");
    ASSERT_TRUE(pane());
    const struct {
        const char* agent;
        const char* help;
    } missing[] = {
        {"codex", "Codex não está instalado ou nunca rodou aqui: falta a pasta ~/.codex. \"Conectar\" funciona "
                  "assim que ela existir."},
        {"openCode", "OpenCode não está instalado ou nunca rodou aqui: falta a pasta ~/config/opencode. "
                     "\"Conectar\" funciona assim que ela existir."},
    };
    for (const auto& row : missing) {
        SCOPED_TRACE(row.agent);
        EXPECT_EQ(help(row.agent).toStdString(), row.help);
        EXPECT_FALSE(control(row.agent, "connect")->isEnabled());
    }
    // An agent that does have its folder shows that the two disabled rows are not the result of
    // the whole page being disabled.
    EXPECT_TRUE(control("gemini", "connect")->isEnabled());

    // The agent runs for the first time and makes its folder: the row connects without the page being reopened.
    fs::create_directories(home() / ".codex");
    // No click, reopening or refresh comes before this, so the row has to notice the new folder by
    // itself.
    EXPECT_TRUE(waitUntil([&] { return control("codex", "connect")->isEnabled(); }));
    EXPECT_EQ(help("codex"), "Grava o notify em ~/.codex/config.toml (com backup) para avisar na ilha quando o Codex "
                             "termina. Só a pasta e o id da conversa chegam ao Brimlet.");
    // OpenCode's folder is still missing, so making Codex's must not have enabled both rows.
    EXPECT_FALSE(control("openCode", "connect")->isEnabled());
    fs::create_directories(home() / "config" / "opencode");
    EXPECT_TRUE(waitUntil([&] { return control("openCode", "connect")->isEnabled(); }));
}

TEST_F(AgentsPaneTest, theSwitchesWriteTheirKeysAndTheCodexAccountAsksFirst)
{
    harness.open("agents");
    Preferences& preferences = harness.preferences();
    // These four start switched on, so one click turns them off. The next group starts off and one
    // click turns it on.
    for (const char* key : {"alertFinished", "alertFailed", "alertNeedsYou", "codexUsageEnabled"}) {
        click(findItem(harness.page(), QString("switch-") + key));
        EXPECT_EQ(preferences.boolean(key), false) << key;
    }
    for (const char* key : {"codexSessionsEnabled", "vpsBridgeEnabled", "planUsageEnabled"}) {
        click(findItem(harness.page(), QString("switch-") + key));
        EXPECT_EQ(preferences.boolean(key), true) << key;
    }
    // Turning alertFinished off in the first loop is what disables this picker.
    ASSERT_TRUE(waitUntil([&] { return !findItem(harness.page(), "picker-alertMinimumTurn")->isEnabled(); }));
    // After the loops codexUsageEnabled is off and planUsageEnabled is on, so there is still a
    // reading for the refresh interval to apply to.
    EXPECT_TRUE(findItem(harness.page(), "picker-usageRefreshInterval")->isEnabled()) << "one reading is on";

    // The minimum turn is greyed while finished turns raise no alert, and keeps its value.
    preferences.set("alertMinimumTurn", 30.0);
    ASSERT_TRUE(
        waitUntil([&] { return findItem(harness.page(), "picker-alertMinimumTurn")->property("currentIndex") == 2; }));
    EXPECT_FALSE(findItem(harness.page(), "picker-alertMinimumTurn")->isEnabled());

    click(findItem(harness.page(), "switch-codexRemoteUsageEnabled"));
    ASSERT_TRUE(waitUntil([&] { return find("dialogTitle") && find("dialogTitle")->isVisible(); }));
    EXPECT_EQ(find("dialogTitle")->property("text").toString(), "Ver a % do Codex pelo servidor?");
    EXPECT_FALSE(preferences.boolean("codexRemoteUsageEnabled")) << "nothing stored before the answer";
    // The switch must stay unchecked while the question is open, otherwise it would show a consent
    // that has not been given.
    EXPECT_FALSE(findItem(harness.page(), "switch-codexRemoteUsageEnabled")->property("checked").toBool());
    // Here choice-1 declines and choice-0 agrees. The numbers are positions in the dialog at hand:
    // in Claude Code's disconnect dialog choice-1 restores the backup.
    click(find("choice-1"));
    EXPECT_FALSE(preferences.boolean("codexRemoteUsageEnabled"));
    click(findItem(harness.page(), "switch-codexRemoteUsageEnabled"));
    ASSERT_TRUE(waitUntil([&] { return find("choice-0") && find("choice-0")->isVisible(); }));
    click(find("choice-0"));
    EXPECT_EQ(preferences.boolean("codexRemoteUsageEnabled"), true);
}

TEST_F(AgentsPaneTest, theStatusLineFollowsTheSettingsFile)
{
    harness.open("agents");
    const fs::path settings = home() / ".claude" / "settings.json";
    click(findItem(harness.page(), "statusLineOn"));
    // Checked straight after the click without polling, so the write has to be complete when the
    // click handler returns.
    EXPECT_EQ(harness.claudeHooks().statusLine(), ClaudeHookSettings::StatusLineState::ours);
    EXPECT_TRUE(json::parse(readFile(settings)).contains("statusLine"));
    ASSERT_TRUE(waitUntil([&] { return findItem(harness.page(), "statusLineOff")->isVisible(); }));
    click(findItem(harness.page(), "statusLineOff"));
    EXPECT_FALSE(json::parse(readFile(settings)).contains("statusLine"));

    // Replaces the file behind the service's back with another tool's status line.
    writeFile(settings, R"({"statusLine": {"type": "command", "command": "other-tool"}})");
    // The service is told to look again, because the test changed the file directly and not
    // through it.
    harness.claudeHooks().refreshInstalled();
    ASSERT_TRUE(waitUntil([&] { return !findItem(harness.page(), "statusLineOn")->isVisible(); }));
    // With someone else's status line neither button is offered: On would overwrite it and Off
    // would remove it.
    EXPECT_FALSE(findItem(harness.page(), "statusLineOff")->isVisible()) << "another tool's is left alone";
}

// Takes one set of credentials through refusal, saving, a test message and deletion, with a
// private keyring and a local server behind the page. The keyring is read directly at each stage,
// so the page's own report is never the sole evidence.
TEST(PhonePushSection, storesOnlyInTheKeyringAndSendsATestToTheService)
{
    TempHome keys;
    // The order follows what each part needs: the bus uses the folder, and the keyring uses the
    // folder and the bus address. As locals they are destroyed in reverse, so the keyring goes
    // before its bus and the folder goes last.
    PrivateBus bus(keys.path());
    PrivateKeyring keyring(keys.path(), bus.address());
    ASSERT_TRUE(keyring.isRunning()) << "gnome-keyring-daemon did not start";
    const LocalCertificate certificate = LocalCertificate::make(keys.path());
    ASSERT_FALSE(certificate.isNull());
    LocalHttpsServer server(certificate);
    ASSERT_TRUE(server.start());
    // Starts from the service's own configuration and adds just the local endpoint and its
    // certificate, so the rest of the web setup stays as in normal use.
    auto web = PhonePushService::webConfiguration();
    web.testEndpoint = WebSession::TestEndpoint{server.origin(), {certificate.certificate}};
    // Created after the keyring is known to run and before the harness, which holds a pointer to
    // it and so must not outlive it.
    LibsecretStore secrets;
    SettingsWindowHarness harness(&secrets, web);
    // Credentials are loaded in the background; acting on the section earlier would race with that
    // load.
    ASSERT_TRUE(waitUntil([&] { return harness.phonePush().credentialsLoaded(); }));
    const SecretName item = PhonePushService::secretName();

    harness.open("agents");
    auto* pane = qobject_cast<AgentsPaneModel*>(harness.model().pane());
    ASSERT_TRUE(pane);
    PhonePushSectionModel& push = *pane->phonePush();
    QQuickItem* page = harness.page();
    EXPECT_FALSE(findItem(page, "phonePushFields")->isVisible()) << "only the switch while it is off";
    click(findItem(page, "switch-phonePushEnabled"));
    EXPECT_EQ(harness.preferences().boolean("phonePushEnabled"), true);
    ASSERT_TRUE(waitUntil([&] { return findItem(page, "phonePushFields")->isVisible(); }));
    // The numbers are Qt's TextInput echo modes: 2 is Password and 0 is Normal, so the token is
    // hidden while the topic stays readable.
    EXPECT_EQ(findItem(findItem(page, "field-ntfyToken"), "field")->property("echoMode").toInt(), 2) << "masked";
    EXPECT_EQ(findItem(findItem(page, "field-topic"), "field")->property("echoMode").toInt(), 0);
    // Nothing has been saved yet, so there is no destination to send a test to.
    EXPECT_FALSE(findItem(page, "testPush")->isEnabled());

    // Hostile text is kept as typed and refused: nothing reaches the keyring.
    const QString hostile = QString("kq$(touch %1/ran)\"'\n").arg(QString::fromStdString(keys.path().string())) +
                            QString(10000, QChar('x'));
    push.setTopic(hostile);
    EXPECT_EQ(push.topic(), hostile);
    click(findItem(page, "savePush"));
    // The mark is read without waiting, so the refusal is decided within the click. The keyring is
    // then asked directly to confirm that no item was made.
    EXPECT_EQ(push.mark(), "invalid");
    EXPECT_EQ(secrets.read(item).status, SecretStore::Status::notFound);
    EXPECT_FALSE(fs::exists(keys.path() / "ran"));

    click(findItem(page, "generateTopic"));
    const std::string topic = push.topic().toStdString();
    // The topic is random to the test, so its form is checked, and it is kept to compare with the
    // keyring, the request and the logs.
    EXPECT_TRUE(PhonePush::isValidTopic(topic)) << topic;
    // This address is what gets stored. The test message still arrives at the local server,
    // because the web configuration carries a test endpoint.
    push.setServer("https://push.example.com");
    push.setNtfyToken("   ");
    click(findItem(page, "savePush"));
    EXPECT_EQ(push.mark(), "saved");
    const Credentials expected{Credentials::Ntfy{"https://push.example.com", topic, std::nullopt}};
    const auto stored = secrets.read(item);
    ASSERT_EQ(stored.status, SecretStore::Status::ok);
    EXPECT_EQ(Credentials::decode(stored.secret), expected) << "a token of spaces is none";
    // The preferences are read back from disk, where a topic saved by mistake would remain after
    // the window is closed.
    EXPECT_EQ(readFile(harness.store().path()).find(topic), std::string::npos) << "never in the preferences";

    ASSERT_TRUE(waitUntil([&] { return findItem(page, "testPush")->isEnabled(); }));
    click(findItem(page, "testPush"));
    ASSERT_TRUE(waitUntil([&] { return push.lastResult() == "Aviso enviado."; })) << push.lastResult().toStdString();
    // A fatal assertion, since the next line indexes the first request.
    ASSERT_EQ(server.requests().size(), 1u);
    // The topic forms the path of the request: a topic "abc" would be requested as "/abc".
    EXPECT_EQ(server.requests()[0].path, QByteArray("/") + QByteArray::fromStdString(topic));
    // Pressed again right after the first message, inside the waiting time. The count staying at 1
    // shows that the refusal comes before anything is sent.
    click(findItem(page, "testPush"));
    EXPECT_EQ(push.lastResult(), "Espere alguns segundos.");
    EXPECT_EQ(server.requests().size(), 1u);

    click(findItem(page, "deletePush"));
    EXPECT_EQ(secrets.read(item).status, SecretStore::Status::notFound);
    EXPECT_EQ(push.mark(), "");
    // Deleting empties the field too; if the topic stayed there, it could be saved again by
    // accident.
    EXPECT_EQ(push.topic(), "");
    ASSERT_TRUE(waitUntil([&] { return !findItem(page, "testPush")->isEnabled(); }));
    EXPECT_FALSE(findItem(page, "deletePush")->isEnabled());
    // This test does not use the fixture, so it has to go through the warnings itself. The topic
    // is checked for first, because the line after it prints the warning.
    for (const QString& warning : SettingsWindowHarness::viewWarnings()) {
        EXPECT_FALSE(warning.contains(QString::fromStdString(topic))) << "a secret was logged";
        ADD_FAILURE() << warning.toStdString();
    }
}

// Without a keyring to keep them, a generated topic is no wrong input: the mark says what is missing and that
// nothing was kept.
TEST(PhonePushSection, aKeyringOutOfReachIsNeverTheUsersInput)
{
    // An in-memory store whose failure field makes its operations report a chosen status, so
    // trouble can be switched on and off between clicks.
    MemorySecretStore secrets;
    SettingsWindowHarness harness(&secrets);
    ASSERT_TRUE(waitUntil([&] { return harness.phonePush().credentialsLoaded(); }));
    harness.open("agents");
    auto* pane = qobject_cast<AgentsPaneModel*>(harness.model().pane());
    ASSERT_TRUE(pane);
    PhonePushSectionModel& push = *pane->phonePush();
    QQuickItem* page = harness.page();
    click(findItem(page, "switch-phonePushEnabled"));
    ASSERT_TRUE(waitUntil([&] { return findItem(page, "phonePushFields")->isVisible(); }));
    click(findItem(page, "generateTopic"));
    // A valid topic is needed from here on: with an invalid one, the mark would be about the input
    // and not about the keyring.
    ASSERT_TRUE(PhonePush::isValidTopic(push.topic().toStdString()));

    const struct {
        SecretStore::Status trouble;
        const char* mark;
        QString text;
    } cases[] = {
        {SecretStore::Status::unavailable, "unavailable",
         "O chaveiro do sistema não está rodando ou está trancado. Nada foi salvo."},
        {SecretStore::Status::failed, "failed", "O chaveiro do sistema recusou a mudança. Nada foi salvo."},
    };
    // Looked up once and reused, since the same item shows the outcome of saving and of deleting.
    QQuickItem* mark = findItem(page, "pushMark");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mark);
        secrets.failure = c.trouble;
        click(findItem(page, "savePush"));
        EXPECT_EQ(push.mark(), c.mark);
        // Both the visibility and the exact text are awaited, because the previous case's message
        // may still be showing when the click returns.
        ASSERT_TRUE(waitUntil([&] { return mark->isVisible() && mark->property("text").toString() == c.text; }))
            << mark->property("text").toString().toStdString();
        // A refused save must not leave the section believing that it has credentials, or the test
        // button would have nothing stored behind it.
        EXPECT_FALSE(push.hasCredentials());
    }

    // Once the keyring answers, the same topic is kept; Delete without it keeps it and says so.
    secrets.failure.reset();
    // The topic has not been generated or typed again since the failures, so this also shows that
    // they left it in the field.
    click(findItem(page, "savePush"));
    ASSERT_TRUE(waitUntil([&] { return mark->property("text").toString() == "Salvo"; }));
    EXPECT_TRUE(push.hasCredentials());
    secrets.failure = SecretStore::Status::unavailable;
    // Delete becomes available through the successful save, and the view has to catch up before it
    // can be clicked.
    ASSERT_TRUE(waitUntil([&] { return findItem(page, "deletePush")->isEnabled(); }));
    click(findItem(page, "deletePush"));
    // The status is the same as in the first case above, but the ending differs: "apagado" after a
    // delete, "salvo" after a save.
    EXPECT_EQ(mark->property("text").toString(),
              "O chaveiro do sistema não está rodando ou está trancado. Nada foi apagado.");
    EXPECT_TRUE(push.hasCredentials());
    for (const QString& warning : SettingsWindowHarness::viewWarnings()) ADD_FAILURE() << warning.toStdString();
}

// With the Agentes module off no bridge socket is opened: the page says so beside the switch, not silently.
TEST_F(AgentsPaneTest, theBridgeSaysItNeedsTheAgentsModule)
{
    harness.open("agents");
    Preferences& preferences = harness.preferences();
    QQuickItem* page = harness.page();
    // The bridge itself is switched on first, as the note sits among the details that this switch
    // reveals.
    click(findItem(page, "switch-vpsBridgeEnabled"));
    ASSERT_TRUE(waitUntil([&] { return findItem(page, "bridgeDetails")->isVisible(); }));
    QQuickItem* note = findItem(page, "bridgeNeedsAgents");
    EXPECT_FALSE(note->isVisible()) << "the module is on by default";
    // The key is asked of AppModules instead of being spelled out, so the test follows the name
    // under which the module's state is stored.
    const std::string module = AppModules::storageKey(AppModule::agents);
    preferences.set(module, false);
    ASSERT_TRUE(waitUntil([&] { return note->isVisible(); }));
    EXPECT_EQ(note->property("text").toString(),
              "A ponte só abre com o módulo Agentes ligado, e ele está desligado: ligue-o em Módulos.");
    // Turning the module back on must clear the note without the bridge switch being touched
    // again.
    preferences.set(module, true);
    ASSERT_TRUE(waitUntil([&] { return !note->isVisible(); }));
}

// Works on the two bridge fields and the copy buttons. What is typed is stored as it stands;
// whether it is usable decides just if the tunnel command can be copied.
TEST_F(AgentsPaneTest, bridgeFieldsKeepWhatIsTypedAndRunNothing)
{
    harness.open("agents");
    Preferences& preferences = harness.preferences();
    QQuickItem* page = harness.page();
    EXPECT_FALSE(findItem(page, "bridgeDetails")->isVisible());
    click(findItem(page, "switch-vpsBridgeEnabled"));
    ASSERT_TRUE(waitUntil([&] { return findItem(page, "bridgeDetails")->isVisible(); }));

    // Two of the values below contain a touch of this path, so the file would appear if any part
    // of the page passed them to a shell.
    const fs::path marker = home() / "ran";
    const QString hosts[] = {
        QString("u@h x; touch %1").arg(QString::fromStdString(marker.string())),
        "$(touch " + QString::fromStdString(marker.string()) + ")\n\"'",
        QString(10000, QChar('h')),
    };
    for (const QString& typed : hosts) {
        QQuickItem* field = findItem(page, "field-vpsHost");
        // Raises the field's own "edited" signal with the full value, which delivers the newline
        // and the 10,000 characters in one edit instead of key by key.
        QMetaObject::invokeMethod(field, "edited", Q_ARG(QString, typed));
        EXPECT_EQ(preferences.string("vpsBridgeHost"), typed.toStdString()) << "stored as typed";
        // Waits for the text to come back into the inner field, which shows that storing it has
        // not trimmed or escaped it on the way.
        ASSERT_TRUE(waitUntil([&] { return findItem(field, "field")->property("text").toString() == typed; }));
        EXPECT_FALSE(findItem(page, "copyTunnel")->isEnabled());
    }
    // A path with ".." is also stored unchanged, neither resolved nor rejected while it is being
    // typed.
    QMetaObject::invokeMethod(findItem(page, "field-vpsHome"), "edited", Q_ARG(QString, "/home/u/../x"));
    EXPECT_EQ(preferences.string("vpsBridgeHome"), "/home/u/../x");
    EXPECT_FALSE(fs::exists(marker)) << "nothing typed was run";

    // The script and the hooks copy with nothing filled in; the tunnel once both values are usable.
    QMetaObject::invokeMethod(findItem(page, "field-vpsHost"), "edited", Q_ARG(QString, ""));
    QMetaObject::invokeMethod(findItem(page, "field-vpsHome"), "edited", Q_ARG(QString, ""));
    click(findItem(page, "copyScript"));
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), VPSBridge::linuxScript());
    click(findItem(page, "copyHooks"));
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), VPSBridge::hooksJSON());
    QMetaObject::invokeMethod(findItem(page, "field-vpsHost"), "edited", Q_ARG(QString, "u@h.example"));
    QMetaObject::invokeMethod(findItem(page, "field-vpsHome"), "edited", Q_ARG(QString, "/home/u/"));
    ASSERT_TRUE(waitUntil([&] { return findItem(page, "copyTunnel")->isEnabled(); }));
    click(findItem(page, "copyTunnel"));
    const std::string tunnel = QGuiApplication::clipboard()->text().toStdString();
    // Built from the same two values and the socket path of the running bridge, so the button must
    // not use anything else.
    EXPECT_EQ(tunnel, VPSBridge::tunnelCommand("u@h.example", "/home/u/", harness.sessions().bridge().socketPath()));
    // The home was typed with a trailing slash: "/home/u/" and ".brimlet/hook.sock" must join as
    // "/home/u/.brimlet/hook.sock", not with "//" in the middle.
    EXPECT_NE(tunnel.find("'/home/u/.brimlet/hook.sock:"), std::string::npos) << "one slash: " << tunnel;

    // Off hides the fields and keeps their values.
    click(findItem(page, "switch-vpsBridgeEnabled"));
    ASSERT_TRUE(waitUntil([&] { return !findItem(page, "bridgeDetails")->isVisible(); }));
    EXPECT_EQ(preferences.string("vpsBridgeHome"), "/home/u/");
}

TEST_F(AgentsPaneTest, anAgentSheetWithNothingToShowCannotConnect)
{
    QQuickView& view = harness.open("agents");
    // The sheet is found as a QObject by its object name, so that its properties can be set
    // without going through a row's button.
    QObject* sheet = harness.page()->findChild<QObject*>("previewSheet");
    ASSERT_TRUE(sheet);
    const std::string config = readFile(home() / ".codex" / "config.toml");
    // Sets the sheet up by hand for an agent whose preview came out empty. With
    // connectAlwaysEnabled off, the empty text alone has to disable the button.
    sheet->setProperty("agent", "codex");
    sheet->setProperty("preview", "");
    sheet->setProperty("connectAlwaysEnabled", false);
    QMetaObject::invokeMethod(sheet, "open");
    ASSERT_TRUE(waitUntil([&] { return find("sheetConnect") && find("sheetConnect")->isVisible(); }));
    EXPECT_FALSE(find("sheetConnect")->isEnabled());
    // The key has to obey the same rule as the button, or Return would connect with nothing shown.
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_TRUE(sheet->property("opened").toBool()) << "Return does nothing";
    EXPECT_EQ(readFile(home() / ".codex" / "config.toml"), config);
    // Escape must still work, since it is the way out of a sheet that cannot be confirmed.
    QTest::keyClick(&view, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !sheet->property("opened").toBool(); }));
}

TEST_F(AgentsPaneTest, hooksThatRunAnotherProgramArePointedAtThisOneFromTheirSheet)
{
    // Every agent's hooks were written by a build in a clone that has moved since.
    const std::string old = (home() / "old clone" / "build" / "ci" / "bin" / "brimlet-hook").string();
    struct Case {
        const char* agent;
        fs::path file;
        // Made by the same install functions the application uses, with just the helper's path
        // differing, so the old path is the one thing that is out of date.
        std::string contents;
        // True for files that also hold the user's settings. The two that are entirely ours can be
        // produced again and are replaced without a copy.
        bool backedUp;
        const char* place;
    };
    const Case cases[] = {
        {"claudeCode", home() / ".claude" / "settings.json",
         ClaudeHookSettings::install(std::string(claudeSettings), ClaudeHookSettings::command(old)), true,
         "~/.claude/settings.json"},
        {"codex", home() / ".codex" / "config.toml", *CodexConfig::install("model = \"o3\"\n", old), true,
         "~/.codex/config.toml"},
        {"gemini", home() / ".gemini" / "settings.json",
         GeminiHookSettings::install(std::string("{\"theme\": \"Default\"}\n"), GeminiHookSettings::command(old)), true,
         "~/.gemini/settings.json"},
        {"copilot", home() / ".copilot" / "hooks" / "brimlet.json", CopilotHooks::configFile(old), false,
         "~/.copilot/hooks/brimlet.json"},
        {"cursor", home() / ".cursor" / "hooks.json",
         CursorHooks::install(std::string("{\"version\": 1, \"hooks\": {}}\n"), old), true, "~/.cursor/hooks.json"},
        {"openCode", home() / "config" / "opencode" / "plugins" / "brimlet.js", OpenCodePlugin::source(old), false,
         "~/.config/opencode/plugins/brimlet.js"},
    };
    // All six are written before the page opens, so its first read already meets the old path in
    // each of them.
    for (const Case& c : cases) writeFile(c.file, c.contents);
    QQuickView& view = harness.open("agents");
    // The harness built this service before the Claude Code file was rewritten, so it is asked to
    // read it again.
    harness.claudeHooks().refreshInstalled();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.agent);
        ASSERT_TRUE(waitUntil([&] { return control(c.agent, "repoint")->isVisible(); }));
        EXPECT_TRUE(control(c.agent, "repoint")->isEnabled());
        // Reconnect and update must stay hidden, so that the row offers a single remedy for this
        // state.
        EXPECT_FALSE(control(c.agent, "reconnect")->isVisible());
        EXPECT_FALSE(control(c.agent, "update")->isVisible());
        EXPECT_TRUE(help(c.agent).contains(QString::fromStdString(old))) << help(c.agent).toStdString();
        EXPECT_TRUE(help(c.agent).contains(BRIMLET_HOOK_PATH));
        // Checked when the row's turn comes, so it also shows that repointing the agents before it
        // did not touch this file.
        EXPECT_EQ(readFile(c.file), c.contents) << "the page only reads";

        click(control(c.agent, "repoint"));
        ASSERT_TRUE(waitUntil([&] { return find("sheetTitle") && find("sheetTitle")->isVisible(); }));
        EXPECT_EQ(find("sheetTitle")->property("text").toString(),
                  QString("Isto substituirá os hooks do Brimlet em ") + c.place);
        EXPECT_EQ(find("sheetConnect")->property("text").toString(), "Apontar para este");
        EXPECT_FALSE(find("previewText")->property("text").toString().isEmpty());
        EXPECT_EQ(readFile(c.file), c.contents) << "nothing written before the sheet's button";
        QTest::keyClick(&view, Qt::Key_Return);

        ASSERT_TRUE(waitUntil([&] { return control(c.agent, "disconnect")->isVisible(); }));
        EXPECT_FALSE(control(c.agent, "repoint")->isVisible());
        const std::string after = readFile(c.file);
        // The old path must be gone altogether: if the new hooks were merely added, both programs
        // would be called.
        EXPECT_EQ(after.find(old), std::string::npos) << after;
        EXPECT_NE(after.find(BRIMLET_HOOK_PATH), std::string::npos);
        const auto names = namesIn(c.file.parent_path());
        const auto backup = std::find_if(names.begin(), names.end(), [&](const std::string& name) {
            return name.starts_with(c.file.filename().string() + ".skerrow-backup-");
        });
        if (c.backedUp) {
            ASSERT_NE(backup, names.end());
            // The backup holds the hooks with the old path, that is, the file exactly as it stood
            // before this write.
            EXPECT_EQ(readFile(c.file.parent_path() / *backup), c.contents);
        } else {
            EXPECT_EQ(backup, names.end()) << "our own file needs no backup";
        }
    }
    EXPECT_EQ(json::parse(readFile(home() / ".claude" / "settings.json"))["model"], "x");
}

// The sheet's whole point is the exact text: the end of a hook command wider than the sheet, and the last of
// many lines, scroll into view, out from under the scroll bars.
TEST_F(AgentsPaneTest, everyCharacterOfALongPreviewCanBeBroughtIntoView)
{
    harness.open("agents");
    QObject* sheet = harness.page()->findChild<QObject*>("previewSheet");
    ASSERT_TRUE(sheet);
    const QString command = "        \"command\": \"'/home/someone/a rather long folder/of builds/brimlet/build/ci/bin/"
                            "brimlet-hook' --gemini 2>/dev/null || true\"";
    QString preview = "{\n" + command + ",\n";
    // With the braces, the command and the final entry this makes 34 lines, enough to overflow the
    // sheet's height.
    for (int i = 0; i < 30; ++i) preview += QString("        \"line%1\": %1,\n").arg(i);
    preview += "        \"last\": true\n}";
    sheet->setProperty("preview", preview);
    QMetaObject::invokeMethod(sheet, "open");
    ASSERT_TRUE(waitUntil([&] { return find("previewText") && find("previewText")->isVisible(); }));
    QQuickItem* text = find("previewText");
    // Climbs from the text to the item that scrolls it, whatever items lie between them; the loop
    // ends with null if there is none.
    QQuickItem* flickable = text->parentItem();
    while (flickable && !flickable->inherits("QQuickFlickable")) flickable = flickable->parentItem();
    ASSERT_TRUE(flickable);
    // The scroll bars are children of the flickable's parent, so they are searched for there, and
    // positions are later compared in that item's coordinates.
    QQuickItem* view = flickable->parentItem();
    QQuickItem* across = nullptr;
    QQuickItem* down = nullptr;
    for (QQuickItem* child : view->childItems()) {
        if (!child->inherits("QQuickScrollBar")) continue;
        (child->property("orientation").toInt() == Qt::Horizontal ? across : down) = child;
    }
    ASSERT_TRUE(across && down);

    for (QQuickItem* bar : {across, down}) {
        SCOPED_TRACE(bar == across ? "across" : "down");
        // A scroll bar's size is the visible share of the content, so 1.0 would mean that
        // everything fits and the test proves nothing.
        EXPECT_LT(bar->property("size").toDouble(), 1.0) << "the text is wider and taller than the sheet";
        QQuickItem* handle = qvariant_cast<QQuickItem*>(bar->property("contentItem"));
        ASSERT_TRUE(handle);
        EXPECT_GT(handle->opacity(), 0.5) << "the bar shows before the pointer finds it";
    }
    // Each bar dragged to an end, as the user drags it.
    const auto scroll = [&](double acrossTo, double downTo) {
        for (auto [bar, to] : {std::pair(across, acrossTo), std::pair(down, downTo)})
            bar->setProperty("position", to * (1.0 - bar->property("size").toDouble()));
        // Lets pending events run, so that the geometry read afterwards is that of the scrolled
        // text.
        QCoreApplication::processEvents();
    };
    const auto cursor = [&](int position) {
        QRectF rect;
        // Gives the rectangle of the cursor in front of the character at this position, in the
        // text item's coordinates.
        QMetaObject::invokeMethod(text, "positionToRectangle", Q_RETURN_ARG(QRectF, rect), Q_ARG(int, position));
        return rect;
    };
    // The character's box: from the cursor before it to the cursor after it.
    const auto shown = [&](int position) {
        // Everything is mapped into the coordinates of the parent view, because the text moves as
        // it scrolls while the bars and the visible area do not.
        const QRectF inView = text->mapRectToItem(view, cursor(position).united(cursor(position + 1)));
        const QRectF area = flickable->mapRectToItem(view, flickable->boundingRect());
        const auto under = [&](QQuickItem* bar) {
            return view->mapRectFromItem(bar, bar->boundingRect()).intersects(inView);
        };
        // Being inside the area is not enough: the bars may lie over it, and a character beneath
        // one could not be read.
        return area.contains(inView) && !under(across) && !under(down);
    };
    scroll(1, 0);
    // The preview opens with a brace and a newline, two characters, so the command's last one is
    // at 2 + size - 1, which is size + 1.
    EXPECT_TRUE(shown(int(command.size()) + 1)) << "the command's last character";
    scroll(0, 1);
    // The final brace is at size - 1 and the newline before it at size - 2. The box for that
    // newline runs from the end of the "last" entry to the start of the brace's line, so both
    // lines have to be in view.
    EXPECT_TRUE(shown(int(preview.size()) - 2)) << "the last line";
}
