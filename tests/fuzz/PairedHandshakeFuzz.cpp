// The pairing handshake against a peer that sends anything: who gives way among connections keeps every bound
// and names only a connection that is open; keys, commitments and codes from the peer are refused with the
// protocol's own errors, a forged or altered frame never opens, and a real one opens once.
#include "SkerrowKit/Paired/Crypto.h"
#include "SkerrowKit/Paired/HandshakeRoom.h"
#include "SkerrowKit/Paired/PairingKeys.h"
#include "SkerrowKit/Paired/PairingProtocol.h"
#include "SkerrowKit/Paired/SecureChannel.h"
#include "SkerrowKit/Paired/WireError.h"
#include "SkerrowKit/Paired/X25519PrivateKey.h"

#include "tests/fuzz/Fuzzing.h"

#include <algorithm>
#include <map>

using namespace skerrow;
using skerrow::fuzz::expect;
using Stage = HandshakeRoom::Stage;

namespace {

/// Runs arrivals, hellos, settlements and closes on a model of the host's connections.
void room(fuzz::Input& input)
{
    std::vector<HandshakeRoom::Open> open;
    // Orders are not reused, so an order still names its connection after erasures have shifted
    // the vector.
    std::uint64_t next = 1;
    const auto closeOrder = [&](std::uint64_t order) {
        const auto found = std::find_if(open.begin(), open.end(), [&](const auto& o) { return o.order == order; });
        // Checked before the erase, which needs a real element and not end().
        expect(found != open.end(), "gives way for a connection that is not open");
        open.erase(found);
    };
    // Chooses among the connections in one stage, wrapping the choice: 7 with three of them gives
    // index 1. The pointer leads into open, so it holds only until the vector next changes; null
    // means none is in that stage.
    const auto pick = [&](std::uint8_t choice, Stage stage) -> HandshakeRoom::Open* {
        std::vector<HandshakeRoom::Open*> of;
        for (auto& o : open) {
            if (o.stage == stage) of.push_back(&o);
        }
        return of.empty() ? nullptr : of[choice % of.size()];
    };
    // A step reads an operation and a choice, so 400 steps bound the work on a long input.
    for (int step = 0; step < 400 && !input.empty(); ++step) {
        const std::uint8_t op = input.byte();
        const std::uint8_t choice = input.byte();
        // The remainder picks the operation: 0 an arrival, 1 a hello, 2 a settlement, 3 a close.
        // An op of 6 settles a connection.
        if (op % 4 == 0) {
            // Just five origins, so that connections often share one and the bound per origin
            // comes into play.
            const std::string origin = "10.0.0." + std::to_string(choice % 5);
            const auto verdict = HandshakeRoom::arrive(open, origin);
            const auto settled = std::count_if(open.begin(), open.end(),
                                               [](const auto& o) { return o.stage == Stage::settled; });
            // A refusal is right only when settled connections alone fill the spoken places;
            // silent or speaking ones do not justify it.
            expect(verdict.admitted || settled >= long(HandshakeRoom::maxSpoken),
                   "a newcomer refused with places left");
            if (!verdict.admitted) continue;
            if (verdict.closes) closeOrder(*verdict.closes);
            open.push_back({next++, origin, Stage::silent});
        } else if (op % 4 == 1) {
            HandshakeRoom::Open* speaker = pick(choice, Stage::silent);
            if (!speaker) continue;
            // Copied out because closeOrder below erases from the vector, after which speaker may
            // point at another connection.
            const std::uint64_t order = speaker->order;
            const auto verdict = HandshakeRoom::speak(open, order);
            // The code below still needs the speaker in the list, either to close it when refused
            // or to change its stage.
            expect(!verdict.closes || *verdict.closes != order, "a speaker gives way for itself");
            if (verdict.closes) closeOrder(*verdict.closes);
            if (!verdict.admitted) {
                closeOrder(order);
                continue;
            }
            // Looked up again by order, since closing another connection may have moved it.
            std::find_if(open.begin(), open.end(), [&](const auto& o) {
                return o.order == order;
            })->stage = Stage::speaking;
        } else if (op % 4 == 2) {
            // Settling keeps the spoken total the same but frees a speaking place for that origin.
            if (HandshakeRoom::Open* speaking = pick(choice, Stage::speaking)) speaking->stage = Stage::settled;
        } else if (!open.empty()) {
            open.erase(open.begin() + choice % open.size());
        }

        // Counted afresh from the list after the step. The refusals that continue above skip this,
        // having added no connection.
        std::map<std::string, std::size_t> speakingOf;
        std::size_t silent = 0, spoken = 0;
        for (const auto& o : open) {
            if (o.stage == Stage::silent) ++silent;
            else ++spoken;
            if (o.stage == Stage::speaking) ++speakingOf[o.origin];
        }
        expect(silent <= HandshakeRoom::maxSilent, "more silent connections than allowed");
        expect(spoken <= HandshakeRoom::maxSpoken, "more speaking and settled connections than allowed");
        for (const auto& [origin, count] : speakingOf) {
            expect(count <= HandshakeRoom::maxSpeakingPerOrigin,
                   "more speaking connections of one origin than allowed");
        }
    }
}

// Gives fewer than count bytes when the input runs out, so short and empty fields reach the
// protocol too: from 40 bytes, two takes of 32 give 32 and then 8.
Bytes take(fuzz::Input& input, std::size_t count)
{
    Bytes out;
    while (out.size() < count && !input.empty()) out.push_back(input.byte());
    return out;
}

void protocol(fuzz::Input& input)
{
    static const X25519PrivateKey own = X25519PrivateKey::fromRaw(Bytes(32, 7));
    // Items in braces are evaluated left to right, so the takes consume the input in a fixed
    // order.
    PairingProtocol::Transcript transcript{"viewer",        "host",          take(input, 32), own.publicKey(),
                                           take(input, 32), take(input, 32), take(input, 32)};
    try {
        const auto derived = PairingProtocol::derive(own, transcript.viewerPub, transcript);
        // Reached only if derive did not throw, so the commitment from the input must be the one
        // computed from the viewer's key and nonce.
        expect(PairingProtocol::commitment(transcript.viewerPub, transcript.viewerNonce) == transcript.commit,
               "a commitment that does not match is taken");
        expect(derived.code.size() == PairingKeys::codeLength, "a code of another length");
    } catch (WireError error) {
        // A refusal may be badMAC or a Crypto::Error; an exception of another type escapes and
        // ends the run.
        expect(error == WireError::badMAC, "a refused agreement with another error");
    } catch (const Crypto::Error&) {
    }

    const std::string typed(input.line());
    // Checked one way: a match must normalize to the expected code, while a mismatch is not
    // examined.
    if (PairingProtocol::codesMatch(typed, "204815")) {
        expect(PairingKeys::normalized(typed) == "204815", "a typed code taken for another");
    }

    const Bytes key(32, 3);
    const Bytes sealed = take(input, 256);
    try {
        PairingProtocol::unwrap(sealed, key, transcript);
        expect(false, "a wrap the host never sealed opens");
    } catch (WireError error) {
        expect(error == WireError::badMAC, "a forged wrap refused with another error");
    }
}

void channel(fuzz::Input& input)
{
    const Bytes key(32, 9);
    SecureChannel owner(key, SecureChannel::Direction::ownerToViewer);
    // The two ends share a key but have opposite directions, and the viewer opens what the owner
    // seals.
    SecureChannel viewer(key, SecureChannel::Direction::viewerToOwner);

    const std::string_view rest = input.rest();
    const Bytes forged(rest.begin(), rest.end());
    try {
        viewer.open(forged);
        expect(false, "a forged frame opens");
    } catch (WireError) {
        // The counter must stay at 0, as the same viewer has yet to open the owner's first real
        // frame.
        expect(viewer.lastReceived() == 0, "a refused frame moved the counter");
    }

    const Bytes plaintext(rest.begin(), rest.begin() + std::min<std::size_t>(rest.size(), 4096));
    const Bytes envelope = owner.seal(plaintext);
    if (!envelope.empty()) {
        Bytes altered = envelope;
        // The mask lies between 1 and 255, never 0, so the byte always changes. With 300 bytes of
        // input it is 1 + 45 = 46.
        altered[rest.size() % altered.size()] ^= std::uint8_t(1 + rest.size() % 255);
        try {
            expect(viewer.open(altered) == plaintext, "an altered frame opens as another text");
            // An altered frame that still opens to the same text has been received, so a new
            // viewer is needed or the real envelope below would count as a replay.
            viewer = SecureChannel(key, SecureChannel::Direction::viewerToOwner);
        } catch (WireError) {
        }
    }
    expect(viewer.open(envelope) == plaintext, "a sealed frame opens as another text");
    try {
        viewer.open(envelope);
        expect(false, "a frame opens twice");
    } catch (WireError error) {
        expect(error == WireError::replay, "a replayed frame refused with another error");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Each part gets its own Input over the same bytes, so none depends on how much another
    // consumed.
    fuzz::Input rooms(fuzz::text(data, size));
    room(rooms);
    fuzz::Input messages(fuzz::text(data, size));
    protocol(messages);
    fuzz::Input frames(fuzz::text(data, size));
    channel(frames);
    return 0;
}
