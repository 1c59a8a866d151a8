/*
 * Exercises the services that connect coding agents to a helper program by editing configuration
 * below a temporary home. Codex, Cursor and Gemini merge a hook into a file the user also edits,
 * while Copilot and OpenCode get a file of their own. A typical test creates a Home, builds a
 * service from its context, calls refresh, install or uninstall, and then compares bytes, modes,
 * backups, state and error text. Snapshots taken around an action show that a refused or repeated
 * one left nothing behind. The Home has to outlive its services, because their write check points
 * back into it.
 */
#include "Skerrow/Agents/AgentSettingsFile.h"
#include "Skerrow/Agents/CodexHookService.h"
#include "Skerrow/Agents/CopilotHookService.h"
#include "Skerrow/Agents/CursorHookService.h"
#include "Skerrow/Agents/GeminiHookService.h"
#include "Skerrow/Agents/OpenCodePluginService.h"
#include "SkerrowKit/Agents/CodexConfig.h"
#include "SkerrowKit/Agents/CopilotHooks.h"
#include "SkerrowKit/Agents/CursorHooks.h"
#include "SkerrowKit/Agents/GeminiHookSettings.h"
#include "SkerrowKit/Agents/HookTarget.h"
#include "SkerrowKit/Agents/OpenCodePlugin.h"
#include "SkerrowKit/Agents/SettingsFileWriter.h"

#include "tests/support/ForeignEdits.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <nlohmann/json.hpp>

#include <QSignalSpy>
#include <QVariant>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <thread>

using namespace skerrow;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

const Date now{1773065127};  // 2026-03-09T14:05:27Z
// The same instant as it appears in backup names, with hyphens for the colons of the time. Tests
// compare whole backup names, so this and now must change together.
const std::string stamp = "2026-03-09T14-05-27Z";

/// A temporary home with an executable helper, and the context every service gets: a fixed clock and a write
/// check that refuses the files a test marks read-only (the tests may run as root, who may write anything).
struct Home {
    // Declared first because root and then helper are derived from it while the members are
    // initialised in order.
    test::TempHome home;
    fs::path root = home.path();
    std::string helper = (root / "bin" / "brimlet-hook").string();
    // Compared as plain strings, so a test must insert the path in the spelling the service asks
    // about.
    std::set<std::string> readOnly;
    // Empty when the variable was not set at all, which is not the same as set to nothing.
    std::optional<std::string> savedCopilotHome;

    Home()
    {
        // The helper has to exist and be executable, because canInstall is false for every service
        // otherwise.
        test::writeFile(helper, "#!/bin/sh\nexit 0\n");
        ::chmod(helper.c_str(), 0755);
        // Copilot's folder is the default one unless a test moves it.
        if (const char* copilotHome = std::getenv("COPILOT_HOME")) savedCopilotHome = copilotHome;
        ::unsetenv("COPILOT_HOME");
    }
    ~Home()
    {
        if (savedCopilotHome) ::setenv("COPILOT_HOME", savedCopilotHome->c_str(), 1);
    }
    // The write check from context() holds this, and the destructor puts the environment back, so
    // a Home stays one object in one place.
    Home(const Home&) = delete;
    Home& operator=(const Home&) = delete;

    // The write check looks into readOnly each time it is called, so a path inserted after a
    // service was built still counts for it. The Home must therefore be destroyed after every
    // service made from this context.
    AgentHookContext context()
    {
        return {UserFolders::fromEnvironment(), helper, [] { return now; },
                [this](const std::string& path) { return readOnly.count(path) == 0; }};
    }

    /// Every entry below `folder` with its kind, mode, link target and contents: what "nothing changed" compares.
    std::string snapshot(const fs::path& folder) const
    {
        std::string out;
        std::error_code error;
        // The error code keeps a missing folder from throwing: its snapshot is simply empty, so a
        // folder that an action creates with something in it shows up as a difference.
        for (fs::recursive_directory_iterator entry(folder, error), end; !error && entry != end;
             entry.increment(error)) {
            // lstat reports a link itself and not what it points to, so a link replaced by a
            // regular file changes the recorded mode. Times are not recorded: rewriting the same
            // bytes in place goes unnoticed.
            struct stat info {};
            ::lstat(entry->path().c_str(), &info);
            out += entry->path().string() + " " + std::to_string(info.st_mode) + "\n";
            // The link test comes first because is_regular_file follows links. In the other order
            // a link to a file would be recorded by the contents of its target, and where it
            // points would be lost.
            if (entry->is_symlink()) out += "-> " + fs::read_symlink(entry->path()).string() + "\n";
            else if (entry->is_regular_file()) out += test::readFile(entry->path()) + "\n";
        }
        return out;
    }
};

// Names of the backups of one file: for config.toml it keeps
// config.toml.skerrow-backup-2026-03-09T14-05-27Z and drops config.toml itself. Only the prefix is
// compared, so backups whose names end differently are counted too.
std::vector<std::string> backups(const fs::path& folder, const std::string& name)
{
    std::vector<std::string> names = test::namesIn(folder);
    std::erase_if(names, [&](const std::string& entry) { return !entry.starts_with(name + ".skerrow-backup-"); });
    return names;
}

/// One agent whose file holds the user's own settings beside our hook, as the table tests drive it.
struct MergeAgent {
    const char* name;
    // Path below the home. Tests also look at its extension to choose between TOML and JSON
    // contents.
    std::string relative;
    std::function<std::unique_ptr<AgentHookService>(AgentHookContext)> make;
    // The state as a number, because each service has its own State enum and the tables need one
    // type for them.
    std::function<int(const AgentHookService&)> state;
    // That service's own unsupported value as a number, to be compared with what state returns.
    int unsupported;
    std::string unreadable;  ///< install of a file that cannot be read
    std::string refused;  ///< install of a file the editor cannot understand
    std::string installFailed;  ///< install into a read-only file
    std::string uninstallFailed;  ///< uninstall of a read-only file
    std::string broken;  ///< contents the editor refuses
};

// Builds a table entry for one service class. The downcast in the state function is valid only for
// a service that came from the same entry's make, so the functions of two entries must not be
// mixed.
template <typename Service>
MergeAgent mergeAgent(const char* name, std::string relative, int unsupported, std::string unreadable,
                      std::string refused, std::string installFailed, std::string uninstallFailed, std::string broken)
{
    return {
        name,
        std::move(relative),
        [](AgentHookContext context) { return std::make_unique<Service>(std::move(context)); },
        [](const AgentHookService& service) { return static_cast<int>(static_cast<const Service&>(service).state()); },
        unsupported,
        std::move(unreadable),
        std::move(refused),
        std::move(installFailed),
        std::move(uninstallFailed),
        std::move(broken)};
}

std::vector<MergeAgent> mergeAgents()
{
    // Cursor and Gemini give one text both for JSON they cannot parse and for a failed write, so
    // each text serves as refused and as installFailed. Codex tells the two apart.
    const std::string cursorFailed =
        "Não deu para ligar: o hooks.json do Cursor não é um JSON válido ou não pôde ser gravado. Nada foi alterado.";
    const std::string geminiFailed =
        "Não deu para ligar: o settings.json do Gemini não é um JSON válido ou não pôde ser gravado. Nada foi "
        "alterado.";
    // The last argument of each entry is text its format does not allow: an array left open in
    // TOML, a bracket closed by a brace, and a comma before the closing brace in JSON. The
    // messages are written out in full, so a change of wording in a service has to be repeated
    // here.
    return {
        mergeAgent<CodexHookService>(
            "Codex", ".codex/config.toml", static_cast<int>(CodexConfig::State::unsupported),
            "Não deu para ler o config.toml do Codex com segurança. Nada foi alterado.",
            "O config.toml do Codex tem um formato que o Brimlet não edita com segurança. Nada foi alterado.",
            "Não deu para gravar o config.toml do Codex. Nada foi alterado.",
            "Não deu para desligar: o config.toml não pôde ser gravado.", "model = \"o3\"\nnotify = [\n"),
        mergeAgent<CursorHookService>(
            "Cursor", ".cursor/hooks.json", static_cast<int>(CursorHookService::State::unsupported),
            "Não deu para ler o hooks.json do Cursor com segurança. Nada foi alterado.", cursorFailed, cursorFailed,
            "Não deu para desligar: o hooks.json do Cursor não pôde ser gravado.",
            "{\"version\": 1, \"hooks\": {\"stop\": [}"),
        mergeAgent<GeminiHookService>(
            "Gemini", ".gemini/settings.json", static_cast<int>(GeminiHookService::State::unsupported),
            "Não deu para ler o settings.json do Gemini com segurança. Nada foi alterado.", geminiFailed, geminiFailed,
            "Não deu para desligar: o settings.json do Gemini não pôde ser gravado.", "{\"theme\": \"GitHub\",}"),
    };
}

}  // namespace

TEST(CodexHookService, connectsThroughOneLineAndGivesTheFileBackByteForByte)
{
    Home h;
    const fs::path config = h.root / ".codex" / "config.toml";
    const std::string user = test::readFixture("Agents/codex/config.toml");
    test::writeFile(config, user);
    ::chmod(config.c_str(), 0644);
    CodexHookService service(h.context());
    // Collects every stateChanged signal. The comparison after install expects exactly one entry,
    // so the refresh that finds notConnected must not send a signal.
    std::vector<CodexConfig::State> states;
    QObject::connect(&service, &CodexHookService::stateChanged, [&](CodexConfig::State s) { states.push_back(s); });
    service.refresh();
    EXPECT_EQ(service.state(), CodexConfig::State::notConnected);
    EXPECT_TRUE(service.canInstall());

    service.install();
    // The line goes in front of the user's text. In TOML a key that follows a table header belongs
    // to that table, so appending it could put it inside whichever table comes last.
    EXPECT_EQ(test::readFile(config), CodexConfig::line(h.helper) + "\n" + user);
    EXPECT_EQ(test::modeOf(config), 0644u);
    EXPECT_EQ(backups(config.parent_path(), "config.toml"),
              std::vector<std::string>{"config.toml.skerrow-backup-" + stamp});
    EXPECT_EQ(test::readFile(config.parent_path() / ("config.toml.skerrow-backup-" + stamp)), user);
    // The backup takes over the mode of the original as well as its bytes, so it is readable by
    // the same people as before.
    EXPECT_EQ(test::modeOf(config.parent_path() / ("config.toml.skerrow-backup-" + stamp)), 0644u);
    EXPECT_EQ(service.state(), CodexConfig::State::connected);
    EXPECT_TRUE(service.lastError().isEmpty());
    EXPECT_EQ(states, std::vector<CodexConfig::State>{CodexConfig::State::connected});

    // The snapshot covers the whole folder, so a second backup would show as well as a changed
    // file.
    const std::string once = h.snapshot(h.root / ".codex");
    service.install();
    EXPECT_EQ(h.snapshot(h.root / ".codex"), once) << "installing twice changes nothing, backups included";

    service.uninstall();
    // Equal to the last byte, so the line must go together with its line end, and the user's own
    // text must not be laid out anew.
    EXPECT_EQ(test::readFile(config), user);
    EXPECT_EQ(backups(config.parent_path(), "config.toml").size(), 1u) << "taking the line out makes no backup";
    EXPECT_EQ(service.state(), CodexConfig::State::notConnected);
}

TEST(CodexHookService, aNewOrEmptyConfigurationGetsNoBackup)
{
    // Both rounds must end with the same contents and without a backup, as there are no user bytes
    // to keep. They differ only in the mode that is expected.
    for (const bool exists : {false, true}) {
        SCOPED_TRACE(exists ? "empty file" : "no file");
        Home h;
        const fs::path config = h.root / ".codex" / "config.toml";
        fs::create_directories(config.parent_path());
        if (exists) {
            test::writeFile(config, "");
            ::chmod(config.c_str(), 0640);
        }
        CodexHookService service(h.context());
        EXPECT_TRUE(service.canInstall());
        service.install();
        EXPECT_EQ(test::readFile(config), CodexConfig::preview(h.helper));
        // An existing file keeps its mode, here 0640; one the service creates is for the owner
        // alone.
        EXPECT_EQ(test::modeOf(config), exists ? 0640u : 0600u);
        EXPECT_TRUE(backups(config.parent_path(), "config.toml").empty());
        EXPECT_EQ(service.state(), CodexConfig::State::connected);
    }
}

TEST(CodexHookService, anotherProgramsNotifyAndTextThatIsNoUtf8AreLeftAlone)
{
    struct Case {
        const char* name;
        std::string contents;
        CodexConfig::State state;
        std::string error;
    };
    // Windows line ends are valid UTF-8, so that file is read and then refused for its format. The
    // byte-order mark and the broken sequence already fail at reading, hence the other message. In
    // the last case C3 opens a two-byte sequence whose second byte must lie between 80 and BF, and
    // 28 does not.
    const Case cases[] = {
        {"another notify", "notify = [\"notify-send\", \"Codex\"]\n", CodexConfig::State::otherNotify,
         "Outro programa já usa o notify do Codex (só cabe um). Nada foi alterado."},
        {"Windows line ends", "model = \"o3\"\r\n", CodexConfig::State::unsupported,
         "O config.toml do Codex tem um formato que o Brimlet não edita com segurança. Nada foi alterado."},
        {"a byte-order mark", "\xEF\xBB\xBFmodel = \"o3\"\n", CodexConfig::State::unsupported,
         "Não deu para ler o config.toml do Codex com segurança. Nada foi alterado."},
        {"not UTF-8", "model = \"\xC3\x28\"\n", CodexConfig::State::unsupported,
         "Não deu para ler o config.toml do Codex com segurança. Nada foi alterado."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Home h;
        const fs::path config = h.root / ".codex" / "config.toml";
        test::writeFile(config, c.contents);
        CodexHookService service(h.context());
        service.refresh();
        EXPECT_EQ(service.state(), c.state);
        // Taken after the refresh and compared after both actions, so neither install nor
        // uninstall may write, add a backup or leave a temporary file in the folder.
        const std::string before = h.snapshot(h.root / ".codex");
        service.install();
        EXPECT_EQ(service.lastError().toStdString(), c.error);
        service.uninstall();
        EXPECT_EQ(service.lastError().toStdString(), c.error) << "an uninstall with nothing to do keeps the error";
        EXPECT_EQ(h.snapshot(h.root / ".codex"), before);
    }
}

TEST(AgentHookServices, filesThatCannotBeReadUnderstoodOrWrittenStayAsTheyAre)
{
    using Text = std::function<std::string(const MergeAgent&)>;
    // One way to spoil the agent's file. make prepares it before the service exists, and the two
    // texts say which error must stand after install and after uninstall.
    struct BadInput {
        const char* name;
        std::function<void(const fs::path&, const MergeAgent&)> make;
        Text installText;
        /// An uninstall that has nothing to do keeps the error of the install before it.
        Text uninstallText;
        // The test then installs an older hook through the service and marks the file read-only
        // afterwards.
        bool readOnly = false;
    };
    // Serves as both texts where the file cannot even be read: install and uninstall fail at the
    // same step and say the same.
    const auto unreadable = [](const MergeAgent& a) { return a.unreadable; };
    const BadInput inputs[] = {
        {"contents it refuses", [](const fs::path& p, const MergeAgent& a) { test::writeFile(p, a.broken); },
         [](const MergeAgent& a) { return a.refused; },
         // Codex's line editor finds no line of ours to take out; the JSON editors fail to parse.
         [](const MergeAgent& a) { return a.relative.ends_with(".toml") ? a.refused : a.uninstallFailed; }},
        {"a link to nowhere",
         [](const fs::path& p, const MergeAgent&) {
             fs::create_directories(p.parent_path());
             fs::create_symlink("/nonexistent/dotfiles/settings", p);
         },
         unreadable, unreadable},
        {"a link to itself",
         [](const fs::path& p, const MergeAgent&) {
             fs::create_directories(p.parent_path());
             fs::create_symlink(p.filename(), p);
         },
         unreadable, unreadable},
        {"a folder in its place", [](const fs::path& p, const MergeAgent&) { fs::create_directories(p / "x"); },
         unreadable, unreadable},
        {"a read-only file holding an older hook of ours",
         [](const fs::path& p, const MergeAgent&) { fs::create_directories(p.parent_path()); },
         [](const MergeAgent& a) { return a.installFailed; }, [](const MergeAgent& a) { return a.uninstallFailed; },
         true},
    };
    for (const MergeAgent& agent : mergeAgents()) {
        for (const BadInput& input : inputs) {
            SCOPED_TRACE(std::string(agent.name) + ": " + input.name);
            Home h;
            const fs::path file = h.root / agent.relative;
            input.make(file, agent);
            if (input.readOnly) {
                // Both actions need something to write, or they would end without reaching the
                // write check. A hook with another helper path gives install an entry to replace
                // and uninstall one to remove. The file is marked only afterwards, since this
                // first install must succeed.
                AgentHookContext older = h.context();
                older.helperPath = (h.root / "older" / "brimlet-hook").string();
                agent.make(older)->install();
                h.readOnly.insert(file.string());
            }
            auto service = agent.make(h.context());
            // Covers the whole home and not just the agent's folder, so a stray backup or
            // temporary file anywhere below it fails the test.
            const std::string before = h.snapshot(h.root);
            service->install();
            EXPECT_EQ(service->lastError().toStdString(), input.installText(agent));
            service->uninstall();
            EXPECT_EQ(service->lastError().toStdString(), input.uninstallText(agent));
            EXPECT_EQ(h.snapshot(h.root), before);
            // Unsupported is expected for every input except the read-only one: that file can be
            // read and understood, and only writing to it fails.
            EXPECT_EQ(agent.state(*service) == agent.unsupported, !input.readOnly);
        }
    }
}

TEST(AgentHookServices, aLinkedFileIsEditedBehindItsLinkWithBackupsBesideIt)
{
    for (const MergeAgent& agent : mergeAgents()) {
        SCOPED_TRACE(agent.name);
        Home h;
        const fs::path file = h.root / agent.relative;
        const fs::path target = h.root / "dotfiles" / file.filename();
        // The contents are not empty, so that there is something to back up; Codex makes no backup
        // of an empty file.
        test::writeFile(target, file.extension() == ".toml" ? "model = \"o3\"\n" : "{\"theme\": \"x\"}\n");
        fs::create_directories(file.parent_path());
        // A relative link is resolved from the folder that holds it: .codex/config.toml leads to
        // ../dotfiles/config.toml, which is dotfiles/config.toml below the home.
        fs::create_symlink("../dotfiles/" + file.filename().string(), file);

        auto service = agent.make(h.context());
        EXPECT_TRUE(service->canInstall());
        service->install();
        EXPECT_TRUE(service->lastError().isEmpty()) << service->lastError().toStdString();
        // A writer that replaced the path itself would leave a regular file here, and the user's
        // dotfiles would no longer receive later changes.
        EXPECT_TRUE(fs::is_symlink(file));
        EXPECT_EQ(backups(target.parent_path(), file.filename()).size(), 1u);
        EXPECT_TRUE(backups(file.parent_path(), file.filename()).empty());
        EXPECT_NE(test::readFile(target).find("brimlet-hook"), std::string::npos);
    }
}

/// The shared edit of a JSON settings file, driven directly: the edit can play another writer.
class EditProbe : public AgentHookService {
public:
    explicit EditProbe(AgentHookContext context) : AgentHookService(std::move(context), nullptr) {}
    using AgentHookService::editSettings;
    // These do nothing, so that in a test editSettings is the only thing that works on the file.
    void refresh() override {}
    void refreshInBackground() override {}
    void install() override {}
    void uninstall() override {}

private:
    std::string agentFolder() const override { return m_context.folders.home; }
};

TEST(AgentHookServices, anotherWritersChangeWhileWeEditIsNeverLost)
{
    Home h;
    const auto context = h.context();
    const fs::path path = h.root / ".cursor" / "hooks.json";
    const AgentSettingsFile file(context, ".cursor/hooks.json");

    // Written between our read and our write: our write is refused and their change stays.
    test::writeFile(path, "{\"a\": 1}\n");
    // The read keeps what was seen, and write is given it back. That is how write can tell that
    // the file has changed in between and refuse with changedSinceRead.
    const AgentSettingsFile::Read read = file.read();
    test::writeFile(path, "{\"a\": 1, \"theirs\": 2}\n");
    try {
        file.write(read, "{\"ours\": 1}\n", true);
        FAIL() << "the foreign change was overwritten";
    } catch (const SettingsFileWriter::Failure& failure) {
        EXPECT_EQ(failure.kind, SettingsFileWriter::Failure::Kind::changedSinceRead);
    }
    EXPECT_EQ(test::readFile(path), "{\"a\": 1, \"theirs\": 2}\n");

    // The shared edit reads again and makes its change over theirs: both are kept.
    EditProbe probe(context);
    int rounds = 0;
    // The callback gets the current bytes and returns the new ones. It can run more than once for
    // one edit, so its result has to be built from its argument and not from something kept from
    // an earlier round.
    probe.editSettings(
        file,
        [&](const std::optional<std::string>& old) {
            json value = json::parse(old.value_or("{}"));
            // Plays the other writer after the old bytes were handed over. Round 1 therefore
            // computes a, theirs and ours from stale bytes, and its write is refused. Round 2
            // reads the file again, finds late as well and adds ours to it. Without the round
            // check every attempt would meet a new foreign write.
            if (++rounds == 1) test::writeFile(path, "{\"a\": 1, \"theirs\": 2, \"late\": 3}\n");
            value["ours"] = 1;
            return value.dump();
        },
        "unreadable", "failed");
    EXPECT_TRUE(probe.lastError().isEmpty()) << probe.lastError().toStdString();
    // One refused attempt and one that succeeds: a single round would mean that the foreign write
    // went unnoticed.
    EXPECT_EQ(rounds, 2);
    EXPECT_EQ(json::parse(test::readFile(path)), json({{"a", 1}, {"theirs", 2}, {"late", 3}, {"ours", 1}}));
}

TEST(AgentHookServices, aFileEmptiedByAnInPlaceWriteIsReadOnceItsWriterFillsIt)
{
    Home h;
    const fs::path path = h.root / ".codex" / "config.toml";
    const AgentSettingsFile file(h.context(), ".codex/config.toml");

    // The agent has emptied its file and not yet written the new bytes.
    test::writeFile(path, "");
    // Fills the file 20 ms later, while the read below is already under way, so the read has to
    // wait for a file that was emptied just now.
    std::thread agent([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Opening for both input and output neither truncates nor creates the file, so the bytes
        // go into the same file, as with an agent that writes in place.
        std::ofstream(path, std::ios::binary | std::ios::in | std::ios::out) << "model = \"o3\"\n";
    });
    const AgentSettingsFile::Read read = file.read();
    // Joined before the check: a failed comparison must not leave a running thread that still uses
    // path.
    agent.join();
    EXPECT_EQ(read.bytes, "model = \"o3\"\n");

    // A file that has been empty a while is read as it is.
    const timespec past[2] = {{::time(nullptr) - 60, 0}, {::time(nullptr) - 60, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), past, 0), 0);
    test::writeFile(path, "");
    // Emptying the file has just renewed its modification time, which would make it look like a
    // write in progress again. It is set back by a minute, and the read then has to accept the
    // empty file.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), past, 0), 0);
    const AgentSettingsFile::Read empty = file.read();
    // An empty file counts as read, with no bytes in it; it is not reported as a failure.
    EXPECT_EQ(empty.outcome, AgentSettingsFile::Outcome::contents);
    EXPECT_EQ(empty.bytes, "");
}

TEST(AgentHookServices, installingAndUninstallingLoseNoneOfTheAgentsOwnEdits)
{
    // The number of foreign edits for each agent, made while our own installs and uninstalls go
    // on.
    constexpr int edits = 150;
    for (const MergeAgent& agent : mergeAgents()) {
        SCOPED_TRACE(agent.name);
        Home h;
        const fs::path file = h.root / agent.relative;
        const bool toml = agent.relative.ends_with(".toml");
        const auto key = [](int n) { return "foreign_" + std::to_string(n); };
        test::writeFile(file, toml ? "model = \"o3\"\n" : "{}\n");
        const auto service = agent.make(h.context());
        int round = 0;
        // The first function makes foreign edit n, the second tells whether edit n is still in the
        // file, and the last is our own action. Whatever comes back is a list of the edits that
        // vanished.
        const std::vector<int> lost = test::foreignEditsLost(
            file, edits,
            [&](const std::string& bytes, int n) {
                // Put in front for the same reason as our own line: at the top a key belongs to no
                // table. Edit 7 adds the line foreign_7 = 7 above whatever is there.
                if (toml) return key(n) + " = " + std::to_string(n) + "\n" + bytes;
                // With exceptions turned off, text that does not parse becomes a discarded value.
                // That is no object, so the bytes go back unchanged and the foreign writer never
                // replaces contents it could not read.
                json value = json::parse(bytes, nullptr, false);
                if (!value.is_object()) return bytes;
                value[key(n)] = n;
                return value.dump(2);
            },
            [&](const std::string& bytes, int n) {
                // The search includes the equals sign, because foreign_1 alone would also be found
                // in foreign_10 and hide a lost edit.
                if (toml) return bytes.find(key(n) + " = ") != std::string::npos;
                const json value = json::parse(bytes, nullptr, false);
                return value.is_object() && value.contains(key(n));
            },
            [&] { ++round % 2 ? service->install() : service->uninstall(); });
        EXPECT_EQ(lost, std::vector<int>{});
    }
}

TEST(CursorHookService, keepsEveryForeignEntryAndTheFilesMode)
{
    Home h;
    const fs::path file = h.root / ".cursor" / "hooks.json";
    // The user's file as our writer lays it out, so that it can come back byte for byte.
    const std::string user = CursorHooks::uninstall(test::readFixture("Agents/cursor/hooks.json"));
    test::writeFile(file, user);
    ::chmod(file.c_str(), 0640);
    CursorHookService service(h.context());
    service.refresh();
    EXPECT_EQ(service.state(), CursorHookService::State::notConnected);

    service.install();
    EXPECT_EQ(service.state(), CursorHookService::State::connected);
    // The exact bytes are expected, computed by the same editor the service uses, so the service
    // may add nothing of its own around the edit.
    EXPECT_EQ(test::readFile(file), CursorHooks::install(user, h.helper));
    EXPECT_EQ(test::modeOf(file), 0640u);
    EXPECT_EQ(backups(file.parent_path(), "hooks.json"),
              std::vector<std::string>{"hooks.json.skerrow-backup-" + stamp});
    const std::string once = h.snapshot(h.root / ".cursor");
    service.install();
    EXPECT_EQ(h.snapshot(h.root / ".cursor"), once);

    // Moving the app leaves an outdated entry that the next install replaces.
    AgentHookContext moved = h.context();
    // Nothing exists at this path. The state depends on the path named in the file, so a service
    // for another helper sees the entry as outdated.
    moved.helperPath = (h.root / "moved" / "brimlet-hook").string();
    CursorHookService elsewhere(moved);
    elsewhere.refresh();
    EXPECT_EQ(elsewhere.state(), CursorHookService::State::outdated);

    service.uninstall();
    EXPECT_EQ(test::readFile(file), user);
    // The clock stands still, so both backups belong to the same second. Two names must exist all
    // the same: the second backup may not overwrite the first.
    EXPECT_EQ(backups(file.parent_path(), "hooks.json").size(), 2u) << "uninstall backs up too";
    EXPECT_EQ(service.state(), CursorHookService::State::notConnected);

    // A file of a foreign shape reads as unsupported.
    test::writeFile(file, R"({"hooks": []})");
    // Both texts are valid JSON of the wrong shape, first an array where hooks should be an object
    // and then an array as the whole document. Parsing alone is therefore not enough to accept a
    // file.
    service.refresh();
    EXPECT_EQ(service.state(), CursorHookService::State::unsupported);
    test::writeFile(file, "[]");
    service.refresh();
    EXPECT_EQ(service.state(), CursorHookService::State::unsupported);
}

// Unlike Codex, which makes no backup of an empty file, Cursor keeps one even when there are no
// bytes in it.
TEST(CursorHookService, anEmptyFileIsBackedUpBeforeItIsFilled)
{
    Home h;
    const fs::path file = h.root / ".cursor" / "hooks.json";
    test::writeFile(file, "");
    CursorHookService service(h.context());
    service.refresh();
    EXPECT_EQ(service.state(), CursorHookService::State::notConnected);
    service.install();
    EXPECT_EQ(service.state(), CursorHookService::State::connected);
    EXPECT_EQ(test::readFile(file.parent_path() / ("hooks.json.skerrow-backup-" + stamp)), "");
}

TEST(GeminiHookService, keepsTheUsersSettingsAndReadsGeminisOwnSwitch)
{
    Home h;
    const fs::path file = h.root / ".gemini" / "settings.json";
    const std::string user = GeminiHookSettings::uninstall(test::readFixture("Agents/gemini/settings.json"));
    test::writeFile(file, user);
    ::chmod(file.c_str(), 0604);
    GeminiHookService service(h.context());
    // The preview shown to the user comes from the same command text that install writes, so the
    // two cannot name different helpers.
    EXPECT_EQ(service.installPreview().toStdString(),
              GeminiHookSettings::preview(GeminiHookSettings::command(h.helper)));

    service.install();
    EXPECT_EQ(service.state(), GeminiHookService::State::connected);
    EXPECT_EQ(test::readFile(file), GeminiHookSettings::install(user, GeminiHookSettings::command(h.helper)));
    // Few programs would choose 0604 by themselves, so finding it again shows that the mode was
    // carried over.
    EXPECT_EQ(test::modeOf(file), 0604u);
    EXPECT_EQ(backups(file.parent_path(), "settings.json").size(), 1u);

    json switchedOff = json::parse(test::readFile(file));
    // The braced list becomes a JSON array with one name in it. The hooks themselves stay in the
    // file, so the service has to look at this switch too before it may report connected.
    switchedOff["hooksConfig"]["disabled"] = {"brimlet"};
    test::writeFile(file, switchedOff.dump());
    service.refresh();
    EXPECT_EQ(service.state(), GeminiHookService::State::disabledInGemini);

    // The file is laid out afresh first, because dump without an indent has put everything on one
    // line and the switch is still in it. Only from this layout can uninstall return the user's
    // exact bytes.
    test::writeFile(file, GeminiHookSettings::install(user, GeminiHookSettings::command(h.helper)));
    service.uninstall();
    EXPECT_EQ(test::readFile(file), user);
    EXPECT_EQ(service.state(), GeminiHookService::State::notConnected);
}

TEST(GeminiHookService, aSettingsFileWithCommentsIsLeftAsItIsAndSaysWhy)
{
    Home h;
    const fs::path file = h.root / ".gemini" / "settings.json";
    // One comment of each kind. Parsing and writing the JSON again would drop both, which is why
    // the service refuses to write at all.
    const std::string commented = "// mine\n{\n  \"theme\": \"Dracula\" /* dark */\n}\n";
    test::writeFile(file, commented);
    GeminiHookService service(h.context());
    service.install();
    EXPECT_EQ(test::readFile(file), commented);
    // The refusal comes before the backup, so a file that is not going to be changed gets no copy
    // either.
    EXPECT_TRUE(backups(file.parent_path(), "settings.json").empty());
    EXPECT_EQ(service.lastError().toStdString(),
              "O settings.json do Gemini tem comentários, e gravar o arquivo os apagaria. Nada foi alterado: tire os "
              "comentários ou adicione o hook à mão.");
    // Comments alone do not decide the state. Here there are no hooks of ours, so the file counts
    // as unsupported; below, the same kind of file with our hooks in it is connected.
    EXPECT_EQ(service.state(), GeminiHookService::State::unsupported);
    EXPECT_TRUE(service.hasComments());

    // Our hooks put in by hand beside the comments: connected, and still never written.
    const std::string plain = GeminiHookSettings::install(std::nullopt, GeminiHookSettings::command(h.helper));
    const std::string byHand = "// mine\n" + plain;
    test::writeFile(file, byHand);
    service.refresh();
    EXPECT_EQ(service.state(), GeminiHookService::State::connected);
    EXPECT_TRUE(service.hasComments());
    EXPECT_EQ(test::readFile(file), byHand);

    // Without them it connects as any other file.
    test::writeFile(file, "{\"theme\": \"Dracula\"}\n");
    // A successful install also clears the error and the comment flag left over from the earlier
    // attempts on this service.
    service.install();
    EXPECT_TRUE(service.lastError().isEmpty());
    EXPECT_EQ(service.state(), GeminiHookService::State::connected);
    EXPECT_FALSE(service.hasComments());
}

TEST(AgentHookServices, ownFilesAreCreatedAndDeletedWholeWithoutBackups)
{
    struct Agent {
        const char* name;
        std::function<std::unique_ptr<OwnHookFileService>(AgentHookContext)> make;
        fs::path folder;  ///< relative to the home
        std::string fileName;
        std::function<std::string(const std::string&)> contents;
    };
    // These services own their whole file, so the expected contents can be computed from the
    // helper path alone, without any text of the user's.
    const Agent agents[] = {
        {"Copilot", [](AgentHookContext c) { return std::make_unique<CopilotHookService>(std::move(c)); },
         ".copilot/hooks", "brimlet.json", [](const std::string& helper) { return CopilotHooks::configFile(helper); }},
        {"OpenCode", [](AgentHookContext c) { return std::make_unique<OpenCodePluginService>(std::move(c)); },
         "config/opencode/plugins", "brimlet.js",
         [](const std::string& helper) { return OpenCodePlugin::source(helper); }},
    };
    using State = OwnHookFileService::State;
    for (const Agent& agent : agents) {
        SCOPED_TRACE(agent.name);
        Home h;
        const fs::path folder = h.root / agent.folder;
        const fs::path file = folder / agent.fileName;
        auto service = agent.make(h.context());
        EXPECT_EQ(service->directory(), folder.string());
        EXPECT_FALSE(service->canInstall()) << "the agent's folder is not there";
        // Only the parent is created, .copilot or config/opencode. That is the folder that shows
        // the agent is there; the one below it is left for install to make.
        fs::create_directories(folder.parent_path());
        EXPECT_TRUE(service->canInstall());

        service->uninstall();
        EXPECT_FALSE(fs::exists(folder)) << "nothing to remove, nothing done";
        service->install();
        EXPECT_TRUE(service->lastError().isEmpty());
        EXPECT_EQ(test::readFile(file), agent.contents(h.helper));
        EXPECT_EQ(test::modeOf(folder), 0700u);
        EXPECT_EQ(test::modeOf(file), 0600u);
        // The listing must hold our file and nothing else, so neither a backup nor a temporary
        // file may remain.
        EXPECT_EQ(test::namesIn(folder), std::vector<std::string>{agent.fileName});
        EXPECT_EQ(service->state(), State::connected);
        const std::string once = h.snapshot(folder);
        service->install();
        EXPECT_EQ(h.snapshot(folder), once);

        AgentHookContext moved = h.context();
        moved.helperPath = (h.root / "moved" / "brimlet-hook").string();
        auto elsewhere = agent.make(moved);
        elsewhere->refresh();
        EXPECT_EQ(elsewhere->state(), State::outdated);
        // The old text is replaced as a whole and not merged, so afterwards only the new helper
        // path is in it.
        elsewhere->install();
        EXPECT_EQ(test::readFile(file), agent.contents(moved.helperPath));

        // The file now names the other helper, yet this service still removes it: whether a file
        // is ours does not depend on which helper it points to.
        service->uninstall();
        EXPECT_FALSE(fs::exists(file));
        EXPECT_FALSE(fs::exists(folder)) << "we made the folder: it goes with our file";
        EXPECT_TRUE(fs::exists(folder.parent_path()));
        EXPECT_EQ(service->state(), State::notConnected);

        // A folder the user had, or one that holds something else by then, stays.
        fs::create_directories(folder);
        service->install();
        service->uninstall();
        EXPECT_TRUE(fs::exists(folder));
        // The user's folder is taken away, so the next install creates it itself. Removing a
        // folder this way works only while it is empty, so a file left behind by uninstall would
        // stop the test here.
        fs::remove(folder);
        service->install();
        // Something foreign arrives in a folder we made. Uninstall must then take only its own
        // file and leave the folder.
        test::writeFile(folder / "theirs.json", "{}");
        service->uninstall();
        EXPECT_EQ(test::namesIn(folder), std::vector<std::string>{"theirs.json"});
        fs::remove(folder / "theirs.json");
        // The folder already exists at this install, but an earlier install of ours made it. That
        // must still be known, or the uninstall below would leave it behind as if it were the
        // user's.
        service->install();
        service->uninstall();
        EXPECT_FALSE(fs::exists(folder)) << "still ours once emptied";
    }
}

namespace {

/// The real OpenCode's check (1.19.5) before it loads any plugin: it installs into its folder unless there is a
/// node_modules and the lock's root package lists every dependency of package.json and its own plugin package.
bool openCodeInstalls(const fs::path& folder)
{
    if (!fs::exists(folder / "node_modules")) return true;
    // A missing file reads as an empty object and a broken one as a discarded value. Neither gives
    // any names, so callers need not tell the two apart.
    const auto read = [&](const char* name) {
        return fs::exists(folder / name) ? json::parse(test::readFile(folder / name), nullptr, false) : json::object();
    };
    // Collects the package names from the four kinds of dependencies and ignores their versions,
    // since this check only asks whether a package is listed.
    const auto names = [](const json& package) {
        std::set<std::string> found;
        if (!package.is_object()) return found;
        for (const char* kind : {"dependencies", "devDependencies", "peerDependencies", "optionalDependencies"}) {
            if (package.contains(kind) && package[kind].is_object()) {
                for (const auto& [name, version] : package[kind].items()) found.insert(name);
            }
        }
        return found;
    };
    // The plugin package is wanted even if package.json is missing or does not mention it.
    std::set<std::string> wanted = names(read("package.json"));
    wanted.insert("@opencode-ai/plugin");
    const json lock = read("package-lock.json");
    // A lock that is missing, is no JSON or has no packages object leaves root empty. Nothing then
    // counts as listed, and the answer is that OpenCode installs.
    const json root = lock.is_object() && lock.contains("packages") && lock["packages"].is_object()
                          ? lock["packages"].value("", json::object())
                          : json::object();
    const std::set<std::string> listed = names(root);
    // std::includes needs both ranges sorted, which the sets provide. With left-pad and the plugin
    // wanted but only left-pad listed, it is false and OpenCode would install.
    return !std::includes(listed.begin(), listed.end(), wanted.begin(), wanted.end());
}

}  // namespace

// Whatever OpenCode's folder holds, our plugin there must not set OpenCode installing: offline its start then
// waited 72 to 74 s for the network against 2 to 4 s without our plugin. What was there comes back as it was.
TEST(OpenCodePluginService, whateverTheFolderHoldsOpenCodeFindsItsPackageAndGetsTheFolderBack)
{
    const std::string ownPackage = R"({"name":"x","private":true})";
    const std::string ownLock = R"({"packages":{"":{"name":"x"}}})";
    const std::string leftPad = R"({"dependencies":{"left-pad":"1"}})";
    // Indented by four spaces, unlike the compact texts around it, so a lock rebuilt from parsed
    // JSON on uninstall would probably differ from it. Getting this text back calls for the
    // original bytes.
    const std::string leftPadLock =
        "{\n    \"name\": \"x\",\n    \"lockfileVersion\": 3,\n    \"packages\": {\n        \"\": {\n"
        "            \"dependencies\": {\"left-pad\": \"1\"}\n        }\n    }\n}\n";
    // Already lists the plugin package, so beside a node_modules there is nothing left to add to
    // this lock.
    const std::string installed =
        R"({"lockfileVersion":3,"packages":{"":{"dependencies":{"@opencode-ai/plugin":"1.19.5"}}}})";
    // By the check above, OpenCode would install for each of these folders except the last: either
    // node_modules is missing or the lock does not list the plugin. Our install has to change that
    // answer without losing a byte of the user's.
    const struct {
        const char* name;
        std::optional<std::string> package, lock;
        bool modules;
    } cases[] = {
        {"nothing", std::nullopt, std::nullopt, false},
        {"a package of the user's with its own lock", ownPackage, ownLock, false},
        {"the same with its node_modules", ownPackage, ownLock, true},
        {"the user's packages installed", leftPad, leftPadLock, true},
        {"a lock that is no JSON", std::nullopt, std::string("not json\n"), true},
        {"packages without a lock", std::nullopt, std::nullopt, true},
        {"everything OpenCode installed", std::nullopt, installed, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Home h;
        const fs::path folder = h.root / "config" / "opencode";
        fs::create_directories(folder);
        if (c.package) test::writeFile(folder / "package.json", *c.package);
        if (c.lock) test::writeFile(folder / "package-lock.json", *c.lock);
        if (c.modules) test::writeFile(folder / "node_modules" / "left-pad" / "index.js", "");
        // Taken before install and compared at the very end, so the files, folders and backups
        // that connecting adds must all be gone by then.
        const std::string before = h.snapshot(folder);

        OpenCodePluginService service(h.context());
        service.install();
        ASSERT_EQ(service.state(), OwnHookFileService::State::connected);
        EXPECT_TRUE(service.lastError().isEmpty());
        EXPECT_FALSE(openCodeInstalls(folder));
        // The user's package.json is not the place for our change: the check is satisfied through
        // the lock and node_modules.
        if (c.package) EXPECT_EQ(test::readFile(folder / "package.json"), *c.package);
        if (c.modules) EXPECT_TRUE(fs::exists(folder / "node_modules" / "left-pad" / "index.js"));
        // A lock that has to be changed is backed up first. The one that already lists the plugin
        // needs no change, so it has no backup to look for and is compared directly below.
        if (c.lock && c.lock != installed) {
            const auto names = test::namesIn(folder);
            const auto backup = std::find_if(names.begin(), names.end(), [](const std::string& name) {
                return name.starts_with("package-lock.json.skerrow-backup-");
            });
            ASSERT_NE(backup, names.end()) << "the user's lock is kept beside it";
            EXPECT_EQ(test::readFile(folder / *backup), *c.lock);
        }
        if (c.lock == installed) EXPECT_EQ(test::readFile(folder / "package-lock.json"), installed);

        service.uninstall();
        EXPECT_EQ(service.state(), OwnHookFileService::State::notConnected);
        // This includes the lock's backup: once the original bytes are back in place, the copy
        // beside them has to go too.
        EXPECT_EQ(h.snapshot(folder), before) << "every file as it was, and nothing more";
    }
}

// OpenCode itself installs its package once it has the network: its lock and packages then stay.
TEST(OpenCodePluginService, whatOpenCodeInstalledSinceStaysOnDisconnecting)
{
    // Runs once where our install creates the lock and once where it changes one of the user's. In
    // the second case uninstall has an older lock it could put back, and must not.
    for (const std::optional<std::string> userLock : {std::optional<std::string>(), std::optional(std::string("{}"))}) {
        SCOPED_TRACE(userLock ? "with a lock of the user's" : "without a lock");
        Home h;
        const fs::path folder = h.root / "config" / "opencode";
        fs::create_directories(folder);
        if (userLock) test::writeFile(folder / "package-lock.json", *userLock);
        OpenCodePluginService service(h.context());
        service.install();
        const std::string theirs =
            R"({"lockfileVersion":3,"packages":{"":{"dependencies":{"@opencode-ai/plugin":"1.19.5"}}}})";
        test::writeFile(folder / "node_modules" / "@opencode-ai" / "plugin" / "package.json", "{}");
        // Stands for OpenCode's own install, which replaces the lock after we connected. Uninstall
        // has to notice that the lock is no longer the one it left and keep it; restoring the
        // older one would deny packages that are now really there.
        test::writeFile(folder / "package-lock.json", theirs);
        service.uninstall();
        EXPECT_EQ(test::readFile(folder / "package-lock.json"), theirs);
        EXPECT_TRUE(fs::exists(folder / "node_modules" / "@opencode-ai" / "plugin" / "package.json"));
        // Leaving OpenCode's packages alone does not mean staying connected: our plugin file is
        // removed all the same.
        EXPECT_FALSE(fs::exists(folder / "plugins" / "brimlet.js"));
    }
}

// A lock we may not write: OpenCode would install at every start, so nothing is connected.
TEST(OpenCodePluginService, aLockThatCannotBeWrittenLeavesOpenCodeUnconnected)
{
    Home h;
    const fs::path folder = h.root / "config" / "opencode";
    test::writeFile(folder / "package-lock.json", "{}");
    // Only the lock is refused; the plugin file itself could be written. The test thus shows that
    // a failure at the lock stops the whole install.
    h.readOnly.insert((folder / "package-lock.json").string());
    const std::string before = h.snapshot(folder);
    OpenCodePluginService service(h.context());
    service.install();
    EXPECT_EQ(service.state(), OwnHookFileService::State::notConnected);
    EXPECT_TRUE(service.lastError().startsWith("Não deu para gravar o package-lock.json do OpenCode"))
        << service.lastError().toStdString();
    // Neither the plugin nor a node_modules nor a backup may remain from the attempt.
    EXPECT_EQ(h.snapshot(folder), before);
}

TEST(AgentHookServices, aFileOfOurNameThatIsNotOursIsNeverTouched)
{
    struct Agent {
        const char* name;
        std::function<std::unique_ptr<OwnHookFileService>(AgentHookContext)> make;
        fs::path file;
        // The text for a file that is not ours, and the one for a file of ours that cannot be
        // written.
        std::string foreign, writeFailed;
    };
    const Agent agents[] = {
        {"Copilot", [](AgentHookContext c) { return std::make_unique<CopilotHookService>(std::move(c)); },
         ".copilot/hooks/brimlet.json",
         "Já existe um ~/.copilot/hooks/brimlet.json que não é do Brimlet. Nada foi alterado.",
         "Não deu para gravar o arquivo de hooks do Copilot. Nada foi alterado."},
        {"OpenCode", [](AgentHookContext c) { return std::make_unique<OpenCodePluginService>(std::move(c)); },
         "config/opencode/plugins/brimlet.js",
         "Já existe um ~/.config/opencode/plugins/brimlet.js que não é do Brimlet. Nada foi alterado.",
         "Não deu para gravar o plugin do OpenCode. Nada foi alterado."},
    };
    struct BadInput {
        const char* name;
        std::function<void(Home&, const fs::path&)> make;
    };
    // Each input puts something at our path that install must not replace. The byte FF occurs
    // nowhere in UTF-8, and that text is no JSON either, so it is foreign to both agents. A link
    // is foreign even if the text behind it is ours, because we create a regular file.
    const BadInput inputs[] = {
        {"another tool's file", [](Home&, const fs::path& p) { test::writeFile(p, "{\"hooks\": {}}\n"); }},
        {"not JSON or not UTF-8", [](Home&, const fs::path& p) { test::writeFile(p, "// brimlet-plugin v1 \xff{"); }},
        {"a link to our own text",
         [](Home& h, const fs::path& p) {
             test::writeFile(h.root / "elsewhere", OpenCodePlugin::source(h.helper));
             fs::create_directories(p.parent_path());
             fs::create_symlink(h.root / "elsewhere", p);
         }},
        {"a link to nowhere",
         [](Home&, const fs::path& p) {
             fs::create_directories(p.parent_path());
             fs::create_symlink("/nonexistent", p);
         }},
        {"a folder in its place", [](Home&, const fs::path& p) { fs::create_directories(p / "x"); }},
    };
    for (const Agent& agent : agents) {
        for (const BadInput& input : inputs) {
            SCOPED_TRACE(std::string(agent.name) + ": " + input.name);
            Home h;
            input.make(h, h.root / agent.file);
            auto service = agent.make(h.context());
            const std::string before = h.snapshot(h.root);
            // No refresh comes first: install has to look at what is there by itself before it
            // writes.
            service->install();
            EXPECT_EQ(service->lastError().toStdString(), agent.foreign);
            EXPECT_EQ(service->state(), OwnHookFileService::State::notOurs);
            service->uninstall();
            EXPECT_EQ(service->lastError().toStdString(), agent.foreign) << "uninstall does nothing";
            EXPECT_EQ(h.snapshot(h.root), before);
        }
        SCOPED_TRACE(std::string(agent.name) + ": our file, read-only");
        Home h;
        auto service = agent.make(h.context());
        service->install();
        // Marked only after our own install has written the file. The service built below has
        // another helper path, so its install has something to change and reaches the write check.
        h.readOnly.insert((h.root / agent.file).string());
        AgentHookContext moved = h.context();
        moved.helperPath = (h.root / "moved" / "brimlet-hook").string();
        auto elsewhere = agent.make(moved);
        const std::string before = h.snapshot(h.root);
        elsewhere->install();
        EXPECT_EQ(elsewhere->lastError().toStdString(), agent.writeFailed);
        EXPECT_EQ(h.snapshot(h.root), before);
        // The failed write leaves the older text in place, and the state says so: the file is
        // still ours but names the other helper.
        EXPECT_EQ(elsewhere->state(), OwnHookFileService::State::outdated);
        // Deleting needs the folder, not the file, to be writable: a read-only file of ours still goes.
        elsewhere->uninstall();
        EXPECT_TRUE(elsewhere->lastError().isEmpty());
        EXPECT_EQ(elsewhere->state(), OwnHookFileService::State::notConnected);
    }
}

TEST(CopilotHookService, copilotHomeMovesTheFolderOnlyWhenItIsAbsolute)
{
    Home h;
    CopilotHookService service(h.context());
    EXPECT_EQ(service.directory(), (h.root / ".copilot" / "hooks").string());
    ::setenv("COPILOT_HOME", (h.root / "copilot-home").c_str(), 1);
    // The same service gives the new folder, so the variable is read at each call and not once at
    // construction.
    EXPECT_EQ(service.directory(), (h.root / "copilot-home" / "hooks").string());
    // A relative value such as copilot would depend on the directory the program was started in,
    // so the default folder below the home is used instead.
    for (const char* ignored : {"copilot", ""}) {
        ::setenv("COPILOT_HOME", ignored, 1);
        EXPECT_EQ(service.directory(), (h.root / ".copilot" / "hooks").string()) << ignored;
    }
    EXPECT_EQ(service.preview().toStdString(), CopilotHooks::configFile(h.helper));
}

TEST(AgentHookServices, aLookOffTheMainThreadShowsTheFileUnlessAnActionCameFirst)
{
    struct Agent {
        const char* name;
        std::function<std::unique_ptr<AgentHookService>(AgentHookContext)> make;
        fs::path folder;  ///< relative to the home
    };
    // Turns a service class into a factory. The null pointer passed in only carries the type for
    // deduction and is never dereferenced.
    const auto make = []<typename Service>(Service*) {
        return [](AgentHookContext c) -> std::unique_ptr<AgentHookService> {
            return std::make_unique<Service>(std::move(c));
        };
    };
    const Agent agents[] = {
        {"Codex", make(static_cast<CodexHookService*>(nullptr)), ".codex"},
        {"Cursor", make(static_cast<CursorHookService*>(nullptr)), ".cursor"},
        {"Gemini", make(static_cast<GeminiHookService*>(nullptr)), ".gemini"},
        {"Copilot", make(static_cast<CopilotHookService*>(nullptr)), ".copilot"},
        {"OpenCode", make(static_cast<OpenCodePluginService*>(nullptr)), "config/opencode"},
    };
    for (const Agent& agent : agents) {
        SCOPED_TRACE(agent.name);
        Home h;
        fs::create_directories(h.root / agent.folder);
        auto writer = agent.make(h.context());
        writer->install();
        auto reader = agent.make(h.context());
        // The state of a service that has read nothing yet. It is taken as a QVariant because the
        // services have different State enums.
        const QVariant untold = reader->property("state");
        // If the connected state looked the same as the unread one, none of the checks below could
        // tell whether a look had arrived.
        ASSERT_NE(writer->property("state"), untold);

        reader->refreshInBackground();
        EXPECT_EQ(reader->property("state"), untold) << "nothing is read on this thread";
        ASSERT_TRUE(test::waitUntil([&] { return reader->property("state") == writer->property("state"); }));

        // The look most likely read the connected file before the uninstall; on a stalled machine it reads the
        // file after it, and the check proves less but still holds.
        reader->refreshInBackground();
        // A plain sleep gives the background look time to read the file while this thread handles
        // no Qt events. The uninstall and the refresh then follow as the newer word on the file.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        writer->uninstall();
        reader->refresh();
        EXPECT_EQ(reader->property("state"), untold);
        // The condition is never true, so the wait runs its full length and gives a late result
        // every chance to arrive. The state must be unchanged after it.
        test::waitUntil([] { return false; }, 300);
        EXPECT_EQ(reader->property("state"), untold) << "the look begun before the refresh is dropped";
    }
}

TEST(AgentHookServices, connectingNeedsAnExecutableHelper)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        bool canInstall;
    };
    // A folder usually has its execute bits set, so testing the permission alone would accept the
    // second case. The helper has to be a regular file as well.
    const Case cases[] = {
        {"missing", [](const fs::path&) {}, false},
        {"a folder", [](const fs::path& p) { fs::create_directories(p); }, false},
        {"not executable", [](const fs::path& p) { test::writeFile(p, "x"); }, false},
        {"executable",
         [](const fs::path& p) {
             test::writeFile(p, "x");
             ::chmod(p.c_str(), 0700);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Home h;
        // Every agent's folder exists, so the helper alone decides what canInstall returns.
        for (const char* folder : {".codex", ".cursor", ".gemini", ".copilot", "config/opencode"}) {
            fs::create_directories(h.root / folder);
        }
        AgentHookContext context = h.context();
        context.helperPath = (h.root / "app" / "brimlet-hook").string();
        c.make(context.helperPath);
        EXPECT_EQ(CodexHookService(context).canInstall(), c.canInstall);
        EXPECT_EQ(CursorHookService(context).canInstall(), c.canInstall);
        EXPECT_EQ(GeminiHookService(context).canInstall(), c.canInstall);
        EXPECT_EQ(CopilotHookService(context).canInstall(), c.canInstall);
        EXPECT_EQ(OpenCodePluginService(context).canInstall(), c.canInstall);
    }
}

TEST(AgentHookServices, hooksWrittenForAnotherProgramAreToldAndPointedAtThisOne)
{
    struct Agent {
        const char* name;
        std::function<std::unique_ptr<AgentHookService>(AgentHookContext)> make;
        fs::path file;  ///< relative to the home
        // True for the three services that merge into a user's file and false for the two that own
        // theirs.
        bool backedUp;  ///< the file is the agent's own, kept in a backup before our edit
    };
    const auto make = []<typename Service>(Service*) {
        return [](AgentHookContext c) -> std::unique_ptr<AgentHookService> {
            return std::make_unique<Service>(std::move(c));
        };
    };
    const Agent agents[] = {
        {"Codex", make(static_cast<CodexHookService*>(nullptr)), ".codex/config.toml", true},
        {"Cursor", make(static_cast<CursorHookService*>(nullptr)), ".cursor/hooks.json", true},
        {"Gemini", make(static_cast<GeminiHookService*>(nullptr)), ".gemini/settings.json", true},
        {"Copilot", make(static_cast<CopilotHookService*>(nullptr)), ".copilot/hooks/brimlet.json", false},
        {"OpenCode", make(static_cast<OpenCodePluginService*>(nullptr)), "config/opencode/plugins/brimlet.js", false},
    };
    for (const Agent& agent : agents) {
        SCOPED_TRACE(agent.name);
        Home h;
        const fs::path file = h.root / agent.file;
        fs::create_directories(file.parent_path());
        // The hooks were written by a build in a clone that has moved since, or by another installed copy.
        AgentHookContext before = h.context();
        // The space and the apostrophe have to survive the quoting each file format needs.
        // namedHelper must give back the plain path, so a reader that does not undo the quoting
        // fails here.
        before.helperPath = (h.root / "old clone" / "it's" / "brimlet-hook").string();
        // This helper exists and can be run, so the hook points at a real program that is simply
        // not ours, and not at a missing one.
        test::writeFile(before.helperPath, "#!/bin/sh\nexit 0\n");
        ::chmod(before.helperPath.c_str(), 0755);
        auto old = agent.make(before);
        old->install();
        ASSERT_TRUE(old->lastError().isEmpty()) << old->lastError().toStdString();
        const QVariant connected = old->property("state");
        EXPECT_EQ(old->namedHelper(), before.helperPath);

        auto service = agent.make(h.context());
        EXPECT_EQ(service->namedHelper(), std::nullopt) << "nothing read yet";
        // Attached before the first refresh, so its counts are exact: one signal when the other
        // helper is found and a second when install names ours.
        QSignalSpy told(service.get(), &AgentHookService::namedHelperChanged);
        service->refresh();
        EXPECT_NE(service->property("state"), connected);
        EXPECT_EQ(service->namedHelper(), before.helperPath);
        // The pair holds the path named in the file first and our own second. Once the two are
        // equal, as after the install below, the result is nullopt.
        EXPECT_EQ(HookTarget::elsewhere(service->namedHelper(), h.helper), (OtherHelper{before.helperPath, h.helper}));
        EXPECT_EQ(told.count(), 1);

        // A separate service that is never refreshed directly, so the path it reports can only
        // come from the background look.
        auto background = agent.make(h.context());
        background->refreshInBackground();
        ASSERT_TRUE(test::waitUntil([&] { return background->namedHelper() == before.helperPath; }));

        const std::string name = file.filename().string();
        // Counted before the install, because what matters is the difference: one more where the
        // file is the agent's own, none where it is ours.
        const auto backupsBefore = backups(file.parent_path(), name).size();
        service->install();
        EXPECT_TRUE(service->lastError().isEmpty()) << service->lastError().toStdString();
        EXPECT_EQ(service->property("state"), connected);
        EXPECT_EQ(service->namedHelper(), h.helper);
        EXPECT_EQ(HookTarget::elsewhere(service->namedHelper(), h.helper), std::nullopt);
        EXPECT_EQ(told.count(), 2);
        EXPECT_EQ(test::readFile(file).find(before.helperPath), std::string::npos) << "the old path is gone";
        EXPECT_EQ(backups(file.parent_path(), name).size(), backupsBefore + (agent.backedUp ? 1 : 0));

        service->uninstall();
        // With the hook gone no helper is named any more, the same value as before anything was
        // read.
        EXPECT_EQ(service->namedHelper(), std::nullopt);
    }
}
