#include "SkerrowKit/Features/Notes/NotesMirror.h"

#include "SkerrowKit/Support/TextUnits.h"

namespace skerrow::NotesMirror {
namespace {

std::string replaced(std::string_view text, char from, std::string_view to)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == from) out += to;
        else out += c;
    }
    return out;
}

std::string escapedHTML(std::string_view line)
{
    return replaced(replaced(replaced(line, '&', "&amp;"), '<', "&lt;"), '>', "&gt;");
}

}  // namespace

bool shouldSend(bool enabled, std::string_view text, const std::optional<std::string>& lastSent, bool hasNote,
                std::optional<Date> lastFailure, Date now)
{
    if (!enabled) return false;
    if (lastSent && TextUnits::composed(*lastSent) == TextUnits::composed(text)) return false;
    if (!hasNote && TextUnits::trimmed(text).empty()) return false;
    if (lastFailure && now - *lastFailure < retryAfter) return false;
    return true;
}

std::string errorMessage(int code)
{
    return code == permissionDenied ? "Sem permissão para o Notas" : "Não foi possível escrever no Notas";
}

std::string escapeAppleScript(std::string_view text) { return replaced(replaced(text, '\\', "\\\\"), '"', "\\\""); }

std::string htmlBody(std::string_view text)
{
    std::string unified;
    unified.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        unified += text[i];
    }
    std::string body = "<div><h1>" + std::string(noteName) + "</h1></div>";
    std::size_t start = 0;
    while (true) {
        const std::size_t end = unified.find('\n', start);
        const std::string_view line = std::string_view(unified).substr(
            start, end == std::string::npos ? std::string::npos : end - start);
        body += line.empty() ? "<div><br></div>" : "<div>" + escapedHTML(line) + "</div>";
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return body;
}

std::string script(std::string_view text, const std::optional<std::string>& noteID)
{
    std::string names;
    for (const std::string_view name : recentlyDeleted) {
        if (!names.empty()) names += ", ";
        names += "\"" + std::string(name) + "\"";
    }
    return "tell application \"Notes\"\n"
           "    set noteBody to \"" +
           escapeAppleScript(htmlBody(text)) +
           "\"\n"
           "    set targetID to \"" +
           escapeAppleScript(noteID.value_or("")) +
           "\"\n"
           "    try\n"
           "        if targetID is \"\" then error \"sem id\" number -1728\n"
           "        set n to note id targetID\n"
           "        if (name of container of n) is in {" +
           names +
           "} then error \"apagada\" number -1728\n"
           "        set body of n to noteBody\n"
           "        return id of n\n"
           "    on error errMsg number errNum\n"
           "        if errNum is not -1728 and errNum is not -1719 then error errMsg number errNum\n"
           "        set n to make new note with properties {body:noteBody}\n"
           "        return id of n\n"
           "    end try\n"
           "end tell";
}

}  // namespace skerrow::NotesMirror
