/*
 * Turns a tool name and its JSON input into a record of the file touched, the line counts and a
 * one-line summary. extract branches on the name: edits are counted by diff, Write by the lines of
 * its content, Bash shows just its program, and an unlisted tool gives its bare name. lines and
 * diff work on views into the caller's text, which must stay alive while they are used.
 */
#include "SkerrowKit/Agents/ToolActivity.h"

#include "SkerrowKit/Agents/AgentHookEvent.h"
#include "SkerrowKit/Support/PathComponents.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace skerrow {
namespace {

std::optional<std::string> member(const nlohmann::json& input, const char* key)
{
    const auto text = AgentHookEvent::inputText(input, key);
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

std::string_view textMember(const nlohmann::json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return {};
    return found->get_ref<const std::string&>();
}

std::pair<int, int> multiEditCounts(const nlohmann::json& input)
{
    if (!input.is_object()) return {0, 0};
    const auto edits = input.find("edits");
    if (edits == input.end() || !edits->is_array()) return {0, 0};
    // One entry that isn't an object voids the whole count, so a half-understood list never gives
    // a partial total.
    if (!std::all_of(edits->begin(), edits->end(), [](const nlohmann::json& edit) { return edit.is_object(); })) {
        return {0, 0};
    }
    std::pair<int, int> total{0, 0};
    for (const auto& edit : *edits) {
        // Each edit is compared on its own, so a line rewritten by two edits counts twice. A
        // missing or non-text member counts as empty text.
        const auto [added, removed] = ToolActivity::diff(textMember(edit, "old_string"),
                                                         textMember(edit, "new_string"));
        total.first += added;
        total.second += removed;
    }
    return total;
}

}  // namespace

std::optional<ToolActivity> ToolActivity::extract(const std::optional<std::string>& tool, const nlohmann::json& input)
{
    if (!tool) return std::nullopt;
    const auto filePath = member(input, "file_path");
    const auto fileName = filePath ? std::optional<std::string>(lastPathComponent(*filePath)) : std::nullopt;
    const std::string& name = *tool;

    ToolActivity activity;
    if (name == "Edit") {
        // The temporary strings last until the end of the statement and diff returns only numbers,
        // so no view outlives its text.
        std::tie(activity.added, activity.removed) = diff(member(input, "old_string").value_or(""),
                                                          member(input, "new_string").value_or(""));
    } else if (name == "MultiEdit") {
        std::tie(activity.added, activity.removed) = multiEditCounts(input);
    } else if (name == "Write") {
        // The content counts as added in full and removed stays 0, whatever the file held before:
        // "a\nb\n" gives 2.
        activity.added = static_cast<int>(lines(member(input, "content").value_or("")).size());
    } else if (name == "Bash") {
        // Returns before the file is set, so a Bash activity has a summary alone.
        activity.summary = short_(name, program(member(input, "command")));
        return activity;
    } else if (name != "Read") {
        activity.summary = name;
        return activity;
    }
    activity.file = filePath;
    activity.summary = short_(name, fileName);
    return activity;
}

std::vector<std::string_view> ToolActivity::lines(std::string_view text)
{
    std::vector<std::string_view> pieces;
    if (text.empty()) return pieces;
    std::size_t start = 0;
    while (true) {
        const auto end = text.find('\n', start);
        if (end == std::string_view::npos) {
            // After a final line feed start equals the size and nothing is added: "a\n\n" gives
            // "a" and one empty line, not two.
            if (start < text.size()) pieces.push_back(text.substr(start));
            break;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

std::pair<int, int> ToolActivity::diff(std::string_view old, std::string_view new_)
{
    auto a = lines(old);
    auto b = lines(new_);
    const int oldCount = static_cast<int>(a.size());
    const int newCount = static_cast<int>(b.size());
    // With one side empty no line is shared, so all of the other side is added or removed.
    if (a.empty() || b.empty()) return {newCount, oldCount};

    // Equal leading and trailing lines always belong to a longest common subsequence; leaving them out of the
    // table keeps large edits of a small part cheap.
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
    // The tail stops short of the head, so no line is counted in both. From "x\nx" to "x" the head
    // takes 1, the tail 0, and the result is 0 added, 1 removed.
    std::size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) {
        ++tail;
    }
    const std::size_t aEnd = a.size() - tail;
    const std::size_t bEnd = b.size() - tail;

    // Two rows replace the full table: above belongs to the previous old line, row to the current
    // one. Column 0 stands for no new lines and stays 0.
    std::vector<int> above(bEnd - head + 1, 0);
    std::vector<int> row(bEnd - head + 1, 0);
    for (std::size_t i = head; i < aEnd; ++i) {
        row[0] = 0;
        for (std::size_t j = head; j < bEnd; ++j) {
            const std::size_t k = j - head + 1;
            row[k] = a[i] == b[j] ? above[k - 1] + 1 : std::max(above[k], row[k - 1]);
        }
        // The finished row moves into above, so above.back() holds the middle's result after the
        // loop, or 0 when the loop never ran.
        std::swap(above, row);
    }
    // From "a\nb\nc" to "a\nx\nc" head and tail are 1 each and the middle shares nothing, so
    // common is 2 and the result is 1 added, 1 removed.
    const int common = static_cast<int>(head + tail) + above.back();
    return {newCount - common, oldCount - common};
}

std::string ToolActivity::short_(std::string_view name, const std::optional<std::string>& detail)
{
    if (!detail) return std::string(name);
    const auto pieces = TextUnits::nonEmptyLines(*detail);
    const std::string line = pieces.empty() ? std::string() : TextUnits::trimmedSpaces(pieces.front());
    if (line.empty()) return std::string(name);
    return TextUnits::shortened(std::string(name) + " " + line, summaryLimit);
}

std::optional<std::string> ToolActivity::program(const std::optional<std::string>& command)
{
    if (!command) return std::nullopt;
    std::size_t at = 0;
    const std::string& text = *command;
    while (at < text.size()) {
        const auto start = text.find_first_not_of(" \t\n", at);
        if (start == std::string::npos) break;
        auto end = text.find_first_of(" \t\n", start);
        if (end == std::string::npos) end = text.size();
        const std::string_view piece = std::string_view(text).substr(start, end - start);
        // Pieces holding "=" are taken for assignments: "A=1 /usr/bin/git status" gives "git".
        // With assignments alone nothing is returned, and the summary is the tool name.
        if (piece.find('=') == std::string_view::npos) return lastPathComponent(piece);
        at = end;
    }
    return std::nullopt;
}

}  // namespace skerrow
