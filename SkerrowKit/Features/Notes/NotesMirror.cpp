/*
 * Holds the stateless rules of the mirror: whether a text is worth sending, how the note's text
 * and title are built, and the words for a failure.
 */
#include "SkerrowKit/Features/Notes/NotesMirror.h"

#include "SkerrowKit/Support/TextUnits.h"

namespace skerrow::NotesMirror {

bool shouldSend(bool enabled, std::string_view text, const std::optional<std::string>& lastSent, bool hasNote,
                std::optional<Date> lastFailure, Date now)
{
    if (!enabled) return false;
    // Both sides go through the same composition first, so a difference that it evens out does not
    // cause a send.
    if (lastSent && TextUnits::composed(*lastSent) == TextUnits::composed(text)) return false;
    // A blank text makes no new note, but it still goes to an existing one, which empties it under
    // its title.
    if (!hasNote && TextUnits::trimmed(text).empty()) return false;
    if (lastFailure && now - *lastFailure < retryAfter) return false;
    return true;
}

std::string errorMessage(int code)
{
    return code == permissionDenied ? "Sem permissão para o Gnote" : "Não foi possível escrever no Gnote";
}

std::string noteText(std::string_view title, std::string_view text)
{
    std::string note(title);
    note.reserve(title.size() + 1 + text.size());
    note += '\n';
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only the CR of a CR LF pair is dropped: "a\r\nb" becomes "a\nb", while a lone CR stays.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        note += text[i];
    }
    return note;
}

std::string newNoteTitle(int attempt)
{
    return attempt <= 1 ? std::string(noteName) : std::string(noteName) + " (" + std::to_string(attempt) + ")";
}

}  // namespace skerrow::NotesMirror
