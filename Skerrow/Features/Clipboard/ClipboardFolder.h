#pragma once

#include "SkerrowKit/Support/AtomicFile.h"

#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// The clipboard history's folder, which holds what the user copied (passwords that were not marked among it):
/// a real folder of this user, owner-only, whose files are owner-only from their first byte and never reached
/// through a link.
namespace ClipboardFolder {

/// Makes the folder (0700) or takes an existing one that is a real folder of this user, narrowed to 0700;
/// refuses a link or another user's folder.
FileError prepare(const std::string& folder);
/// Replaces `name` in the prepared folder atomically, 0600; a link or another user's file in its place is
/// removed first, never followed.
FileError write(const std::string& folder, std::string_view name, std::string_view bytes);
/// Creates a new file, 0600, failing when the name is taken.
FileError create(const std::string& folder, std::string_view name, std::string_view bytes);
/// The bytes of a regular file of this user at `path`, no link followed; nothing for anything else.
std::optional<std::string> readOwn(const std::string& path);
/// Whether the folder is one `prepare` would take as it is.
bool isOwnFolder(const std::string& folder);

}  // namespace ClipboardFolder
}  // namespace skerrow
