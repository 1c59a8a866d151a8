#pragma once

#include "SkerrowKit/Support/Date.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// The outcome of one run of the mirror's script: the id it returned, or the script's error number.
struct NotesRunResult {
    std::optional<std::string> id;
    std::optional<int> errorCode;
    bool operator==(const NotesRunResult&) const = default;
};

/// The one-way mirror of the quick note into a note of the notes application: its keys, the rule of when a text is
/// sent, and the script that sends it. Each send replaces the whole body of that note.
namespace NotesMirror {

inline constexpr std::string_view defaultsKey = "mirrorToNotes";
inline constexpr std::string_view noteIDKey = "mirrorToNotesNoteID";
inline constexpr std::string_view errorKey = "mirrorToNotesError";
inline constexpr std::string_view noteName = "Skerrow";
/// Seconds of typing pause before a scheduled send.
inline constexpr double debounce = 2;
/// Seconds after a failed send before the next one, and the delay of the automatic retry.
inline constexpr double retryAfter = 60;
inline constexpr std::array<std::string_view, 2> recentlyDeleted = {"Recently Deleted", "Apagados Recentemente"};
/// The error number of a refused automation permission.
inline constexpr int permissionDenied = -1743;

bool shouldSend(bool enabled, std::string_view text, const std::optional<std::string>& lastSent, bool hasNote,
                std::optional<Date> lastFailure, Date now);
std::string errorMessage(int code);
/// Backslashes doubled, then double quotes escaped; line breaks stay.
std::string escapeAppleScript(std::string_view text);
std::string htmlBody(std::string_view text);
std::string script(std::string_view text, const std::optional<std::string>& noteID);

}  // namespace NotesMirror
}  // namespace skerrow
