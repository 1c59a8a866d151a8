// The local model server's replies, from whatever listens on its address: the HTTP reader and the answer's stream
// reader give the same result however the bytes arrive, hold no more than they were sent, always come to an end
// once the connection does, and stop at the answer's bound; the probe's replies read as names, never as more.
#include "SkerrowKit/Features/Assistant/ModelAnswerReader.h"
#include "SkerrowKit/Features/Assistant/ModelServerDialect.h"
#include "SkerrowKit/Support/HttpResponseReader.h"

#include "tests/fuzz/Fuzzing.h"

using namespace skerrow;
using skerrow::fuzz::expect;

namespace {

struct Response {
    HttpResponseReader::State state;
    std::optional<HttpResponseReader::Head> head;
    std::string body;
};

Response read(const std::vector<std::string_view>& pieces)
{
    HttpResponseReader reader;
    std::string body;
    for (const auto piece : pieces) reader.feed(piece, body);
    reader.close();
    const bool whole = reader.state() == HttpResponseReader::State::done;
    return {reader.state(), whole ? std::optional(reader.head()) : std::nullopt, std::move(body)};
}

struct Answer {
    std::string text;
    std::optional<TextAssist::ModelError> error;
    bool operator==(const Answer&) const = default;
};

Answer answer(ModelDialect dialect, const std::vector<std::string_view>& pieces)
{
    ModelAnswerReader reader(dialect);
    for (const auto piece : pieces) {
        const std::size_t before = reader.answer().size();
        const bool more = reader.feed(piece);
        expect(more != reader.isOver(), "reads on after the answer ended, or stops before");
        expect(more || reader.answer().size() >= before, "an ended answer lost text");
        if (!more) break;
    }
    reader.finish();
    expect(reader.isOver(), "the body ended and the answer did not");
    expect(reader.answer().size() <= ModelAnswerReader::maxAnswerBytes, "an answer past its bound");
    return {reader.answer(), reader.error()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = fuzz::text(data, size);
    const auto pieces = fuzz::pieces(bytes, size > 0 ? data[size - 1] : 0);

    const Response whole = read({bytes});
    const Response cut = read(pieces);
    expect(cut.state == whole.state && cut.body == whole.body, "the reply reads otherwise in other pieces");
    expect(whole.state == HttpResponseReader::State::done || whole.state == HttpResponseReader::State::failed,
           "the connection ended and the reply did not");
    expect(whole.body.size() <= size, "a body larger than the reply");
    if (whole.head) {
        expect(whole.head->status >= 200 && whole.head->status <= 999, "a final answer of an interim or no status");
        expect(cut.head && cut.head->status == whole.head->status && cut.head->fields == whole.head->fields,
               "the head reads otherwise in other pieces");
    }

    // The body is an answer's stream, or the reply to a probe.
    for (const ModelDialect dialect : {ModelDialect::ollama, ModelDialect::openAI}) {
        const auto body = whole.body.empty() ? bytes : std::string_view(whole.body);
        expect(answer(dialect, fuzz::pieces(body, std::uint32_t(size))) == answer(dialect, {body}),
               "the answer reads otherwise in other pieces");
        if (const auto models = ModelServerDialect::models(dialect, body)) {
            for (const auto& model : *models) expect(!model.empty(), "a model without a name");
        }
    }
    ModelServerDialect::version(bytes);
    expect(ModelServerDialect::errorMessage(bytes).size() <= size, "an error message larger than its reply");
    return 0;
}
