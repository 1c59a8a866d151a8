/*
 * Fills a table of pointers to libcrypto functions at run time, so that callers reach OpenSSL
 * through the table and not through direct calls. `get` runs `load` once and keeps both the table
 * and the error text for the life of the process. A failed load is kept as well: later calls throw
 * the same text again and do not retry.
 */
#include "SkerrowKit/Paired/CryptoLibrary.h"

#include "SkerrowKit/Paired/Crypto.h"
#include "SkerrowKit/Support/SharedLibrary.h"

namespace skerrow {
namespace {

struct Loaded {
    CryptoLibrary functions;
    std::string error;
};

Loaded load()
{
    SharedLibrary library(CryptoLibrary::soname);
    CryptoLibrary f;
    // The compiler cannot check the symbol text against the member: a wrong name would call some
    // other function through this member's type. A new member needs its line here, or it stays
    // null without an error.
    library.bind(f.Digest, "EVP_Digest");
    library.bind(f.sha256, "EVP_sha256");
    library.bind(f.Q_mac, "EVP_Q_mac");
    library.bind(f.KDF_fetch, "EVP_KDF_fetch");
    library.bind(f.KDF_free, "EVP_KDF_free");
    library.bind(f.KDF_CTX_new, "EVP_KDF_CTX_new");
    library.bind(f.KDF_CTX_free, "EVP_KDF_CTX_free");
    library.bind(f.KDF_derive, "EVP_KDF_derive");
    library.bind(f.PARAM_construct_utf8_string, "OSSL_PARAM_construct_utf8_string");
    library.bind(f.PARAM_construct_octet_string, "OSSL_PARAM_construct_octet_string");
    library.bind(f.PARAM_construct_end, "OSSL_PARAM_construct_end");
    library.bind(f.CIPHER_CTX_new, "EVP_CIPHER_CTX_new");
    library.bind(f.CIPHER_CTX_free, "EVP_CIPHER_CTX_free");
    library.bind(f.CIPHER_CTX_ctrl, "EVP_CIPHER_CTX_ctrl");
    library.bind(f.chacha20_poly1305, "EVP_chacha20_poly1305");
    library.bind(f.EncryptInit_ex, "EVP_EncryptInit_ex");
    library.bind(f.EncryptUpdate, "EVP_EncryptUpdate");
    library.bind(f.EncryptFinal_ex, "EVP_EncryptFinal_ex");
    library.bind(f.DecryptInit_ex, "EVP_DecryptInit_ex");
    library.bind(f.DecryptUpdate, "EVP_DecryptUpdate");
    library.bind(f.DecryptFinal_ex, "EVP_DecryptFinal_ex");
    library.bind(f.cleanse, "OPENSSL_cleanse");
    library.bind(f.memcmp_constant_time, "CRYPTO_memcmp");
    library.bind(f.random_bytes, "RAND_bytes");
    library.bind(f.PKEY_Q_keygen, "EVP_PKEY_Q_keygen");
    library.bind(f.PKEY_free, "EVP_PKEY_free");
    library.bind(f.PKEY_new_raw_private_key, "EVP_PKEY_new_raw_private_key");
    library.bind(f.PKEY_new_raw_public_key, "EVP_PKEY_new_raw_public_key");
    library.bind(f.PKEY_get_raw_public_key, "EVP_PKEY_get_raw_public_key");
    library.bind(f.PKEY_CTX_new, "EVP_PKEY_CTX_new");
    library.bind(f.PKEY_CTX_free, "EVP_PKEY_CTX_free");
    library.bind(f.PKEY_derive_init, "EVP_PKEY_derive_init");
    library.bind(f.PKEY_derive_set_peer, "EVP_PKEY_derive_set_peer");
    library.bind(f.PKEY_derive, "EVP_PKEY_derive");
    // The binds are not checked one by one; the error is read once, after the last of them.
    return {f, library.error()};
}

}  // namespace

const CryptoLibrary& CryptoLibrary::get()
{
    // A function-local static is initialised by one thread while others wait, so no lock is needed
    // here.
    static const Loaded loaded = load();
    if (!loaded.error.empty()) throw Crypto::Error(loaded.error);
    return loaded.functions;
}

}  // namespace skerrow
