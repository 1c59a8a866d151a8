#pragma once

#include "SkerrowKit/Agents/CommandRisk.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// Tells in one class what a permission request would do. Advisory only: it never blocks or approves anything.
/// Every function is total; absent means "cannot tell" and shows no seal.
namespace PermissionRisk {

/// The class of a request from its tool name and detail text; Bash details are read as shell text.
std::optional<CommandRisk> assess(std::string_view tool, std::string_view detail);

/// The class of a shell command line: the highest class of its commands; absent when nothing is known, or
/// when the line only reads but holds a command we do not know.
std::optional<CommandRisk> shell(std::string_view line);

/// The command inside a Bash detail, which is either the bare command or the whole input JSON.
std::string command(std::string_view from);

/// The line cut at the shell's list, pipe, substitution and grouping characters; quotes are not interpreted.
std::vector<std::string> segments(std::string_view line);

/// One segment cut at spaces and tabs, each word without the quotes at its ends.
std::vector<std::string> words(std::string_view segment);

}  // namespace PermissionRisk
}  // namespace skerrow
