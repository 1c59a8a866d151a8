/*
 * Provides hashing, key derivation, authenticated encryption, random bytes and X25519 key
 * agreement on top of OpenSSL, whose functions are reached through the table from
 * CryptoLibrary::get(). A failed OpenSSL call throws Crypto::Error, except in open, which returns
 * nothing instead. OpenSSL objects are handed to smart pointers right after creation, so an early
 * return or a throw still frees them.
 */
#include "SkerrowKit/Paired/Crypto.h"

#include "SkerrowKit/Paired/CryptoLibrary.h"
#include "SkerrowKit/Paired/X25519PrivateKey.h"

#include <openssl/core_names.h>

#include <climits>
#include <cstdio>
#include <memory>

namespace skerrow {

std::string hexOf(const Bytes& bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const auto b : bytes) {
        // The high four bits come first: 0x4f gives 4, then f.
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

Bytes joined(const Bytes& a, const Bytes& b)
{
    Bytes out(a);
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

namespace Crypto {
namespace {

// These deleters free through the same library table that created the objects. A unique_ptr skips
// its deleter when it holds null, so a failed creation needs no cleanup.
struct CipherFree {
    void operator()(EVP_CIPHER_CTX* c) const { CryptoLibrary::get().CIPHER_CTX_free(c); }
};
struct KdfFree {
    void operator()(EVP_KDF* k) const { CryptoLibrary::get().KDF_free(k); }
};
struct KdfCtxFree {
    void operator()(EVP_KDF_CTX* k) const { CryptoLibrary::get().KDF_CTX_free(k); }
};
struct PkeyCtxFree {
    void operator()(EVP_PKEY_CTX* c) const { CryptoLibrary::get().PKEY_CTX_free(c); }
};

// OpenSSL's update and random calls take int lengths; a size above INT_MAX throws here instead of
// changing value in the cast.
int intLength(std::size_t n)
{
    if (n > static_cast<std::size_t>(INT_MAX)) throw Error("input too long");
    return static_cast<int>(n);
}

// OpenSSL wants a non-null pointer even for empty input.
const unsigned char* dataOf(const Bytes& b)
{
    static const unsigned char empty = 0;
    return b.empty() ? &empty : b.data();
}

}  // namespace

Bytes sha256(const Bytes& data)
{
    const CryptoLibrary& ssl = CryptoLibrary::get();
    Bytes out(32);
    unsigned int length = 0;
    if (ssl.Digest(dataOf(data), data.size(), out.data(), &length, ssl.sha256(), nullptr) != 1 || length != 32)
        throw Error("sha256");
    return out;
}

Bytes hmacSha256(const Bytes& key, const Bytes& message)
{
    const CryptoLibrary& ssl = CryptoLibrary::get();
    Bytes out(32);
    std::size_t length = 0;
    // Q_mac returns a pointer to the output, or null on failure, hence the test for null rather
    // than for 1.
    if (!ssl.Q_mac(nullptr, "HMAC", nullptr, "SHA256", nullptr, dataOf(key), key.size(), dataOf(message),
                   message.size(), out.data(), out.size(), &length) ||
        length != 32)
        throw Error("hmac");
    return out;
}

Bytes hkdfSha256(const Bytes& inputKey, const Bytes& salt, const Bytes& info, std::size_t length)
{
    const CryptoLibrary& ssl = CryptoLibrary::get();
    std::unique_ptr<EVP_KDF, KdfFree> kdf(ssl.KDF_fetch(nullptr, "HKDF", nullptr));
    if (!kdf) throw Error("hkdf fetch");
    std::unique_ptr<EVP_KDF_CTX, KdfCtxFree> ctx(ssl.KDF_CTX_new(kdf.get()));
    if (!ctx) throw Error("hkdf context");
    char digest[] = "SHA256";
    // Room for digest, key, salt, info and the end marker. The entries hold pointers, not copies,
    // so digest and the three inputs must stay alive until KDF_derive returns. Counting with n
    // leaves no gap when the salt is left out.
    OSSL_PARAM params[5];
    int n = 0;
    params[n++] = ssl.PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0);
    params[n++] = ssl.PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, const_cast<unsigned char*>(dataOf(inputKey)),
                                                   inputKey.size());
    // An empty salt is left out: HKDF then uses HashLen zero bytes, as RFC 5869 says.
    if (!salt.empty())
        params[n++] = ssl.PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, const_cast<unsigned char*>(salt.data()),
                                                       salt.size());
    params[n++] = ssl.PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, const_cast<unsigned char*>(dataOf(info)),
                                                   info.size());
    params[n] = ssl.PARAM_construct_end();
    Bytes out(length);
    // HKDF with SHA-256 yields at most 255 * 32 = 8160 bytes; a longer request fails here and
    // throws.
    if (ssl.KDF_derive(ctx.get(), out.data(), out.size(), params) != 1) throw Error("hkdf derive");
    return out;
}

// The result is the ciphertext, as long as the plaintext, followed by the tag, which is the layout
// open takes apart. The caller must never use a nonce twice with the same key, since that breaks
// both secrecy and authentication.
Bytes seal(const Bytes& key, const Bytes& nonce, const Bytes& aad, const Bytes& plaintext)
{
    const CryptoLibrary& ssl = CryptoLibrary::get();
    if (key.size() != 32 || nonce.size() != nonceLength) throw Error("chacha20-poly1305 key or nonce size");
    std::unique_ptr<EVP_CIPHER_CTX, CipherFree> c(ssl.CIPHER_CTX_new());
    if (!c) throw Error("cipher context");
    int l = 0;
    Bytes out(plaintext.size() + tagLength);
    // The cipher is chosen first, then the nonce length, and only then are key and nonce given,
    // because the length has to be settled before the nonce is read.
    if (ssl.EncryptInit_ex(c.get(), ssl.chacha20_poly1305(), nullptr, nullptr, nullptr) != 1 ||
        ssl.CIPHER_CTX_ctrl(c.get(), EVP_CTRL_AEAD_SET_IVLEN, 12, nullptr) != 1 ||
        ssl.EncryptInit_ex(c.get(), nullptr, nullptr, key.data(), nonce.data()) != 1)
        throw Error("seal init");
    // A null output buffer marks the input as associated data: covered by the tag but not
    // encrypted. It has to go in before the plaintext.
    if (!aad.empty() && ssl.EncryptUpdate(c.get(), nullptr, &l, aad.data(), intLength(aad.size())) != 1)
        throw Error("seal aad");
    int written = 0;
    // An empty plaintext is valid: the result is then just the tag, which still authenticates the
    // associated data.
    if (!plaintext.empty()) {
        if (ssl.EncryptUpdate(c.get(), out.data(), &l, plaintext.data(), intLength(plaintext.size())) != 1)
            throw Error("seal");
        written = l;
    }
    // The final call completes the tag, so it must come before the tag is fetched.
    if (ssl.EncryptFinal_ex(c.get(), out.data() + written, &l) != 1) throw Error("seal final");
    if (ssl.CIPHER_CTX_ctrl(c.get(), EVP_CTRL_AEAD_GET_TAG, static_cast<int>(tagLength),
                            out.data() + plaintext.size()) != 1)
        throw Error("seal tag");
    return out;
}

// Wrong sizes, an OpenSSL failure and a tag that does not match all give the same empty result, so
// a caller cannot tell them apart. The key, nonce and associated data must equal those given to
// seal.
std::optional<Bytes> open(const Bytes& key, const Bytes& nonce, const Bytes& aad, const Bytes& ciphertextAndTag)
{
    const CryptoLibrary& ssl = CryptoLibrary::get();
    if (key.size() != 32 || nonce.size() != nonceLength || ciphertextAndTag.size() < tagLength) return std::nullopt;
    // The size check above keeps this subtraction from wrapping around; n is 0 for a sealed empty
    // message.
    const std::size_t n = ciphertextAndTag.size() - tagLength;
    std::unique_ptr<EVP_CIPHER_CTX, CipherFree> c(ssl.CIPHER_CTX_new());
    if (!c) return std::nullopt;
    int l = 0;
    Bytes out(n);
    Bytes tag(ciphertextAndTag.begin() + static_cast<std::ptrdiff_t>(n), ciphertextAndTag.end());
    if (ssl.DecryptInit_ex(c.get(), ssl.chacha20_poly1305(), nullptr, nullptr, nullptr) != 1 ||
        ssl.CIPHER_CTX_ctrl(c.get(), EVP_CTRL_AEAD_SET_IVLEN, 12, nullptr) != 1 ||
        ssl.DecryptInit_ex(c.get(), nullptr, nullptr, key.data(), nonce.data()) != 1)
        return std::nullopt;
    if (!aad.empty() && ssl.DecryptUpdate(c.get(), nullptr, &l, aad.data(), static_cast<int>(aad.size())) != 1)
        return std::nullopt;
    int written = 0;
    if (n > 0) {
        if (ssl.DecryptUpdate(c.get(), out.data(), &l, ciphertextAndTag.data(), static_cast<int>(n)) != 1)
            return std::nullopt;
        written = l;
    }
    // The expected tag must be set before the final call, which does the comparison.
    if (ssl.CIPHER_CTX_ctrl(c.get(), EVP_CTRL_AEAD_SET_TAG, static_cast<int>(tagLength), tag.data()) != 1)
        return std::nullopt;
    // The plaintext is handed out only once the tag checked.
    if (ssl.DecryptFinal_ex(c.get(), out.data() + written, &l) <= 0) {
        // DecryptUpdate has already written unverified plaintext into the buffer, so it is wiped
        // before the memory is released.
        ssl.cleanse(out.data(), out.size());
        return std::nullopt;
    }
    return out;
}

// The time taken does not depend on where the contents differ, which suits comparing secrets such
// as MACs. Differing lengths return at once, so the length itself is not hidden.
bool constantTimeEqual(const Bytes& a, const Bytes& b)
{
    const CryptoLibrary& ssl = CryptoLibrary::get();
    if (a.size() != b.size()) return false;
    if (a.empty()) return true;
    return ssl.memcmp_constant_time(a.data(), b.data(), a.size()) == 0;
}

Bytes randomBytes(std::size_t count)
{
    const CryptoLibrary& ssl = CryptoLibrary::get();
    Bytes out(count);
    if (count > 0 && ssl.random_bytes(out.data(), intLength(count)) != 1) throw Error("random source");
    return out;
}

}  // namespace Crypto

X25519PrivateKey X25519PrivateKey::generate()
{
    const CryptoLibrary& ssl = CryptoLibrary::get();
    EVP_PKEY* key = ssl.PKEY_Q_keygen(nullptr, nullptr, "X25519");
    if (!key) throw Crypto::Error("x25519 keygen");
    // The shared_ptr takes ownership of the key and releases it with the library's own free
    // function.
    return X25519PrivateKey(std::shared_ptr<evp_pkey_st>(key, ssl.PKEY_free));
}

X25519PrivateKey X25519PrivateKey::fromRaw(const Bytes& raw)
{
    const CryptoLibrary& ssl = CryptoLibrary::get();
    // A wrong length becomes null, so it ends in the same throw as a key OpenSSL refuses.
    EVP_PKEY* key = raw.size() == 32 ? ssl.PKEY_new_raw_private_key(EVP_PKEY_X25519, nullptr, raw.data(), 32) : nullptr;
    if (!key) throw Crypto::Error("x25519 private key");
    return X25519PrivateKey(std::shared_ptr<evp_pkey_st>(key, ssl.PKEY_free));
}

Bytes X25519PrivateKey::publicKey() const
{
    const CryptoLibrary& ssl = CryptoLibrary::get();
    Bytes out(32);
    // Goes in as the buffer's capacity and comes back as the number of bytes written.
    std::size_t length = out.size();
    if (ssl.PKEY_get_raw_public_key(m_key.get(), out.data(), &length) != 1 || length != 32)
        throw Crypto::Error("x25519 public key");
    return out;
}

// Both sides get the same 32 bytes from their own private key and the other's public key. The raw
// result is not uniformly random, so derive keys from it, for example with hkdfSha256, rather than
// using it directly.
Bytes X25519PrivateKey::sharedSecret(const Bytes& peerPublic) const
{
    const CryptoLibrary& ssl = CryptoLibrary::get();
    EVP_PKEY* raw = peerPublic.size() == 32
                        ? ssl.PKEY_new_raw_public_key(EVP_PKEY_X25519, nullptr, peerPublic.data(), 32)
                        : nullptr;
    if (!raw) throw Crypto::Error("x25519 peer key");
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> peer(raw, ssl.PKEY_free);
    std::unique_ptr<EVP_PKEY_CTX, Crypto::PkeyCtxFree> ctx(ssl.PKEY_CTX_new(m_key.get(), nullptr));
    Bytes out(32);
    std::size_t length = out.size();
    // The context is tested first, so the later calls never receive null; the peer can only be set
    // after the derivation is initialised.
    if (!ctx || ssl.PKEY_derive_init(ctx.get()) != 1 || ssl.PKEY_derive_set_peer(ctx.get(), peer.get()) != 1 ||
        ssl.PKEY_derive(ctx.get(), out.data(), &length) != 1 || length != 32)
        throw Crypto::Error("x25519 agreement");
    return out;
}

}  // namespace skerrow
