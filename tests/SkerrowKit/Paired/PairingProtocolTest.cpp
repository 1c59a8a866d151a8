/*
 * Runs both ends of the pairing handshake and of the sealed channel inside one process, so each
 * side's output can be fed straight to the other. An Exchange supplies two key pairs and a
 * matching transcript; deriving from it gives a shared key and a six-digit code, and that key then
 * serves confirmation and wrapping. The channel tests start from a random key instead and pass
 * JSON envelopes between two SecureChannel objects. Refusals are compared as WireError values,
 * which pins down which check fired and not just that one did.
 */
#include "PairedTestSupport.h"

#include "SkerrowKit/Paired/Crypto.h"
#include "SkerrowKit/Paired/MessageFields.h"
#include "SkerrowKit/Paired/PairingKeys.h"
#include "SkerrowKit/Paired/PairingProtocol.h"
#include "SkerrowKit/Paired/SecureChannel.h"
#include "SkerrowKit/Paired/X25519PrivateKey.h"
#include "SkerrowKit/Support/Base64.h"

#include <nlohmann/json.hpp>

namespace skerrow {
namespace {

using test::wireErrorOf;
using Direction = SecureChannel::Direction;

struct Exchange {
    X25519PrivateKey viewer = X25519PrivateKey::generate();
    X25519PrivateKey host = X25519PrivateKey::generate();
    PairingProtocol::Transcript t;
    Exchange()
    {
        t.viewerID = "viewer-id";
        t.hostID = "host-id";
        t.viewerPub = viewer.publicKey();
        t.viewerNonce = Crypto::randomBytes(32);
        t.hostPub = host.publicKey();
        t.hostNonce = Crypto::randomBytes(32);
        // Set last, because it is computed from the viewer's key and nonce above. A test that
        // changes either one must recompute it, or derive refuses the transcript.
        t.commit = PairingProtocol::commitment(t.viewerPub, t.viewerNonce);
    }
};

TEST(PairingKeysTest, NormalizedKeepsSixAsciiDigitsOnly)
{
    struct Case {
        const char* typed;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {" 12 34\n56 ", "123456"},
        {"\t123456", "123456"},
        {"12\u00a03456", "123456"},
        {"12345", std::nullopt},
        {"1234567", std::nullopt},
        {"12a456", std::nullopt},
        {"\uff11\uff12\uff13\uff14\uff15\uff16", std::nullopt},
        {"", std::nullopt},
        {"١٢٣٤٥٦", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(PairingKeys::normalized(c.typed), c.expected) << c.typed;
}

TEST(PairingProtocolTest, CodesMatchOnlyTheSameSixDigits)
{
    EXPECT_TRUE(PairingProtocol::codesMatch(" 04 21 7 3", "042173"));
    EXPECT_FALSE(PairingProtocol::codesMatch("042174", "042173"));
    EXPECT_FALSE(PairingProtocol::codesMatch("", "042173"));
    // Equal strings are not enough: five digits fail even against themselves.
    EXPECT_FALSE(PairingProtocol::codesMatch("04217", "04217"));
}

TEST(PairingProtocolTest, BothSidesAgreeAndCodesKeepLeadingZeros)
{
    bool sawLeadingZero = false;
    // With evenly spread codes, sixty exchanges without a leading zero have a chance of 0.9^60,
    // about 0.2 percent. Fewer rounds would make the last check fail by chance more often.
    for (int i = 0; i < 60; ++i) {
        Exchange run;
        const auto v = PairingProtocol::derive(run.viewer, run.t.hostPub, run.t);
        const auto h = PairingProtocol::derive(run.host, run.t.viewerPub, run.t);
        EXPECT_EQ(v.key, h.key);
        EXPECT_EQ(v.code, h.code);
        ASSERT_EQ(v.code.size(), 6u);
        EXPECT_TRUE(PairingKeys::normalized(v.code));
        sawLeadingZero |= v.code[0] == '0';
    }
    // One code in ten starts with a zero; sixty runs without one would mean the zeros are dropped.
    EXPECT_TRUE(sawLeadingZero);
}

TEST(PairingProtocolTest, AnyTranscriptChangeMovesTheCodeAndBreaksConfirmationButNotTheKey)
{
    Exchange run;
    const auto base = PairingProtocol::derive(run.viewer, run.t.hostPub, run.t);
    const auto mac = PairingProtocol::confirm(base.key, PairingProtocol::viewerConfirmLabel, run.t);
    EXPECT_TRUE(PairingProtocol::checkConfirm(mac, base.key, PairingProtocol::viewerConfirmLabel, run.t));
    // The label is part of the MAC, so the viewer's confirmation cannot be sent back as the
    // host's.
    EXPECT_FALSE(PairingProtocol::checkConfirm(mac, base.key, PairingProtocol::hostConfirmLabel, run.t));

    auto changed = run.t;
    // One letter differs and the length stays the same. The key must survive this, since the
    // changed transcript has to show in the code and the confirmation alone.
    changed.hostID = "host-ie";
    const auto other = PairingProtocol::derive(run.viewer, run.t.hostPub, changed);
    EXPECT_EQ(other.key, base.key);
    EXPECT_NE(other.code, base.code);
    EXPECT_FALSE(PairingProtocol::checkConfirm(mac, base.key, PairingProtocol::viewerConfirmLabel, changed));
    // A MAC of the wrong length gives false, not an exception.
    EXPECT_FALSE(PairingProtocol::checkConfirm(Bytes(31, 0), base.key, PairingProtocol::viewerConfirmLabel, run.t));
}

TEST(PairingProtocolTest, DeriveRefusesABrokenCommitmentShortNoncesAndBadKeys)
{
    Exchange run;
    auto wrongCommit = run.t;
    // The commitment still covers the old nonce, so one flipped bit is enough for a refusal.
    wrongCommit.viewerNonce[0] ^= 1;
    EXPECT_EQ(wireErrorOf([&] { PairingProtocol::derive(run.host, run.t.viewerPub, wrongCommit); }), WireError::badMAC);

    auto shortNonce = run.t;
    shortNonce.viewerNonce.resize(31);
    // Recomputed so that the commitment matches again and only the 31-byte length is left to
    // refuse.
    shortNonce.commit = PairingProtocol::commitment(shortNonce.viewerPub, shortNonce.viewerNonce);
    EXPECT_EQ(wireErrorOf([&] { PairingProtocol::derive(run.host, run.t.viewerPub, shortNonce); }), WireError::badMAC);

    EXPECT_THROW(PairingProtocol::derive(run.host, Bytes(32, 0), run.t), Crypto::Error);
}

TEST(PairingProtocolTest, UnwrapRefusesShortOrForeignWraps)
{
    Exchange run;
    const auto key = PairingProtocol::derive(run.host, run.t.viewerPub, run.t).key;
    const auto wrap = PairingProtocol::wrap(Bytes(32, 7), key, run.t);
    // 32 bytes of content plus 28 of overhead. The 27-byte slice below is one short of that
    // overhead, so it could not hold even an empty content.
    EXPECT_EQ(wrap.size(), 60u);
    EXPECT_EQ(PairingProtocol::unwrap(wrap, key, run.t), Bytes(32, 7));
    auto other = run.t;
    other.viewerID += "x";
    EXPECT_EQ(wireErrorOf([&] { PairingProtocol::unwrap(wrap, key, other); }), WireError::badMAC);
    EXPECT_EQ(wireErrorOf([&] { PairingProtocol::unwrap(Bytes(wrap.begin(), wrap.begin() + 27), key, run.t); }),
              WireError::badMAC);
    EXPECT_NE(PairingProtocol::wrap(Bytes(32, 7), key, run.t), wrap) << "a fresh nonce every time";
}

// Rewrites one field of a sealed envelope and leaves the rest as sealed. The parsed object is
// dereferenced unchecked, so the envelope passed in must parse.
Bytes envelopeWith(const Bytes& envelope, const char* key, nlohmann::json value)
{
    auto o = *MessageFields::object(envelope);
    o[key] = std::move(value);
    return MessageFields::encode(o);
}

TEST(SecureChannelTest, SealsBothWaysWithRisingCounters)
{
    const Bytes key = Crypto::randomBytes(32);
    // Both ends share the key, and each is given the direction in which it sends; it opens frames
    // of the opposite one.
    SecureChannel host(key, Direction::ownerToViewer), viewer(key, Direction::viewerToOwner);
    const auto first = host.seal(bytesOf("snapshot"));
    const auto second = host.seal(bytesOf("snapshot"));
    EXPECT_NE(first, second);
    EXPECT_EQ(MessageFields::object(first)->at("s"), 1);
    EXPECT_EQ(MessageFields::object(second)->at("s"), 2);
    EXPECT_EQ(viewer.open(first), bytesOf("snapshot"));
    EXPECT_EQ(viewer.open(second), bytesOf("snapshot"));
    EXPECT_EQ(host.open(viewer.seal(bytesOf("ready"))), bytesOf("ready"));
    // The ciphertext field is the plaintext plus the tag.
    EXPECT_EQ(Base64::decode(MessageFields::object(viewer.seal(Bytes(10)))->at("c").get<std::string>())->size(), 26u);
}

TEST(SecureChannelTest, RefusesReplaysReorderingOwnFramesAndTampering)
{
    const Bytes key = Crypto::randomBytes(32);
    SecureChannel host(key, Direction::ownerToViewer), viewer(key, Direction::viewerToOwner);
    std::vector<Bytes> sealed;
    // Counters start at 1, so sealed[i] carries counter i + 1.
    for (int i = 0; i < 7; ++i) sealed.push_back(host.seal(bytesOf("m" + std::to_string(i + 1))));

    EXPECT_EQ(viewer.open(sealed[0]), bytesOf("m1"));
    EXPECT_EQ(wireErrorOf([&] { viewer.open(sealed[0]); }), WireError::replay);
    // Gaps are accepted: the counter may jump from 1 to 3 to 7. After 7, the unseen frame with
    // counter 5 is refused all the same, because only a higher counter than the last one passes.
    EXPECT_EQ(viewer.open(sealed[2]), bytesOf("m3"));
    EXPECT_EQ(viewer.open(sealed[6]), bytesOf("m7"));
    EXPECT_EQ(wireErrorOf([&] { viewer.open(sealed[4]); }), WireError::replay);
    EXPECT_EQ(viewer.lastReceived(), 7u);

    EXPECT_EQ(wireErrorOf([&] { host.open(sealed[1]); }), WireError::badMAC) << "a host cannot open its own frames";

    const auto c = MessageFields::object(sealed[1])->at("c").get<std::string>();
    auto tampered = *Base64::decode(c);
    tampered[0] ^= 0x80;
    // A new channel is needed here: viewer has already received 7 and would report a replay for
    // counter 2 before showing what the altered frame does.
    SecureChannel fresh(key, Direction::viewerToOwner);
    EXPECT_EQ(wireErrorOf([&] { fresh.open(envelopeWith(sealed[1], "c", Base64::encode(tampered))); }),
              WireError::badMAC);
    EXPECT_EQ(wireErrorOf([&] { fresh.open(envelopeWith(sealed[1], "s", 3)); }), WireError::badMAC)
        << "the counter is bound into the frame";
    // A refused frame must not move the counter. Had the forged 3 been recorded, the genuine frame
    // 2 would now count as a replay.
    EXPECT_EQ(fresh.lastReceived(), 0u);
    EXPECT_EQ(fresh.open(sealed[1]), bytesOf("m2"));
}

TEST(SecureChannelTest, OpenReportsErrorsInPriorityOrder)
{
    const Bytes key = Crypto::randomBytes(32);
    SecureChannel host(key, Direction::ownerToViewer), viewer(key, Direction::viewerToOwner);
    const auto good = host.seal(bytesOf("x"));
    struct Case {
        Bytes envelope;
        WireError expected;
    };
    // Several entries break more than one rule, which is what fixes the order: the run of braces
    // is no JSON either, yet its size is reported first. A version of 2.0 is malformed, not a
    // different version, and 15 bytes of ciphertext are one short of the 16-byte tag but still
    // give badMAC.
    const Case cases[] = {
        {Bytes(32769, '{'), WireError::oversized},
        {bytesOf("[1]"), WireError::malformed},
        {bytesOf("{\"v\":2,\"s\":-1,\"c\":\"\"}"), WireError::malformed},
        {bytesOf("{\"v\":2.0,\"s\":1,\"c\":\"AAAA\"}"), WireError::malformed},
        {bytesOf("{\"v\":2,\"s\":1,\"c\":\"A A=\"}"), WireError::malformed},
        {envelopeWith(good, "v", 3), WireError::unsupportedVersion},
        {envelopeWith(good, "c", Base64::encode(Bytes(15, 1))), WireError::badMAC},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wireErrorOf([&] { viewer.open(c.envelope); }), c.expected) << textOf(c.envelope).substr(0, 40);
    EXPECT_EQ(viewer.open(good), bytesOf("x"));
}

TEST(SecureChannelTest, SealRefusesAnEnvelopePastTheCapAndUsesUpTheCounter)
{
    SecureChannel host(Crypto::randomBytes(32), Direction::ownerToViewer);
    // Base64 turns 30000 bytes plus the tag into 40024 characters, past the cap. The 24000 bytes
    // below become 32024 and leave room for the other fields.
    EXPECT_EQ(wireErrorOf([&] { host.seal(Bytes(30000, 'a')); }), WireError::oversized);
    EXPECT_EQ(host.sendCounter(), 1u);
    // The refused seal spent counter 1, so this frame carries 2; the receiver accepts such a gap.
    EXPECT_EQ(MessageFields::object(host.seal(Bytes(24000, 'a')))->at("s"), 2);
}

}  // namespace
}  // namespace skerrow
