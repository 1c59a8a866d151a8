/*
 * Puts the length prefix on outgoing payloads and cuts incoming chunks back into payloads. A chunk
 * may end anywhere, even inside the prefix; `FrameBuffer` keeps the rest until later bytes
 * complete it.
 */
#include "SkerrowKit/Paired/PairedWire.h"

#include "SkerrowKit/Paired/Crypto.h"
#include "SkerrowKit/Paired/FrameBuffer.h"
#include "SkerrowKit/Paired/WireError.h"
#include "SkerrowKit/Support/TextUnits.h"

namespace skerrow {

Bytes PairedWire::frame(const Bytes& payload)
{
    if (payload.size() > maxFrame) throw WireError::oversized;
    const auto n = static_cast<std::uint32_t>(payload.size());
    // The highest byte goes first: a payload of 300 bytes starts with 0, 0, 1, 44.
    Bytes out{std::uint8_t(n >> 24), std::uint8_t(n >> 16), std::uint8_t(n >> 8), std::uint8_t(n)};
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

std::string PairedWire::cut(std::string_view text)
{
    if (text.size() <= maxText) return std::string(text);
    return TextUnits::prefixCharacters(text, maxText);
}

Bytes PairedWire::randomBytes(std::size_t count) { return Crypto::randomBytes(count); }

std::vector<Bytes> FrameBuffer::append(const Bytes& chunk)
{
    data.insert(data.end(), chunk.begin(), chunk.end());
    std::vector<Bytes> out;
    std::size_t at = 0;
    while (data.size() - at >= 4) {
        const std::uint32_t length = (std::uint32_t(data[at]) << 24) | (std::uint32_t(data[at + 1]) << 16) |
                                     (std::uint32_t(data[at + 2]) << 8) | std::uint32_t(data[at + 3]);
        // The announced length is checked before its payload is awaited, so an oversized frame
        // fails on its first four bytes instead of filling the buffer.
        if (length > PairedWire::maxFrame) throw WireError::oversized;
        if (data.size() - at < 4 + std::size_t(length)) break;
        const auto begin = data.begin() + static_cast<std::ptrdiff_t>(at + 4);
        out.emplace_back(begin, begin + length);
        at += 4 + length;
    }
    // Complete frames are removed in one step; the unfinished tail moves to the front.
    data.erase(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(at));
    return out;
}

}  // namespace skerrow
