#pragma once

namespace skerrow {

/// What a path is on the file system, a symbolic link not followed.
enum class FileKind { file, folder, link };

}  // namespace skerrow
