/*
 * Converts the notes board to JSON text and back. `encode` writes every field, while `decode` lets
 * a missing or null field take its default but refuses the whole board when a field has the wrong
 * type or a single to-do is malformed. The helpers return an empty optional for such values, and
 * `decode` passes that on, so a caller never gets a half-read board.
 */
#include "SkerrowKit/Features/Notes/NotesCodec.h"

#include "SkerrowKit/Support/Json.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <limits>

namespace skerrow::NotesCodec {
namespace {

std::string_view modeName(NotesMode mode) { return mode == NotesMode::todos ? "todos" : "note"; }

std::optional<NotesMode> modeNamed(const nlohmann::json& value)
{
    if (value.is_null()) return NotesMode::note;
    if (!value.is_string()) return std::nullopt;
    if (value == "note") return NotesMode::note;
    if (value == "todos") return NotesMode::todos;
    return std::nullopt;
}

std::optional<TodoItem> todoFrom(const nlohmann::json& value)
{
    if (!value.is_object()) return std::nullopt;
    const auto done = value.find("done");
    const auto id = value.find("id");
    const auto text = value.find("text");
    if (done == value.end() || id == value.end() || text == value.end()) return std::nullopt;
    if (!done->is_boolean() || !id->is_string() || !text->is_string()) return std::nullopt;
    const auto& idText = id->get_ref<const std::string&>();
    if (!isUUID(idText)) return std::nullopt;
    // Ids are put in upper case because the board finds to-dos by exact comparison.
    return TodoItem{TextUnits::uppercased(idText), text->get<std::string>(), done->get<bool>()};
}

std::optional<std::int64_t> versionFrom(const nlohmann::json& value)
{
    if (value.is_null()) return 1;
    // The unsigned test must come first: `is_number_integer` is true for unsigned values too, and
    // one above the int64 maximum would then be converted without a range check.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    return std::nullopt;
}

const nlohmann::json& member(const nlohmann::json& object, const char* key)
{
    // A shared null stands in for a missing key, so absent and null read alike; being static, it
    // can be returned by reference.
    static const nlohmann::json null;
    const auto found = object.find(key);
    return found == object.end() ? null : *found;
}

}  // namespace

bool isUUID(std::string_view text)
{
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = text[i];
        // The cast matters because `isxdigit` is undefined for negative values, which a plain char
        // can hold for non-ASCII bytes.
        if (hyphen ? c != '-' : !std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

std::string encode(const NotesBoard& board)
{
    nlohmann::json todos = nlohmann::json::array();
    for (const TodoItem& item : board.todos)
        todos.push_back({{"done", item.done}, {"id", item.id}, {"text", item.text}});
    return prettyJSON(
        {{"mode", modeName(board.mode)}, {"note", board.note}, {"todos", todos}, {"version", board.version}});
}

std::optional<NotesBoard> decode(std::string_view bytes)
{
    bool cut = false;
    return decode(bytes, cut);
}

std::optional<NotesBoard> decode(std::string_view bytes, bool& cut)
{
    // Reset first, so that a failed decode does not leave an old value in the caller's flag.
    cut = false;
    const auto object = parseJSONObject(bytes);
    if (!object) return std::nullopt;
    NotesBoard board;
    const auto mode = modeNamed(member(*object, "mode"));
    const auto version = versionFrom(member(*object, "version"));
    if (!mode || !version) return std::nullopt;
    board.mode = *mode;
    board.version = *version;
    const nlohmann::json& note = member(*object, "note");
    if (note.is_string()) {
        const auto& text = note.get_ref<const std::string&>();
        board.setNote(text);
        // `setNote` may shorten the text, and comparing byte sizes reveals it without counting
        // characters again.
        cut = board.note.size() != text.size();
    } else if (!note.is_null()) return std::nullopt;
    const nlohmann::json& todos = member(*object, "todos");
    if (todos.is_array()) {
        for (const auto& value : todos) {
            auto item = todoFrom(value);
            if (!item) return std::nullopt;
            // Items are pushed directly rather than through `addTodo`, which would give them new
            // ids and clear their done marks.
            board.todos.push_back(std::move(*item));
        }
    } else if (!todos.is_null()) {
        return std::nullopt;
    }
    return board;
}

}  // namespace skerrow::NotesCodec
