/*
 * Builds the common hook event step by step: event() creates the object with kind, id and folder,
 * setTool() and setMessage() add to that same object, and serialized() turns it into text. The id
 * rules are a separate step, since event() shortens an id but does not check its characters.
 * Optional fields without a value are left out rather than written as null.
 */
#include "SkerrowKit/Agents/HookPayload.h"

#include "SkerrowKit/Support/Json.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <nlohmann/json.hpp>

#include <unicode/uchar.h>

#include <algorithm>
#include <iterator>

namespace skerrow::HookPayload {
namespace {

// Plain range tests, since std::isalnum depends on the locale and is undefined for negative char
// values.
bool isASCIIAlphanumeric(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Numeric type covers more than decimal digits: "½" passes here as a number, and "é" as a letter.
bool isLetterOrNumber(char32_t scalar)
{
    const auto c = static_cast<UChar32>(scalar);
    return u_hasBinaryProperty(c, UCHAR_ALPHABETIC) || u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

}  // namespace

std::optional<std::string> strictID(std::string_view raw, std::string_view alsoAllowed)
{
    if (raw.empty()) return std::nullopt;
    for (char c : raw) {
        // The test goes byte by byte, so one disallowed byte refuses the whole id. "a_b" passes
        // only when `alsoAllowed` holds "_".
        if (!isASCIIAlphanumeric(c) && c != '-' && alsoAllowed.find(c) == std::string_view::npos) return std::nullopt;
    }
    return std::string(raw);
}

std::optional<std::string> lenientID(std::string_view raw)
{
    std::string kept;
    // char may be signed; without the cast, bytes from 0x80 up would be negative and pass as
    // ASCII.
    if (std::all_of(raw.begin(), raw.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        // ASCII alone needs no grapheme breaking: each byte is a character (a CR LF pair is dropped either way).
        std::copy_if(raw.begin(), raw.end(), std::back_inserter(kept),
                     [](char c) { return isASCIIAlphanumeric(c) || c == '-'; });
        if (kept.empty()) return std::nullopt;
        return kept;
    }
    for (const std::string& character : TextUnits::characters(raw)) {
        const std::u32string scalars = TextUnits::scalars(character);
        // A character is judged by its first scalar but kept whole, so a letter keeps its
        // combining accents: "é 1" becomes "é1".
        if (character == "-" || (!scalars.empty() && isLetterOrNumber(scalars.front()))) kept += character;
    }
    if (kept.empty()) return std::nullopt;
    return kept;
}

std::string cut(std::string_view text, std::size_t count)
{
    // No more bytes than characters allowed: nothing to cut, and no grapheme breaking to pay for.
    if (text.size() <= count) return std::string(text);
    return TextUnits::prefixCharacters(text, count);
}

// The pointer leads into `object` and is good only while that member exists unchanged. A value
// that is not an object finds nothing and gives null.
const std::string* text(const nlohmann::json& object, std::string_view key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? &found->get_ref<const std::string&>() : nullptr;
}

nlohmann::json event(AgentHookEvent::Kind kind, std::string_view prefix, std::string_view id, std::string_view cwd)
{
    // The prefix is not counted against the limit, so the session id may be longer than `maxID` by
    // the prefix's length.
    return {
        {"hook_event_name", AgentHookEvent::rawValue(kind)},
        {"session_id", std::string(prefix) + cut(id, maxID)},
        {"cwd", cwd},
    };
}

void setTool(nlohmann::json& event, const ToolNames& names, const std::string& tool, const std::string* command,
             const std::string* filePath, bool wholeUnknownName)
{
    const auto mapped = names.find(tool);
    if (mapped != names.end()) event["tool_name"] = mapped->second;
    else event["tool_name"] = wholeUnknownName ? tool : cut(tool, maxToolName);
    // The shared name decides, not the agent's own. A "Bash" tool without a command falls through
    // to the file path, and with neither the event gets no "tool_input".
    if (mapped != names.end() && mapped->second == "Bash" && command) {
        event["tool_input"] = {{"command", cut(*command, maxToolInput)}};
    } else if (filePath) {
        event["tool_input"] = {{"file_path", cut(*filePath, maxToolInput)}};
    }
}

void setMessage(nlohmann::json& event, const nlohmann::json& payload)
{
    if (const std::string* message = text(payload, "message")) event["message"] = cut(*message, maxMessage);
}

std::optional<std::string> serialized(const nlohmann::json& event)
{
    try {
        return compactJSON(event);
    } catch (...) {
        // Any exception from the writer, even a failed allocation, ends here as no value.
        return std::nullopt;
    }
}

}  // namespace skerrow::HookPayload
