/*
 * Drives a CalendarService over a temporary folder of .ics files and checks what it lists, what it
 * writes, and how it copes when the folder vanishes, changes or is slow to read. The tests share
 * no state: each builds its own CalendarFolder, which holds the folder on disk, the service, its
 * preferences, a folder chooser and a scheduler advanced by hand. Reads end later than the call
 * that starts them, so a step that causes one is wrapped in reloadsAfter before its results are
 * looked at. Losing the folder or switching off takes effect at once and is checked straight after
 * the call.
 */
#include "Skerrow/Features/Calendar/CalendarService.h"

#include "Skerrow/Platform/VdirEventStore.h"
#include "tests/Skerrow/Features/Calendar/CalendarFolder.h"
#include "tests/support/Khal.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <chrono>
#include <memory>

using namespace skerrow;
using skerrow::test::timed;

namespace {

/// 2026-12-16 13:00 UTC.
const Date noon{1797426000};

// Keeps the order of the events, so a comparison of ids checks the sorting as well as which events
// are there.
std::vector<std::string> ids(const std::vector<CalendarEvent>& events)
{
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.id);
    return out;
}

}  // namespace

// Walks access through its three states: notDetermined with no folder chosen, granted once one is
// picked, denied when it is gone.
TEST(CalendarService, noFolderIsUndeterminedUntilOneIsChosen)
{
    test::CalendarFolder folder(noon);
    folder.add("daily", timed("daily", "Daily", "20261216T150000Z", "20261216T151500Z"));
    // Switching on does not open the chooser by itself: the single start counted after allow()
    // below belongs to that call.
    folder.service.setActive(true);
    EXPECT_EQ(folder.service.access(), EventAccess::notDetermined);
    EXPECT_TRUE(folder.service.upcoming().empty());

    // "Permitir" with no folder: the chooser; cancelled, nothing changes.
    folder.service.allow();
    ASSERT_EQ(folder.chooserStarts.size(), 1u);
    EXPECT_EQ(folder.chooserStarts[0], (folder.home.path() / "data" / "calendars").string());
    EXPECT_EQ(folder.service.access(), EventAccess::notDetermined);

    // From here on the chooser answers with the folder instead of being cancelled.
    folder.answer = [&] { return folder.root.string(); };
    ASSERT_TRUE(folder.reloadsAfter([&] { folder.service.allow(); }));
    EXPECT_EQ(folder.service.access(), EventAccess::granted);
    EXPECT_EQ(folder.defaults.string(CalendarService::folderKey), folder.root.string());
    EXPECT_EQ(ids(folder.service.upcoming()), std::vector<std::string>{"daily"});
    // The id of a calendar is the name of its directory, trabalho, and the same id is the key into
    // colors().
    EXPECT_EQ(folder.service.calendars(), (std::vector<CalendarInfo>{{"trabalho", "Trabalho", ""}}));
    EXPECT_EQ(folder.service.colors().at("trabalho"), CalendarService::systemBlue);

    // A folder that is gone is no access; "Permitir" asks for another.
    std::filesystem::rename(folder.root, folder.home.path() / "moved");
    folder.service.reload(noon);
    EXPECT_EQ(folder.service.access(), EventAccess::denied);
    EXPECT_TRUE(folder.service.upcoming().empty());
    folder.answer = [&] { return (folder.home.path() / "moved").string(); };
    ASSERT_TRUE(folder.reloadsAfter([&] { folder.service.allow(); }));
    EXPECT_EQ(folder.service.access(), EventAccess::granted);
    // Three starts: the cancelled one, the one that granted access and the one that replaced the
    // lost folder. The reload in between opened none.
    EXPECT_EQ(folder.chooserStarts.size(), 3u);
}

// A refusal is not final: the chosen folder stays in the preferences, and the service picks it up
// again when it reappears at the same path.
TEST(CalendarService, aFolderRefusedThenBackIsReadWithoutAnotherClick)
{
    test::CalendarFolder folder(noon);
    folder.add("daily", timed("daily", "Daily", "20261216T150000Z", "20261216T151500Z"));
    folder.grant();
    const auto moved = folder.home.path() / "moved";
    std::filesystem::rename(folder.root, moved);
    folder.service.reload(noon);
    ASSERT_EQ(folder.service.access(), EventAccess::denied);

    // "Permitir" on a folder that is gone: the chooser, cancelled; then the folder comes back on its own.
    folder.service.allow();
    EXPECT_EQ(folder.chooserStarts.size(), 1u);
    // Twenty seconds with the folder still missing change nothing. The service must keep work on
    // the scheduler all the same, because after the rename two more seconds have to be enough for
    // a read.
    folder.scheduler.advance(20);
    EXPECT_EQ(folder.service.access(), EventAccess::denied);
    std::filesystem::rename(moved, folder.root);
    ASSERT_TRUE(folder.reloadsAfter([&] { folder.scheduler.advance(2); }));
    EXPECT_EQ(folder.service.access(), EventAccess::granted);
    EXPECT_EQ(ids(folder.service.upcoming()), std::vector<std::string>{"daily"});
}

// The four events lie 0, 2, 10 and 40 days from the clock, so that every list has an event just
// for it and one that it must leave out.
TEST(CalendarService, publishesEachWindowAndFollowsTheSwitches)
{
    test::CalendarFolder folder(noon);
    folder.add("today", timed("today", "Hoje", "20261216T150000Z", "20261216T160000Z"));
    folder.add("in-two-days", timed("in-two-days", "Depois", "20261218T150000Z", "20261218T160000Z"));
    folder.add("in-ten-days", timed("in-ten-days", "Longe", "20261226T150000Z", "20261226T160000Z"));
    folder.add("in-forty-days", timed("in-forty-days", "Muito longe", "20270125T150000Z", "20270125T160000Z"));
    folder.grant();
    const CalendarService& service = folder.service;
    // The lists reach further one after the other: upcoming() leaves out the event two days off,
    // events() holds it but not the one ten days off, and ahead() holds that one but not the one
    // forty days off.
    EXPECT_EQ(ids(service.upcoming()), std::vector<std::string>{"today"});
    EXPECT_EQ(ids(service.events()), (std::vector<std::string>{"today", "in-two-days"}));
    EXPECT_EQ(ids(service.ahead()), (std::vector<std::string>{"today", "in-two-days", "in-ten-days"}));
    EXPECT_TRUE(service.browsed().empty());

    QSignalSpy changed(&folder.service, &CalendarService::changed);
    // The offset counts days from today: 16 December plus 40 days is 25 January, the day of the
    // fourth event. The window fills later than the call, hence the wait.
    folder.service.setBrowseOffset(40);
    ASSERT_TRUE(test::waitUntil([&] { return !service.browsed().empty(); }));
    EXPECT_EQ(ids(service.browsed()), std::vector<std::string>{"in-forty-days"});
    // Going back to offset 0 needs no read: the browsed list is empty as soon as the call returns.
    folder.service.setBrowseOffset(0);
    EXPECT_TRUE(service.browsed().empty());

    // The preference names the calendars that are left out. Events and colours come only from
    // calendars that are on, while calendars() goes on listing both kinds.
    ASSERT_TRUE(folder.reloadsAfter([&] { folder.service.setCalendar("trabalho", false); }));
    EXPECT_EQ(folder.defaults.object(CalendarService::excludedKey), nlohmann::json::array({"trabalho"}));
    EXPECT_TRUE(service.ahead().empty());
    EXPECT_TRUE(service.colors().empty());
    EXPECT_EQ(service.calendars().size(), 1u) << "a calendar switched off is still listed";
    ASSERT_TRUE(folder.reloadsAfter([&] { folder.service.setCalendar("trabalho", true); }));
    EXPECT_EQ(ids(service.upcoming()), std::vector<std::string>{"today"});

    // Off is not the same as refused: the lists are emptied at once, but access stays granted, as
    // the last line of this test checks.
    folder.service.setActive(false);
    EXPECT_TRUE(service.upcoming().empty());
    EXPECT_TRUE(service.calendars().empty());
    folder.service.reload(noon);
    EXPECT_TRUE(service.upcoming().empty()) << "switched off, a reload reads nothing";
    EXPECT_EQ(service.access(), EventAccess::granted);
}

TEST(CalendarService, aFileWrittenByAnotherProgramShowsWithoutARestart)
{
    test::CalendarFolder folder(noon);
    folder.grant();
    EXPECT_TRUE(folder.service.upcoming().empty());

    // Written outside the calendar's directory first, so that preparing the file does not wake the
    // watch.
    const auto staged = folder.home.path() / "novo.ics";
    test::writeFile(staged, "BEGIN:VCALENDAR\nVERSION:2.0\n" +
                                timed("novo", "Novo", "20261216T170000Z", "20261216T180000Z") + "END:VCALENDAR\n");
    const auto target = folder.root / "trabalho" / "novo.ics";
    QProcess copy;
    // The second "sh" is $0 of the script, which makes the staged file $1 and the target $2. The
    // copy is renamed into place, so the file appears in the calendar whole and under its final
    // name, the way a careful program saves.
    copy.start("sh", {"-c", "cp \"$1\" \"$1.tmp\" && mv \"$1.tmp\" \"$2\"", "sh",
                      QString::fromStdString(staged.string()), QString::fromStdString(target.string())});
    ASSERT_TRUE(copy.waitForFinished());
    // The folder watch hears of it, and the read follows a short quiet time.
    ASSERT_TRUE(test::waitUntil([&] { return folder.scheduler.pending() > 0; }));
    // The scheduler has not been advanced yet, so its clock stands at zero and the deadline is the
    // quiet time itself, 0.3 s.
    EXPECT_EQ(folder.scheduler.deadlines().front(), 0.3);
    ASSERT_TRUE(folder.reloadsAfter([&] { folder.scheduler.advance(0.3); }));
    EXPECT_EQ(ids(folder.service.upcoming()), std::vector<std::string>{"novo"});
}

// Follows a created event out to disk and back: its file name, its UID, its mode, what the service
// reads from it, and what khal reads from the same folder.
TEST(CalendarService, aCreatedEventIsAFileOtherCalendarProgramsRead)
{
    test::CalendarFolder folder(noon);
    // An empty calendar sorts first; new events go to the first one that holds events.
    std::filesystem::create_directories(folder.root / "arquivo");
    folder.add("daily", timed("daily", "Daily", "20261216T150000Z", "20261216T151500Z"));
    // The calendar is on disk already, but no folder has been granted, so create() has to refuse.
    EXPECT_FALSE(folder.service.create("Sem pasta", noon, noon + 3600, false));
    folder.grant();

    const Calendar local = Calendar::current();
    // An all-day event begins at midnight in the local zone, so the day is taken from the local
    // calendar and not from UTC. Both calendar calls give an optional, which is why they are
    // dereferenced.
    const Date today = *local.startOfDay(noon);
    ASSERT_TRUE(folder.reloadsAfter(
        [&] { EXPECT_TRUE(folder.service.create("Revisão, sala 2; bloco B", noon + 10800, noon + 12600, false)); }));
    // The way the note card makes an all-day event: to one second before the next day.
    ASSERT_TRUE(folder.reloadsAfter(
        [&] { EXPECT_TRUE(folder.service.create("Feriado", today, *local.addingDays(today, 1) - 1, true)); }));

    // The service makes up the file names itself, so the new files are found by leaving out the
    // one this test added.
    std::vector<std::filesystem::path> made;
    for (const auto& entry : std::filesystem::directory_iterator(folder.root / "trabalho")) {
        if (entry.path().extension() == ".ics" && entry.path().stem() != "daily") made.push_back(entry.path());
    }
    ASSERT_EQ(made.size(), 2u);
    for (const auto& path : made) {
        EXPECT_EQ(path.stem().string().size(), 36u) << path;
        // The UID in the file has to be the same text as the file name. Searching up to the line
        // end makes a UID that merely begins like the name fail.
        EXPECT_NE(test::readFile(path).find("UID:" + path.stem().string() + "\r\n"), std::string::npos);
        // The mask keeps all the permission bits, so the comparison is exact: read and write for
        // the owner, and a single bit for group or others would fail.
        EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
    const auto& ahead = folder.service.ahead();
    // Sorted by start: the all-day event at local midnight, the daily at 15:00 UTC, and the
    // created one at 16:00 UTC, which is noon plus 10800 s.
    ASSERT_EQ(ahead.size(), 3u);
    EXPECT_EQ(ahead[0].title, "Feriado");
    EXPECT_TRUE(ahead[0].isAllDay);
    EXPECT_EQ(ahead[0].start, today);
    // The end handed in was one second before the next midnight and comes back as that midnight.
    // In iCalendar the end date of an all-day event is the first day no longer part of it.
    EXPECT_EQ(ahead[0].end, *local.addingDays(today, 1));
    // Commas and semicolons have a meaning of their own in iCalendar text and are escaped in the
    // file. The title must come back just as it was typed.
    EXPECT_EQ(ahead[2].title, "Revisão, sala 2; bloco B");
    EXPECT_EQ(ahead[2].start, noon + 10800);
    // An independent reader goes over the same files, so a mistake made alike in writing and in
    // reading would still show here.
    EXPECT_EQ(test::Khal::list(folder.home.path(), {{"trabalho", folder.root / "trabalho"}}, local.timeZoneIdentifier(),
                               "2026-12-15", "2026-12-30"),
              test::Khal::lines(ahead, local));

    // The calendar named for new events takes them, also when it holds none yet.
    folder.defaults.set(CalendarService::defaultCalendarKey, std::string("arquivo"));
    // The preference is set directly and not through the service, so a reload comes before the
    // next create().
    ASSERT_TRUE(folder.reloadsAfter([&] { folder.service.reload(noon); }));
    ASSERT_TRUE(folder.reloadsAfter([&] { EXPECT_TRUE(folder.service.create("Arquivada", noon, noon + 60, false)); }));
    // Counts every entry and not just .ics files, so a temporary file left behind would fail it
    // too.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.root / "arquivo"),
                            std::filesystem::directory_iterator()),
              1);

    // A folder that is gone is no access: nothing is written.
    std::filesystem::rename(folder.root, folder.home.path() / "moved");
    folder.service.reload(noon);
    EXPECT_FALSE(folder.service.create("Perdida", noon, noon + 60, false));
    // A refused create() must not bring the directory back either, or the next read would find an
    // empty folder where the chosen one is missing.
    EXPECT_FALSE(std::filesystem::exists(folder.root));
}

namespace {

/// February 30th, minute by minute: libical looks for it inside one call for minutes.
const std::string never = timed("never", "Nunca", "20250101T090000Z", "20250101T091500Z",
                                "RRULE:FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=30\n");

/// Files enough that their read takes longer than any wait below, each left out only at the bound of its walk.
constexpr int neverFiles = 20;

/// Gives the worker time to be inside a rule's walk: a read stopped before it would prove nothing.
void letTheReadReachTheRule()
{
    // The condition never holds, so waitUntil uses up its whole limit and serves as a pause.
    test::waitUntil([] { return false; }, 500);
}

}  // namespace

// One costly file must not take the others with it: the read gives up on never.ics alone and still
// delivers the event beside it.
TEST(CalendarService, aRuleThatNeverMatchesIsLeftOutWithOneLineAndTheRestShows)
{
    test::CalendarFolder folder(noon);
    folder.add("never", never);
    folder.add("today", timed("today", "Hoje", "20261216T150000Z", "20261216T160000Z"));
    folder.grant();
    EXPECT_EQ(ids(folder.service.upcoming()), std::vector<std::string>{"today"});
    const QStringList warnings = test::takeWarnings();
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.front().contains("never.ics: repetições que tomam tempo demais para ler"))
        << warnings.front().toStdString();
    // The second read meets the same file and leaves it out again, this time without a warning.
    ASSERT_TRUE(folder.reloadsAfter([&] { folder.service.reload(noon); }));
    EXPECT_EQ(ids(folder.service.upcoming()), std::vector<std::string>{"today"});
    EXPECT_TRUE(test::takeWarnings().isEmpty()) << "told once";
}

// A walk in progress has to be given up in two situations: when the service is switched off and
// on, and when it is destroyed.
TEST(CalendarService, aRuleBeingWalkedHoldsUpNeitherASwitchNorTheQuit)
{
    // Sets the folder directly in the preferences instead of calling grant(), because the slow
    // read must still be running when this returns.
    const auto withNeverFiles = [](test::CalendarFolder& folder) {
        for (int i = 0; i < neverFiles; ++i) folder.add("never" + std::to_string(i), never);
        folder.defaults.set(CalendarService::folderKey, folder.root.string());
        folder.service.setActive(true);
        letTheReadReachTheRule();
    };
    {
        test::CalendarFolder folder(noon);
        withNeverFiles(folder);
        // Switched off and on: the next read is not held up behind the first.
        folder.service.setActive(false);
        // The slow files go before the service is switched on again, so the second read has a
        // single quick file. If it had to queue behind the first read, reloadsAfter would run out
        // of time.
        for (int i = 0; i < neverFiles; ++i)
            std::filesystem::remove(folder.root / "trabalho" / ("never" + std::to_string(i) + ".ics"));
        folder.add("today", timed("today", "Hoje", "20261216T150000Z", "20261216T160000Z"));
        ASSERT_TRUE(folder.reloadsAfter([&] { folder.service.setActive(true); }));
        EXPECT_EQ(ids(folder.service.upcoming()), std::vector<std::string>{"today"});
    }
    // Held by pointer so that the destruction happens at reset() and can be timed on its own.
    auto folder = std::make_unique<test::CalendarFolder>(noon);
    withNeverFiles(*folder);
    // Quitting stops the read where it is, not once the files have each taken their bound.
    const auto start = std::chrono::steady_clock::now();
    folder.reset();
    // The time allowed is the bound of one file while twenty were to be read, so working through
    // the rest of them would fail.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::duration<double>(VdirEventStore::maxFileSeconds));
    // A walk that was stopped must not be reported as one that took too long.
    EXPECT_TRUE(test::takeWarnings().isEmpty());
}
