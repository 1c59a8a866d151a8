#include "Skerrow/Features/Calendar/RemindersService.h"

#include "Skerrow/Features/Calendar/CalendarService.h"
#include "Skerrow/Platform/VdirTodoStore.h"
#include "SkerrowKit/Features/Calendar/DatePhrases.h"
#include "SkerrowKit/Support/Preferences.h"
#include "tests/support/DefaultTimeZone.h"
#include "tests/support/ForeignEdits.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Todoman.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

using namespace skerrow;
using namespace skerrow::test;

namespace {

namespace fs = std::filesystem;

// Wednesday 16 December 2026, 09:20 in São Paulo, the zone of these tests.
const Date start{1797423600};

// Gives the bytes as they are, because the tests compare line ends and folded lines.
std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The extra text goes right before END:VTODO, so it has to bring its own line end for each
// property.
std::string todo(const std::string& uid, const std::string& title, const std::string& extra = "")
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Teste//PT\r\nBEGIN:VTODO\r\nUID:" + uid +
           "\r\nDTSTAMP:20261201T120000Z\r\nSUMMARY:" + title + "\r\n" + extra + "END:VTODO\r\nEND:VCALENDAR\r\n";
}

class RemindersServiceTest : public testing::Test {
protected:
    RemindersServiceTest()
    {
        fs::create_directories(list);
        // The line break after the name is part of the file only: the list is expected to be
        // called "Pessoal" without it.
        writeFile(list / "displayname", "Pessoal\n");
    }

    /// Grants access by choosing the folder and waits for the first read.
    void grant()
    {
        // Must be set before allow(), since the chooser answers during that call.
        answer = root.string();
        // A failed ASSERT leaves just this helper, not the test that called it; the checks after
        // grant() would still run.
        ASSERT_TRUE(reloadsAfter([&] {
            service.setActive(true);
            service.allow();
        }));
    }

    template <typename Step>
    bool reloadsAfter(Step step)
    {
        // The spy is connected before the step runs, so a read that ends during the step is
        // counted too.
        QSignalSpy read(&service, &RemindersService::reloaded);
        step();
        return waitUntil([&] { return read.count() > 0; });
    }

    std::vector<std::string> titles(const std::vector<ReminderItem>& items) const
    {
        std::vector<std::string> out;
        for (const ReminderItem& item : items) out.push_back(item.title);
        return out;
    }

    /// The only file written in the list, besides the ones named.
    std::vector<fs::path> newFiles(const std::set<std::string>& known) const
    {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(list)) {
            const std::string name = entry.path().filename().string();
            if (name.ends_with(".ics") && !known.contains(name)) found.push_back(entry.path());
        }
        return found;
    }

    // Comes first so that the zone is set before any other member is built and is restored after
    // the rest are gone.
    DefaultTimeZone zone{"America/Sao_Paulo"};
    TempHome home;
    fs::path root = home.path() / "calendars";
    fs::path list = root / "pessoal";
    MemoryPreferences defaults;
    ManualScheduler scheduler;
    Date now = start;
    // No value means the chooser was cancelled. It is looked up when the chooser is asked, so a
    // test may change it between calls.
    std::optional<std::string> answer;
    // Comes last because it uses the preferences, the scheduler, the clock and the answer above:
    // it is destroyed before them.
    RemindersService service{{
        .defaults = defaults,
        .scheduler = scheduler,
        .clock = [this] { return now; },
        .chooseFolder = [this](const std::optional<std::string>&,
                               std::function<void(std::optional<std::string>)> done) { done(answer); },
        .suggestedFolder = "",
        .worker = nullptr,
    }};
};

// Access comes from the reminders' own folder when one is set and otherwise from the calendar's.
// The second half sets both, and the reminders' missing folder wins with a refusal.
TEST_F(RemindersServiceTest, AccessFollowsTheChosenFolderOrTheCalendars)
{
    service.setActive(true);
    EXPECT_EQ(service.access(), EventAccess::notDetermined);
    // The calendar's folder serves the reminders too; its calendars of events only are no lists.
    writeFile(list / "pao.ics", todo("pao", "Comprar pão", "STATUS:COMPLETED\r\n"));
    writeFile(root / "trabalho" / "reuniao.ics", "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:r\r\n"
                                                 "DTSTART:20261216T120000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    defaults.set(CalendarService::folderKey, root.string());
    ASSERT_TRUE(reloadsAfter([&] { service.reload(); }));
    EXPECT_EQ(service.access(), EventAccess::granted);
    EXPECT_EQ(defaults.boolean(Reminders::grantedBeforeKey), true);
    ASSERT_EQ(service.lists().size(), 1u);
    EXPECT_EQ(service.lists()[0], (CalendarInfo{"pessoal", "Pessoal", ""}));
    // A chosen folder that is gone is refused, and what was read stays.
    defaults.set(RemindersService::folderKey, (home.path() / "sumiu").string());
    service.reload();
    EXPECT_EQ(service.access(), EventAccess::denied);
    EXPECT_EQ(service.lists().size(), 1u);
}

TEST_F(RemindersServiceTest, ListsTheOpenToDosByDueDay)
{
    // One file for each case: overdue, today with and without a time, tomorrow, undated, three
    // ways of being closed, and an event that is no to-do.
    fs::copy_file(fixturePath("Calendar/todos/condominio.ics"), list / "condominio.ics");
    writeFile(list / "hoje.ics", todo("hoje", "Ligar pro banco", "DUE:20261216T140000\r\n"));
    writeFile(list / "dia.ics", todo("dia", "Levar o lixo", "DUE;VALUE=DATE:20261216\r\n"));
    writeFile(list / "amanha.ics", todo("amanha", "Dentista", "DUE:20261217T130000Z\r\n"));
    writeFile(list / "solto.ics", todo("solto", "Ler o livro"));
    writeFile(list / "feito.ics", todo("feito", "Já feito", "STATUS:COMPLETED\r\n"));
    writeFile(list / "cancelado.ics", todo("cancelado", "Cancelado", "STATUS:CANCELLED\r\n"));
    // A completion date closes a to-do even when it has no STATUS.
    writeFile(list / "quando.ics", todo("quando", "Feito sem status", "COMPLETED:20261210T100000Z\r\n"));
    writeFile(list / "evento.ics", "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:e\r\nDTSTART:20261216T120000Z\r\n"
                                   "END:VEVENT\r\nEND:VCALENDAR\r\n");
    grant();
    const ReminderSections& sections = service.sections();
    EXPECT_EQ(titles(sections.overdue), std::vector<std::string>{"Pagar o condomínio, sem falta"});
    // Within today the one with a time comes before the one for the whole day.
    EXPECT_EQ(titles(sections.today), (std::vector<std::string>{"Ligar pro banco", "Levar o lixo"}));
    EXPECT_EQ(titles(sections.undated), std::vector<std::string>{"Ler o livro"});
    EXPECT_EQ(sections.overdue[0].id, "pessoal/condominio.ics");
    // 14:00 in São Paulo is 17:00 UTC, four hours after 1797426000 (13:00 UTC), which gives
    // 1797440400.
    EXPECT_EQ(sections.today[0].due, Date{1797440400});  // 14:00 in São Paulo
    EXPECT_TRUE(sections.today[0].hasTime);
    EXPECT_FALSE(sections.today[1].hasTime);
    // The agenda has every dated one, tomorrow's too.
    ASSERT_EQ(service.dated().size(), 4u);
    // The id is the one used in the sections with "reminder/" in front. The first entry is
    // tomorrow's although another is overdue, so this list is not in order of due day.
    EXPECT_EQ(service.dated()[0].id, "reminder/pessoal/amanha.ics");

    // Undated ones leave the card once the preference says so; nothing is read again.
    defaults.set(Reminders::showUndatedKey, false);
    // Regrouping works on what was read before, so the result is there as soon as the call
    // returns. The same goes for switching off the list below.
    service.regroup();
    EXPECT_TRUE(service.sections().undated.empty());
    service.setList("pessoal", false);
    EXPECT_TRUE(service.sections().isEmpty());
    EXPECT_TRUE(service.dated().empty());
    EXPECT_EQ(defaults.object(Reminders::excludedListsKey), nlohmann::json::array({"pessoal"}));
}

// Follows a typed phrase to the file and back: the words for the time become DUE and are taken out
// of the title.
TEST_F(RemindersServiceTest, QuickAddWritesANewToDoThatTodomanReads)
{
    grant();
    const auto draft = ReminderQuickAdd::parse("ligar pro banco amanhã às 10h",
                                               DatePhrases::detection(now, Calendar::current()));
    ASSERT_TRUE(draft);
    ASSERT_TRUE(reloadsAfter([&] { EXPECT_TRUE(service.create(*draft)); }));
    const auto written = newFiles({});
    ASSERT_EQ(written.size(), 1u);
    const std::string text = readAll(written[0]);
    // The file is named after its UID; the line ends on both sides make the match cover the whole
    // property.
    EXPECT_NE(text.find("\r\nUID:" + written[0].stem().string() + "\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nSUMMARY:ligar pro banco\r\n"), std::string::npos);
    // A wall time without a zone: 10:00 wherever the reader is.
    EXPECT_NE(text.find("\r\nDUE:20261217T100000\r\n"), std::string::npos);
    struct stat info {};
    ASSERT_EQ(stat(written[0].c_str(), &info), 0);
    // The mask drops the file type, leaving read and write for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(service.lastError(), std::nullopt);
    ASSERT_EQ(service.dated().size(), 1u);
    // Tomorrow at 10:00 in São Paulo is 13:00 UTC on the 17th, one day after 1797426000, which
    // gives 1797512400.
    EXPECT_EQ(service.dated()[0].start, Date{1797512400});

    const auto listed = Todoman::list(home.path(), root, "America/Sao_Paulo");
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].summary, "ligar pro banco");
    EXPECT_EQ(listed[0].due, 1797512400);
    EXPECT_FALSE(listed[0].completed);
}

TEST_F(RemindersServiceTest, CreatingWithoutAccessOrWithoutAListFails)
{
    service.setActive(true);
    // The service is on but no folder was chosen, so there is no access; the failure is returned
    // and also kept as a message.
    EXPECT_FALSE(service.create({"x", std::nullopt, false, std::nullopt}));
    EXPECT_EQ(service.lastError(), "Não deu para criar o lembrete.");
    // A folder without a single list has nowhere to put it.
    fs::remove_all(list);
    grant();
    EXPECT_FALSE(service.create({"x", std::nullopt, false, std::nullopt}));
    // No list is made up on the way: the folder stays as empty as it was.
    EXPECT_TRUE(fs::is_empty(root));
}

TEST_F(RemindersServiceTest, CompletingRewritesOnlyTheCompletionAndTodomanAgrees)
{
    fs::copy_file(fixturePath("Calendar/todos/condominio.ics"), list / "condominio.ics");
    // An unusual mode, 0640, so that a rewrite which fell back to a default mode would show at the
    // end of the test.
    fs::permissions(list / "condominio.ics", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    grant();
    ASSERT_EQ(service.sections().overdue.size(), 1u);
    const ReminderItem item = service.sections().overdue[0];
    service.complete(item, 0.6);
    // A second click while the first is on its way must neither fail nor add anything, as the next
    // two checks show.
    service.complete(item, 0.6);
    EXPECT_EQ(service.leaving(), std::set<std::string>{item.id});
    EXPECT_EQ(service.completeError(), std::nullopt);
    // Still listed while it leaves, then gone without a read.
    EXPECT_EQ(service.sections().overdue.size(), 1u);
    // The delay given to complete() is 0.6 s, so this step just reaches the moment the item leaves
    // the list.
    scheduler.advance(0.6);
    EXPECT_TRUE(service.leaving().empty());
    EXPECT_TRUE(service.sections().overdue.empty());

    const std::string text = readAll(list / "condominio.ics");
    // COMPLETED is the fixed clock in UTC: 09:20 in São Paulo is 12:20.
    EXPECT_NE(text.find("STATUS:COMPLETED\r\nCOMPLETED:20261216T122000Z\r\nPERCENT-COMPLETE:100\r\n"),
              std::string::npos);
    // Parts the service has no use for must come through byte for byte: an unknown property, a
    // folded line still folded at the same place, an alarm, and the due date with its zone.
    for (const char* kept : {"X-OUTRO-COR;VALUE=TEXT:#ff8800\r\n", "dobrou no meio para cab\r\n er no limite",
                             "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Lembrete\r\nTRIGGER:-PT15M\r\nEND:VALARM",
                             "DUE;TZID=America/Sao_Paulo:20261215T180000\r\n"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept;
    EXPECT_EQ(fs::status(list / "condominio.ics").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    const auto listed = Todoman::list(home.path(), root, "America/Sao_Paulo");
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_TRUE(listed[0].completed);
    EXPECT_EQ(listed[0].summary, "Pagar o condomínio, sem falta");
}

// The item was read before its file vanished, so complete() finds out only when it goes to the
// file. It then withdraws the item from leaving() and starts a read.
TEST_F(RemindersServiceTest, AToDoGoneFromTheFolderSaysSoAndReadsAgain)
{
    writeFile(list / "sumira.ics", todo("sumira", "Comprar 100% café"));
    grant();
    const ReminderItem item = service.sections().undated.at(0);
    fs::remove(list / "sumira.ics");
    ASSERT_TRUE(reloadsAfter([&] { service.complete(item, 0.6); }));
    // The percent sign in the title must reach the message unchanged.
    EXPECT_EQ(service.completeError(), "\"Comprar 100% café\" não está mais no Lembretes.");
    EXPECT_TRUE(service.leaving().empty());
    EXPECT_TRUE(service.sections().isEmpty());
}

/// Whether someone waits in open() on a lease held on the file with this inode.
bool someoneWaitsOn(ino_t inode)
{
    std::ifstream locks("/proc/locks");
    // A line of /proc/locks names a file as major:minor:inode followed by a space. With the colon
    // and the space around it, inode 123 does not match 1234 or 9123.
    const std::string file = ":" + std::to_string(inode) + " ";
    for (std::string line; std::getline(locks, line);) {
        // The kernel marks a lease as BREAKING while an open() that conflicts with it is waiting
        // for the holder to let go.
        if (line.find(" BREAKING ") != std::string::npos && line.find(file) != std::string::npos) return true;
    }
    return false;
}

/// A step of another program on a thread of its own, begun on the file as it is now and waited for until it is
/// done, has said it is `ready`, or waits in open() on a lease of ours.
class ForeignStep {
public:
    ForeignStep(const fs::path& file, std::function<void(std::atomic<bool>& ready)> step)
    {
        struct stat info {};
        // Taken before the thread starts, because the step may rename another file onto this path
        // and the inode would then be a different one.
        EXPECT_EQ(::stat(file.c_str(), &info), 0);
        m_thread = std::thread([this, step = std::move(step)] {
            step(m_ready);
            m_ready = true;
        });
        // Waiting for the step to finish would hang when it is blocked on a lease: the completion
        // that holds the lease is itself waiting for this constructor to return.
        EXPECT_TRUE(waitUntil([&] { return m_ready || someoneWaitsOn(info.st_ino); }));
    }
    // Joins the thread, so a step that waits for a signal must have been given it before this
    // runs.
    ~ForeignStep() { m_thread.join(); }

private:
    std::atomic<bool> m_ready = false;
    std::thread m_thread;
};

// Plays one fixed interleaving for each case, steered by the two hooks of VdirTodoStore::complete,
// then checks that the other program's marks and our completion are both in the file.
TEST_F(RemindersServiceTest, AnotherProgramsEditWhileCompletingIsNeverLost)
{
    const fs::path file = list / "disputado.ics";
    const fs::path aside = list / "disputado.ics.outro";
    const auto mark = [](int n) { return "X-OUTRO-" + std::to_string(n) + ":sim\r\n"; };
    // Adds the mark as a property right before the end of the to-do. Edits add up: applied to a
    // text that has mark 1, edit 2 gives a text with both.
    const auto edited = [&](const std::string& bytes, int n) {
        const auto end = bytes.find("END:VTODO");
        return bytes.substr(0, end) + mark(n) + bytes.substr(end);
    };
    // As vdir programs save: a whole new file renamed over the old one.
    const auto renameIn = [&](const std::string& bytes) {
        writeFile(aside, bytes);
        fs::rename(aside, file);
    };
    const std::string first = todo("disputado", "Disputado");
    const std::string once = edited(first, 1);
    // Holds back the program that writes in place until our completion has returned.
    std::atomic<bool> go = false;
    std::optional<ForeignStep> foreign;

    struct Case {
        const char* name;
        std::function<void()> checked;
        std::function<void()> swapped;
        // The marks that must be in the file at the end, whoever wrote last.
        std::vector<int> edits;
    };
    const std::vector<Case> cases{
        {"saved just before ours, then again from what it read",
         [&] { renameIn(once); },
         [&] { renameIn(edited(once, 2)); },
         {1, 2}},
        {"saved just before ours, then read again and saved",
         [&] { renameIn(once); },
         [&] { foreign.emplace(file, [&](auto&) { renameIn(edited(readFile(file), 2)); }); },
         {1, 2}},
        {"saved just before ours, then wrote in place",
         [&] { renameIn(once); },
         [&] { foreign.emplace(file, [&](auto&) { writeFile(file, edited(once, 2)); }); },
         {1, 2}},
        {"opened the version read to write in place",
         [&] {
             foreign.emplace(file, [&](std::atomic<bool>& ready) {
                 // Opened without O_TRUNC: the old content stays until the write, and the
                 // descriptor goes on pointing to this file even if another is renamed over its
                 // path.
                 const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
                 // Says so right after opening, so the completion goes on while the descriptor is
                 // still open for writing.
                 ready = true;
                 while (!go) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                 const std::string bytes = edited(first, 1);
                 EXPECT_EQ(::pwrite(fd, bytes.data(), bytes.size(), 0), ssize_t(bytes.size()));
                 // The new text is written over the old from the start, so whatever the file held
                 // beyond it has to be cut off.
                 EXPECT_EQ(::ftruncate(fd, off_t(bytes.size())), 0);
                 ::close(fd);
             });
         },
         {},
         {1}},
        {"wrote in place over ours", {}, [&] { foreign.emplace(file, [&](auto&) { writeFile(file, once); }); }, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(file, first);
        go = false;
        bool checked = false;
        bool swapped = false;
        // The result is not checked here: with another writer in the way the completion may not
        // hold, and only the call after it is required to be done.
        VdirTodoStore::complete(file.string(), now,
                                {.checked =
                                     [&] {
                                         // The flag lets the foreign step run the first time only,
                                         // so a completion that tries again meets a file left in
                                         // peace.
                                         if (c.checked && !std::exchange(checked, true)) c.checked();
                                     },
                                 .swapped =
                                     [&] {
                                         if (c.swapped && !std::exchange(swapped, true)) c.swapped();
                                     }});
        // Released before the reset, which joins the thread: the other way round, the step that
        // waits for go would never end.
        go = true;
        foreign.reset();
        // The other program's write may rest on what it read before ours; now that it is quiet, ours lands.
        EXPECT_EQ(VdirTodoStore::complete(file.string(), now), VdirTodoStore::Completion::done);
        const std::string last = readAll(file);
        for (int n : c.edits) EXPECT_NE(last.find(mark(n)), std::string::npos) << n;
        EXPECT_NE(last.find("STATUS:COMPLETED"), std::string::npos);
        // Nothing but the list's name and the to-do may remain, so neither writer has left a
        // temporary file behind.
        EXPECT_EQ(namesIn(list), (std::vector<std::string>{"displayname", "disputado.ics"}));
    }
}

// The same promise without a fixed order: another writer makes 40 edits while completions run
// against it, and the numbers of those that are missing come back.
TEST_F(RemindersServiceTest, AnotherProgramEditingAllAlongLosesNoEdit)
{
    const fs::path file = list / "disputado.ics";
    writeFile(file, todo("disputado", "Disputado"));
    const auto mark = [](int n) { return "X-OUTRO-" + std::to_string(n) + ":sim\r\n"; };
    const std::vector<int> lost = foreignEditsLost(
        file, 40,
        [&](const std::string& bytes, int n) {
            const auto end = bytes.find("END:VTODO");
            // With no end of a to-do in the text there is no place for the mark. Going on would
            // call substr with npos, which throws.
            if (end == std::string::npos) return bytes;
            return bytes.substr(0, end) + mark(n) + bytes.substr(end);
        },
        [&](const std::string& bytes, int n) { return bytes.find(mark(n)) != std::string::npos; },
        [&] { VdirTodoStore::complete(file.string(), now); });
    EXPECT_EQ(lost, std::vector<int>{});
    // During the race a completion may have been overtaken, so one more runs now that the other
    // writer is done, and this one has to be in the file.
    VdirTodoStore::complete(file.string(), now);
    EXPECT_NE(readAll(file).find("STATUS:COMPLETED"), std::string::npos);
}

TEST_F(RemindersServiceTest, AChangeInTheFolderReadsItAgainOnceItIsQuiet)
{
    grant();
    writeFile(list / "novo.ics", todo("novo", "Novo de fora"));
    // The change is noticed through the file system in real time, while the quiet time after it
    // runs on the scheduler. So the test first waits for the timer to appear and then advances the
    // 0.3 s.
    ASSERT_TRUE(waitUntil([&] { return scheduler.pending() > 0; }));
    ASSERT_TRUE(reloadsAfter([&] { scheduler.advance(0.3); }));
    EXPECT_EQ(titles(service.sections().undated), std::vector<std::string>{"Novo de fora"});
    // Switched off, it forgets what it read.
    service.setActive(false);
    EXPECT_TRUE(service.sections().isEmpty());
    EXPECT_TRUE(service.lists().empty());
}

}  // namespace
