/*
 * Queries the message store for recent received messages and passes each one's text and archived
 * body to OneTimeCode. Both checkAccess and recentCodes look at the file state before opening the
 * connection, so a refused file is told apart from a missing one. SQLite is reached through the
 * function table of SqliteLibrary, and failures come back as an Outcome kind with no messages.
 * lastModified reads file times without opening the store, in the form MessagesPoll::shouldRead
 * compares.
 */
#include "SkerrowKit/Features/Notifications/MessagesDatabase.h"

#include "SkerrowKit/Features/Notifications/OneTimeCode.h"
#include "SkerrowKit/Features/Notifications/SqliteLibrary.h"

#include <sys/stat.h>

#include <cmath>
#include <memory>
#include <span>

namespace skerrow {

namespace {

using Kind = MessagesDatabase::Outcome::Kind;

// In bytes. A larger archived body is left out, but the message's text column is still searched.
constexpr int bodyLimit = 262144;
/// Stored dates up to this are seconds; above it, nanoseconds.
constexpr std::int64_t secondsLimit = 100000000001;

// Any stat failure, not just a missing file, gives nothing.
std::optional<Date> modified(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return Date{static_cast<double>(info.st_mtim.tv_sec) + static_cast<double>(info.st_mtim.tv_nsec) / 1e9};
}

// Lets unique_ptr finalize the statement on each return path.
struct Finalizer {
    void operator()(sqlite3_stmt* statement) const { SqliteLibrary::get().finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalizer>;

// For errors after a successful open, where a denial can still surface while preparing or
// stepping.
Kind failureOf(int code) { return SystemDatabase::isDenial(code) ? Kind::noAccess : Kind::unavailable; }

}  // namespace

std::string MessagesDatabase::defaultPath(const std::string& home) { return home + "/Library/Messages/chat.db"; }

MessagesDatabase::Outcome MessagesDatabase::checkAccess() const
{
    switch (SystemDatabase::fileState(path, stat)) {
    case SystemDatabase::FileState::denied: return {.kind = Kind::noAccess};
    case SystemDatabase::FileState::missing: return {.kind = Kind::unavailable};
    case SystemDatabase::FileState::readable: break;
    }
    const SystemDatabase::Opened opened = SystemDatabase::open(path, false);
    if (!opened.unusable.empty()) return {.kind = Kind::unavailable};
    return {.kind = opened.resultCode == SQLITE_OK ? Kind::read : Kind::noAccess};
}

MessagesDatabase::Outcome MessagesDatabase::recentCodes(Date now) const
{
    switch (SystemDatabase::fileState(path, stat)) {
    case SystemDatabase::FileState::denied: return {.kind = Kind::noAccess};
    case SystemDatabase::FileState::missing: return {.kind = Kind::unavailable};
    case SystemDatabase::FileState::readable: break;
    }
    SystemDatabase::Opened opened = SystemDatabase::open(path, true);
    if (opened.resultCode != SQLITE_OK) {
        const int code = opened.resultCode;
        return {.kind = code == SQLITE_PERM || code == SQLITE_CANTOPEN || code == SQLITE_AUTH ? Kind::noAccess
                                                                                              : Kind::unavailable};
    }
    sqlite3* db = opened.connection.get();
    const SqliteLibrary& sqlite = SqliteLibrary::get();
    // The query compares against nanoseconds since the reference date: with now at 1000 s and a
    // lifetime of 120 s, the bound is 880000000000.
    const auto bound = static_cast<std::int64_t>(std::round((now - OneTimeCode::lifetime).sinceReference() * 1e9));

    // An empty Statement means failure, with the reason left in code for the caller to classify.
    const auto prepare = [db, &sqlite](const char* sql, int& code) {
        sqlite3_stmt* statement = nullptr;
        code = sqlite.prepare_v2(db, sql, -1, &statement, nullptr);
        if (code != SQLITE_OK) {
            sqlite.finalize(statement);
            return Statement();
        }
        return Statement(statement);
    };
    int code = SQLITE_OK;
    // Declared after the opened connection, so it is destroyed first and the statement is
    // finalized while its connection is still open.
    Statement query = prepare("SELECT text, attributedBody, date FROM message WHERE is_from_me = 0 AND date > ?1 "
                              "ORDER BY date DESC LIMIT 10",
                              code);
    // A denial ends here, since the simpler query would read the same table. Any other error may
    // just mean a missing column.
    if (!query) {
        if (code != SQLITE_OK && SystemDatabase::isDenial(code)) return {.kind = Kind::noAccess};
        // Older stores have no archived bodies.
        query = prepare("SELECT text, NULL, date FROM message WHERE is_from_me = 0 AND date > ?1 "
                        "ORDER BY date DESC LIMIT 10",
                        code);
        if (!query) return {.kind = code == SQLITE_OK ? Kind::unavailable : failureOf(code)};
    }
    // Works for either query, as both have the date bound as their only parameter.
    sqlite.bind_int64(query.get(), 1, bound);

    Outcome outcome{.kind = Kind::read};
    int step = SQLITE_OK;
    while ((step = sqlite.step(query.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = query.get();
        const std::int64_t stored = sqlite.column_int64(row, 2);
        // Splits nanoseconds into whole seconds and a remainder: 700000000500000000 becomes
        // 700000000 plus 0.5.
        const double seconds = stored < secondsLimit
                                   ? static_cast<double>(stored)
                                   : static_cast<double>(static_cast<std::uint64_t>(stored) / 1000000000ULL) +
                                         static_cast<double>(static_cast<std::uint64_t>(stored) % 1000000000ULL) / 1e9;
        std::optional<std::string> text;
        // NULL stays distinct from an empty text, and the bytes are copied because SQLite owns
        // them.
        if (sqlite.column_type(row, 0) != SQLITE_NULL) {
            const auto* bytes = reinterpret_cast<const char*>(sqlite.column_text(row, 0));
            text = bytes ? std::string(bytes) : std::string();
        }
        std::optional<std::span<const std::uint8_t>> body;
        const int bodyBytes = sqlite.column_bytes(row, 1);
        const void* bodyData = sqlite.column_blob(row, 1);
        // The span borrows SQLite's memory, which the next step invalidates, so it must be used up
        // within this row.
        if (bodyData && bodyBytes >= 1 && bodyBytes <= bodyLimit) {
            body = std::span(static_cast<const std::uint8_t*>(bodyData), static_cast<std::size_t>(bodyBytes));
        }
        // Messages without a code are kept too, with an empty code and their date.
        outcome.messages.push_back({OneTimeCode::code(text, body), Date::fromReference(seconds)});
    }
    // An error midway discards the rows already gathered, so a read outcome is never partial.
    if (step != SQLITE_DONE) return {.kind = failureOf(step)};
    return outcome;
}

std::optional<Date> MessagesDatabase::lastModified() const
{
    const std::optional<Date> file = modified(path);
    // In write-ahead mode new rows reach the log first, and the main file's time may stay put
    // until a checkpoint.
    const std::optional<Date> log = modified(path + "-wal");
    if (file && log) return std::max(*file, *log);
    return file ? file : log;
}

}  // namespace skerrow
