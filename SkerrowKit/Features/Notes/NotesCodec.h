#pragma once

#include "SkerrowKit/Features/Notes/NotesBoard.h"

#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// "notes.json": one object with "mode", "note", "todos" and "version", pretty and with sorted keys, so the same
/// board always gives the same bytes.
namespace NotesCodec {

std::string encode(const NotesBoard& board);
/// Nothing for anything but such an object: a missing or null member reads as its default, a wrong type, an
/// unknown mode or a to-do without its three members makes the whole file invalid. A longer note is cut.
std::optional<NotesBoard> decode(std::string_view bytes);
/// The same, telling in `cut` whether the note was longer than a board keeps.
std::optional<NotesBoard> decode(std::string_view bytes, bool& cut);

/// Whether a text is a UUID in its 36-character form, in either case.
bool isUUID(std::string_view text);

}  // namespace NotesCodec
}  // namespace skerrow
