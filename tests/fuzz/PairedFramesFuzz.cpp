// What a paired machine sends before and after the handshake: frames come out the same however the bytes were
// cut, never past their cap, and every message read is written back to bytes that read as the same message,
// within the protocol's bounds.
#include "SkerrowKit/Paired/FrameBuffer.h"
#include "SkerrowKit/Paired/PairConfirm.h"
#include "SkerrowKit/Paired/PairReveal.h"
#include "SkerrowKit/Paired/PairWrap.h"
#include "SkerrowKit/Paired/PairedHello.h"
#include "SkerrowKit/Paired/PairedMessage.h"
#include "SkerrowKit/Paired/PairedPeer.h"
#include "SkerrowKit/Paired/PairedWire.h"
#include "SkerrowKit/Paired/WireError.h"
#include "SkerrowKit/Support/TextUnits.h"

#include "tests/fuzz/Fuzzing.h"

using namespace skerrow;
using skerrow::fuzz::expect;

namespace {

// The result of one pass of chunks through a fresh FrameBuffer. After an oversized frame, only
// frames returned by earlier append calls are kept.
struct Reassembled {
    std::vector<Bytes> frames;
    bool oversized = false;
    // Bytes of a frame not yet complete. It stays empty after an oversized frame, because
    // reassemble returns before copying it.
    Bytes left;
};

Reassembled reassemble(const std::vector<std::string_view>& chunks)
{
    Reassembled out;
    FrameBuffer buffer;
    for (const auto chunk : chunks) {
        try {
            // One chunk may complete several frames or none. When append throws, it returns
            // nothing, so whatever it had completed from that chunk is not added.
            for (auto& frame : buffer.append(bytesOf(chunk))) out.frames.push_back(std::move(frame));
        } catch (WireError error) {
            expect(error == WireError::oversized, "a frame refused for another reason than its size");
            out.oversized = true;
            return out;
        }
    }
    out.left = buffer.data;
    return out;
}

// The bound is on characters as TextUnits counts them, not on bytes.
bool withinText(const std::string& text) { return TextUnits::characterCount(text) <= PairedWire::maxText; }

// The payload's kind is not known here, so each decoder tries it in turn, and bytes that several
// accept are checked for each.
void decodeAll(const Bytes& payload)
{
    if (const auto hello = PairedHello::decode(payload)) {
        expect(withinText(hello->name), "a hello's name past its length");
        // Both sides are optionals: if the second decode fails, its empty result differs from the
        // hello held, so that is caught too.
        expect(PairedHello::decode(hello->encoded()) == hello, "a hello reads back as another");
    }
    if (const auto reveal = PairReveal::decode(payload)) {
        // Testing again before its fields keeps a failed second decode from being dereferenced.
        const auto again = PairReveal::decode(reveal->encoded());
        expect(again && again->pub == reveal->pub && again->nonce == reveal->nonce, "a reveal reads back as another");
    }
    if (const auto confirm = PairConfirm::decode(payload)) {
        const auto again = PairConfirm::decode(confirm->encoded());
        expect(again && again->mac == confirm->mac, "a confirmation reads back as another");
    }
    if (const auto wrap = PairWrap::decode(payload)) {
        const auto again = PairWrap::decode(wrap->encoded());
        expect(again && again->wrap == wrap->wrap && again->mac == wrap->mac, "a wrap reads back as another");
    }
    if (const auto message = PairedMessage::decode(payload)) {
        expect(message->sessions.size() <= PairedWire::maxSessions, "a snapshot past its sessions");
        // Any state number is read: a newer peer may send one this side does not know, which the board shows
        // as idle.
        for (const auto& session : message->sessions) {
            expect(withinText(session.project) && withinText(session.agent), "a session's text past its length");
        }
        const auto again = PairedMessage::decode(message->encoded());
        expect(again && again->sessions == message->sessions, "a snapshot reads back as another");
    }
    if (const auto peers = PairedPeer::decodeList(textOf(payload))) {
        expect(PairedPeer::decodeList(PairedPeer::encodeList(*peers)) == peers, "the peer list reads back as another");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = fuzz::text(data, size);
    const Reassembled whole = reassemble({bytes});
    // The last input byte seeds the cuts and is still part of the bytes. An empty input has no
    // last byte, so its seed is 0.
    const Reassembled cut = reassemble(fuzz::pieces(bytes, size > 0 ? data[size - 1] : 0));
    expect(cut.oversized == whole.oversized, "an oversized frame is found only when the bytes come in pieces");
    // Once a frame is oversized, the lists may rightly differ: a good frame in the same chunk as
    // the oversized one can be lost with the throw, while a cut between them keeps it.
    if (!whole.oversized) {
        expect(cut.frames == whole.frames && cut.left == whole.left, "the frames depend on how the bytes were cut");
    }
    for (const auto& frame : cut.frames) {
        expect(frame.size() <= PairedWire::maxFrame, "a frame past its cap");
        const Bytes framed = PairedWire::frame(frame);
        // The view borrows the bytes of framed, which outlives the call. The comparison below
        // wants exactly one frame, equal to the payload.
        const auto again = reassemble({std::string_view(reinterpret_cast<const char*>(framed.data()), framed.size())});
        expect(again.frames == std::vector<Bytes>{frame}, "a framed payload reads back as another");
    }
    // The payload itself, as the first frame of a connection would carry it.
    decodeAll(bytesOf(bytes));
    for (const auto& frame : cut.frames) decodeAll(frame);
    return 0;
}
