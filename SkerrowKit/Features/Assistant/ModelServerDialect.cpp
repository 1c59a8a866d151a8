/*
 * Supplies the request paths and the chat body for the two server dialects, and reads their plain
 * JSON replies. The readers of the version and of the model list return nothing when the body
 * lacks the expected shape, so an empty model list still means a server that answered properly.
 * Error replies are handled more loosely: their text is gathered from whatever members are there,
 * and the kind of error is judged by a word in it.
 */
#include "SkerrowKit/Features/Assistant/ModelServerDialect.h"

#include "SkerrowKit/Support/Json.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace skerrow::ModelServerDialect {
namespace {

// In bytes, not characters; a longer name is left out of the list.
constexpr std::size_t maxModelName = 200;

}  // namespace

// The paths start with "/" and name "/v1" themselves, which is why a server's base path is kept
// without either: "/base" and "/v1/models" join as "/base/v1/models".
std::string_view listPath(ModelDialect dialect) { return dialect == ModelDialect::ollama ? "/api/tags" : "/v1/models"; }

std::string_view chatPath(ModelDialect dialect)
{
    return dialect == ModelDialect::ollama ? "/api/chat" : "/v1/chat/completions";
}

std::string chatBody(std::string_view model, std::string_view instructions, std::string_view prompt)
{
    // Both dialects read the same three members; neither is told any option, so each server's defaults apply.
    const nlohmann::json body = {
        {"model", std::string(model)},
        {"messages", nlohmann::json::array({{{"role", "system"}, {"content", std::string(instructions)}},
                                            {{"role", "user"}, {"content", std::string(prompt)}}})},
        {"stream", true},
    };
    return compactJSON(body);
}

std::optional<std::string> version(std::string_view body)
{
    const auto object = parseJSONObject(body);
    if (!object) return std::nullopt;
    const auto found = object->find("version");
    if (found == object->end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

// The dialects differ only in two member names: Ollama has "models" with a "name" in each, the
// other "data" with an "id". An entry that is no object or has no usable name is skipped, and the
// rest of the list still counts.
std::optional<std::vector<std::string>> models(ModelDialect dialect, std::string_view body)
{
    const auto object = parseJSONObject(body);
    if (!object) return std::nullopt;
    const auto list = object->find(dialect == ModelDialect::ollama ? "models" : "data");
    if (list == object->end() || !list->is_array()) return std::nullopt;
    const char* name = dialect == ModelDialect::ollama ? "name" : "id";
    std::vector<std::string> names;
    for (const auto& entry : *list) {
        if (!entry.is_object()) continue;
        const auto found = entry.find(name);
        if (found == entry.end() || !found->is_string()) continue;
        // A name is shown and sent back as it is: one that could not be is left out.
        const auto& text = found->get_ref<const std::string&>();
        // The cast matters where char is signed: the bytes of a UTF-8 accent would be negative
        // there, and pass for control characters.
        const bool plain = std::none_of(text.begin(), text.end(),
                                        [](char c) { return static_cast<unsigned char>(c) < 0x20; });
        if (!text.empty() && text.size() <= maxModelName && plain && TextUnits::isValidUTF8(text))
            names.push_back(text);
    }
    return names;
}

bool lists(ModelDialect dialect, const std::vector<std::string>& models, std::string_view model)
{
    if (std::find(models.begin(), models.end(), model) != models.end()) return true;
    // Only an untagged Ollama name gets a second try: "llama3" also matches "llama3:latest", while
    // "llama3:8b" must be listed exactly so.
    if (dialect != ModelDialect::ollama || model.find(':') != std::string_view::npos) return false;
    const std::string latest = std::string(model) + ":latest";
    return std::find(models.begin(), models.end(), latest) != models.end();
}

std::string errorMessage(std::string_view body)
{
    if (const auto object = parseJSONObject(body)) {
        const auto error = object->find("error");
        if (error != object->end() && error->is_string()) return error->get<std::string>();
        if (error != object->end() && error->is_object()) {
            std::string message;
            // The parts are joined with spaces, message first, so that a type such as
            // "exceed_context_size_error" stays in the text that `error` searches, even when the
            // message does not mention the context. A code that is a number is passed over.
            for (const char* member : {"message", "type", "code"}) {
                const auto part = error->find(member);
                if (part != error->end() && part->is_string())
                    message += (message.empty() ? "" : " ") + part->get<std::string>();
            }
            return message;
        }
    }
    return std::string(body);
}

TextAssist::ModelError error(std::string_view message)
{
    // llama.cpp's "exceeds the available context size" (its type "exceed_context_size_error") and Ollama's
    // "exceeds maximum context length" both name the context.
    return TextUnits::lowercased(message).find("context") != std::string::npos
               ? TextAssist::ModelError::contextExceeded
               : TextAssist::ModelError::otherGeneration;
}

}  // namespace skerrow::ModelServerDialect
