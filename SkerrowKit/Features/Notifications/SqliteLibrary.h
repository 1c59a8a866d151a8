#pragma once

#include <sqlite3.h>

#include <string>

namespace skerrow {

/// The functions of libsqlite3 the system stores' readers call, loaded at the first read: most starts read no
/// store at all.
struct SqliteLibrary {
    static constexpr const char* soname = "libsqlite3.so.0";

    decltype(&sqlite3_open_v2) open_v2 = nullptr;
    decltype(&sqlite3_close_v2) close_v2 = nullptr;
    decltype(&sqlite3_busy_timeout) busy_timeout = nullptr;
    decltype(&sqlite3_prepare_v2) prepare_v2 = nullptr;
    decltype(&sqlite3_finalize) finalize = nullptr;
    decltype(&sqlite3_bind_int64) bind_int64 = nullptr;
    decltype(&sqlite3_step) step = nullptr;
    decltype(&sqlite3_column_type) column_type = nullptr;
    decltype(&sqlite3_column_int64) column_int64 = nullptr;
    decltype(&sqlite3_column_double) column_double = nullptr;
    decltype(&sqlite3_column_text) column_text = nullptr;
    decltype(&sqlite3_column_blob) column_blob = nullptr;
    decltype(&sqlite3_column_bytes) column_bytes = nullptr;
    /// Empty when every function above was found; else why the stores cannot be read.
    std::string error;

    /// Loaded once, on the first call, from any thread.
    static const SqliteLibrary& get();
};

}  // namespace skerrow
