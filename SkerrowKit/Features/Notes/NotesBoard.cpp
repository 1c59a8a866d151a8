/*
 * Holds the edits of the notes board: the note is replaced whole, and to-dos are added, flipped
 * and removed by id. Each change works directly on the board's own fields, and the length limits
 * are applied as text comes in, so `markdown` only has to join what is there.
 */
#include "SkerrowKit/Features/Notes/NotesBoard.h"

#include "SkerrowKit/Support/TextUnits.h"
#include "SkerrowKit/Support/UUID.h"

#include <algorithm>

namespace skerrow {

NotesBoard::NotesBoard(NotesMode mode, std::string_view note, std::vector<TodoItem> todos)
    : mode(mode), note(TextUnits::prefixCharacters(note, maxNoteLength)), todos(std::move(todos))
{
}

void NotesBoard::setNote(std::string_view text) { note = TextUnits::prefixCharacters(text, maxNoteLength); }

bool NotesBoard::addTodo(std::string_view text)
{
    std::string joined;
    for (const std::string& line : TextUnits::nonEmptyLines(text)) {
        if (!joined.empty()) joined += ' ';
        joined += line;
    }
    const std::string item = TextUnits::trimmedSpaces(joined);
    // The checks come before the item is made, so a refused text leaves the list untouched.
    if (item.empty() || todos.size() >= maxTodos) return false;
    todos.push_back(TodoItem{newUUID(), TextUnits::prefixCharacters(item, maxTodoLength), false});
    return true;
}

void NotesBoard::toggle(std::string_view id)
{
    const auto item = std::find_if(todos.begin(), todos.end(), [id](const TodoItem& t) { return t.id == id; });
    // An unknown id changes nothing.
    if (item != todos.end()) item->done = !item->done;
}

void NotesBoard::remove(std::string_view id)
{
    std::erase_if(todos, [id](const TodoItem& t) { return t.id == id; });
}

std::size_t NotesBoard::openCount() const
{
    return static_cast<std::size_t>(
        std::count_if(todos.begin(), todos.end(), [](const TodoItem& t) { return !t.done; }));
}

std::string NotesBoard::markdown() const
{
    std::string out = TextUnits::trimmed(note);
    std::string list;
    for (const TodoItem& item : todos) {
        if (!list.empty()) list += '\n';
        list += std::string("- [") + (item.done ? "x" : " ") + "] " + item.text;
    }
    // The blank line goes in only when both parts exist, so a lone note or a lone list has no
    // stray gap.
    if (!out.empty() && !list.empty()) out += "\n\n";
    return out + list;
}

}  // namespace skerrow
