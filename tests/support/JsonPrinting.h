#pragma once

#include <nlohmann/json_fwd.hpp>

#include <iosfwd>

NLOHMANN_JSON_NAMESPACE_BEGIN

/// How a failed check shows a JSON value (gtest finds it beside the type): as its text. Compiled once here; left to
/// gtest, which takes a JSON value for a container, every test file that compares one would compile a printer of
/// nested containers of its own (about a second of a file that compares many).
void PrintTo(const json& value, std::ostream* out);

NLOHMANN_JSON_NAMESPACE_END
