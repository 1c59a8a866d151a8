/*
 * Runs ClaudeHookInstaller against real files in a temporary home and checks what it leaves on
 * disk: the settings, their mode, the backups and the symlink. A Fixture supplies the home, an
 * executable helper and a list of each last error reported; tests write a settings file, call the
 * installer with an explicit date and compare. The date names the backup, so it decides the names
 * expected. Later tests replace the write check or the settling clock to make another program's
 * write fall at a chosen moment.
 */
#include "SkerrowKit/Agents/ClaudeHookInstaller.h"

#include "tests/support/ForeignEdits.h"
#include "tests/support/TestSupport.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>
#include <unistd.h>

using namespace skerrow;
using nlohmann::json;
namespace fs = std::filesystem;
using State = ClaudeHookSettings::StatusLineState;

namespace {

const Date now{1773065127};  // 2026-03-09T14:05:27Z
// The stamp is the date above with hyphens in place of the colons.
const std::string backupName = "settings.json.skerrow-backup-2026-03-09T14-05-27Z";

const std::string installFailed =
    "Não deu para ligar: o settings.json do Claude Code não é um JSON válido ou não pôde ser gravado. Nada foi "
    "alterado.";
const std::string unreadable = "O settings.json do Claude Code existe mas não pôde ser lido. Nada foi alterado.";
const std::string statusLineTaken = "Você já tem uma status line no Claude Code; o Brimlet não troca a dos outros.";

std::vector<std::string> backupsIn(const fs::path& folder)
{
    // Tests compare this list with names in ascending order, so it relies on namesIn returning
    // them sorted.
    std::vector<std::string> names = test::namesIn(folder);
    std::erase_if(names, [](const std::string& name) { return !name.starts_with("settings.json.skerrow-backup-"); });
    return names;
}

FileSettling realSettling()
{
    // The first function gives Unix time in seconds, the same scale as a file's modification time;
    // the second really blocks the thread.
    return {
        [] { return Date{std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count()}; },
        [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); }};
}

/// A home with an executable helper and an installer that records what it reports as the last error.
struct Fixture {
    // Declaration order matters: members are initialized from top to bottom, so home must come
    // before the paths built on it, and helper before the installer that receives it.
    test::TempHome home;
    fs::path claude = home.path() / ".claude";
    fs::path settings = claude / "settings.json";
    std::string helper = (home.path() / "bin" / "brimlet-hook").string();
    ClaudeHookInstaller installer;
    std::vector<std::optional<std::string>> lastErrors;

    /// `writable` stands for the system's access check, which says yes to anything when the tests run as root;
    /// `settling` waits on the real clock unless a test gives its own.
    explicit Fixture(SettingsFileWriter::WritableCheck writable = SettingsFileWriter::writableByUser,
                     FileSettling settling = realSettling())
        : installer(home.path().string(), helper, std::move(settling), std::move(writable))
    {
        test::writeFile(helper, "#!/bin/sh\nexit 0\n");
        ::chmod(helper.c_str(), 0755);
        // The callback keeps a pointer to this fixture, so a Fixture must stay where it was built
        // and not be copied or moved.
        installer.onLastError = [this](const std::optional<std::string>& text) { lastErrors.push_back(text); };
    }

    // Parsing throws on invalid JSON, so use this only where the settings file is expected to be
    // valid.
    json written() const { return json::parse(test::readFile(settings)); }
    std::string command() const { return ClaudeHookSettings::command(helper); }
};

// json::array keeps the list an array; bare braces around pairs that start with a string would be
// read as an object.
const json otherStop = {{"hooks", json::array({{{"command", "afplay /System/done.aiff"}, {"type", "command"}}})}};

/// Another tool's Stop hook and a model, in the user's own layout and mode.
void writeUsersSettings(const fs::path& path)
{
    // The odd layout, a four-space indent with compact hooks, would be lost in a parse and dump,
    // so a byte comparison shows whether a backup or restore copied the file rather than rewriting
    // it.
    test::writeFile(path, "{\n    \"model\": \"opus\",\n    \"hooks\": {\"Stop\": [" + otherStop.dump() + "]}\n}\n");
    ::chmod(path.c_str(), 0644);
}

}  // namespace

// Follows one file through install, repeated install, uninstall and restore, with dates a second
// apart so that each step's backup has its own name.
TEST(ClaudeHookInstaller, installingKeepsTheUsersFileBehindABackupAndUndoesCleanly)
{
    Fixture f;
    writeUsersSettings(f.settings);
    const std::string original = test::readFile(f.settings);

    f.installer.installHooks(now);
    EXPECT_EQ(backupsIn(f.claude), std::vector<std::string>{backupName});
    EXPECT_EQ(test::readFile(f.claude / backupName), original);
    EXPECT_EQ(test::modeOf(f.claude / backupName), 0644u);
    EXPECT_EQ(test::modeOf(f.settings), 0644u);
    const json installed = f.written();
    EXPECT_EQ(installed["model"], "opus");
    // Our entry is appended: the other tool's hook keeps index 0 and its exact content.
    EXPECT_EQ(installed["hooks"]["Stop"].size(), 2u);
    EXPECT_EQ(installed["hooks"]["Stop"][0], otherStop);
    EXPECT_EQ(installed["hooks"]["Stop"][1]["hooks"][0]["command"], f.command());
    EXPECT_EQ(installed["hooks"]["PermissionRequest"][0]["hooks"][0]["timeout"], 150);
    // One key per event and no more; Stop, which the user already had, is shared rather than
    // doubled.
    EXPECT_EQ(installed["hooks"].size(), ClaudeHookSettings::events.size());
    EXPECT_TRUE(f.installer.hooksInstalled());
    EXPECT_TRUE(f.installer.hooksUpToDate());
    EXPECT_EQ(f.installer.hooksError(), std::nullopt);
    EXPECT_TRUE(f.lastErrors.empty()) << "an absent error that stays absent is not mirrored";

    const std::string once = test::readFile(f.settings);
    f.installer.installHooks(now + 1);
    // Installing again changes no byte, though it still takes a backup.
    EXPECT_EQ(test::readFile(f.settings), once);

    f.installer.uninstallHooks(now + 2);
    // Events left without entries are removed whole, so only the user's Stop key remains under
    // hooks.
    EXPECT_EQ(f.written(), json({{"model", "opus"}, {"hooks", {{"Stop", json::array({otherStop})}}}}));
    EXPECT_FALSE(f.installer.hooksInstalled());
    EXPECT_FALSE(f.installer.hooksUpToDate());

    const auto restorable = f.installer.restorableBackup();
    ASSERT_TRUE(restorable);
    // Three backups exist by now: the first holds the user's file, while those from now + 1 and
    // now + 2 were taken with our hooks installed. The search must pass over the two newer ones.
    EXPECT_EQ(*restorable, (f.claude / backupName).string()) << "the newest backup without our entries";
    const std::size_t backupsBefore = backupsIn(f.claude).size();
    f.installer.restoreBackup(*restorable, now + 3);
    EXPECT_EQ(test::readFile(f.settings), original);
    EXPECT_EQ(test::modeOf(f.settings), 0644u);
    // Restoring backs up the current file first, so a restore can itself be undone.
    EXPECT_EQ(backupsIn(f.claude).size(), backupsBefore + 1) << "the replaced file is kept too";
    EXPECT_EQ(f.installer.hooksError(), std::nullopt);
}

TEST(ClaudeHookInstaller, withoutASettingsFileInstallMakesAPrivateOneAndNoBackup)
{
    Fixture f;
    f.installer.refreshInstalled();
    EXPECT_FALSE(f.installer.hooksInstalled());
    EXPECT_FALSE(f.installer.hooksUpToDate());
    EXPECT_EQ(f.installer.statusLine(), State::none);

    // With no settings there is nothing to remove, so neither call may create the .claude folder
    // or report an error.
    f.installer.uninstallHooks(now);
    f.installer.uninstallStatusLine(now);
    EXPECT_FALSE(fs::exists(f.claude)) << "removing from nothing writes nothing";
    EXPECT_TRUE(f.lastErrors.empty());

    f.installer.installHooks(now);
    EXPECT_EQ(test::modeOf(f.settings), 0600u);
    // The file holds exactly what the pure install function makes from no input, so the installer
    // adds nothing of its own.
    EXPECT_EQ(test::readFile(f.settings), ClaudeHookSettings::install(std::nullopt, f.command()));
    EXPECT_TRUE(backupsIn(f.claude).empty());
    EXPECT_TRUE(f.installer.hooksUpToDate());
    EXPECT_EQ(f.installer.restorableBackup(), std::nullopt);
}

TEST(ClaudeHookInstaller, twoEditsInOneSecondKeepBothBackups)
{
    Fixture f;
    writeUsersSettings(f.settings);
    const std::string original = test::readFile(f.settings);
    f.installer.installHooks(now);
    f.installer.installStatusLine(now);
    // The second backup in the same second gets the suffix -2 instead of overwriting the first,
    // which holds the only copy of the user's original.
    EXPECT_EQ(backupsIn(f.claude), (std::vector<std::string>{backupName, backupName + "-2"}));
    EXPECT_EQ(test::readFile(f.claude / backupName), original);
    // The -2 backup was taken after the hooks went in, so the plain one is the one to offer.
    EXPECT_EQ(f.installer.restorableBackup(), (f.claude / backupName).string());
}

TEST(ClaudeHookInstaller, theStatusLineIsAddedButNeverTakenFromAnotherTool)
{
    Fixture f;
    f.installer.installStatusLine(now);
    EXPECT_EQ(f.installer.statusLine(), State::ours);
    EXPECT_EQ(
        f.written()["statusLine"],
        json({{"command", ClaudeHookSettings::statusLineCommand(f.helper)}, {"padding", 0}, {"type", "command"}}));
    // Unlike a successful hooks install, a successful status line install reports once, with no
    // error, which clears whatever was shown before.
    EXPECT_EQ(f.lastErrors, std::vector<std::optional<std::string>>{std::nullopt});
    EXPECT_TRUE(f.installer.uninstallStatusLine(now + 1));
    EXPECT_EQ(f.installer.statusLine(), State::none);
    EXPECT_FALSE(f.written().contains("statusLine"));

    const std::string theirs = "{\"statusLine\": {\"command\": \"~/bin/line.sh\", \"type\": \"command\"}}\n";
    test::writeFile(f.settings, theirs);
    const auto backups = backupsIn(f.claude);
    f.lastErrors.clear();
    f.installer.installStatusLine(now + 2);
    // The refusal goes only to the last error; hooksError stays empty because the hooks themselves
    // did not fail. No backup is made either, since nothing is about to be written.
    EXPECT_EQ(f.lastErrors, std::vector<std::optional<std::string>>{statusLineTaken});
    EXPECT_EQ(f.installer.hooksError(), std::nullopt);
    EXPECT_EQ(test::readFile(f.settings), theirs);
    EXPECT_EQ(backupsIn(f.claude), backups);
    EXPECT_EQ(f.installer.statusLine(), State::someoneElses);

    // Succeeds although the status line is another tool's: the goal, that ours is absent, is
    // already met, and theirs stays.
    EXPECT_TRUE(f.installer.uninstallStatusLine(now + 3));
    EXPECT_EQ(f.written()["statusLine"]["command"], "~/bin/line.sh");
}

TEST(ClaudeHookInstaller, elevenEditsKeepTheTenNewestBackups)
{
    Fixture f;
    writeUsersSettings(f.settings);
    std::vector<std::string> made;
    // Installs and uninstalls alternate, so each edit changes the file, and the file exists from
    // the start, so each one makes a backup. The eleventh pushes out the first, which is why the
    // expected names begin at made[1].
    for (int edit = 0; edit < 11; ++edit) {
        const Date at = now + edit;
        if (edit % 2 == 0) f.installer.installHooks(at);
        else f.installer.uninstallHooks(at);
        made.push_back("settings.json.skerrow-backup-" + backupStamp(at));
    }
    EXPECT_EQ(backupsIn(f.claude), std::vector<std::string>(made.begin() + 1, made.end()));
}

TEST(ClaudeHookInstaller, filesItCannotUnderstandOrReadAreLeftExactlyAsTheyAre)
{
    // Two kinds of failure with different texts: a file that was read but isn't a usable JSON
    // object, and a path that exists but can't be read as a file. The second must not pass for a
    // missing file, or an install would write a new one in its place.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        std::string installText;
    };
    const std::vector<Case> cases = {
        {"not JSON", [](const fs::path& p) { test::writeFile(p, "{\"model\": \"opus\",,}"); }, installFailed},
        {"a top-level array", [](const fs::path& p) { test::writeFile(p, "[{\"model\": \"opus\"}]\n"); },
         installFailed},
        {"nested too deeply",
         [](const fs::path& p) { test::writeFile(p, "{\"hooks\":" + test::nestedJSON(30000) + "}"); }, installFailed},
        {"a folder in its place", [](const fs::path& p) { fs::create_directories(p / "x"); }, unreadable},
        {"a link to nowhere",
         [](const fs::path& p) {
             fs::create_directories(p.parent_path());
             fs::create_symlink("/nonexistent/dotfiles/claude.json", p);
         },
         unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        c.make(f.settings);
        // Lists each path in the folder, so a stray backup would show, then adds the link target
        // or the file's bytes. The link is tested first because is_regular_file follows links, and
        // this one leads nowhere. A folder in place of the file is covered by the listing alone.
        const auto snapshot = [&] {
            std::string state;
            for (const auto& entry : fs::recursive_directory_iterator(f.claude)) state += entry.path().string() + "\n";
            if (fs::is_symlink(f.settings)) state += "-> " + fs::read_symlink(f.settings).string();
            else if (fs::is_regular_file(f.settings)) state += test::readFile(f.settings);
            return state;
        };
        const std::string before = snapshot();

        f.installer.installHooks(now);
        EXPECT_EQ(f.installer.hooksError(), c.installText);
        EXPECT_EQ(f.lastErrors, std::vector<std::optional<std::string>>{c.installText});
        EXPECT_FALSE(f.installer.hooksInstalled());
        f.installer.installStatusLine(now);
        // The unreadable text is shared by both installs; a parse failure has separate wording for
        // the status line.
        EXPECT_EQ(f.lastErrors.back(),
                  c.installText == unreadable
                      ? unreadable
                      : "Não deu para ligar a status line: o settings.json não pôde ser lido ou gravado. Nada foi "
                        "alterado.");
        f.installer.uninstallHooks(now);
        f.installer.restoreBackup((f.claude / backupName).string(), now);  // no such backup
        EXPECT_EQ(f.installer.hooksError(), "Não deu para restaurar o backup. O settings.json não foi alterado.");
        EXPECT_EQ(snapshot(), before);
    }
}

TEST(ClaudeHookInstaller, uninstallThatCannotParseSaysSoAndWritesNothing)
{
    Fixture f;
    test::writeFile(f.settings, "[]");
    // Valid JSON, but an array can't hold settings, so even a removal with nothing to remove
    // reports failure.
    f.installer.uninstallHooks(now);
    EXPECT_EQ(f.installer.hooksError(), "Não deu para desligar: o settings.json não pôde ser lido ou gravado.");
    EXPECT_FALSE(f.installer.uninstallStatusLine(now));
    EXPECT_EQ(f.lastErrors.back(),
              "Não deu para desligar a status line: o settings.json não pôde ser lido ou gravado.");
    EXPECT_EQ(test::readFile(f.settings), "[]");
    EXPECT_TRUE(backupsIn(f.claude).empty());

    // The error clears on the next success, and that clearing reaches the last error too.
    test::writeFile(f.settings, "{}");
    f.installer.installHooks(now);
    EXPECT_EQ(f.installer.hooksError(), std::nullopt);
    EXPECT_EQ(f.lastErrors.back(), std::nullopt);
}

TEST(ClaudeHookInstaller, aLinkedSettingsFileStaysALinkWithBackupsBesideItsTarget)
{
    Fixture f;
    const fs::path dotfiles = f.home.path() / "dotfiles";
    const fs::path target = dotfiles / "claude.json";
    writeUsersSettings(target);
    const std::string original = test::readFile(target);
    fs::create_directories(f.claude);
    // A relative link resolves from the folder it sits in, .claude, so this one reaches dotfiles
    // beside it. The installer must write to the target; renaming a new file over the link would
    // replace it with a plain file.
    fs::create_symlink("../dotfiles/claude.json", f.settings);

    f.installer.installHooks(now);
    EXPECT_TRUE(fs::is_symlink(f.settings));
    EXPECT_EQ(fs::read_symlink(f.settings), "../dotfiles/claude.json");
    EXPECT_TRUE(f.installer.hooksUpToDate());
    EXPECT_EQ(test::modeOf(target), 0644u);
    // The backup is named after settings.json even though the target is called claude.json.
    EXPECT_EQ(backupsIn(dotfiles), std::vector<std::string>{backupName});
    EXPECT_TRUE(backupsIn(f.claude).empty());

    f.installer.restoreBackup(*f.installer.restorableBackup(), now + 1);
    EXPECT_TRUE(fs::is_symlink(f.settings));
    // The restore also goes through the link, after finding the backup in the target's folder.
    EXPECT_EQ(test::readFile(target), original);
}

TEST(ClaudeHookInstaller, nothingToRestoreWhenEveryBackupHoldsOurEntries)
{
    Fixture f;
    f.installer.installHooks(now);
    f.installer.installHooks(now + 1);
    f.installer.installHooks(now + 2);
    // The first install had no file to back up; the next two each copied a file that already held
    // our hooks.
    EXPECT_EQ(backupsIn(f.claude).size(), 2u);
    EXPECT_EQ(f.installer.restorableBackup(), std::nullopt);
}

TEST(ClaudeHookInstaller, canInstallOnlyWithAnExecutableHelper)
{
    Fixture f;
    EXPECT_TRUE(f.installer.canInstall());
    // The preview equals what an install would write here, since no settings file exists yet.
    EXPECT_EQ(f.installer.hooksPreview(), ClaudeHookSettings::install(std::nullopt, f.command()));

    const fs::path elsewhere = f.home.path() / "other";
    struct Case {
        const char* name;
        std::function<void()> make;
        bool canInstall;
    };
    const Case cases[] = {
        {"missing", [] {}, false},
        {"a folder", [&] { fs::create_directories(elsewhere / "brimlet-hook"); }, false},
        {"not executable", [&] { test::writeFile(elsewhere / "brimlet-hook", "x"); }, false},
        {"executable",
         [&] {
             test::writeFile(elsewhere / "brimlet-hook", "x");
             ::chmod((elsewhere / "brimlet-hook").c_str(), 0700);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without the folder, so a helper made by an earlier case can't decide a
        // later one.
        fs::remove_all(elsewhere);
        c.make();
        EXPECT_EQ(ClaudeHookInstaller(f.home.path(), (elsewhere / "brimlet-hook").string(), {}).canInstall(),
                  c.canInstall);
    }
}

// A settings file the user keeps read-only is reported as not writable, and nothing changes: neither the file nor
// its folder, where not even a backup appears.
TEST(ClaudeHookInstaller, aReadOnlySettingsFileIsLeftExactlyAsItIs)
{
    // Read through the reference on each check, so the first install can succeed and later calls
    // be refused. Hooks must be in place first, or the uninstall would have nothing to write.
    bool writable = true;
    Fixture f([&](const std::string&) { return writable; });
    writeUsersSettings(f.settings);
    f.installer.installHooks(now);
    ASSERT_TRUE(f.installer.hooksInstalled());
    const auto snapshot = [&] {
        std::string state;
        // Names as well as contents, so an extra backup would change the result.
        for (const auto& name : test::namesIn(f.claude)) state += name + ":" + test::readFile(f.claude / name) + "\n";
        return state;
    };
    writable = false;
    const std::string before = snapshot();

    f.installer.uninstallHooks(now + 1);
    EXPECT_EQ(f.installer.hooksError(), "Não deu para desligar: o settings.json não pôde ser lido ou gravado.");
    f.installer.installHooks(now + 2);
    EXPECT_EQ(f.installer.hooksError(), installFailed);
    f.installer.installStatusLine(now + 3);
    EXPECT_EQ(f.lastErrors.back(),
              "Não deu para ligar a status line: o settings.json não pôde ser lido ou gravado. Nada foi alterado.");
    EXPECT_FALSE(f.installer.uninstallStatusLine(now + 4));
    // This backup does exist, made by the first install, so the failure comes from the write check
    // and not from a missing file.
    f.installer.restoreBackup((f.claude / backupName).string(), now + 5);
    EXPECT_EQ(f.installer.hooksError(), "Não deu para restaurar o backup. O settings.json não foi alterado.");
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(f.installer.hooksInstalled());
}

// The agent rewrites its own settings file at start: a change made while our edit is under way, even just before
// the edited file would be renamed into place, is kept, and the edit is made again on top of it.
TEST(ClaudeHookInstaller, anotherWritersChangeDuringTheEditIsKept)
{
    // Both variables are declared before the fixture because the check refers to them, and it must
    // not outlive them. The path is filled in once the fixture's temporary home is known, before
    // the install first runs the check.
    int checks = 0;
    fs::path settings;
    Fixture f([&](const std::string&) {
        // The second check comes between the backup and the replacement: the agent writes then.
        if (++checks == 2)
            test::writeFile(settings, R"({"model": "sonnet", "hooks": {"Stop": [)" + otherStop.dump() + "]}}\n");
        return true;
    });
    settings = f.settings;
    writeUsersSettings(f.settings);

    f.installer.installHooks(now);
    EXPECT_EQ(f.installer.hooksError(), std::nullopt);
    const json installed = f.written();
    EXPECT_EQ(installed["model"], "sonnet") << "the agent's own change survives";
    EXPECT_EQ(installed["hooks"]["Stop"][0], otherStop);
    EXPECT_TRUE(f.installer.hooksUpToDate());
    // The first backup holds the opus version and belongs to the abandoned attempt. The retry
    // starts from the sonnet version and, within the same second, saves it under -2.
    EXPECT_EQ(test::readFile(f.claude / (backupName + "-2")).find("sonnet") != std::string::npos, true)
        << "the version the edit was made on is the one backed up";
}

// Claude Code has truncated its settings and not yet written them again when the install reads them.
TEST(ClaudeHookInstaller, anInstallWaitsForAFileClaudeCodeIsRewritingInPlace)
{
    fs::path settings;
    Date emptied;
    // The install reads the file the moment it was emptied, however busy the machine.
    FileSettling settling{[&] { return emptied; },
                          [&](std::chrono::milliseconds) { test::writeFile(settings, R"({"model": "sonnet"})"); }};
    Fixture f(SettingsFileWriter::writableByUser, settling);
    settings = f.settings;
    test::writeFile(f.settings, "");
    // Taken from the file's own modification time, in seconds, so it must be set after the file is
    // emptied and before the install.
    emptied = Date{static_cast<double>(fileStamp(f.settings).modifiedNanoseconds) / 1e9};

    f.installer.installHooks(now);
    EXPECT_EQ(f.installer.hooksError(), std::nullopt);
    // Had the install taken the empty file as final, the model would be missing here.
    EXPECT_EQ(f.written()["model"], "sonnet");
    EXPECT_TRUE(f.installer.hooksUpToDate());
}

TEST(ClaudeHookInstaller, installingAndUninstallingLoseNoneOfClaudeCodesOwnEdits)
{
    Fixture f;
    writeUsersSettings(f.settings);
    const auto key = [](int n) { return "foreign_" + std::to_string(n); };
    int round = 0;
    // Other edits each add a key of their own, such as foreign_7, while installs and uninstalls
    // take turns on the same file; the numbers whose key went missing come back, and none may.
    const std::vector<int> lost = test::foreignEditsLost(
        f.settings, 150,
        [&](const std::string& bytes, int n) {
            // The false turns off exceptions: text that doesn't parse gives a discarded value,
            // which is not an object, so the bytes are returned unchanged.
            json value = json::parse(bytes, nullptr, false);
            if (!value.is_object()) return bytes;
            value[key(n)] = n;
            return value.dump(4);
        },
        [&](const std::string& bytes, int n) {
            const json value = json::parse(bytes, nullptr, false);
            return value.is_object() && value.contains(key(n));
        },
        [&] { ++round % 2 ? f.installer.installHooks(now) : f.installer.uninstallHooks(now); });
    EXPECT_EQ(lost, std::vector<int>{});
}
