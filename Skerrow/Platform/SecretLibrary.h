#pragma once

#include <libsecret/secret.h>

#include <string>

namespace skerrow {

/// The functions of libsecret that `LibsecretStore` calls, loaded at the first use of the keyring: a start reads
/// no secret until a feature that keeps one (pairing, an account) asks.
struct SecretLibrary {
    static constexpr const char* soname = "libsecret-1.so.0";

    decltype(&secret_service_get_type) service_get_type = nullptr;
    decltype(&secret_service_open_sync) service_open_sync = nullptr;
    decltype(&secret_service_search_sync) service_search_sync = nullptr;
    decltype(&secret_attributes_build) attributes_build = nullptr;
    decltype(&secret_item_get_locked) item_get_locked = nullptr;
    decltype(&secret_item_get_secret) item_get_secret = nullptr;
    decltype(&secret_item_set_secret_sync) item_set_secret_sync = nullptr;
    decltype(&secret_item_create_sync) item_create_sync = nullptr;
    decltype(&secret_item_delete_sync) item_delete_sync = nullptr;
    decltype(&secret_value_new) value_new = nullptr;
    decltype(&secret_value_get) value_get = nullptr;
    decltype(&secret_value_unref) value_unref = nullptr;
    decltype(&secret_collection_for_alias_sync) collection_for_alias_sync = nullptr;
    decltype(&secret_collection_get_locked) collection_get_locked = nullptr;
    /// Empty when every function above was found; else why the keyring cannot be reached.
    std::string error;

    /// Loaded once, on the first call, from any thread.
    static const SecretLibrary& get();
};

}  // namespace skerrow
