/*
 * Checks the cryptography behind pairing in two layers. The primitives (HKDF, X25519,
 * ChaCha20-Poly1305) are held against published RFC vectors. Then one whole pairing with fixed
 * keys and nonces is run from commitment to sealed messages, and its values are compared with
 * those of a separate Python script, so a mistake shared by both ends of our own code still shows.
 * That last test runs as a chain in which each step feeds the next, so the first mismatch is the
 * one to look at.
 */
#include "PairedTestSupport.h"

#include "SkerrowKit/Paired/Crypto.h"
#include "SkerrowKit/Paired/MessageFields.h"
#include "SkerrowKit/Paired/PairingKeys.h"
#include "SkerrowKit/Paired/PairingProtocol.h"
#include "SkerrowKit/Paired/SecureChannel.h"
#include "SkerrowKit/Paired/X25519PrivateKey.h"
#include "SkerrowKit/Support/Json.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace skerrow {
namespace {

using test::hex;

TEST(CryptoTest, HkdfGivesTheRfc5869Answers)
{
    // SHA-256 yields 32 bytes a block, so asking for 42 makes the expansion run a second round and
    // cut it to 10 bytes; a length up to 32 would leave that path untested.
    EXPECT_EQ(
        hexOf(Crypto::hkdfSha256(Bytes(22, 0x0b), hex("000102030405060708090a0b0c"), hex("f0f1f2f3f4f5f6f7f8f9"), 42)),
        "3cb25f25faacd57a90434f64d0362f2a2d2d0a90cf1a5a4c5db02d56ecc4c5bf34007208d5b887185865");
    // Case 3: no salt and no info; an empty salt is the same as HashLen zeros.
    EXPECT_EQ(hexOf(Crypto::hkdfSha256(Bytes(22, 0x0b), {}, {}, 42)),
              "8da4e775a563c18f715f802a063c5a31b8a11f5c5ee1879ec3454e5f3c738d2d9d201395faa4b61a96c8");
    // HMAC fills a key shorter than its block with zeros, which is why both salts end up as the
    // same key.
    EXPECT_EQ(Crypto::hkdfSha256(Bytes(22, 0x0b), {}, {}, 42),
              Crypto::hkdfSha256(Bytes(22, 0x0b), Bytes(32, 0), {}, 42));
}

TEST(CryptoTest, X25519GivesTheRfc7748AnswersAndRefusesBadPeers)
{
    const auto alice = X25519PrivateKey::fromRaw(
        hex("77076d0a7318a57d3c16c17251b26645df4c2f87ebc0992ab177fba51db92c2a"));
    const auto bob = X25519PrivateKey::fromRaw(hex("5dafade0eaed6963904de9d7bc9a6208e7f665b912b9747ce6c2049c571ebee6"));
    EXPECT_EQ(hexOf(alice.publicKey()), "8520f0098930a754748b7ddcb43ef75a0dbf3a0d26381af4eba4a98eaa9b4e6a");
    EXPECT_EQ(hexOf(bob.publicKey()), "de9edb7d7b7dc1b4d35b61c2ece435373f8343c85b78674dadfc7e146f882b4f");
    const auto shared = "4a5d9d5ba4ce2de1728e3bf480350f25e07e21c947d19e3376f09b3c1e161742";
    // Each side combines its own private key with the other's public key, and both must reach the
    // same secret.
    EXPECT_EQ(hexOf(alice.sharedSecret(bob.publicKey())), shared);
    EXPECT_EQ(hexOf(bob.sharedSecret(alice.publicKey())), shared);
    // A low-order point gives an all-zero secret, and a short key is no key.
    EXPECT_THROW(alice.sharedSecret(Bytes(32, 0)), Crypto::Error);
    EXPECT_THROW(alice.sharedSecret(Bytes(31, 9)), Crypto::Error);
    // The fixed keys above would not notice a generator that returns the same key each time; this
    // does.
    EXPECT_NE(X25519PrivateKey::generate().publicKey(), X25519PrivateKey::generate().publicKey());
}

TEST(CryptoTest, ChaChaPolyGivesTheRfc8439AnswerAndRefusesAnyChange)
{
    const Bytes key = hex("808182838485868788898a8b8c8d8e8f909192939495969798999a9b9c9d9e9f");
    const Bytes nonce = hex("070000004041424344454647");
    const Bytes aad = hex("50515253c0c1c2c3c4c5c6c7");
    const Bytes plain = bytesOf("Ladies and Gentlemen of the class of '99: If I could offer you only one tip for the "
                                "future, sunscreen would be it.");
    const Bytes sealed = Crypto::seal(key, nonce, aad, plain);
    // The sealed form is the ciphertext, as long as the plaintext, followed by a 16-byte tag. The
    // next two checks read its two ends in hex, two digits a byte, so 32 digits are the first 16
    // bytes and then the tag.
    ASSERT_EQ(sealed.size(), plain.size() + 16);
    EXPECT_EQ(hexOf(sealed).substr(0, 32), "d31a8d34648e60db7b86afbc53ef7ec2");
    EXPECT_EQ(hexOf(sealed).substr(sealed.size() * 2 - 32), "1ae10b594f09e26a7e902ecbd0600691");
    EXPECT_EQ(Crypto::open(key, nonce, aad, sealed), plain);

    // One changed bit is enough for a refusal, whether it lies in the ciphertext or in the
    // additional data, which is authenticated but not part of the sealed bytes. Here open answers
    // with a result that tests false, whereas sharedSecret throws.
    auto flipped = sealed;
    flipped[3] ^= 1;
    EXPECT_FALSE(Crypto::open(key, nonce, aad, flipped));
    auto otherData = aad;
    otherData[0] ^= 1;
    EXPECT_FALSE(Crypto::open(key, nonce, otherData, sealed));
    // At 15 bytes the input is shorter than the tag alone, so it has to be refused before the tag
    // is split off.
    EXPECT_FALSE(Crypto::open(key, nonce, aad, Bytes(15, 0)));
    // An empty plaintext still carries a tag.
    EXPECT_EQ(Crypto::open(key, nonce, {}, Crypto::seal(key, nonce, {}, {})), Bytes{});
}

/// What an independent script (python3-cryptography, nothing shared with our code) computes for fixed inputs.
nlohmann::json independentAnswers()
{
    const std::string command = std::string("python3 ") + PAIRED_VECTORS_SCRIPT;
    FILE* pipe = popen(command.c_str(), "r");
    // A pipe that cannot be opened and output that is not a JSON object both end as a null value,
    // which the caller's is_object check turns into a readable failure.
    if (!pipe) return {};
    std::string out;
    char buffer[4096];
    while (const auto n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
    return parseJSONObject(out).value_or(nlohmann::json());
}

TEST(CryptoTest, PairingMatchesTheIndependentScriptByteForByte)
{
    const auto expected = independentAnswers();
    ASSERT_TRUE(expected.is_object()) << "the vector script did not run (python3-cryptography installed?)";
    const auto str = [&](const char* key) { return expected.at(key).get<std::string>(); };

    const auto viewer = X25519PrivateKey::fromRaw(
        hex("77076d0a7318a57d3c16c17251b26645df4c2f87ebc0992ab177fba51db92c2a"));
    const auto host = X25519PrivateKey::fromRaw(
        hex("5dafade0eaed6963904de9d7bc9a6208e7f665b912b9747ce6c2049c571ebee6"));
    PairingProtocol::Transcript t;
    t.viewerID = "11111111-1111-1111-1111-111111111111";
    t.hostID = "22222222-2222-2222-2222-222222222222";
    t.viewerPub = viewer.publicKey();
    t.viewerNonce = Bytes(32, 1);
    t.hostPub = host.publicKey();
    t.hostNonce = Bytes(32, 2);
    // Computed from the viewer's key and nonce, so it has to follow both assignments and come
    // before the transcript is first used.
    t.commit = PairingProtocol::commitment(t.viewerPub, t.viewerNonce);

    EXPECT_EQ(hexOf(t.commit), str("commit"));
    EXPECT_EQ(t.bytes().size(), 277u);
    EXPECT_EQ(hexOf(t.bytes()), str("transcript"));
    // The two ends start from opposite private keys but the same transcript, so key and code must
    // agree. The code is checked once against the script and once against a literal.
    const auto onViewer = PairingProtocol::derive(viewer, t.hostPub, t);
    const auto onHost = PairingProtocol::derive(host, t.viewerPub, t);
    EXPECT_EQ(hexOf(onViewer.key), str("pairingKey"));
    EXPECT_EQ(onHost.key, onViewer.key);
    EXPECT_EQ(onViewer.code, str("code"));
    EXPECT_EQ(onHost.code, "643294");
    EXPECT_EQ(hexOf(PairingProtocol::confirm(onViewer.key, PairingProtocol::viewerConfirmLabel, t)), str("viewerMac"));
    EXPECT_EQ(hexOf(PairingProtocol::confirm(onViewer.key, PairingProtocol::hostConfirmLabel, t)), str("hostMac"));
    // Unwrapping is given no nonce, so the wrap carries it: 12 bytes of nonce, 32 of key and 16 of
    // tag make 60. The host's key wraps and the viewer's opens, which also proves that the two are
    // interchangeable.
    const auto wrap = PairingProtocol::wrap(Bytes(32, 3), onHost.key, t, Bytes(12, 9));
    EXPECT_EQ(wrap.size(), 60u);
    EXPECT_EQ(hexOf(wrap), str("wrap"));
    EXPECT_EQ(PairingProtocol::unwrap(wrap, onViewer.key, t), Bytes(32, 3));

    const auto connection = PairingKeys::connectionKey(Bytes(32, 3), Bytes(16, 4), Bytes(16, 5),
                                                       PairingKeys::sessionPurpose);
    EXPECT_EQ(hexOf(connection), str("connectionKey"));
    EXPECT_EQ(hexOf(SecureChannel::directionKey(connection, SecureChannel::Direction::ownerToViewer)),
              str("ownerToViewer"));
    EXPECT_EQ(hexOf(SecureChannel::directionKey(connection, SecureChannel::Direction::viewerToOwner)),
              str("viewerToOwner"));

    // Seals the same text seven times on one channel, because the counter in "s" starts at 1 and
    // must grow with each message. The script's answers for 1, 2 and 7 then show that the
    // ciphertext follows the counter.
    SecureChannel viewerSide(connection, SecureChannel::Direction::viewerToOwner);
    std::vector<std::string> sealed;
    for (int i = 1; i <= 7; ++i) {
        const auto envelope = MessageFields::object(viewerSide.seal(bytesOf("ready")));
        ASSERT_TRUE(envelope);
        EXPECT_EQ(envelope->at("s"), i);
        EXPECT_EQ(envelope->at("v"), 2);
        sealed.push_back(envelope->at("c").get<std::string>());
    }
    EXPECT_EQ(sealed[0], expected.at("readySealed").at("1"));
    EXPECT_EQ(sealed[0], "h5w2jFKZR/gYpOiFmCrHgN4UByzl");
    EXPECT_EQ(sealed[1], expected.at("readySealed").at("2"));
    EXPECT_EQ(sealed[6], expected.at("readySealed").at("7"));

    // The other direction has its own key and its own counter, so this is its first message
    // despite the seven above. The JSON is sealed as raw bytes, so its key order and spacing must
    // stay as the script has them.
    SecureChannel hostSide(connection, SecureChannel::Direction::ownerToViewer);
    const auto snapshot = MessageFields::object(hostSide.seal(bytesOf(R"({"sessions":[],"v":2})")));
    EXPECT_EQ(snapshot->at("c"), expected.at("snapshotSealed"));
}

}  // namespace
}  // namespace skerrow
