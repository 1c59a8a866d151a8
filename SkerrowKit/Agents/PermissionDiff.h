#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// A literal preview of a file change asked by an Edit, MultiEdit or Write request: the path, the lines taken
/// out, the lines put in, and a few notes. Absent whenever the input has another shape, or text that cannot be
/// shown faithfully (invisible or ambiguous characters, trailing white space): the user then sees the raw input.
struct PermissionDiff {
    enum class Kind { header, note, removed, added };

    struct Line {
        Kind kind = Kind::header;
        /// One display line, never holding a line feed.
        std::string text;

        bool operator==(const Line&) const = default;
    };

    std::vector<Line> lines;

    /// The preview of a tool's input; absent for any other tool and any unexpected input.
    static std::optional<PermissionDiff> parse(std::string_view tool, const nlohmann::json& input);

    bool operator==(const PermissionDiff&) const = default;
};

}  // namespace skerrow
