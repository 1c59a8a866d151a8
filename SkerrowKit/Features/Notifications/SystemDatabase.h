#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;

namespace skerrow {

/// What the system stores' readers share: a read-only connection opened afresh for each read.
namespace SystemDatabase {

/// How one look at the file ended: 0, or the errno of the failure. Tests put in a refusal.
using StatFile = std::function<int(const std::string& path)>;
int statFile(const std::string& path);

enum class FileState { readable, denied, missing };
FileState fileState(const std::string& path, const StatFile& stat);

/// "file:<path>?mode=ro" with every byte of the path outside the unreserved ones and "/" percent-encoded, so a
/// "?", "#" or "%" in a folder name stays part of the path.
std::string readOnlyURI(const std::string& path);

/// Result codes that mean the process may not read the file.
bool isDenial(int resultCode);

struct Closer {
    void operator()(sqlite3* db) const;
};
using Connection = std::unique_ptr<sqlite3, Closer>;

/// An open connection, or the result code of the failed open (the handle closed).
struct Opened {
    Connection connection;
    int resultCode = 0;
    /// Set when no store can be opened at all, as without the SQLite library: what is missing.
    std::string unusable{};
};
/// Read-only, no mutex, through the URI (else the plain path), with a 500 ms busy time-out.
Opened open(const std::string& path, bool throughURI);

}  // namespace SystemDatabase
}  // namespace skerrow
