/*
 * Reads one HTTP/1.x response from pieces that may be cut anywhere, and appends the body's bytes
 * to the caller's string as they come. `feed` holds each piece to the budget and `readPiece` loops
 * over it: `readHead` gathers the head in `m_pending`, `startBody` picks how the body's end is
 * found, and the body is then copied directly or through `readChunked`. `close` must be called
 * when the connection ends, since some bodies end only there. Once the state is `done` or
 * `failed`, further input is ignored.
 */
#include "SkerrowKit/Support/HttpResponseReader.h"

#include "SkerrowKit/Support/TextUnits.h"

#include <algorithm>
#include <charconv>

namespace skerrow {
namespace {

/// The longest line of the chunk framing: a size with its extensions, or a trailer field.
constexpr std::size_t maxFramingLine = 4096;

// The head is ASCII by the protocol; bytes above it are kept as they came.
std::string trimmedField(std::string_view text) { return std::string(TextUnits::trimmedASCII(text)); }

std::string lowerASCII(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

std::optional<int> statusOf(std::string_view line)
{
    // In "HTTP/1.1 200 OK" the space is at index 8 and the code at 9 to 11. The line may end after
    // the code, but a fourth digit is refused.
    if (!line.starts_with("HTTP/1.") || line.size() < 12 || line[8] != ' ') return std::nullopt;
    const auto code = line.substr(9, 3);
    if (line.size() > 12 && line[12] != ' ') return std::nullopt;
    int status = 0;
    const auto [end, error] = std::from_chars(code.data(), code.data() + code.size(), status);
    if (error != std::errc() || end != code.data() + code.size() || status < 100) return std::nullopt;
    return status;
}

std::optional<std::uint64_t> number(std::string_view text, int base)
{
    const std::string digits = trimmedField(text);
    // Fifteen digits fit in 64 bits even in base 16, so the value cannot overflow.
    if (digits.empty() || digits.size() > 15) return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::string> HttpResponseReader::Head::field(std::string_view lowerCaseName) const
{
    // Names are compared exactly, which works because `readHead` stores them in lower case. The
    // first of several equal names wins.
    for (const auto& [name, value] : fields) {
        if (name == lowerCaseName) return value;
    }
    return std::nullopt;
}

void HttpResponseReader::feed(std::string_view piece, std::string& body)
{
    if (m_state != State::head && m_state != State::body) return;
    // What lies past the budget is never read: the response is over budget unless it ended before.
    const bool cut = piece.size() > m_budget - m_read;
    if (cut) piece = piece.substr(0, static_cast<std::size_t>(m_budget - m_read));
    // The head and the chunk framing count towards the budget as well as the body. With 10 bytes
    // left, a piece of 30 is cut to 10, and the response fails unless it ends within those.
    m_read += readPiece(piece, body);
    if (cut && (m_state == State::head || m_state == State::body)) failOverBudget();
}

void HttpResponseReader::failOverBudget()
{
    m_state = State::failed;
    m_overBudget = true;
}

std::size_t HttpResponseReader::readPiece(std::string_view piece, std::string& body)
{
    const std::size_t size = piece.size();
    while (!piece.empty() && (m_state == State::head || m_state == State::body)) {
        if (m_state == State::head) {
            piece.remove_prefix(readHead(piece));
            continue;
        }
        switch (m_framing) {
        case Framing::toClose:
            body.append(piece);
            piece = {};
            break;
        case Framing::length: {
            const auto taken = static_cast<std::size_t>(std::min<std::uint64_t>(m_left, piece.size()));
            body.append(piece.substr(0, taken));
            piece.remove_prefix(taken);
            m_left -= taken;
            if (m_left == 0) m_state = State::done;
            break;
        }
        case Framing::chunked: piece.remove_prefix(readChunked(piece, body)); break;
        }
    }
    // Bytes after the end of the response are not read.
    return size - piece.size();
}

void HttpResponseReader::close()
{
    if (m_state == State::done || m_state == State::failed) return;
    // Closing is a proper end only for a body framed by it. In a head, a counted body with bytes
    // left or a chunked body without its last empty line, it means the response was cut short.
    m_state = m_state == State::body && m_framing == Framing::toClose ? State::done : State::failed;
}

std::size_t HttpResponseReader::readHead(std::string_view piece)
{
    const std::size_t before = m_pending.size();
    m_pending.append(piece);
    const auto end = m_pending.find("\r\n\r\n");
    if (end == std::string::npos) {
        if (m_pending.size() > maxHeadBytes) m_state = State::failed;
        return piece.size();
    }
    if (end > maxHeadBytes) {
        m_state = State::failed;
        return piece.size();
    }
    // Counts only bytes of this piece: with 40 bytes pending and the blank line found at 50, 54 -
    // 40 = 14 were used, and the rest of the piece belongs to what follows the head.
    const std::size_t used = end + 4 - before;
    const std::string text = m_pending.substr(0, end);
    m_pending.clear();

    Head head;
    std::size_t start = 0;
    bool first = true;
    // The text has no line end after its last line, so `stop` falls back to the text's size and
    // the next `start` lies past it, which ends the loop. An empty head still gives one empty
    // line, refused as a status.
    while (start <= text.size()) {
        const auto stop = std::min(text.find("\r\n", start), text.size());
        const std::string_view line = std::string_view(text).substr(start, stop - start);
        start = stop + 2;
        if (first) {
            first = false;
            const auto status = statusOf(line);
            if (!status) {
                m_state = State::failed;
                return used;
            }
            head.status = *status;
            continue;
        }
        const auto colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0) {
            m_state = State::failed;
            return used;
        }
        head.fields.emplace_back(lowerASCII(line.substr(0, colon)), trimmedField(line.substr(colon + 1)));
    }
    // An interim answer comes before the real one; a switch of protocols is none we asked for.
    if (head.status == 101) {
        m_state = State::failed;
    } else if (head.status >= 200) {
        m_head = std::move(head);
        m_state = startBody() ? State::body : State::failed;
        // An empty body ends here, because `readPiece` reaches the length case only when more
        // bytes arrive; a 204 would otherwise stay open and fail in `close`.
        if (m_state == State::body && m_framing == Framing::length && m_left == 0) m_state = State::done;
    }
    // After another status below 200 the state is still `head` and `m_pending` is empty, so
    // `readPiece` goes on to read the next head.
    return used;
}

bool HttpResponseReader::startBody()
{
    if (m_head.status == 204 || m_head.status == 304) {
        m_framing = Framing::length;
        m_left = 0;
        return true;
    }
    // Looked at before the length, so chunked framing wins when a response carries both fields.
    if (const auto coding = m_head.field("transfer-encoding")) {
        const std::string lower = lowerASCII(*coding);
        if (!lower.ends_with("chunked")) return false;
        m_framing = Framing::chunked;
        m_chunkPart = ChunkPart::size;
        return true;
    }
    if (const auto length = m_head.field("content-length")) {
        const auto value = number(*length, 10);
        if (!value) return false;
        // A length past the budget could never be read whole.
        if (*value > m_budget) {
            // Only the flag is set here; `readHead` turns the false into the failed state.
            m_overBudget = true;
            return false;
        }
        m_framing = Framing::length;
        m_left = *value;
        return true;
    }
    m_framing = Framing::toClose;
    return true;
}

// Collects one framing line in `m_pending` across pieces and returns it without its line end, LF
// or CRLF. Nothing comes back while the line is unfinished or when it is too long; only the latter
// sets the failed state.
std::optional<std::string> HttpResponseReader::line(std::string_view piece, std::size_t& used)
{
    const auto feed = piece.find('\n');
    const auto taken = feed == std::string_view::npos ? piece.size() : feed + 1;
    used = taken;
    m_pending.append(piece.substr(0, taken));
    if (m_pending.size() > maxFramingLine) {
        m_state = State::failed;
        return std::nullopt;
    }
    if (feed == std::string_view::npos) return std::nullopt;
    std::string whole = std::move(m_pending);
    m_pending.clear();
    whole.pop_back();
    if (!whole.empty() && whole.back() == '\r') whole.pop_back();
    return whole;
}

// Handles one part per call, and `readPiece` calls again for the rest. "5\r\nhello\r\n0\r\n\r\n"
// goes through size 5, five bytes of data, the empty line of `dataEnd`, size 0 and the empty
// trailer line that ends the response.
std::size_t HttpResponseReader::readChunked(std::string_view piece, std::string& body)
{
    if (m_chunkPart == ChunkPart::data) {
        const auto taken = static_cast<std::size_t>(std::min<std::uint64_t>(m_left, piece.size()));
        body.append(piece.substr(0, taken));
        m_left -= taken;
        if (m_left == 0) m_chunkPart = ChunkPart::dataEnd;
        return taken;
    }
    std::size_t used = 0;
    const auto text = line(piece, used);
    if (!text) return used;
    switch (m_chunkPart) {
    case ChunkPart::size: {
        // Extensions after a `;` are ignored: "1A;x=1" gives 26. Without one, `find` returns npos
        // and the whole line is taken.
        const auto size = number(std::string_view(*text).substr(0, text->find(';')), 16);
        if (!size) {
            m_state = State::failed;
            break;
        }
        if (*size > m_budget) {
            failOverBudget();
            break;
        }
        m_left = *size;
        // Size 0 marks the last chunk. It must not enter `data`, which expects at least one byte
        // to come.
        m_chunkPart = m_left == 0 ? ChunkPart::trailer : ChunkPart::data;
        break;
    }
    case ChunkPart::dataEnd:
        if (!text->empty()) m_state = State::failed;
        m_chunkPart = ChunkPart::size;
        break;
    case ChunkPart::trailer:
        // Trailer fields are read past and dropped; the first empty line ends the response.
        if (text->empty()) m_state = State::done;
        break;
    case ChunkPart::data: break;
    }
    return used;
}

}  // namespace skerrow
