#include "Skerrow/Platform/VdirEventStore.h"

#include "tests/support/Khal.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace skerrow;
namespace fs = std::filesystem;

namespace {

/// New York: the occurrences below cross the start of daylight saving (2026-03-08).
Calendar newYork() { return *Calendar::inTimeZone("America/New_York"); }

Date utc(int year, int month, int day, double hours = 0)
{
    return *Calendar::inTimeZone("UTC")->date(year, month, day) + hours * 3600;
}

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
        fs::copy(test::fixturePath("Calendar/vdir"), root, fs::copy_options::recursive);
        store.refresh(root.string());
    }

    std::vector<CalendarEvent> all(Date from, Date to)
    {
        std::set<std::string> ids;
        for (const auto& c : store.collections()) ids.insert(c.id);
        return store.events(from, to, ids, newYork());
    }

    test::TempHome home;
    fs::path root = home.path() / "calendars";
    VdirEventStore store;
};

}  // namespace

TEST_F(VdirEventStoreTest, readsCollectionsWithTheirNamesAccountsAndColours)
{
    const auto& collections = store.collections();
    ASSERT_EQ(collections.size(), 2u);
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
    const auto nyAt = [&](int month, int day, double hours) { return *ny.date(2026, month, day) + hours * 3600; };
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
    EXPECT_EQ(rows(all(utc(2026, 3, 9, 13.25), utc(2026, 3, 9, 14))).size(), 1u);
    // A collection left out is not read.
    EXPECT_TRUE(store.events(utc(2026, 3, 13), utc(2026, 3, 14), {"trabalho"}, newYork()).empty());
}

TEST_F(VdirEventStoreTest, untrustedFilesAreBoundedOneByOne)
{
    // A file too large, a loop of links, an unreadable file: each is left out, the rest is read.
    test::writeFile(root / "trabalho" / "huge.ics", std::string(VdirFolder::maxFileSize + 1, 'x'));
    fs::create_directory_symlink(root, root / "trabalho" / "loop");
    fs::create_directory_symlink(root / "trabalho", root / "atalho");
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
    ASSERT_EQ(store.problems().size(), 1u);
    EXPECT_NE(store.problems()[0].find("broken.ics"), std::string::npos);

    const auto window = all(utc(2026, 3, 14, 15), utc(2026, 3, 14, 16));
    std::size_t ticks = 0;
    for (const auto& e : window) {
        if (e.id != "tick") continue;
        EXPECT_GE(e.start, utc(2026, 3, 14, 15));
        EXPECT_LT(e.start, utc(2026, 3, 14, 16));
        ++ticks;
    }
    EXPECT_EQ(ticks, std::size_t(VdirEventStore::maxOccurrences));
    const auto titled = std::find_if(window.begin(), window.end(), [](const auto& e) { return e.id == "ctl"; });
    ASSERT_NE(titled, window.end());
    EXPECT_EQ(titled->title, "Linha\nnova <b>x</b>\x01");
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
    store.setOwnerAddresses({"ana@example.com"});
    EXPECT_TRUE(all(from, to).empty());
    store.setOwnerAddresses({"bia@example.com"});
    EXPECT_EQ(all(from, to).size(), 1u);
}

TEST(VdirFolder, theAccessOfAChosenFolder)
{
    test::TempHome home;
    EXPECT_EQ(VdirFolder::status(std::nullopt), 0);
    EXPECT_EQ(VdirFolder::status(home.path().string()), 3);
    EXPECT_EQ(VdirFolder::status((home.path() / "gone").string()), 2);
    test::writeFile(home.path() / "file", "x");
    EXPECT_EQ(VdirFolder::status((home.path() / "file").string()), 2);
}

TEST_F(VdirEventStoreTest, listsWhatKhalListsForTheSameFolder)
{
    const auto theirs = test::Khal::list(home.path(),
                                         {{"trabalho", root / "trabalho"}, {"pessoal", root / "google" / "pessoal"}},
                                         "America/New_York", "2026-02-22", "2026-03-29");
    std::vector<CalendarEvent> ours = all(utc(2026, 2, 22), utc(2026, 3, 29));
    // khal refuses an event without a UID, which a file of a vdir must have.
    std::erase_if(ours, [](const CalendarEvent& e) { return e.id == "trabalho/"; });
    EXPECT_EQ(test::Khal::lines(ours, newYork()), theirs);
}
