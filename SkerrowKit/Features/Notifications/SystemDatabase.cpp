/*
 * Checks whether a store file can be reached and opens it for reading. open needs the SQLite
 * function table to have loaded and reports failure through Opened; the connection it returns
 * closes itself through Closer. fileState sorts the errno of a stat, while isDenial sorts SQLite's
 * own result codes.
 */
#include "SkerrowKit/Features/Notifications/SystemDatabase.h"

#include "SkerrowKit/Features/Notifications/SqliteLibrary.h"

#include <sys/stat.h>

#include <cerrno>

namespace skerrow::SystemDatabase {

int statFile(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? 0 : errno;
}

FileState fileState(const std::string& path, const StatFile& stat)
{
    const int error = stat ? stat(path) : statFile(path);
    if (error == 0) return FileState::readable;
    if (error == EPERM || error == EACCES) return FileState::denied;
    return FileState::missing;
}

std::string readOnlyURI(const std::string& path)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    // unsigned keeps c >> 4 within the hex table for bytes from 0x80 up; a space, 0x20, becomes
    // "%20".
    for (const unsigned char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + "?mode=ro";
}

bool isDenial(int resultCode) { return resultCode == SQLITE_PERM || resultCode == SQLITE_AUTH; }

void Closer::operator()(sqlite3* db) const { SqliteLibrary::get().close_v2(db); }

Opened open(const std::string& path, bool throughURI)
{
    const SqliteLibrary& sqlite = SqliteLibrary::get();
    // Without the library the pointers may be null, so nothing may be called through them before
    // this test.
    if (!sqlite.error.empty()) return {nullptr, SQLITE_ERROR, sqlite.error};
    sqlite3* handle = nullptr;
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | (throughURI ? SQLITE_OPEN_URI : 0);
    const int code = sqlite.open_v2(throughURI ? readOnlyURI(path).c_str() : path.c_str(), &handle, flags, nullptr);
    // Owned at once because SQLite can hand back a handle even when the open fails; the return
    // below then closes it.
    Connection connection(handle);
    if (code != SQLITE_OK) return {nullptr, code};
    if (!connection) return {nullptr, SQLITE_ERROR};
    sqlite.busy_timeout(connection.get(), 500);
    return {std::move(connection), SQLITE_OK};
}

}  // namespace skerrow::SystemDatabase
