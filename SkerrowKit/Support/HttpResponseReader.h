#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace skerrow {

/// Reads one HTTP/1.1 response as its bytes arrive, in pieces cut anywhere: the head, then the body decoded from
/// its chunks, its length, or up to the end of the connection. Interim (1xx) answers are skipped. Every byte of the
/// response counts against its budget (interim answers, heads, framing, body), so no reply, however it is made,
/// takes more than that to read.
class HttpResponseReader {
public:
    enum class State { head, body, done, failed };

    struct Head {
        int status = 0;
        /// Names in lower case, values trimmed, in their order.
        std::vector<std::pair<std::string, std::string>> fields;
        std::optional<std::string> field(std::string_view lowerCaseName) const;
    };

    /// A head longer than this is no answer of a server we talk to.
    static constexpr std::size_t maxHeadBytes = 16 * 1024;

    /// Fails, `overBudget`, once the response runs past `budget` bytes, or names a length or a chunk larger.
    explicit HttpResponseReader(std::uint64_t budget = std::numeric_limits<std::uint64_t>::max()) : m_budget(budget) {}

    /// Appends to `body` the body bytes this piece holds. Bytes after the end of the response are ignored.
    void feed(std::string_view piece, std::string& body);
    /// The connection ended: a body that runs to its end is then whole; any other one is cut short.
    void close();

    State state() const { return m_state; }
    /// Failed for its budget, not for its form.
    bool overBudget() const { return m_overBudget; }
    /// Set once the state has left `head`.
    const Head& head() const { return m_head; }

private:
    enum class Framing { length, chunked, toClose };
    enum class ChunkPart { size, data, dataEnd, trailer };

    /// The bytes of the piece read; the rest lies after the response's end.
    std::size_t readPiece(std::string_view piece, std::string& body);
    std::size_t readHead(std::string_view piece);
    bool startBody();
    std::size_t readChunked(std::string_view piece, std::string& body);
    /// A line of the chunk framing, once its line feed came; nothing while it is incomplete.
    std::optional<std::string> line(std::string_view piece, std::size_t& used);

    void failOverBudget();

    const std::uint64_t m_budget;
    std::uint64_t m_read = 0;
    bool m_overBudget = false;
    State m_state = State::head;
    Head m_head;
    std::string m_pending;
    Framing m_framing = Framing::toClose;
    ChunkPart m_chunkPart = ChunkPart::size;
    std::uint64_t m_left = 0;
};

}  // namespace skerrow
