/*
 * Runs the message reader against real SQLite files in a temporary home. Each test writes rows
 * through a fixture, then asks the reader for recent codes and compares the messages, newest
 * first, or the kind of outcome. Most writers live in an inner block, so they are gone before the
 * read; the locking test keeps its writer alive on purpose. Dates are stored relative to a
 * reference date, not to the Unix epoch.
 */
#include "SkerrowKit/Features/Notifications/MessagesDatabase.h"
#include "tests/SkerrowKit/Features/Notifications/StoreFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

using namespace skerrow;
using skerrow::test::StoreFixture;
using Kind = MessagesDatabase::Outcome::Kind;
using Message = MessagesDatabase::Message;

namespace {

// Fractions of a second are cut off before the multiplication, which then stays in 64-bit
// integers: 1800000000 is 821692800 seconds after the reference date, or 821692800000000000 here.
std::int64_t nanoseconds(Date date) { return static_cast<std::int64_t>(date.sinceReference()) * 1000000000LL; }

// Builds the least an archived body needs: filler, the class marker, a plus sign, a length and the
// text. The length takes a single byte, so keep the text below 128 bytes; longer ones use another
// length form.
std::vector<std::uint8_t> archived(std::string_view text)
{
    std::vector<std::uint8_t> body(12, 0x01);
    for (const char c : std::string_view("NSString\x01\x2B")) body.push_back(static_cast<std::uint8_t>(c));
    body.push_back(static_cast<std::uint8_t>(text.size()));
    body.insert(body.end(), text.begin(), text.end());
    return body;
}

// Sets the access and modification times explicitly, so the tests can order two files without
// waiting between writes.
void setModified(const std::string& path, double seconds)
{
    const struct timespec times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

struct MessageStore : ::testing::Test {
    // The order of these members matters: the path is built from the home, and the reader from the
    // path.
    test::TempHome home;
    std::string path = MessagesDatabase::defaultPath((home.path() / "a #b?c").string());
    MessagesDatabase database{.path = path};
};

}  // namespace

TEST_F(MessageStore, readsTheRecentReceivedMessagesWithTheirCodes)
{
    const Date now{1800000000};
    {
        StoreFixture store(path, test::messageSchema);
        store.message("Seu código é 482 913", {}, nanoseconds(now - 10));
        // An empty text falls back to the archived body, so this row yields 7777. The next row has
        // a text of its own, and the 8888 in its body is never used.
        store.message("", archived("senha 7777"), nanoseconds(now - 20));
        store.message("ok", archived("senha 8888"), nanoseconds(now - 30));
        store.message(std::nullopt, {}, nanoseconds(now - 40));
        // Neither of these two rows may come back: this one is flagged as sent by the user, and
        // the next is exactly 120 seconds old, which is already outside the window.
        store.message("código 5555", {}, nanoseconds(now - 5), true);
        store.message("código 6666", {}, nanoseconds(now - 120));
    }
    const auto outcome = database.recentCodes(now);
    EXPECT_EQ(outcome.kind, Kind::read);
    EXPECT_EQ(outcome.messages,
              (std::vector<Message>{
                  {"482913", now - 10}, {"7777", now - 20}, {std::nullopt, now - 30}, {std::nullopt, now - 40}}));
    EXPECT_EQ(database.checkAccess().kind, Kind::read);
}

TEST_F(MessageStore, readsSecondsAndNanosecondsAndKeepsTheTenNewest)
{
    {
        StoreFixture store(path, test::messageSchema);
        store.message("a", {}, 750000000);
        store.message("b", {}, 100000000000);
        // The unit is told by size. 100000000000 still counts as seconds, while one more is taken
        // as nanoseconds and becomes about 100 seconds after the reference date.
        store.message("c", {}, 100000000001);
    }
    // A bound before the reference date lets every stored unit through; the order is that of the raw values.
    const auto units = database.recentCodes(Date::fromReference(0));
    ASSERT_EQ(units.messages.size(), 3u);
    EXPECT_NEAR(units.messages[0].date.sinceReference(), 100, 1e-6) << "nanoseconds";
    EXPECT_EQ(units.messages[1].date, Date::fromReference(100000000000));
    EXPECT_EQ(units.messages[2].date, Date::fromReference(750000000));
    EXPECT_EQ(units.messages[2].date, Date{1728307200}) << "2024-10-07 13:20 UTC";

    std::filesystem::remove(path);
    const Date now{1800000000};
    {
        StoreFixture store(path, test::messageSchema);
        // Twelve rows lie inside the window, so it is the limit of ten that drops the two oldest,
        // 11 and 12 seconds old.
        for (int i = 1; i <= 12; ++i) store.message("m", {}, nanoseconds(now - i));
        store.message("m", {}, nanoseconds(now - 120));
    }
    const auto ten = database.recentCodes(now);
    ASSERT_EQ(ten.messages.size(), 10u);
    EXPECT_EQ(ten.messages.front().date, now - 1);
    EXPECT_EQ(ten.messages.back().date, now - 10);
}

TEST_F(MessageStore, readsAnOlderStoreWithoutArchivedBodies)
{
    const Date now{1800000000};
    {
        StoreFixture store(path, "CREATE TABLE message (text TEXT, date INTEGER, is_from_me INTEGER);");
        store.message("pin 4321", {}, nanoseconds(now - 1), false, false);
        // With no archived column to fall back on, an empty text still gives a message, only
        // without a code.
        store.message("", {}, nanoseconds(now - 2), false, false);
    }
    EXPECT_EQ(database.recentCodes(now).messages, (std::vector<Message>{{"4321", now - 1}, {std::nullopt, now - 2}}));
    {
        StoreFixture store(path, "DROP TABLE message; CREATE TABLE message (text TEXT, is_from_me INTEGER);");
    }
    EXPECT_EQ(database.recentCodes(now).kind, Kind::unavailable) << "no table it can query";
}

TEST_F(MessageStore, tellsRefusalsFromMissingBrokenAndBusyStores)
{
    const Date now{1800000000};
    EXPECT_EQ(database.recentCodes(now).kind, Kind::unavailable);
    EXPECT_EQ(database.checkAccess().kind, Kind::unavailable);
    EXPECT_EQ(database.lastModified(), std::nullopt);

    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    test::writeFile(path, "");
    MessagesDatabase refused = database;
    // The check hands back an errno value, so a refusal can be staged without changing file
    // permissions, which a privileged user would bypass.
    refused.stat = [](const std::string&) { return EACCES; };
    EXPECT_EQ(refused.recentCodes(now).kind, Kind::noAccess);
    EXPECT_EQ(refused.checkAccess().kind, Kind::noAccess);

    test::writeFile(path, std::string(8192, '\xa7'));
    EXPECT_EQ(database.recentCodes(now).kind, Kind::unavailable) << "encrypted";
    std::filesystem::remove(path);
    std::filesystem::create_directories(path);
    // Only a successful read is ruled out here; either kind of failure will do for a directory.
    EXPECT_NE(database.recentCodes(now).kind, Kind::read) << "a directory";
    std::filesystem::remove(path);

    StoreFixture writer(path, test::messageSchema);
    writer.message("código 1234", {}, nanoseconds(now - 1));
    // The exclusive lock keeps readers out until the commit. The reader must give up after its
    // time-out instead of hanging, and must not report an empty success.
    writer.exec("BEGIN EXCLUSIVE");
    writer.message("código 9999", {}, nanoseconds(now - 1));
    EXPECT_EQ(database.recentCodes(now).kind, Kind::unavailable) << "locked past the time-out";
    writer.exec("COMMIT");
    EXPECT_EQ(database.recentCodes(now).messages.size(), 2u);
}

TEST_F(MessageStore, seesTheLaterOfTheStoreAndItsLog)
{
    {
        StoreFixture store(path, test::messageSchema);
    }
    setModified(path, 1000);
    EXPECT_EQ(database.lastModified(), Date{1000});
    test::writeFile(path + "-wal", "");
    setModified(path + "-wal", 2000);
    EXPECT_EQ(database.lastModified(), Date{2000});
    // With the store gone, the time of the log alone is still reported.
    std::filesystem::remove(path);
    EXPECT_EQ(database.lastModified(), Date{2000});
}
