#pragma once

#include "SkerrowKit/Features/Assistant/ModelServerDialect.h"
#include "SkerrowKit/Features/Assistant/TextAssist.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// A streamed chat answer as its body arrives, in pieces cut anywhere: Ollama's JSON lines, or the server-sent
/// events of the OpenAI-compatible servers. It ends well only on the stream's own end mark; a body that stops
/// before it, a line that is no JSON, an error the server sends or an answer past the limit ends it in an error.
class ModelAnswerReader {
public:
    /// No answer to a text of 3,000 characters or a short question is this long: past it the server is stuck.
    static constexpr std::size_t maxAnswerBytes = 64 * 1024;
    /// One line of the stream; a token's line is a few hundred bytes.
    static constexpr std::size_t maxLineBytes = 256 * 1024;

    explicit ModelAnswerReader(ModelDialect dialect) : m_dialect(dialect) {}

    /// Reads a piece of the body; false once the answer has ended, well or not, when nothing more is read.
    bool feed(std::string_view piece);
    /// The body ended.
    void finish();

    /// The whole answer so far, untrimmed.
    const std::string& answer() const { return m_answer; }
    bool isOver() const { return m_over; }
    /// Once over: nothing when it ended well.
    const std::optional<TextAssist::ModelError>& error() const { return m_error; }

private:
    void readLine(std::string_view line);
    void readOllama(std::string_view line);
    void readEventField(std::string_view line);
    void dispatchEvent();
    void readOpenAI(std::string_view data);
    void append(std::string_view content);
    void end(std::optional<TextAssist::ModelError> error);

    const ModelDialect m_dialect;
    std::string m_line;
    std::string m_answer;
    /// The event being read: its name and data lines.
    std::string m_eventName;
    std::string m_eventData;
    bool m_hasData = false;
    /// The server named why the answer stopped (OpenAI's "finish_reason"); its end mark may still follow.
    bool m_stopped = false;
    bool m_over = false;
    std::optional<TextAssist::ModelError> m_error;
};

}  // namespace skerrow
