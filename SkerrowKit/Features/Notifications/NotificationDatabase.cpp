/*
 * Reads notification records above a given id and decodes each blob through
 * NotificationMirror::parse. checkAccess and read share openStore, which yields either an owned
 * connection or the kind of failure. A read first finds the highest id, returns at once when there
 * is nothing newer, and otherwise walks one batch in ascending order. The outcome carries the
 * items together with two positions, latest and steppedOver, which are what
 * NotificationFeed::ingest needs to move its mark.
 */
#include "SkerrowKit/Features/Notifications/NotificationDatabase.h"

#include "SkerrowKit/Features/Notifications/NotificationMirror.h"
#include "SkerrowKit/Features/Notifications/SqliteLibrary.h"

#include <memory>
#include <variant>

namespace skerrow {

namespace {

using Kind = NotificationDatabase::Outcome::Kind;

// Lets unique_ptr finalize a statement when it is replaced or leaves scope.
struct Finalizer {
    void operator()(sqlite3_stmt* statement) const { SqliteLibrary::get().finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalizer>;

// Returns null on failure and drops the error code, since the callers only choose between another
// query and giving up.
Statement prepare(sqlite3* db, const std::string& sql)
{
    const SqliteLibrary& sqlite = SqliteLibrary::get();
    sqlite3_stmt* statement = nullptr;
    if (sqlite.prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        sqlite.finalize(statement);
        return nullptr;
    }
    return Statement(statement);
}

const char* kindName(Kind kind) { return kind == Kind::noAccess ? "noAccess" : "unavailable"; }

}  // namespace

std::string NotificationDatabase::defaultPath(const std::string& home)
{
    return home + "/Library/Group Containers/group.com.apple.usernoted/db2/db";
}

namespace {

/// The open of both operations: a connection, or the outcome that says why not.
std::variant<SystemDatabase::Connection, Kind> openStore(const NotificationDatabase& database)
{
    // Settled before SQLite is involved, so that missing and refused files get different kinds.
    switch (SystemDatabase::fileState(database.path, database.stat)) {
    case SystemDatabase::FileState::denied: return Kind::noAccess;
    case SystemDatabase::FileState::missing: return Kind::unavailable;
    case SystemDatabase::FileState::readable: break;
    }
    SystemDatabase::Opened opened = SystemDatabase::open(database.path, true);
    // Moves ownership into the variant, which must then outlive each statement prepared on the
    // connection.
    if (opened.resultCode == SQLITE_OK) return std::move(opened.connection);
    // Checked before the code, so an unusable library is not reported as refused access.
    if (!opened.unusable.empty()) return Kind::unavailable;
    const int code = opened.resultCode;
    // Only these three codes count as refusal. Others, such as SQLITE_NOTADB, mean the store can't
    // be used.
    return code == SQLITE_PERM || code == SQLITE_CANTOPEN || code == SQLITE_AUTH ? Kind::noAccess : Kind::unavailable;
}

}  // namespace

NotificationDatabase::Outcome NotificationDatabase::checkAccess() const
{
    auto opened = openStore(*this);
    if (const Kind* failure = std::get_if<Kind>(&opened)) return {.kind = *failure};
    return {.kind = Kind::read};
}

NotificationDatabase::Outcome NotificationDatabase::read(std::optional<std::int64_t> after) const
{
    // The log callback is optional, and calling an empty std::function would throw.
    const auto say = [this](const std::string& line) {
        if (log) log(line);
    };
    auto opened = openStore(*this);
    if (const Kind* failure = std::get_if<Kind>(&opened)) {
        // Refused access is returned without a log line.
        if (*failure == Kind::unavailable) say(std::string("abrir falhou: ") + kindName(*failure));
        return {.kind = *failure};
    }
    sqlite3* db = std::get<SystemDatabase::Connection>(opened).get();
    const SqliteLibrary& sqlite = SqliteLibrary::get();

    std::optional<std::int64_t> latest;
    {
        // The inner scope finalizes this statement before the records are queried.
        Statement max = prepare(db, "SELECT MAX(rec_id) FROM record");
        if (!max) return {.kind = Kind::unavailable};
        // MAX over an empty table still returns one row, holding NULL. Without the type check an
        // empty store would report id 0.
        if (sqlite.step(max.get()) == SQLITE_ROW && sqlite.column_type(max.get(), 0) != SQLITE_NULL) {
            latest = sqlite.column_int64(max.get(), 0);
        }
    }
    if (!after) {
        say("primeira leitura ultimo=" + std::to_string(latest.value_or(-1)));
        return {.kind = Kind::read, .latest = latest};
    }
    // Also covers a store whose ids restarted: after 500 with latest 3 returns no items, but
    // latest lets the feed lower its mark.
    if (!latest || *after >= *latest) return {.kind = Kind::read, .latest = latest};

    // Ascending order matters with the limit: after 100 with ids up to 200, this reads 101 to 150
    // and the next read can go on from 150. Newest first would skip the older ones.
    const std::string tail = " ORDER BY r.rec_id ASC LIMIT " + std::to_string(limit);
    Statement records = prepare(db, "SELECT r.rec_id, r.data, r.delivered_date, a.identifier FROM record r LEFT JOIN "
                                    "app a ON a.app_id = r.app_id WHERE r.rec_id > ?1" +
                                        tail);
    // The fallback avoids the app table and selects NULL in its place, so the column positions
    // below hold for both queries.
    if (!records) {
        records = prepare(db, "SELECT rec_id, data, delivered_date, NULL FROM record WHERE rec_id > ?1 ORDER BY "
                              "rec_id ASC LIMIT " +
                                  std::to_string(limit));
    }
    if (!records) return {.kind = Kind::unavailable};
    sqlite.bind_int64(records.get(), 1, *after);

    Outcome outcome{.kind = Kind::read, .latest = latest};
    while (sqlite.step(records.get()) == SQLITE_ROW) {
        sqlite3_stmt* row = records.get();
        const std::int64_t recID = sqlite.column_int64(row, 0);
        // Set before any check can skip the row, so that an undecodable record still counts as
        // passed.
        outcome.steppedOver = recID;
        if (sqlite.column_type(row, 1) != SQLITE_BLOB) continue;
        const auto* bytes = static_cast<const std::uint8_t*>(sqlite.column_blob(row, 1));
        if (!bytes) continue;
        // The copy is used by parse and, when that fails, again by keys.
        const std::vector<std::uint8_t> blob(bytes, bytes + sqlite.column_bytes(row, 1));
        // A missing delivery date takes the injected clock's time, or a default Date when no clock
        // is set.
        const double delivered = sqlite.column_type(row, 2) != SQLITE_NULL ? sqlite.column_double(row, 2)
                                                                           : (now ? now() : Date{}).sinceReference();
        std::optional<std::string> fallback;
        // Stays empty when the join found no application, and parse then depends on the id inside
        // the blob.
        if (sqlite.column_type(row, 3) == SQLITE_TEXT) {
            fallback = reinterpret_cast<const char*>(sqlite.column_text(row, 3));
        }
        if (auto notification = NotificationMirror::parse(blob, recID, NotificationMirror::date(delivered), fallback)) {
            outcome.items.push_back(std::move(*notification));
        } else {
            // Logs the key structure of the blob, not its values.
            say("parse falhou rec=" + std::to_string(recID) + " app=" + fallback.value_or("-") +
                " chaves=" + NotificationMirror::keys(blob));
        }
    }
    say("lidas=" + std::to_string(outcome.items.size()) + " apos=" + std::to_string(*after) +
        " ultimo=" + std::to_string(*latest));
    return outcome;
}

}  // namespace skerrow
