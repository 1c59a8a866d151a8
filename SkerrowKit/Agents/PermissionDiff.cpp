#include "SkerrowKit/Agents/PermissionDiff.h"

#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <nlohmann/json.hpp>
#include <unicode/uchar.h>

#include <algorithm>
#include <array>

namespace skerrow {
namespace {

using Kind = PermissionDiff::Kind;
using Lines = std::vector<PermissionDiff::Line>;

constexpr std::array<std::string_view, 3> editKeys{"old_string", "new_string", "replace_all"};

bool isEditKey(std::string_view key) { return std::find(editKeys.begin(), editKeys.end(), key) != editKeys.end(); }

bool keysWithin(const nlohmann::json& object, std::initializer_list<std::string_view> extra)
{
    for (const auto& [key, value] : object.items()) {
        if (!isEditKey(key) && std::find(extra.begin(), extra.end(), key) == extra.end()) return false;
    }
    return true;
}

bool keysExactly(const nlohmann::json& object, std::string_view first, std::string_view second)
{
    return object.size() == 2 && object.contains(first) && object.contains(second);
}

/// The text is cut at line feeds only; a final line feed gives a last empty line.
std::vector<std::string_view> linesOf(std::string_view text)
{
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (;;) {
        const auto feed = text.find('\n', start);
        if (feed == std::string_view::npos) {
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, feed - start));
        start = feed + 1;
    }
}

/// Whether the last character (grapheme cluster) of a line is white space.
bool endsInWhiteSpace(std::string_view line)
{
    const auto ascii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
    // Two ASCII bytes at the end: the last one is a character of its own.
    if (ascii(line.back()) && (line.size() == 1 || ascii(line[line.size() - 2]))) return line.back() == ' ';
    const std::u32string last = TextUnits::scalars(TextUnits::suffixCharacters(line, 1));
    return !last.empty() && u_isUWhiteSpace(static_cast<UChar32>(last.front()));
}

/// Whether every character the text holds is drawn as what it is: no control, format or separator
/// characters other than the line feed and the ordinary space, and no line ending in white space.
bool visible(std::string_view text)
{
    for (const char32_t scalar : TextUnits::scalars(text)) {
        if (scalar == U'\n' || scalar == U' ') continue;
        switch (TextUnits::generalCategory(scalar)) {
        case GeneralCategory::Zs:
        case GeneralCategory::Zl:
        case GeneralCategory::Zp:
        case GeneralCategory::Cc:
        case GeneralCategory::Cf: return false;
        default: break;
        }
    }
    for (const auto line : linesOf(text)) {
        if (!line.empty() && endsInWhiteSpace(line)) return false;
    }
    return true;
}

std::optional<std::string> visibleText(const nlohmann::json& object, std::string_view key)
{
    const auto member = object.find(key);
    if (member == object.end() || !member->is_string()) return std::nullopt;
    auto text = member->get<std::string>();
    if (!visible(text)) return std::nullopt;
    return text;
}

void append(Lines& lines, Kind kind, std::string_view text)
{
    if (text.empty()) return;
    for (const auto line : linesOf(text)) lines.push_back({kind, std::string(line)});
}

/// The lines of one edit object.
std::optional<Lines> edit(const nlohmann::json& object)
{
    const auto oldText = visibleText(object, "old_string");
    const auto newText = visibleText(object, "new_string");
    if (!oldText || !newText) return std::nullopt;
    Lines lines;
    if (const auto all = object.find("replace_all"); all != object.end()) {
        if (!all->is_boolean()) return std::nullopt;
        if (all->get<bool>()) lines.push_back({Kind::note, L("Troca todas as ocorrências")});
    }
    append(lines, Kind::removed, *oldText);
    append(lines, Kind::added, *newText);
    return lines;
}

}  // namespace

std::optional<PermissionDiff> PermissionDiff::parse(std::string_view tool, const nlohmann::json& input)
{
    if (tool != "Edit" && tool != "MultiEdit" && tool != "Write") return std::nullopt;
    if (!input.is_object()) return std::nullopt;
    const auto path = visibleText(input, "file_path");
    if (!path || path->empty() || path->find('\n') != std::string::npos) return std::nullopt;

    PermissionDiff diff;
    diff.lines.push_back({Kind::header, *path});

    if (tool == "Edit") {
        if (!keysWithin(input, {"file_path"})) return std::nullopt;
        auto lines = edit(input);
        if (!lines) return std::nullopt;
        diff.lines.insert(diff.lines.end(), lines->begin(), lines->end());
    } else if (tool == "MultiEdit") {
        if (!keysExactly(input, "file_path", "edits")) return std::nullopt;
        const auto& edits = *input.find("edits");
        if (!edits.is_array() || edits.empty()) return std::nullopt;
        const auto count = static_cast<long>(edits.size());
        long number = 0;
        for (const auto& one : edits) {
            ++number;
            if (!one.is_object() || !keysWithin(one, {})) return std::nullopt;
            auto lines = edit(one);
            if (!lines) return std::nullopt;
            diff.lines.push_back({Kind::note, L("Trecho %ld de %ld", number, count)});
            diff.lines.insert(diff.lines.end(), lines->begin(), lines->end());
        }
    } else {
        if (!keysExactly(input, "file_path", "content")) return std::nullopt;
        const auto content = visibleText(input, "content");
        if (!content) return std::nullopt;
        diff.lines.push_back({Kind::note, L("Arquivo inteiro: sobrescreve se já existir")});
        if (content->empty()) diff.lines.push_back({Kind::note, L("Arquivo vazio")});
        else append(diff.lines, Kind::added, *content);
    }
    return diff;
}

}  // namespace skerrow
