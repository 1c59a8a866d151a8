/*
 * Tests the notification reader on real SQLite files: what it returns after a given record id,
 * what it logs, and how it sorts failures into refused and unavailable. A read without a mark only
 * learns the latest id; later reads return the records above the mark in pages, and the caller
 * advances the mark from what it received. The fixture gives the reader a fixed clock and a log
 * that the tests can inspect. The last test reads while another thread writes.
 */
#include "SkerrowKit/Features/Notifications/NotificationDatabase.h"
#include "tests/SkerrowKit/Features/Notifications/PlistBlob.h"
#include "tests/SkerrowKit/Features/Notifications/StoreFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <thread>

using namespace skerrow;
using skerrow::test::notificationBlob;
using skerrow::test::StoreFixture;
using Kind = NotificationDatabase::Outcome::Kind;

namespace {

const Date now{1800000000};

struct NotificationStore : ::testing::Test {
    test::TempHome home;
    // A "#", a "?" and a space in the home: the URI must keep them in the path.
    std::filesystem::path folder = home.path() / "a #b?c";
    std::string path = NotificationDatabase::defaultPath(folder.string());
    // Shared by the readers made in one test, so the lines of successive reads gather here in
    // order.
    std::vector<std::string> log;

    // Each call makes a fresh reader. Its log callback captures this fixture, so a reader must not
    // outlive the test that made it.
    NotificationDatabase database()
    {
        return {
            .path = path, .log = [this](const std::string& line) { log.push_back(line); }, .now = [] { return now; }};
    }

    void fill(StoreFixture& store, std::int64_t from, std::int64_t to, int app = 1)
    {
        // One transaction for the whole batch; otherwise SQLite would commit each of the hundreds
        // of inserts separately.
        store.exec("BEGIN");
        for (std::int64_t id = from; id <= to; ++id) {
            // The blob names no application, so the identifier has to come from the application
            // table through the app number.
            store.record(id, notificationBlob(std::nullopt, {{"titl", "n" + std::to_string(id)}}), 700000000, app);
        }
        store.exec("COMMIT");
    }
};

std::vector<std::int64_t> ids(const NotificationDatabase::Outcome& outcome)
{
    std::vector<std::int64_t> result;
    for (const auto& item : outcome.items) result.push_back(item.recID);
    return result;
}

// Both ends are included: 813 to 862 is 50 ids.
std::vector<std::int64_t> range(std::int64_t from, std::int64_t to)
{
    std::vector<std::int64_t> result;
    for (std::int64_t id = from; id <= to; ++id) result.push_back(id);
    return result;
}

}  // namespace

TEST_F(NotificationStore, readsTheNewRecordsInPagesWithoutChangingTheFile)
{
    {
        StoreFixture store(path, test::notificationSchema);
        store.exec("INSERT INTO app VALUES (1, 'com.hnc.Discord')");
        fill(store, 1, 812);
    }
    const NotificationDatabase db = database();
    const std::string before = test::readFile(path);
    EXPECT_EQ(db.checkAccess(), (NotificationDatabase::Outcome{.kind = Kind::read}));
    // A first read returns no records, only the id to start from, so notifications that were
    // already stored are not replayed.
    const auto first = db.read(std::nullopt);
    EXPECT_EQ(first.kind, Kind::read);
    EXPECT_TRUE(first.items.empty());
    EXPECT_EQ(first.latest, 812);
    EXPECT_EQ(log.back(), "primeira leitura ultimo=812");
    {
        StoreFixture store(path, "");
        fill(store, 813, 900);
    }
    const std::string grown = test::readFile(path);
    // A page holds 50 records. The latest id is already 900 while the page ends at 862, so the
    // next read must go on from 862; going on from 900 would lose 38 records.
    const auto page = db.read(812);
    EXPECT_EQ(ids(page), range(813, 862));
    EXPECT_EQ(page.latest, 900);
    EXPECT_EQ(page.items.front().bundleID, "com.hnc.Discord");
    EXPECT_EQ(page.items.front().title, "n813");
    EXPECT_EQ(page.items.front().date, Date::fromReference(700000000));
    EXPECT_EQ(log.back(), "lidas=50 apos=812 ultimo=900");
    EXPECT_EQ(ids(db.read(862)), range(863, 900));
    EXPECT_TRUE(db.read(900).items.empty());
    EXPECT_EQ(test::readFile(path), grown) << "a read leaves the file as it was";
    EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
    // The two snapshots must differ, or the comparison above would also hold if writes never
    // reached this file.
    EXPECT_NE(before, grown);

    {
        StoreFixture store(path, "");
        store.exec("DELETE FROM record WHERE rec_id > 40");
    }
    // The mark of 900 now lies above the whole store. The reader reports 40 as the latest id,
    // which is how a caller can notice that its mark is too high.
    const auto emptied = db.read(900);
    EXPECT_TRUE(emptied.items.empty());
    EXPECT_EQ(emptied.latest, 40);
}

TEST_F(NotificationStore, decodesWhatItCanAndLogsOnlyTheShapeOfTheRest)
{
    {
        StoreFixture store(path, test::notificationSchema);
        // Sits exactly at the mark of 1 used below, so it must not be returned.
        store.record(1, notificationBlob("a", {{"titl", "x"}}), 1, 1);
        store.record(2, notificationBlob("com.app", {{"titl", "sem data"}}), std::nullopt, 7);
        // App number 7 has no row in the application table and the blob names no application, so
        // this record cannot be attributed and is logged as unreadable.
        store.record(3, notificationBlob(std::nullopt, {{"titl", "segredo"}}), 1, 7);
        store.record(4, {'n', 'o'}, 1, 7);
        store.record(5, notificationBlob(std::nullopt, {{"body", "z"}}), 1, 7);
    }
    const auto outcome = database().read(1);
    EXPECT_EQ(ids(outcome), (std::vector<std::int64_t>{2}));
    EXPECT_EQ(outcome.items[0].date, now) << "no delivery date is the time of the read";
    // This is the highest id looked at, including records that failed to decode. The last good
    // record is 2, and a mark left there would fetch 3 to 5 again on the next read.
    EXPECT_EQ(outcome.steppedOver, 5);
    EXPECT_EQ(log, (std::vector<std::string>{
                       "parse falhou rec=3 app=- chaves=date req{titl}", "parse falhou rec=4 app=- chaves=não-plist",
                       "parse falhou rec=5 app=- chaves=date req{body}", "lidas=1 apos=1 ultimo=5"}));
    // Key names may be logged, contents may not: the title of record 3 must not appear in any
    // line.
    for (const auto& line : log) EXPECT_EQ(line.find("segredo"), std::string::npos);
}

TEST_F(NotificationStore, readsAStoreWithoutTheAppTable)
{
    {
        StoreFixture store(path, "CREATE TABLE record (rec_id INTEGER PRIMARY KEY, app_id INTEGER, data BLOB, "
                                 "delivered_date REAL);");
        store.record(1, notificationBlob("a", {{"titl", "x"}}), 1, 1);
        store.record(2, notificationBlob("a", {{"titl", "y"}}), 1, 1);
    }
    // Without the table, the identifier inside the blob is enough.
    EXPECT_EQ(ids(database().read(0)), (std::vector<std::int64_t>{1, 2}));
    {
        StoreFixture store(path, "DELETE FROM record");
    }
    const auto empty = database().read(0);
    EXPECT_EQ(empty.kind, Kind::read);
    // An empty store is a successful read without a latest id, which is different from an id of 0.
    EXPECT_EQ(empty.latest, std::nullopt);
}

TEST_F(NotificationStore, tellsRefusalsFromMissingAndBrokenStores)
{
    EXPECT_EQ(database().read(std::nullopt).kind, Kind::unavailable) << "missing";
    EXPECT_EQ(database().checkAccess().kind, Kind::unavailable);

    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    test::writeFile(path, "");
    NotificationDatabase refused = database();
    // Both error numbers mean refused access. ENOENT, tried below, means that there is no store,
    // so it must not look like a permission problem.
    for (const int error : {EACCES, EPERM}) {
        refused.stat = [error](const std::string&) { return error; };
        EXPECT_EQ(refused.read(1).kind, Kind::noAccess);
        EXPECT_EQ(refused.checkAccess().kind, Kind::noAccess);
    }
    refused.stat = [](const std::string&) { return ENOENT; };
    EXPECT_EQ(refused.read(1).kind, Kind::unavailable);

    struct Row {
        std::string name;
        std::string bytes;
    };
    std::string corrupt = "SQLite format 3";
    // The SQLite header is 16 bytes and ends in a zero byte, which a string made from a literal
    // would leave out. With the 4080 bytes of filler the file is 4096 long: its header is right
    // and the rest is garbage.
    corrupt.push_back('\0');
    corrupt += std::string(4080, '\x5a');
    // SQLite opens a zero-length file as an empty database, so that row fails at the missing table
    // and not at the format.
    const Row rows[] = {
        {"corrupt", corrupt},
        {"encrypted", std::string(8192, '\xa7')},
        {"empty file", ""},
    };
    for (const Row& row : rows) {
        test::writeFile(path, row.bytes);
        EXPECT_EQ(database().read(1).kind, Kind::unavailable) << row.name;
        EXPECT_EQ(database().read(std::nullopt).kind, Kind::unavailable) << row.name;
    }
    std::filesystem::remove(path);
    std::filesystem::create_directories(path);
    EXPECT_NE(database().read(1).kind, Kind::read) << "a directory";
}

TEST_F(NotificationStore, waitsOutAWriterThatHoldsTheStoreAndKeepsReadingWhileItGrows)
{
    StoreFixture writer(path, test::notificationSchema);
    writer.exec("INSERT INTO app VALUES (1, 'a')");
    fill(writer, 1, 10);
    // Holds the store exclusively with an uncommitted insert, so the read below runs into the
    // time-out. After the commit the same read succeeds.
    writer.exec("BEGIN EXCLUSIVE");
    writer.exec("INSERT INTO app VALUES (2, 'b')");
    EXPECT_EQ(database().read(1).kind, Kind::unavailable) << "busy beyond the time-out";
    writer.exec("COMMIT");
    EXPECT_EQ(ids(database().read(8)), (std::vector<std::int64_t>{9, 10}));

    // In write-ahead mode another program appends while the reader reads: every read sees whole records.
    writer.exec("PRAGMA journal_mode=WAL");
    std::atomic<bool> done = false;
    // The appender opens its own connection inside the thread and shares only the atomic flag with
    // the reading loop.
    std::thread appender([&] {
        StoreFixture other(path, "");
        for (std::int64_t id = 11; id <= 400; ++id) {
            other.record(id, notificationBlob("a", {{"titl", "x"}}), 1, 1);
        }
        done = true;
    });
    std::int64_t mark = 10;
    int reads = 0;
    // The second condition guarantees at least one read even if the appender finishes before the
    // loop starts.
    while (!done || reads == 0) {
        const auto outcome = database().read(mark);
        ASSERT_EQ(outcome.kind, Kind::read);
        // Ids are written without gaps, so each returned one must be exactly one above the last. A
        // skipped, repeated or misordered record breaks the chain.
        for (const auto& item : outcome.items) EXPECT_EQ(item.recID, ++mark);
        ++reads;
    }
    appender.join();
    // Collects what the loop had not reached when the flag was set. An empty page before 400 has
    // to end the test, because the mark would stop moving and this loop would never finish.
    while (mark < 400) {
        const auto outcome = database().read(mark);
        ASSERT_FALSE(outcome.items.empty());
        mark = outcome.items.back().recID;
    }
}
