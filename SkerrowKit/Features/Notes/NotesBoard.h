#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// Which half of the notes board the card shows.
enum class NotesMode { note, todos };

struct TodoItem {
    /// A UUID in its upper-case text form.
    std::string id;
    std::string text;
    bool done = false;
    bool operator==(const TodoItem&) const = default;
};

/// The notes board: one free-text note and one list of to-dos. Lengths count characters (grapheme clusters), so a
/// cut never splits one.
struct NotesBoard {
    static constexpr std::size_t maxNoteLength = 20000;
    static constexpr std::size_t maxTodos = 200;
    static constexpr std::size_t maxTodoLength = 200;

    std::int64_t version = 1;
    NotesMode mode = NotesMode::note;
    std::string note;
    /// In display order, new items at the end.
    std::vector<TodoItem> todos;

    NotesBoard() = default;
    /// Version 1, the note cut to `maxNoteLength`, the to-dos as given.
    NotesBoard(NotesMode mode, std::string_view note, std::vector<TodoItem> todos);

    void setNote(std::string_view text);
    /// One to-do from a typed or pasted text: its lines joined by single spaces and trimmed, cut to
    /// `maxTodoLength`. False, and nothing added, for a blank text or a full list.
    bool addTodo(std::string_view text);
    /// Flips the first to-do with the id.
    void toggle(std::string_view id);
    void remove(std::string_view id);

    std::size_t openCount() const;
    /// The trimmed note, a blank line, then one "- [x] text" or "- [ ] text" line per to-do; empty for an empty board.
    std::string markdown() const;

    bool operator==(const NotesBoard&) const = default;
};

}  // namespace skerrow
