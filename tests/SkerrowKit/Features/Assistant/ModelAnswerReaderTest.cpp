#include "SkerrowKit/Features/Assistant/ModelAnswerReader.h"

#include <gtest/gtest.h>

#include <string>

using namespace skerrow;
using TextAssist::ModelError;

namespace {

struct Outcome {
    std::string answer;
    std::optional<ModelError> error;
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& outcome)
{
    return out << '"' << outcome.answer << "\" error " << (outcome.error ? static_cast<int>(*outcome.error) : -1);
}

/// The body fed in pieces of `step` bytes (0: whole), then ended.
Outcome read(ModelDialect dialect, const std::string& body, std::size_t step)
{
    ModelAnswerReader reader(dialect);
    if (step == 0) {
        reader.feed(body);
    } else {
        for (std::size_t at = 0; at < body.size() && reader.feed(std::string_view(body).substr(at, step)); at += step) {
        }
    }
    reader.finish();
    return {reader.answer(), reader.error()};
}

std::string ollamaLine(const std::string& content, bool done = false)
{
    return R"({"model":"m","message":{"role":"assistant","content":")" + content + R"("},"done":)" +
           (done ? "true" : "false") + "}\n";
}

std::string event(const std::string& data) { return "data: " + data + "\n\n"; }

std::string delta(const std::string& content)
{
    return event(R"({"choices":[{"index":0,"delta":{"content":")" + content + R"("},"finish_reason":null}]})");
}

const std::string stop = event(R"({"choices":[{"index":0,"delta":{},"finish_reason":"stop"}]})");

}  // namespace

TEST(ModelAnswerReader, readsBothDialectsInPiecesCutAnywhere)
{
    const struct {
        const char* name;
        ModelDialect dialect;
        std::string body;
        Outcome expected;
    } cases[] = {
        {"ollama",
         ModelDialect::ollama,
         ollamaLine("Olá") + ollamaLine(", mundo") + ollamaLine("", true),
         {"Olá, mundo", std::nullopt}},
        {"ollama last line without its feed",
         ModelDialect::ollama,
         ollamaLine("a") + R"({"message":{"content":"b"},"done":true})",
         {"ab", std::nullopt}},
        {"ollama blank lines and CRLF",
         ModelDialect::ollama,
         "\r\n" + ollamaLine("x") + "\r\n" + ollamaLine("", true),
         {"x", std::nullopt}},
        {"ollama dropped mid-answer",
         ModelDialect::ollama,
         ollamaLine("meia ") + ollamaLine("resp"),
         {"meia resp", ModelError::otherType}},
        {"ollama malformed line",
         ModelDialect::ollama,
         ollamaLine("a") + "{not json\n" + ollamaLine("", true),
         {"a", ModelError::otherType}},
        {"ollama error in the stream",
         ModelDialect::ollama,
         ollamaLine("a") + R"({"error":"out of memory"})"
                           "\n",
         {"a", ModelError::otherGeneration}},
        {"ollama context",
         ModelDialect::ollama,
         R"({"error":"input length exceeds maximum context length"})"
         "\n",
         {"", ModelError::contextExceeded}},
        {"ollama nothing after the end",
         ModelDialect::ollama,
         ollamaLine("a", true) + "garbage\n",
         {"a", std::nullopt}},
        {"openai",
         ModelDialect::openAI,
         delta("Olá") + delta(", mundo") + stop + event("[DONE]"),
         {"Olá, mundo", std::nullopt}},
        {"openai comments, names and CRLF",
         ModelDialect::openAI,
         ": ping\r\n\r\nevent: message\r\nid: 1\r\n" + delta("x") + "retry: 10\n\n" + event("[DONE]"),
         {"x", std::nullopt}},
        {"openai done without its blank line", ModelDialect::openAI, delta("x") + "data: [DONE]", {"x", std::nullopt}},
        {"openai stop without done", ModelDialect::openAI, delta("x") + stop, {"x", std::nullopt}},
        {"openai dropped mid-answer",
         ModelDialect::openAI,
         delta("meia ") + delta("resp"),
         {"meia resp", ModelError::otherType}},
        {"openai malformed data",
         ModelDialect::openAI,
         delta("a") + event("{\"choices\": [") + event("[DONE]"),
         {"a", ModelError::otherType}},
        {"openai error object",
         ModelDialect::openAI,
         event(
             R"({"error":{"code":400,"message":"the request exceeds the available context size","type":"exceed_context_size_error"}})"),
         {"", ModelError::contextExceeded}},
        {"openai error event",
         ModelDialect::openAI,
         delta("a") + "event: error\ndata: server stopped\n\n",
         {"a", ModelError::otherGeneration}},
        {"openai filtered",
         ModelDialect::openAI,
         delta("a") + event(R"({"choices":[{"delta":{},"finish_reason":"content_filter"}]})"),
         {"a", ModelError::refusal}},
        {"openai null content",
         ModelDialect::openAI,
         event(R"({"choices":[{"delta":{"role":"assistant","content":null}}]})") + delta("y") + event("[DONE]"),
         {"y", std::nullopt}},
    };
    for (const auto& c : cases) {
        for (const std::size_t step : {0u, 1u, 5u}) {
            EXPECT_EQ(read(c.dialect, c.body, step), c.expected) << c.name << " in pieces of " << step;
        }
    }
}

TEST(ModelAnswerReader, stopsAtTheAnswerAndLineLimits)
{
    // A server that never stops: the reader gives up at the limit and reads nothing more.
    ModelAnswerReader reader(ModelDialect::ollama);
    const std::string line = ollamaLine(std::string(1000, 'a'));
    std::size_t fed = 0;
    while (reader.feed(line)) fed += line.size();
    EXPECT_EQ(reader.error(), ModelError::otherType);
    EXPECT_LE(reader.answer().size(), ModelAnswerReader::maxAnswerBytes);
    EXPECT_GE(reader.answer().size(), ModelAnswerReader::maxAnswerBytes - 1000);
    EXPECT_LT(fed, 2 * ModelAnswerReader::maxAnswerBytes);

    ModelAnswerReader endless(ModelDialect::openAI);
    const std::string noFeed(64 * 1024, 'x');
    int pieces = 0;
    while (endless.feed(noFeed)) ++pieces;
    EXPECT_EQ(endless.error(), ModelError::otherType);
    EXPECT_LE(pieces, int(ModelAnswerReader::maxLineBytes / noFeed.size()));
}
