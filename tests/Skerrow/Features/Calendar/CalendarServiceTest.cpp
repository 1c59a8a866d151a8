#include "Skerrow/Features/Calendar/CalendarService.h"

#include "tests/Skerrow/Features/Calendar/CalendarFolder.h"

#include <gtest/gtest.h>

#include <QProcess>

using namespace skerrow;
using skerrow::test::timed;

namespace {

/// 2026-12-16 13:00 UTC.
const Date noon{1797426000};

std::vector<std::string> ids(const std::vector<CalendarEvent>& events)
{
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.id);
    return out;
}

}  // namespace

TEST(CalendarService, noFolderIsUndeterminedUntilOneIsChosen)
{
    test::CalendarFolder folder(noon);
    folder.add("daily", timed("daily", "Daily", "20261216T150000Z", "20261216T151500Z"));
    folder.service.setActive(true);
    EXPECT_EQ(folder.service.access(), EventAccess::notDetermined);
    EXPECT_TRUE(folder.service.upcoming().empty());

    // "Permitir" with no folder: the chooser; cancelled, nothing changes.
    folder.service.allow();
    ASSERT_EQ(folder.chooserStarts.size(), 1u);
    EXPECT_EQ(folder.chooserStarts[0], (folder.home.path() / "data" / "calendars").string());
    EXPECT_EQ(folder.service.access(), EventAccess::notDetermined);

    folder.answer = [&] { return folder.root.string(); };
    ASSERT_TRUE(folder.reloadsAfter([&] { folder.service.allow(); }));
    EXPECT_EQ(folder.service.access(), EventAccess::granted);
    EXPECT_EQ(folder.defaults.string(CalendarService::folderKey), folder.root.string());
    EXPECT_EQ(ids(folder.service.upcoming()), std::vector<std::string>{"daily"});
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
    EXPECT_EQ(folder.chooserStarts.size(), 3u);
}

TEST(CalendarService, publishesEachWindowAndFollowsTheSwitches)
{
    test::CalendarFolder folder(noon);
    folder.add("today", timed("today", "Hoje", "20261216T150000Z", "20261216T160000Z"));
    folder.add("in-two-days", timed("in-two-days", "Depois", "20261218T150000Z", "20261218T160000Z"));
    folder.add("in-ten-days", timed("in-ten-days", "Longe", "20261226T150000Z", "20261226T160000Z"));
    folder.add("in-forty-days", timed("in-forty-days", "Muito longe", "20270125T150000Z", "20270125T160000Z"));
    folder.grant();
    const CalendarService& service = folder.service;
    EXPECT_EQ(ids(service.upcoming()), std::vector<std::string>{"today"});
    EXPECT_EQ(ids(service.events()), (std::vector<std::string>{"today", "in-two-days"}));
    EXPECT_EQ(ids(service.ahead()), (std::vector<std::string>{"today", "in-two-days", "in-ten-days"}));
    EXPECT_TRUE(service.browsed().empty());

    QSignalSpy changed(&folder.service, &CalendarService::changed);
    folder.service.setBrowseOffset(40);
    ASSERT_TRUE(test::waitUntil([&] { return !service.browsed().empty(); }));
    EXPECT_EQ(ids(service.browsed()), std::vector<std::string>{"in-forty-days"});
    folder.service.setBrowseOffset(0);
    EXPECT_TRUE(service.browsed().empty());

    ASSERT_TRUE(folder.reloadsAfter([&] { folder.service.setCalendar("trabalho", false); }));
    EXPECT_EQ(folder.defaults.object(CalendarService::excludedKey), nlohmann::json::array({"trabalho"}));
    EXPECT_TRUE(service.ahead().empty());
    EXPECT_TRUE(service.colors().empty());
    EXPECT_EQ(service.calendars().size(), 1u) << "a calendar switched off is still listed";
    ASSERT_TRUE(folder.reloadsAfter([&] { folder.service.setCalendar("trabalho", true); }));
    EXPECT_EQ(ids(service.upcoming()), std::vector<std::string>{"today"});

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

    const auto staged = folder.home.path() / "novo.ics";
    test::writeFile(staged, "BEGIN:VCALENDAR\nVERSION:2.0\n" +
                                timed("novo", "Novo", "20261216T170000Z", "20261216T180000Z") + "END:VCALENDAR\n");
    const auto target = folder.root / "trabalho" / "novo.ics";
    QProcess copy;
    copy.start("sh", {"-c", "cp \"$1\" \"$1.tmp\" && mv \"$1.tmp\" \"$2\"", "sh",
                      QString::fromStdString(staged.string()), QString::fromStdString(target.string())});
    ASSERT_TRUE(copy.waitForFinished());
    // The folder watch hears of it, and the read follows a short quiet time.
    ASSERT_TRUE(test::waitUntil([&] { return folder.scheduler.pending() > 0; }));
    EXPECT_EQ(folder.scheduler.deadlines().front(), 0.3);
    ASSERT_TRUE(folder.reloadsAfter([&] { folder.scheduler.advance(0.3); }));
    EXPECT_EQ(ids(folder.service.upcoming()), std::vector<std::string>{"novo"});
}
