#pragma once

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include <string>

namespace skerrow {

/// The functions of OpenSSL's libcrypto that pairing calls, loaded when a machine first pairs or shares: a large
/// library that most starts never call.
struct CryptoLibrary {
    static constexpr const char* soname = "libcrypto.so.3";

    decltype(&EVP_Digest) Digest = nullptr;
    decltype(&EVP_sha256) sha256 = nullptr;
    decltype(&EVP_Q_mac) Q_mac = nullptr;
    decltype(&EVP_KDF_fetch) KDF_fetch = nullptr;
    decltype(&EVP_KDF_free) KDF_free = nullptr;
    decltype(&EVP_KDF_CTX_new) KDF_CTX_new = nullptr;
    decltype(&EVP_KDF_CTX_free) KDF_CTX_free = nullptr;
    decltype(&EVP_KDF_derive) KDF_derive = nullptr;
    decltype(&OSSL_PARAM_construct_utf8_string) PARAM_construct_utf8_string = nullptr;
    decltype(&OSSL_PARAM_construct_octet_string) PARAM_construct_octet_string = nullptr;
    decltype(&OSSL_PARAM_construct_end) PARAM_construct_end = nullptr;
    decltype(&EVP_CIPHER_CTX_new) CIPHER_CTX_new = nullptr;
    decltype(&EVP_CIPHER_CTX_free) CIPHER_CTX_free = nullptr;
    decltype(&EVP_CIPHER_CTX_ctrl) CIPHER_CTX_ctrl = nullptr;
    decltype(&EVP_chacha20_poly1305) chacha20_poly1305 = nullptr;
    decltype(&EVP_EncryptInit_ex) EncryptInit_ex = nullptr;
    decltype(&EVP_EncryptUpdate) EncryptUpdate = nullptr;
    decltype(&EVP_EncryptFinal_ex) EncryptFinal_ex = nullptr;
    decltype(&EVP_DecryptInit_ex) DecryptInit_ex = nullptr;
    decltype(&EVP_DecryptUpdate) DecryptUpdate = nullptr;
    decltype(&EVP_DecryptFinal_ex) DecryptFinal_ex = nullptr;
    decltype(&OPENSSL_cleanse) cleanse = nullptr;
    decltype(&CRYPTO_memcmp) memcmp_constant_time = nullptr;
    decltype(&RAND_bytes) random_bytes = nullptr;
    decltype(&EVP_PKEY_Q_keygen) PKEY_Q_keygen = nullptr;
    decltype(&EVP_PKEY_free) PKEY_free = nullptr;
    decltype(&EVP_PKEY_new_raw_private_key) PKEY_new_raw_private_key = nullptr;
    decltype(&EVP_PKEY_new_raw_public_key) PKEY_new_raw_public_key = nullptr;
    decltype(&EVP_PKEY_get_raw_public_key) PKEY_get_raw_public_key = nullptr;
    decltype(&EVP_PKEY_CTX_new) PKEY_CTX_new = nullptr;
    decltype(&EVP_PKEY_CTX_free) PKEY_CTX_free = nullptr;
    decltype(&EVP_PKEY_derive_init) PKEY_derive_init = nullptr;
    decltype(&EVP_PKEY_derive_set_peer) PKEY_derive_set_peer = nullptr;
    decltype(&EVP_PKEY_derive) PKEY_derive = nullptr;

    /// Loaded once, on the first call, from any thread; throws `Crypto::Error`, saying what is missing, when the
    /// library or one of these functions is not there.
    static const CryptoLibrary& get();
};

}  // namespace skerrow
