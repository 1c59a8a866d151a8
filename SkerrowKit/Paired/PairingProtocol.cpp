/*
 * Computes what a pairing run and a session connection agree on. In pairing, both sides put ids,
 * commitment, public keys and nonces into one transcript, and the key, the code, the confirmations
 * and the wrapped secret depend on it, so a difference in one value makes them disagree. For a
 * session, the stored key and two fresh nonces give a connection key, which `SecureChannel` splits
 * into one key for each direction. Its counters tie every sealed frame to its place in the stream.
 */
#include "SkerrowKit/Paired/PairingProtocol.h"

#include "SkerrowKit/Paired/Crypto.h"
#include "SkerrowKit/Paired/MessageFields.h"
#include "SkerrowKit/Paired/PairedWire.h"
#include "SkerrowKit/Paired/PairingKeys.h"
#include "SkerrowKit/Paired/SecureChannel.h"
#include "SkerrowKit/Paired/WireError.h"
#include "SkerrowKit/Paired/X25519PrivateKey.h"
#include "SkerrowKit/Support/Base64.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <cinttypes>
#include <cstdio>

namespace skerrow {
namespace {

void appendBigEndian(Bytes& out, std::uint64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void appendField(Bytes& out, const Bytes& field)
{
    // The length in front keeps neighbouring fields apart: without it, "ab" then "c" and "a" then
    // "bc" would give the same bytes.
    appendBigEndian(out, field.size(), 4);
    out.insert(out.end(), field.begin(), field.end());
}

Bytes labelled(std::string_view label, const Bytes& rest) { return joined(bytesOf(label), rest); }

Bytes counterNonce(std::uint64_t counter)
{
    // Four zero bytes and the 8-byte counter make the 12-byte nonce. It is unique as long as a
    // counter is not repeated under the same key.
    Bytes nonce(4, 0);
    appendBigEndian(nonce, counter, 8);
    return nonce;
}

Bytes frameData(SecureChannel::Direction direction, std::uint64_t counter)
{
    // This data is authenticated but not encrypted, so a frame passed off under another version,
    // direction or counter fails to open.
    Bytes aad{static_cast<std::uint8_t>(PairedWire::version), static_cast<std::uint8_t>(direction)};
    appendBigEndian(aad, counter, 8);
    return aad;
}

SecureChannel::Direction other(SecureChannel::Direction d)
{
    return d == SecureChannel::Direction::ownerToViewer ? SecureChannel::Direction::viewerToOwner
                                                        : SecureChannel::Direction::ownerToViewer;
}

}  // namespace

Bytes PairingProtocol::Transcript::bytes() const
{
    // The order of the fields is part of the protocol: both sides must append them alike or their
    // keys and codes differ.
    Bytes out = bytesOf(pairingLabel);
    appendField(out, bytesOf(viewerID));
    appendField(out, bytesOf(hostID));
    appendField(out, commit);
    appendField(out, hostPub);
    appendField(out, hostNonce);
    appendField(out, viewerPub);
    appendField(out, viewerNonce);
    return out;
}

Bytes PairingProtocol::commitment(const Bytes& pub, const Bytes& nonce) { return Crypto::sha256(joined(pub, nonce)); }

PairingProtocol::Derived PairingProtocol::derive(const X25519PrivateKey& own, const Bytes& peerPub,
                                                 const Transcript& transcript)
{
    // The revealed key and nonce must hash to the commitment sent earlier. On the host this
    // catches a viewer that changed them after seeing the host's values; on the viewer it compares
    // its own.
    if (!Crypto::constantTimeEqual(commitment(transcript.viewerPub, transcript.viewerNonce), transcript.commit))
        throw WireError::badMAC;
    if (transcript.hostNonce.size() != nonceLength || transcript.viewerNonce.size() != nonceLength)
        throw WireError::badMAC;
    const Bytes shared = own.sharedSecret(peerPub);
    const Bytes salt = joined(transcript.hostNonce, transcript.viewerNonce);
    Derived out;
    out.key = Crypto::hkdfSha256(shared, salt, bytesOf(pairingLabel), 32);
    // The code gets its own derivation under another label, with the transcript as salt, so the
    // digits on display are not a piece of the key.
    const Bytes material = Crypto::hkdfSha256(shared, transcript.bytes(), bytesOf(codeLabel), 8);
    std::uint64_t number = 0;
    for (const auto b : material) number = (number << 8) | b;
    char code[16];
    // Padding keeps leading zeros: 1234000042 leaves 42 and becomes "000042", which has the six
    // digits `normalized` asks for.
    std::snprintf(code, sizeof code, "%06" PRIu64, number % 1000000);
    out.code = code;
    return out;
}

Bytes PairingProtocol::confirm(const Bytes& key, std::string_view label, const Transcript& transcript)
{
    return Crypto::hmacSha256(key, labelled(label, transcript.bytes()));
}

bool PairingProtocol::checkConfirm(const Bytes& mac, const Bytes& key, std::string_view label,
                                   const Transcript& transcript)
{
    try {
        return Crypto::constantTimeEqual(mac, confirm(key, label, transcript));
    } catch (const Crypto::Error&) {
        // A failure in the crypto library counts as a mismatch, so callers have one negative
        // answer to handle.
        return false;
    }
}

bool PairingProtocol::codesMatch(std::string_view typed, std::string_view expected)
{
    const auto code = PairingKeys::normalized(typed);
    if (!code || code->size() != expected.size()) return false;
    unsigned difference = 0;
    // Differences are collected over the full length with no early exit, so the time taken does
    // not show how many leading digits were right.
    for (std::size_t i = 0; i < expected.size(); ++i)
        difference |= static_cast<unsigned char>((*code)[i]) ^ static_cast<unsigned char>(expected[i]);
    return difference == 0;
}

Bytes PairingProtocol::wrap(const Bytes& secret, const Bytes& key, const Transcript& transcript,
                            const std::optional<Bytes>& nonce)
{
    const Bytes n = nonce ? *nonce : Crypto::randomBytes(Crypto::nonceLength);
    // The nonce travels in front of the sealed bytes, where `unwrap` takes it off again.
    return joined(n, Crypto::seal(key, n, transcript.bytes(), secret));
}

Bytes PairingProtocol::unwrap(const Bytes& sealed, const Bytes& key, const Transcript& transcript)
{
    // The length is checked before slicing; with fewer bytes the iterators below would run past
    // the end.
    if (sealed.size() < Crypto::nonceLength + Crypto::tagLength) throw WireError::badMAC;
    const Bytes nonce(sealed.begin(), sealed.begin() + Crypto::nonceLength);
    const Bytes rest(sealed.begin() + Crypto::nonceLength, sealed.end());
    auto plain = Crypto::open(key, nonce, transcript.bytes(), rest);
    if (!plain) throw WireError::badMAC;
    return std::move(*plain);
}

Bytes PairingKeys::connectionKey(const Bytes& base, const Bytes& ownerNonce, const Bytes& viewerNonce,
                                 std::string_view label)
{
    return Crypto::hkdfSha256(base, joined(ownerNonce, viewerNonce), joined(bytesOf(connectionPrefix), bytesOf(label)),
                              32);
}

std::optional<std::string> PairingKeys::normalized(std::string_view text)
{
    std::string out;
    for (const char32_t c : TextUnits::scalars(text)) {
        if (TextUnits::isWhitespaceOrNewline(c)) continue;
        // Spaces may stand anywhere, so "123 456" gives "123456". A seventh digit is refused at
        // once rather than cut off.
        if (c < U'0' || c > U'9' || out.size() >= codeLength) return std::nullopt;
        out.push_back(static_cast<char>(c));
    }
    if (out.size() != codeLength) return std::nullopt;
    return out;
}

Bytes SecureChannel::directionKey(const Bytes& key, Direction direction)
{
    Bytes info = bytesOf(PairingKeys::directionPrefix);
    info.push_back(static_cast<std::uint8_t>('0' + static_cast<int>(direction)));
    return Crypto::hkdfSha256(key, {}, info, 32);
}

// One side's sending key is the other's receiving key, so the two ends must be built with opposite
// directions.
SecureChannel::SecureChannel(const Bytes& key, Direction sending)
    : m_sendKey(directionKey(key, sending)), m_receiveKey(directionKey(key, other(sending))), m_sending(sending)
{
}

Bytes SecureChannel::seal(const Bytes& plaintext)
{
    // The counter advances before sealing and is not set back if a later step throws, so a number
    // is skipped rather than reused with the same key.
    const std::uint64_t counter = ++m_sendCounter;
    const Bytes c = Crypto::seal(m_sendKey, counterNonce(counter), frameData(m_sending, counter), plaintext);
    Bytes envelope = MessageFields::encode({{"v", PairedWire::version}, {"s", counter}, {"c", Base64::encode(c)}});
    // The limit applies to the finished envelope, which Base64 makes about a third larger than the
    // sealed bytes.
    if (envelope.size() > PairedWire::maxFrame) throw WireError::oversized;
    return envelope;
}

Bytes SecureChannel::open(const Bytes& envelope)
{
    if (envelope.size() > PairedWire::maxFrame) throw WireError::oversized;
    const auto o = MessageFields::object(envelope);
    if (!o) throw WireError::malformed;
    const auto v = MessageFields::integer(*o, "v");
    const auto s = o->find("s");
    const auto c = MessageFields::bytes(*o, "c");
    // The counter must be an unsigned integer; a negative number or a fraction is malformed.
    if (!v || s == o->end() || !s->is_number_unsigned() || !c) throw WireError::malformed;
    if (*v != PairedWire::version) throw WireError::unsupportedVersion;
    if (c->size() < Crypto::tagLength) throw WireError::badMAC;
    const auto counter = s->get<std::uint64_t>();
    auto plain = Crypto::open(m_receiveKey, counterNonce(counter), frameData(other(m_sending), counter), *c);
    if (!plain) throw WireError::badMAC;
    // The counter is judged after the tag has been verified, so a forged frame cannot push
    // `m_lastReceived` forward. Gaps are allowed, going back is not: after 5, 7 is accepted and a
    // later 6 is a replay.
    if (counter <= m_lastReceived) throw WireError::replay;
    m_lastReceived = counter;
    return std::move(*plain);
}

}  // namespace skerrow
