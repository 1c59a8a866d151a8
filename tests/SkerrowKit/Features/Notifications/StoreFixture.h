/*
 * Creates a SQLite database for a test and fills it with notification records or messages. The
 * constructor opens the file and runs the given schema, so one of the two schema strings below has
 * to match the insert method used afterwards. One connection is shared by the methods and closed
 * by the destructor.
 */
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace skerrow::test {

/// A SQLite file a test writes as the system would, in rollback-journal mode unless asked otherwise.
class StoreFixture {
public:
    explicit StoreFixture(const std::filesystem::path& path, const std::string& schema)
    {
        // SQLite creates a missing file but not its missing folders.
        std::filesystem::create_directories(path.parent_path());
        sqlite3_open(path.c_str(), &m_db);
        // A writer waits for the others, as the system's own does, so that no record it adds goes missing.
        sqlite3_busy_timeout(m_db, 10000);
        exec(schema);
    }
    ~StoreFixture() { sqlite3_close(m_db); }
    // The destructor closes the handle, so a copy would close the same connection twice.
    StoreFixture(const StoreFixture&) = delete;
    StoreFixture& operator=(const StoreFixture&) = delete;

    // Runs every statement in the string, which the two-table schema relies on.
    void exec(const std::string& sql) { sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr); }

    void record(std::int64_t id, const std::vector<std::uint8_t>& data, std::optional<double> delivered, int app)
    {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(m_db, "INSERT INTO record (rec_id, data, delivered_date, app_id) VALUES (?1, ?2, ?3, ?4)",
                           -1, &statement, nullptr);
        sqlite3_bind_int64(statement, 1, id);
        sqlite3_bind_blob(statement, 2, data.data(), static_cast<int>(data.size()), SQLITE_TRANSIENT);
        // A parameter left unbound is NULL, so a record without a delivery time has a NULL
        // delivered_date.
        if (delivered) sqlite3_bind_double(statement, 3, *delivered);
        sqlite3_bind_int(statement, 4, app);
        sqlite3_step(statement);
        sqlite3_finalize(statement);
    }

    void message(const std::optional<std::string>& text, const std::vector<std::uint8_t>& body, std::int64_t date,
                 bool fromMe = false, bool withBody = true)
    {
        sqlite3_stmt* statement = nullptr;
        // Numbered parameters let both statements share the binds below: without a body, ?2 is
        // absent but the date is still ?3 and the sender flag ?4.
        sqlite3_prepare_v2(m_db,
                           withBody
                               ? "INSERT INTO message (text, attributedBody, date, is_from_me) VALUES (?1,?2,?3,?4)"
                               : "INSERT INTO message (text, date, is_from_me) VALUES (?1, ?3, ?4)",
                           -1, &statement, nullptr);
        if (text) sqlite3_bind_text(statement, 1, text->c_str(), -1, SQLITE_TRANSIENT);
        // An empty body with withBody set leaves attributedBody NULL. SQLITE_TRANSIENT makes
        // SQLite take its own copy of the bytes.
        if (withBody && !body.empty()) {
            sqlite3_bind_blob(statement, 2, body.data(), static_cast<int>(body.size()), SQLITE_TRANSIENT);
        }
        sqlite3_bind_int64(statement, 3, date);
        sqlite3_bind_int(statement, 4, fromMe ? 1 : 0);
        sqlite3_step(statement);
        sqlite3_finalize(statement);
    }

    sqlite3* db() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
};

inline const std::string notificationSchema =
    "CREATE TABLE app (app_id INTEGER PRIMARY KEY, identifier TEXT);"
    "CREATE TABLE record (rec_id INTEGER PRIMARY KEY, app_id INTEGER, data BLOB, delivered_date REAL);";
// Inserts give no ROWID, so SQLite assigns one to each message.
inline const std::string messageSchema =
    "CREATE TABLE message (ROWID INTEGER PRIMARY KEY, text TEXT, attributedBody BLOB, date INTEGER, is_from_me "
    "INTEGER);";

}  // namespace skerrow::test
