#pragma once

#include "SkerrowKit/Support/Date.h"

#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// The outcome of one send to the notes application: the id of the note it wrote, or an error number.
struct NotesRunResult {
    std::optional<std::string> id;
    std::optional<int> errorCode;
    bool operator==(const NotesRunResult&) const = default;
};

/// The one-way mirror of the quick note into a note of the notes application (Gnote): its keys, the rule of when a
/// text is sent, and the note's text. Each send replaces the whole text of that note.
namespace NotesMirror {

inline constexpr std::string_view defaultsKey = "mirrorToNotes";
inline constexpr std::string_view noteIDKey = "mirrorToNotesNoteID";
inline constexpr std::string_view errorKey = "mirrorToNotesError";
/// The title of a note the mirror makes.
inline constexpr std::string_view noteName = "Skerrow";
/// Seconds of typing pause before a scheduled send.
inline constexpr double debounce = 2;
/// Seconds after a failed send before the next one, and the delay of the automatic retry.
inline constexpr double retryAfter = 60;
/// The error number of a send the notes application refused us.
inline constexpr int permissionDenied = -1743;
/// The error number of any other failed send: no notes application, or none that answered.
inline constexpr int sendFailed = -1;

bool shouldSend(bool enabled, std::string_view text, const std::optional<std::string>& lastSent, bool hasNote,
                std::optional<Date> lastFailure, Date now);
std::string errorMessage(int code);
/// The whole text of the mirrored note, whose first line is its title: the title, then the text's lines as they
/// are (a CR LF ends a line as an LF does). An empty text leaves one empty line under the title.
std::string noteText(std::string_view title, std::string_view text);
/// The title of a new note when the ones before are taken: "Skerrow", then "Skerrow (2)", "Skerrow (3)"…
std::string newNoteTitle(int attempt);

}  // namespace NotesMirror
}  // namespace skerrow
