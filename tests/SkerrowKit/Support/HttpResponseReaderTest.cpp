/*
 * Drives the incremental HTTP response parser with whole and split input and checks its state,
 * status and decoded body. Bytes go in through feed(), which adds body data to the caller's
 * string; the state moves from head to done or failed, and close() settles a response that has no
 * other end. Splitting the same bytes at several sizes must not change the outcome. A byte budget
 * given to the constructor limits one response, framing included.
 */
#include "SkerrowKit/Support/HttpResponseReader.h"

#include <gtest/gtest.h>

#include <string>

using namespace skerrow;
using State = HttpResponseReader::State;

namespace {

struct Read {
    State state;
    int status = 0;
    std::string body;
};

/// The response fed in pieces of `step` bytes (0: whole), then the connection closed when `close` says so.
Read read(const std::string& bytes, std::size_t step, bool close)
{
    HttpResponseReader reader;
    std::string body;
    if (step == 0) {
        reader.feed(bytes, body);
    } else {
        // Feeding goes on after done or failed, so later pieces must leave the state and body as
        // they are. substr() shortens the last piece.
        for (std::size_t at = 0; at < bytes.size(); at += step)
            reader.feed(std::string_view(bytes).substr(at, step), body);
    }
    if (close) reader.close();
    // While the state is still head there is no complete status to read, so 0 is returned.
    return {reader.state(), reader.state() == State::head ? 0 : reader.head().status, body};
}

}  // namespace

TEST(HttpResponseReader, readsEveryFramingInPiecesCutAnywhere)
{
    // Content-Length 5 ends the body at hello and leaves the rest out. The chunked case joins the
    // 4 bytes {"a" and the 3 bytes :1} into {"a":1}, skipping the chunk extension and the trailer
    // field. A close completes a body without a length but fails one that still owes bytes; what
    // had arrived stays in the body.
    const struct {
        const char* name;
        std::string bytes;
        bool close;
        Read expected;
    } cases[] = {
        {"length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello and more", false, {State::done, 200, "hello"}},
        {"empty length", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", false, {State::done, 200, ""}},
        {"chunked",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\n{\"a\"\r\n3;ext=1\r\n:1}\r\n0\r\nX-T: y\r\n\r\n",
         false,
         {State::done, 200, "{\"a\":1}"}},
        {"to the close",
         "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nuntil the end",
         true,
         {State::done, 200, "until the end"}},
        {"no content", "HTTP/1.1 204 No Content\r\n\r\n", false, {State::done, 204, ""}},
        {"interim first",
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 404 Not Found\r\nContent-Length: 2\r\n\r\nno",
         false,
         {State::done, 404, "no"}},
        {"cut short by length",
         "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhalf",
         true,
         {State::failed, 200, "half"}},
        {"cut short in a chunk",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n9\r\nhalf",
         true,
         {State::failed, 200, "half"}},
        {"closed in the head", "HTTP/1.1 200 OK\r\nContent-", true, {State::failed, 0, ""}},
        {"no HTTP", "SSH-2.0-OpenSSH_9.2\r\n\r\n", false, {State::failed, 0, ""}},
        {"bad chunk size",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n",
         false,
         {State::failed, 200, ""}},
        {"bad length", "HTTP/1.1 200 OK\r\nContent-Length: -3\r\n\r\n", false, {State::failed, 0, ""}},
        {"field without colon", "HTTP/1.1 200 OK\r\nbroken\r\n\r\n", false, {State::failed, 0, ""}},
    };
    for (const auto& c : cases) {
        // Small pieces cut through line ends, field names and chunk sizes; 0 is the uncut run.
        for (const std::size_t step : {0u, 1u, 3u, 7u}) {
            const Read got = read(c.bytes, step, c.close);
            EXPECT_EQ(got.state, c.expected.state) << c.name << " in pieces of " << step;
            // An expected failure with status 0 leaves the status open, so it is not compared.
            if (c.expected.state != State::failed || c.expected.status != 0) {
                EXPECT_EQ(got.status, c.expected.status) << c.name << " in pieces of " << step;
            }
            EXPECT_EQ(got.body, c.expected.body) << c.name << " in pieces of " << step;
        }
    }
}

TEST(HttpResponseReader, namesFieldsInLowerCaseAndBoundsTheHead)
{
    HttpResponseReader reader;
    std::string body;
    reader.feed("HTTP/1.1 503 Service Unavailable\r\nServer:  llama.cpp \r\nContent-Length: 0\r\n\r\n", body);
    ASSERT_EQ(reader.state(), State::done);
    EXPECT_EQ(reader.head().status, 503);
    // Lookup takes the lower-case name, and the spaces around the value are gone.
    EXPECT_EQ(reader.head().field("server"), "llama.cpp");
    EXPECT_EQ(reader.head().field("content-type"), std::nullopt);

    HttpResponseReader endless;
    // The field value alone fills the limit and no blank line follows, so the reader has to give
    // up rather than keep collecting.
    endless.feed("HTTP/1.1 200 OK\r\nX: " + std::string(HttpResponseReader::maxHeadBytes, 'x'), body);
    EXPECT_EQ(endless.state(), State::failed);
}

TEST(HttpResponseReader, noResponseReadsPastItsBudgetHoweverItIsMade)
{
    const auto times = [](std::string_view unit, std::size_t count) {
        std::string out;
        for (std::size_t i = 0; i < count; ++i) out += unit;
        return out;
    };
    const std::string chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    const std::string whole = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello";
    constexpr std::uint64_t budget = 4096;
    // The budget counts raw bytes: 200 interim answers of 25 bytes make 5000, and each one-byte
    // chunk costs 6. An announced size past the budget fails before its bytes arrive. A head with
    // a four-digit length takes 41 bytes, so 4055 more reach exactly 4096 and 4056 go one over.
    const struct {
        const char* name;
        std::string bytes;
        State state;
        bool overBudget;
    } cases[] = {
        {"interim answers without end", times("HTTP/1.1 100 Continue\r\n\r\n", 200), State::failed, true},
        {"blank lines to the close", "HTTP/1.1 200 OK\r\n\r\n" + std::string(5000, '\n'), State::failed, true},
        {"one-byte chunks", chunked + times("1\r\n\n\r\n", 1000), State::failed, true},
        {"an error's endless body", "HTTP/1.1 500 Oops\r\n\r\n" + std::string(5000, 'x'), State::failed, true},
        {"a chunk of 2^60 bytes", chunked + "fffffffffffffff\r\nabc", State::failed, true},
        {"a length past the budget", "HTTP/1.1 200 OK\r\nContent-Length: 4097\r\n\r\nabc", State::failed, true},
        {"a reply that fits, what follows unread", whole + std::string(5000, 'x'), State::done, false},
        {"a reply of exactly the budget", "HTTP/1.1 200 OK\r\nContent-Length: 4055\r\n\r\n" + std::string(4055, 'x'),
         State::done, false},
        {"a reply one byte past it", "HTTP/1.1 200 OK\r\nContent-Length: 4056\r\n\r\n" + std::string(4056, 'x'),
         State::failed, true},
    };
    for (const auto& c : cases) {
        for (const std::size_t step : {std::size_t(0), std::size_t(1), std::size_t(700)}) {
            HttpResponseReader reader(budget);
            std::string body;
            // Step 0 advances by the whole size, so the loop runs once. close() is not called, so
            // a failure here cannot come from a cut connection.
            for (std::size_t at = 0; at < c.bytes.size(); at += step == 0 ? c.bytes.size() : step)
                reader.feed(std::string_view(c.bytes).substr(at, step == 0 ? std::string::npos : step), body);
            EXPECT_EQ(reader.state(), c.state) << c.name << " in pieces of " << step;
            EXPECT_EQ(reader.overBudget(), c.overBudget) << c.name << " in pieces of " << step;
            EXPECT_LE(body.size(), budget) << c.name;
        }
    }
}
