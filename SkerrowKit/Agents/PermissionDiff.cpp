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

/// Calls `each` with every line of the text, cut at line feeds only; a final line feed gives a last empty line.
/// Stops when `each` returns false.
template <typename Each>
void forEachLine(std::string_view text, Each each)
{
    std::size_t start = 0;
    for (;;) {
        const auto feed = text.find('\n', start);
        if (feed == std::string_view::npos) {
            each(text.substr(start));
            return;
        }
        if (!each(text.substr(start, feed - start))) return;
        start = feed + 1;
    }
}

constexpr std::size_t tailWindow = 256;

// The whole input is checked, but only what the approval card can show is kept: at most `lineLimit` lines of at
// most `byteLimit` bytes in all, then a last note "…". A request of a megabyte of short lines costs no more.
constexpr std::size_t lineLimit = 400;
constexpr std::size_t byteLimit = 16384;

/// Whether the last character (grapheme cluster) of a line is white space.
bool endsInWhiteSpace(std::string_view line)
{
    const auto ascii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
    // Two ASCII bytes at the end: the last one is a character of its own.
    if (ascii(line.back()) && (line.size() == 1 || ascii(line[line.size() - 2]))) return line.back() == ' ';
    // Only the line's end is read, so a long line costs no more; a character is seldom longer than the window.
    std::size_t start = line.size() > tailWindow ? line.size() - tailWindow : 0;
    while (start < line.size() && (static_cast<unsigned char>(line[start]) & 0xC0) == 0x80) ++start;
    const std::u32string last = TextUnits::scalars(TextUnits::suffixCharacters(line.substr(start), 1));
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
    bool trailing = false;
    forEachLine(text, [&trailing](std::string_view line) {
        trailing = !line.empty() && endsInWhiteSpace(line);
        return !trailing;
    });
    return !trailing;
}

/// The preview's lines, kept only while they fit what the card shows; the first one that does not is cut to
/// the room left and closes the preview with the note "…".
class Budget {
public:
    explicit Budget(Lines& lines) : m_lines(lines) {}

    void push(Kind kind, std::string_view text)
    {
        if (m_full) return;
        if (m_lines.size() + 1 >= lineLimit || text.size() > m_bytesLeft) {
            if (m_lines.size() + 1 < lineLimit && m_bytesLeft > 0) {
                m_lines.push_back({kind, std::string(utf8Prefix(text, m_bytesLeft))});
            }
            m_lines.push_back({Kind::note, "…"});
            m_full = true;
            return;
        }
        m_bytesLeft -= text.size();
        m_lines.push_back({kind, std::string(text)});
    }

    /// Every line of the text; an empty text gives none.
    void append(Kind kind, std::string_view text)
    {
        if (text.empty()) return;
        forEachLine(text, [&](std::string_view line) {
            push(kind, line);
            return !m_full;
        });
    }

private:
    /// At most `bytes` bytes, not ending inside a UTF-8 sequence.
    static std::string_view utf8Prefix(std::string_view text, std::size_t bytes)
    {
        std::size_t end = std::min(bytes, text.size());
        while (end > 0 && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        return text.substr(0, end);
    }

    Lines& m_lines;
    std::size_t m_bytesLeft = byteLimit;
    bool m_full = false;
};

/// A text member that passes `visible`, read in place.
const std::string* visibleMember(const nlohmann::json& object, std::string_view key)
{
    const auto member = object.find(key);
    if (member == object.end() || !member->is_string()) return nullptr;
    const auto& text = member->get_ref<const std::string&>();
    return visible(text) ? &text : nullptr;
}

/// Adds the lines of one edit object; false when it cannot be shown.
bool edit(const nlohmann::json& object, Budget& budget)
{
    const auto* oldText = visibleMember(object, "old_string");
    const auto* newText = visibleMember(object, "new_string");
    if (!oldText || !newText) return false;
    if (const auto all = object.find("replace_all"); all != object.end()) {
        if (!all->is_boolean()) return false;
        if (all->get<bool>()) budget.push(Kind::note, L("Troca todas as ocorrências"));
    }
    budget.append(Kind::removed, *oldText);
    budget.append(Kind::added, *newText);
    return true;
}

}  // namespace

std::optional<PermissionDiff> PermissionDiff::parse(std::string_view tool, const nlohmann::json& input)
{
    if (tool != "Edit" && tool != "MultiEdit" && tool != "Write") return std::nullopt;
    if (!input.is_object()) return std::nullopt;
    const auto* path = visibleMember(input, "file_path");
    if (!path || path->empty() || path->find('\n') != std::string::npos) return std::nullopt;

    PermissionDiff diff;
    Budget budget(diff.lines);
    budget.push(Kind::header, *path);

    if (tool == "Edit") {
        if (!keysWithin(input, {"file_path"}) || !edit(input, budget)) return std::nullopt;
    } else if (tool == "MultiEdit") {
        if (!keysExactly(input, "file_path", "edits")) return std::nullopt;
        const auto& edits = *input.find("edits");
        if (!edits.is_array() || edits.empty()) return std::nullopt;
        const auto count = static_cast<long>(edits.size());
        long number = 0;
        for (const auto& one : edits) {
            ++number;
            if (!one.is_object() || !keysWithin(one, {})) return std::nullopt;
            budget.push(Kind::note, L("Trecho %ld de %ld", number, count));
            if (!edit(one, budget)) return std::nullopt;
        }
    } else {
        if (!keysExactly(input, "file_path", "content")) return std::nullopt;
        const auto* content = visibleMember(input, "content");
        if (!content) return std::nullopt;
        budget.push(Kind::note, L("Arquivo inteiro: sobrescreve se já existir"));
        if (content->empty()) budget.push(Kind::note, L("Arquivo vazio"));
        else budget.append(Kind::added, *content);
    }
    return diff;
}

}  // namespace skerrow
