#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// The documents that come with the program (README.md, PRIVACY.md), in the documentation folder the install
/// puts them in. They are found from the program's own folder, so that every install prefix finds its own and a
/// build tree, which keeps copies at the same place beside its programs, finds them too.
namespace InstalledDocuments {

/// The documentation folder of a program in `programFolder`.
std::string folder(std::string_view programFolder);
/// The document's path there, when it is a file.
std::optional<std::string> path(std::string_view programFolder, std::string_view name);

}  // namespace InstalledDocuments
}  // namespace skerrow
