#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace skerrow {

/// What one finished tool call touched: its file, the lines it added and removed, and a short line naming it.
struct ToolActivity {
    /// In characters, for summaries built from a tool name and a detail.
    static constexpr std::size_t summaryLimit = 40;

    std::optional<std::string> file;
    int added = 0;
    int removed = 0;
    std::string summary;

    /// Nothing only when the tool name is absent.
    static std::optional<ToolActivity> extract(const std::optional<std::string>& tool, const nlohmann::json& input);

    /// The pieces between line feeds; a final line feed ends the last line and starts none.
    static std::vector<std::string_view> lines(std::string_view text);
    /// Lines added and removed from `old` to `new_`, by a longest common subsequence of whole lines.
    static std::pair<int, int> diff(std::string_view old, std::string_view new_);
    /// The name, or the name, a blank and the detail's first line, shortened to `summaryLimit`.
    static std::string short_(std::string_view name, const std::optional<std::string>& detail);
    /// The file name of the program a command line runs, past any leading variable assignments.
    static std::optional<std::string> program(const std::optional<std::string>& command);

    bool operator==(const ToolActivity&) const = default;
};

}  // namespace skerrow
