/*
 * Resolves the sqlite3 functions by name from a library loaded at run time and hands out one
 * shared table of pointers. The static is built by the first caller while others wait, and its
 * outcome is final: a failed load is not tried again. Callers must test error before using a
 * pointer.
 */
#include "SkerrowKit/Features/Notifications/SqliteLibrary.h"

#include "SkerrowKit/Support/SharedLibrary.h"

namespace skerrow {

const SqliteLibrary& SqliteLibrary::get()
{
    static const SqliteLibrary loaded = [] {
        SharedLibrary library(soname);
        SqliteLibrary f;
        library.bind(f.open_v2, "sqlite3_open_v2");
        library.bind(f.close_v2, "sqlite3_close_v2");
        library.bind(f.busy_timeout, "sqlite3_busy_timeout");
        library.bind(f.prepare_v2, "sqlite3_prepare_v2");
        library.bind(f.finalize, "sqlite3_finalize");
        library.bind(f.bind_int64, "sqlite3_bind_int64");
        library.bind(f.step, "sqlite3_step");
        library.bind(f.column_type, "sqlite3_column_type");
        library.bind(f.column_int64, "sqlite3_column_int64");
        library.bind(f.column_double, "sqlite3_column_double");
        library.bind(f.column_text, "sqlite3_column_text");
        library.bind(f.column_blob, "sqlite3_column_blob");
        library.bind(f.column_bytes, "sqlite3_column_bytes");
        f.error = library.error();
        return f;
    }();
    return loaded;
}

}  // namespace skerrow
