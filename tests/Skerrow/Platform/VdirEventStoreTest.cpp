/*
 * Copies a fixture of calendar folders into a temporary home, adds files to it and reads the
 * result through VdirEventStore. refresh() scans the folder, parses its files and keeps a list of
 * problems; events() and read() then expand repeating events inside the windows asked for, in the
 * user's time zone. They work on what the last refresh parsed, so a changed file shows only after
 * another one. A file over a limit is left out whole and named in a problem, while the others
 * still show.
 */
#include "Skerrow/Platform/VdirEventStore.h"

#include "tests/support/Khal.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

using namespace skerrow;
namespace fs = std::filesystem;

namespace {

/// New York: the occurrences below cross the start of daylight saving (2026-03-08).
Calendar newYork() { return *Calendar::inTimeZone("America/New_York"); }

// `hours` may be a fraction: 14.5 is 14:30.
Date utc(int year, int month, int day, double hours = 0)
{
    return *Calendar::inTimeZone("UTC")->date(year, month, day) + hours * 3600;
}

// The fields of an event that the tests compare. The printed form leaves out allDay, so two rows
// that differ only there look alike in a failure message.
struct Row {
    std::string id, title;
    Date start, end;
    bool allDay;
    bool operator==(const Row&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Row& row)
    {
        return out << row.id << " " << row.title << " " << iso8601(row.start) << "–" << iso8601(row.end);
    }
};

std::vector<Row> rows(const std::vector<CalendarEvent>& events)
{
    std::vector<Row> out;
    for (const auto& e : events) out.push_back({e.id, e.title, e.start, e.end, e.isAllDay});
    return out;
}

class VdirEventStoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A copy, because the tests write into this folder.
        fs::copy(test::fixturePath("Calendar/vdir"), root, fs::copy_options::recursive);
        store.refresh(root.string());
    }

    // Takes the ids from the collections of the last refresh, so a folder added since then is not
    // asked for.
    std::vector<CalendarEvent> all(Date from, Date to)
    {
        std::set<std::string> ids;
        for (const auto& c : store.collections()) ids.insert(c.id);
        return store.events(from, to, ids, newYork());
    }

    // `root` is built from `home`, so this order of the two has to stay.
    test::TempHome home;
    fs::path root = home.path() / "calendars";
    VdirEventStore store;
};

}  // namespace

TEST_F(VdirEventStoreTest, readsCollectionsWithTheirNamesAccountsAndColours)
{
    const auto& collections = store.collections();
    ASSERT_EQ(collections.size(), 2u);
    // An id is the folder's path below the root. The folder above it becomes the source title,
    // which is empty for a collection directly under the root.
    EXPECT_EQ(collections[0].id, "google/pessoal");
    EXPECT_EQ(collections[0].title, "Pessoal");
    EXPECT_EQ(collections[0].sourceTitle, "google");
    EXPECT_EQ(collections[0].color, std::nullopt) << "\"azul\" is no colour";
    EXPECT_EQ(collections[1].id, "trabalho");
    EXPECT_EQ(collections[1].title, "Trabalho");
    EXPECT_EQ(collections[1].sourceTitle, "");
    EXPECT_EQ(collections[1].color, 0x34C759u);
}

TEST_F(VdirEventStoreTest, expandsRepeatingEventsAcrossAClockChange)
{
    const auto events = all(utc(2026, 2, 22), utc(2026, 3, 29));
    const Calendar ny = newYork();
    // Midnight plus elapsed hours equals the wall clock only on a day without a clock change,
    // which holds for the days used here.
    const auto nyAt = [&](int month, int day, double hours) { return *ny.date(2026, month, day) + hours * 3600; };
    // Ordered by start. The weekly event stays at 9:00 in New York: 14:00 UTC on February 23,
    // 13:00 UTC from March 9 on. March 2 has no occurrence, and the one of March 16 is moved to
    // 14:30 UTC under a title of its own.
    const std::vector<Row> expected = {
        {"weekly-1", "Semanal", utc(2026, 2, 23, 14), utc(2026, 2, 23, 14.5), false},
        {"weekly-1", "Semanal", utc(2026, 3, 9, 13), utc(2026, 3, 9, 13.5), false},
        {"all-day-1", "Feriado", nyAt(3, 10, 0), nyAt(3, 11, 0), true},
        {"zoom-1", "Daily", utc(2026, 3, 12, 15), utc(2026, 3, 12, 15.25), false},
        // Floating: read in the user's zone. No UID: the calendar, "/" and the raw (empty) title.
        {"trabalho/", "Sem título", nyAt(3, 12, 12), nyAt(3, 12, 13), false},
        // An unknown zone falls back to the user's.
        {"mars-1", "Fuso desconhecido", nyAt(3, 13, 8), nyAt(3, 13, 9), false},
        {"weekly-1", "Semanal (adiada)", utc(2026, 3, 16, 14.5), utc(2026, 3, 16, 15), false},
        {"weekly-1", "Semanal", utc(2026, 3, 23, 13), utc(2026, 3, 23, 13.5), false},
    };
    EXPECT_EQ(rows(events), expected);
    EXPECT_EQ(events[3].location, "https://acme.zoom.us/j/123456");
    EXPECT_EQ(events[3].calendarID, "trabalho");

    // Only the window: an occurrence that ends as the window starts is out, one that overlaps it is in.
    EXPECT_EQ(rows(all(utc(2026, 3, 9, 13.5), utc(2026, 3, 9, 14))).size(), 0u);
    // 13.25 is 13:15, in the middle of the occurrence from 13:00 to 13:30; the window before
    // starts at 13:30, exactly its end.
    EXPECT_EQ(rows(all(utc(2026, 3, 9, 13.25), utc(2026, 3, 9, 14))).size(), 1u);
    // A collection left out is not read.
    EXPECT_TRUE(store.events(utc(2026, 3, 13), utc(2026, 3, 14), {"trabalho"}, newYork()).empty());
}

TEST_F(VdirEventStoreTest, untrustedFilesAreBoundedOneByOne)
{
    // A file too large, a loop of links, a fifo, a linked file, an unreadable file: each is left out and told,
    // the rest is read.
    test::writeFile(root / "trabalho" / "huge.ics", std::string(VdirFolder::maxFileSize + 1, 'x'));
    fs::create_directory_symlink(root, root / "trabalho" / "loop");
    fs::create_directory_symlink(root / "trabalho", root / "atalho");
    ASSERT_EQ(::mkfifo((root / "trabalho" / "pipe.ics").c_str(), 0600), 0);
    fs::create_symlink(root / "trabalho" / "weekly.ics", root / "trabalho" / "link.ics");
    test::writeFile(root / "trabalho" / "title.ics",
                    "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nUID:ctl\nSUMMARY:Linha\\nnova <b>x</b>\x01\n"
                    "DTSTART:20260314T150000Z\nDTEND:20260314T160000Z\nEND:VEVENT\nEND:VCALENDAR\n");
    // No end: only what falls in the window, at most a thousand.
    test::writeFile(root / "trabalho" / "secondly.ics",
                    "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nUID:tick\nSUMMARY:Tique\n"
                    "DTSTART:20200101T000000Z\nRRULE:FREQ=SECONDLY\nEND:VEVENT\nEND:VCALENDAR\n");
    store.refresh(root.string());
    ASSERT_EQ(store.collections().size(), 2u);
    for (const auto& c : store.collections()) {
        for (const auto& f : c.files) EXPECT_EQ(f.path.find("huge"), std::string::npos);
    }
    const std::string at = root.string() + "/";
    // The order is compared too: first what the scan of the folders left out, by path, then the
    // file that was read but could not be parsed. The link `loop` inside a collection gets no
    // line, while `atalho`, directly under the root, does.
    const std::vector<std::string> told = {
        at + "atalho: é um link simbólico; deixado de fora",
        at + "trabalho/huge.ics: maior que 1 MiB; deixado de fora",
        at + "trabalho/link.ics: é um link simbólico; deixado de fora",
        at + "trabalho/pipe.ics: não é um arquivo comum; deixado de fora",
        at + "google/pessoal/broken.ics: não é iCalendar",
    };
    EXPECT_EQ(store.problems(), told);
    // With nothing changed on disk, the list must be neither doubled nor shortened.
    store.refresh(root.string());
    EXPECT_EQ(store.problems(), told) << "each file is told the same at every read";

    const auto window = all(utc(2026, 3, 14, 15), utc(2026, 3, 14, 16));
    std::size_t ticks = 0;
    for (const auto& e : window) {
        if (e.id != "tick") continue;
        // The rule starts in 2020: occurrences before the window must not use up the limit, or
        // none would be left for this hour.
        EXPECT_GE(e.start, utc(2026, 3, 14, 15));
        EXPECT_LT(e.start, utc(2026, 3, 14, 16));
        ++ticks;
    }
    // The hour holds 3,600 seconds, so it is the limit that ends the list.
    EXPECT_EQ(ticks, std::size_t(VdirEventStore::maxOccurrences));
    const auto titled = std::find_if(window.begin(), window.end(), [](const auto& e) { return e.id == "ctl"; });
    ASSERT_NE(titled, window.end());
    // The escaped \n becomes a line break, while markup and the control byte stay in the title.
    // Code that shows a title cannot count on plain text.
    EXPECT_EQ(titled->title, "Linha\nnova <b>x</b>\x01");
}

namespace {

/// `count` events of one file, each under its own UID, starting at `start` by `rule`.
std::string eventsOf(const std::string& name, int count, const std::string& rule,
                     const std::string& start = "20260314T000000Z", const std::string& more = "")
{
    std::string text = "BEGIN:VCALENDAR\nVERSION:2.0\n";
    for (int i = 0; i < count; ++i) {
        // Start and end are the same, so these events have no length. `more` has to bring its own
        // line end, because END:VEVENT follows it directly.
        text += "BEGIN:VEVENT\nUID:" + name + "-" + std::to_string(i) + "\nSUMMARY:" + name + "\nDTSTART:" + start +
                "\nDTEND:" + start + "\n" + rule + "\n" + more + "END:VEVENT\n";
    }
    return text + "END:VCALENDAR\n";
}

/// February 30th, minute by minute: libical looks for it inside one call for minutes.
fs::path writeNever(const fs::path& root)
{
    const fs::path file = root / "bombas" / "never.ics";
    fs::create_directories(file.parent_path());
    test::writeFile(file, eventsOf("never", 1, "RRULE:FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=30", "20250101T090000Z"));
    return file;
}

std::set<std::string> idsOf(const std::vector<CalendarEvent>& events)
{
    std::set<std::string> ids;
    for (const auto& e : events) ids.insert(e.id.substr(0, e.id.find('-')));
    return ids;
}

}  // namespace

TEST_F(VdirEventStoreTest, aFileOverItsBoundsIsLeftOutWholeAndTheOthersStillShow)
{
    // The fixture has the event `zoom-1` at 15:00 UTC in this window, so the comparison at the end
    // is not between two empty lists.
    const Date from = utc(2026, 3, 12, 14), to = utc(2026, 3, 12, 16);
    const auto before = rows(all(from, to));
    ASSERT_FALSE(before.empty());
    struct Case {
        std::string name;
        std::string text;
        std::string told;
    };
    // Each case breaks another limit. One event gives at most 1,000 occurrences, so the six of
    // `many` come to 6,000, over 5,000. `large` has 1,000 occurrences with 5,000 bytes of notes,
    // about 5,000,000 bytes, over the 4,194,304 of 4 MiB. In `count` the work of walking the rules
    // is the limit, not the number of results.
    const std::vector<Case> cases = {
        // Three events a second over the two hours asked for: past the five thousand occurrences of a file.
        {"many", eventsOf("many", 6, "RRULE:FREQ=SECONDLY", "20260312T000000Z"),
         "mais de 5000 ocorrências numa leitura"},
        // Counting from 1970, each rule walks from 1970: past the steps one file may take.
        {"count", eventsOf("count", 30, "RRULE:FREQ=SECONDLY;COUNT=1000000000", "19700101T000000Z"),
         "repetições que levam mais de 1000000 passos para ler"},
        // A thousand copies of 5 kB of notes.
        {"large",
         eventsOf("large", 1, "RRULE:FREQ=SECONDLY", "20260312T000000Z",
                  "DESCRIPTION:" + std::string(5000, 'n') + "\n"),
         "ocorrências com mais de 4 MiB numa leitura"},
    };
    fs::create_directories(root / "bombas");
    std::vector<std::string> told;
    for (const Case& c : cases) {
        const fs::path file = root / "bombas" / (c.name + ".ics");
        test::writeFile(file, c.text);
        told.push_back(file.string() + ": " + c.told + "; deixado de fora");
    }
    test::writeFile(root / "bombas" / "fine.ics",
                    eventsOf("fine", 2, "RRULE:FREQ=MINUTELY;INTERVAL=30", "20260312T000000Z"));
    store.refresh(root.string());
    std::set<std::string> ids;
    for (const auto& c : store.collections()) ids.insert(c.id);
    // The result names only what this expansion left out. The fixture's broken.ics failed at
    // refresh() and is listed in store.problems() instead.
    const auto read = store.read({{from, to}}, ids, newYork());
    ASSERT_EQ(read.windows.size(), 1u);
    auto problems = read.problems;
    // Sorted on both sides, so the order in which files are expanded does not matter here.
    std::sort(told.begin(), told.end());
    std::sort(problems.begin(), problems.end());
    EXPECT_EQ(problems, told);
    auto after = read.windows[0];
    // Two events at 14:00, 14:30, 15:00 and 15:30 make 8. The start at 16:00 is outside, as the
    // window's end does not belong to it, but an event without length right at the window's start
    // is inside.
    EXPECT_EQ(std::count_if(after.begin(), after.end(), [](const auto& e) { return e.title == "fine"; }), 8);
    std::erase_if(after, [](const auto& e) { return e.title == "fine"; });
    EXPECT_EQ(rows(after), before) << "the other files still show, and nothing of the files left out";
}

TEST_F(VdirEventStoreTest, filesPastWhatOneReadHoldsAreLeftOutLargestFirst)
{
    // Five files of 4,000 occurrences each, read before the small ones: the read holds 20,000, so one big file
    // stays out, never a small one.
    fs::create_directories(root / "a-cheias");
    for (int i = 0; i < 5; ++i) {
        // Every two seconds for two hours would be 3,600 starts an event, cut to 1,000. Four
        // events make 4,000 a file, below the 5,000 one file may have, so only the limit of the
        // whole read can apply.
        test::writeFile(root / "a-cheias" / ("cheia" + std::to_string(i) + ".ics"),
                        eventsOf("cheia", 4, "RRULE:FREQ=SECONDLY;INTERVAL=2", "20260312T140000Z"));
    }
    const Date from = utc(2026, 3, 12, 14), to = utc(2026, 3, 12, 16);
    // The new files are on disk but not yet refreshed, so this still lists the fixture alone.
    const auto before = rows(all(from, to));
    store.refresh(root.string());
    std::set<std::string> ids;
    for (const auto& c : store.collections()) ids.insert(c.id);
    const auto read = store.read({{from, to}}, ids, newYork());
    // The five big files come to exactly 20,000, and the few small events carry the sum over it.
    // Without one big file 16,000 remain, which leaves room for the small ones.
    EXPECT_EQ(read.problems.size(), 1u);
    for (const auto& p : read.problems)
        EXPECT_NE(p.find("a agenda passaria de 20000 ocorrências"), std::string::npos) << p;
    auto after = read.windows[0];
    EXPECT_EQ(std::count_if(after.begin(), after.end(), [](const auto& e) { return e.title == "cheia"; }),
              4 * 4 * 1000);
    std::erase_if(after, [](const auto& e) { return e.title == "cheia"; });
    EXPECT_EQ(rows(after), before);
}

TEST_F(VdirEventStoreTest, oneReadOfSeveralWindowsIsEachWindowReadAlone)
{
    std::set<std::string> ids;
    for (const auto& c : store.collections()) ids.insert(c.id);
    // The second window lies inside the first, the third is earlier than both, and the last has no
    // length. Results come back in the order of the windows given, not by date.
    const std::vector<VdirEventStore::Window> windows = {{utc(2026, 3, 1), utc(2026, 3, 20)},
                                                         {utc(2026, 3, 9), utc(2026, 3, 10)},
                                                         {utc(2026, 2, 1), utc(2026, 2, 28)},
                                                         {utc(2026, 3, 12, 15), utc(2026, 3, 12, 15)}};
    const auto read = store.read(windows, ids, newYork());
    ASSERT_EQ(read.windows.size(), windows.size());
    for (std::size_t w = 0; w < windows.size(); ++w) {
        EXPECT_EQ(rows(read.windows[w]), rows(all(windows[w].start, windows[w].end))) << w;
    }
    // Keeps the loop above from passing on empty lists alone.
    EXPECT_FALSE(rows(read.windows[0]).empty());
}

TEST_F(VdirEventStoreTest, aRuleThatNeverMatchesIsLeftOutAndStaysOutUntilItsFileChanges)
{
    const fs::path never = writeNever(root);
    store.refresh(root.string());
    std::set<std::string> ids;
    for (const auto& c : store.collections()) ids.insert(c.id);
    const Date from = utc(2026, 3, 12, 14), to = utc(2026, 3, 12, 16);
    const auto before = rows(all(from, to));
    ASSERT_FALSE(before.empty());

    const std::string told = never.string() + ": repetições que tomam tempo demais para ler; deixado de fora";
    // The search for February 30th goes on inside one call of libical, where no steps or
    // occurrences can be counted, so a limit on time has to end it.
    const auto read = store.read({{from, to}}, ids, newYork());
    EXPECT_EQ(read.problems, std::vector<std::string>{told});
    EXPECT_EQ(rows(read.windows.at(0)), before) << "the other files still show";

    // Asked for alone again, it is left out at once: nothing is walked, so nothing waits to be stopped.
    int asked = 0;
    // The callback is how a caller stops a read. That it is never asked shows that the store
    // remembered the file and did not walk its rule again.
    const auto again = store.read({{from, to}}, {"bombas"}, newYork(), [&] {
        ++asked;
        return false;
    });
    EXPECT_EQ(again.problems, std::vector<std::string>{told});
    EXPECT_EQ(asked, 0);
    test::writeFile(never, eventsOf("never", 1, "RRULE:FREQ=MINUTELY;INTERVAL=30", "20260312T000000Z"));
    // The new content at the same path lifts the mark, but only once a refresh has seen it.
    store.refresh(root.string());
    const auto changed = store.read({{from, to}}, {"bombas"}, newYork());
    EXPECT_TRUE(changed.problems.empty());
    // 14:00, 14:30, 15:00 and 15:30; the one at 16:00 is past the window.
    EXPECT_EQ(changed.windows.at(0).size(), 4u);
}

TEST_F(VdirEventStoreTest, aStoppedReadEndsAtOnce)
{
    // The rule without a match keeps the read busy long enough for the fifth question to be asked.
    writeNever(root);
    store.refresh(root.string());
    std::set<std::string> ids;
    for (const auto& c : store.collections()) ids.insert(c.id);
    // Asked between files and every tenth of a second while a rule is walked: the read ends at the first yes,
    // whatever libical is doing.
    for (const int yesAt : {1, 2, 5}) {
        int asked = 0;
        const auto read = store.read({{utc(2026, 3, 1), utc(2026, 3, 20)}}, ids, newYork(),
                                     [&] { return ++asked >= yesAt; });
        EXPECT_TRUE(read.stopped) << yesAt;
        // Equal, not just at least: after the first yes the callback is not asked again.
        EXPECT_EQ(asked, yesAt);
        // A stopped read hands over no windows at all, so a caller must look at `stopped` before
        // it takes a window by index.
        EXPECT_TRUE(read.windows.empty());
    }
}

TEST_F(VdirEventStoreTest, aStoppedRefreshParsesNoFurtherAndTheNextOneParsesTheRest)
{
    fs::create_directories(root / "trabalho");
    for (const char* name : {"a", "b", "c"}) {
        test::writeFile(root / "trabalho" / (std::string(name) + ".ics"), eventsOf(name, 1, "", "20260315T150000Z"));
    }
    const Date from = utc(2026, 3, 15), to = utc(2026, 3, 16);
    // Asked before each file parsed: the refresh ends at the first yes, with the files before it parsed.
    int asked = 0;
    // The first question is answered no and one new file is parsed, the second ends the refresh.
    // The fixture's files, parsed in SetUp() and unchanged, raise no question. The false result
    // tells the caller that files are still waiting.
    EXPECT_FALSE(store.refresh(root.string(), [&] { return ++asked >= 2; }));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(all(from, to).size(), 1u);
    // Parses the two files left over and keeps the one already done, which makes three.
    EXPECT_TRUE(store.refresh(root.string(), [] { return false; }));
    EXPECT_EQ(all(from, to).size(), 3u);
}

TEST_F(VdirEventStoreTest, declinedInvitationsAreLeftOutForTheirOwner)
{
    test::writeFile(root / "trabalho" / "invite.ics",
                    "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nUID:invite\nSUMMARY:Convite\n"
                    "DTSTART:20260315T150000Z\nDTEND:20260315T160000Z\n"
                    "ATTENDEE;PARTSTAT=ACCEPTED:mailto:bia@example.com\n"
                    "ATTENDEE;PARTSTAT=DECLINED:mailto:Ana@Example.com\nEND:VEVENT\nEND:VCALENDAR\n");
    store.refresh(root.string());
    const Date from = utc(2026, 3, 15), to = utc(2026, 3, 16);
    EXPECT_EQ(all(from, to).size(), 1u) << "without known addresses nobody is the user";
    // Takes effect without a refresh, since the owner is looked up when events are listed. The
    // address matches although the file writes it with capitals.
    store.setOwnerAddresses({"ana@example.com"});
    EXPECT_TRUE(all(from, to).empty());
    // This attendee accepted, so the event shows even though another one declined.
    store.setOwnerAddresses({"bia@example.com"});
    EXPECT_EQ(all(from, to).size(), 1u);
}

// Three answers are told apart: 0 when no folder was chosen, 3 for a folder that exists, and 2
// both for a missing path and for one that is a file.
TEST(VdirFolder, theAccessOfAChosenFolder)
{
    test::TempHome home;
    EXPECT_EQ(VdirFolder::status(std::nullopt), 0);
    EXPECT_EQ(VdirFolder::status(home.path().string()), 3);
    EXPECT_EQ(VdirFolder::status((home.path() / "gone").string()), 2);
    test::writeFile(home.path() / "file", "x");
    EXPECT_EQ(VdirFolder::status((home.path() / "file").string()), 2);
}

// khal reads the same fixture, so repeats, moved occurrences and time zones are checked against a
// second program and not only against rows written by hand.
TEST_F(VdirEventStoreTest, listsWhatKhalListsForTheSameFolder)
{
    const auto theirs = test::Khal::list(home.path(),
                                         {{"trabalho", root / "trabalho"}, {"pessoal", root / "google" / "pessoal"}},
                                         "America/New_York", "2026-02-22", "2026-03-29");
    std::vector<CalendarEvent> ours = all(utc(2026, 2, 22), utc(2026, 3, 29));
    // khal refuses an event without a UID, which a file of a vdir must have.
    std::erase_if(ours, [](const CalendarEvent& e) { return e.id == "trabalho/"; });
    // Both sides are compared as lines of text, so a difference in a field that the lines do not
    // show would pass here.
    EXPECT_EQ(test::Khal::lines(ours, newYork()), theirs);
}
