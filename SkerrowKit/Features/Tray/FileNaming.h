#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace skerrow {

/// Free names for the files the tray makes.
namespace FileNaming {

using Existing = std::function<bool(const std::string& path)>;

/// `name` (its last component) in `folder` when free, else "stem 2.ext", "stem 3.ext", …; an empty name, "." or
/// ".." becomes "Arquivo".
std::string unique(std::string_view name, const std::string& folder, const Existing& existing);
/// The name without its last extension ("foto.tar.gz" gives "foto.tar"; a leading dot is no extension).
std::string stem(std::string_view name);
/// The text after the last dot of the name; empty for none.
std::string extension(std::string_view name);
/// The folder part of a path ("/" for a file at the root).
std::string folderOf(std::string_view path);

}  // namespace FileNaming
}  // namespace skerrow
