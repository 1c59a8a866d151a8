/*
 * Rebuilds a model's answer from a streamed body that arrives in pieces of any size. Pieces are
 * joined into lines, and each line goes to the reader of the server's dialect: one JSON object per
 * line for Ollama, server-sent events for OpenAI. Both append text to the same answer until an end
 * mark, an error or a size limit closes the reader. The caller feeds pieces while more are wanted
 * and calls finish when the body ends.
 */
#include "SkerrowKit/Features/Assistant/ModelAnswerReader.h"

#include "SkerrowKit/Support/Json.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace skerrow {
namespace {

using TextAssist::ModelError;

std::string_view withoutBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

const nlohmann::json* member(const nlohmann::json& object, const char* name)
{
    if (!object.is_object()) return nullptr;
    const auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

const std::string* text(const nlohmann::json* value)
{
    return value && value->is_string() ? &value->get_ref<const std::string&>() : nullptr;
}

}  // namespace

// Returns whether more input is wanted. A line split as "da" and "ta: x" waits in the buffer until
// its line feed arrives.
bool ModelAnswerReader::feed(std::string_view piece)
{
    while (!piece.empty() && !m_over) {
        const auto feed = piece.find('\n');
        m_line.append(piece.substr(0, feed));
        // Checked before looking for the line's end, so a line that never ends can't grow the
        // buffer without bound.
        if (m_line.size() > maxLineBytes) {
            end(ModelError::otherType);
            break;
        }
        if (feed == std::string_view::npos) break;
        piece.remove_prefix(feed + 1);
        if (!m_line.empty() && m_line.back() == '\r') m_line.pop_back();
        readLine(m_line);
        m_line.clear();
    }
    return !m_over;
}

// Settles the result of a body that ended without closing the reader; after an end mark or error
// it changes nothing.
void ModelAnswerReader::finish()
{
    if (m_over) return;
    // A last line without its line feed still counts, and so does a last event without its blank line.
    if (!m_line.empty()) {
        const std::string line = std::move(m_line);
        m_line.clear();
        readLine(line);
    }
    // The event must be dispatched before the outcome is judged, as it may carry the last text,
    // the finish reason or an error.
    if (!m_over && m_dialect == ModelDialect::openAI) dispatchEvent();
    // A body that stops before its end mark was dropped mid-answer.
    if (!m_over) end(m_stopped ? std::nullopt : std::optional(ModelError::otherType));
}

void ModelAnswerReader::readLine(std::string_view line)
{
    if (m_dialect == ModelDialect::ollama) readOllama(line);
    else readEventField(line);
}

void ModelAnswerReader::readOllama(std::string_view line)
{
    if (withoutBlanks(line).empty()) return;
    const auto object = parseJSONObject(line);
    if (!object) return end(ModelError::otherType);
    // An error outranks any message in the same object, so its text is not appended.
    if (member(*object, "error")) return end(ModelServerDialect::error(ModelServerDialect::errorMessage(line)));
    if (const auto* message = member(*object, "message")) {
        if (const auto* content = text(member(*message, "content"))) append(*content);
    }
    // The append may have closed the reader with an error, which a done flag in the same object
    // would otherwise overwrite with success.
    if (m_over) return;
    if (const auto* done = member(*object, "done"); done && done->is_boolean() && done->get<bool>()) end(std::nullopt);
}

void ModelAnswerReader::readEventField(std::string_view line)
{
    // A blank line ends an event; until then its fields only gather.
    if (line.empty()) return dispatchEvent();
    if (line.front() == ':') return;
    const auto colon = line.find(':');
    const std::string_view field = line.substr(0, colon);
    std::string_view value = colon == std::string_view::npos ? std::string_view() : line.substr(colon + 1);
    // Only one space after the colon belongs to the syntax; further ones are part of the value.
    if (value.starts_with(' ')) value.remove_prefix(1);
    if (field == "event") {
        m_eventName = std::string(value);
    } else if (field == "data") {
        // Several data lines form one payload joined by line feeds. The flag, not the text's
        // length, tells whether one came before, so an empty first line counts.
        if (m_hasData) m_eventData += '\n';
        m_eventData.append(value);
        m_hasData = true;
        if (m_eventData.size() > maxLineBytes) end(ModelError::otherType);
    }
}

void ModelAnswerReader::dispatchEvent()
{
    // All three fields are reset before any return, so a name without data can't carry over to the
    // next event.
    const std::string name = std::exchange(m_eventName, {});
    const std::string data = std::exchange(m_eventData, {});
    if (!std::exchange(m_hasData, false)) return;
    if (name == "error") return end(ModelServerDialect::error(ModelServerDialect::errorMessage(data)));
    readOpenAI(data);
}

void ModelAnswerReader::readOpenAI(std::string_view data)
{
    // This mark is not JSON, so it must be caught before parsing, which would turn a normal end
    // into an error.
    if (withoutBlanks(data) == "[DONE]") return end(std::nullopt);
    const auto object = parseJSONObject(data);
    if (!object) return end(ModelError::otherType);
    if (member(*object, "error")) return end(ModelServerDialect::error(ModelServerDialect::errorMessage(data)));
    const auto* choices = member(*object, "choices");
    // An object without choices carries no text and is skipped, not treated as a failure.
    if (!choices || !choices->is_array() || choices->empty()) return;
    const nlohmann::json& choice = choices->front();
    if (const auto* delta = member(choice, "delta")) {
        if (const auto* content = text(member(*delta, "content"))) append(*content);
    }
    if (m_over) return;
    if (const auto* reason = text(member(choice, "finish_reason"))) {
        // The server's own filter stopped the answer: a refusal, as the views tell it.
        if (*reason == "content_filter") return end(ModelError::refusal);
        // A finish reason doesn't close the reader, so later events are still read. It lets a body
        // that ends without the closing mark count as complete.
        m_stopped = true;
    }
}

void ModelAnswerReader::append(std::string_view content)
{
    // A piece that would pass the limit is dropped whole, and the text gathered before it stays.
    if (m_answer.size() + content.size() > maxAnswerBytes) return end(ModelError::otherType);
    m_answer.append(content);
}

// No error means a complete answer. A second call would replace the first result, so callers check
// that the reader is still open.
void ModelAnswerReader::end(std::optional<TextAssist::ModelError> error)
{
    m_over = true;
    m_error = error;
}

}  // namespace skerrow
