/*
 * Fills a table of libsecret function pointers by looking each one up by name in the library, and
 * keeps that table for the rest of the run. Callers check `error` before they call through a
 * pointer, since an entry that was not found may be null.
 */
#include "Skerrow/Platform/SecretLibrary.h"

#include "SkerrowKit/Support/SharedLibrary.h"

namespace skerrow {

const SecretLibrary& SecretLibrary::get()
{
    // The language runs this initialiser once, and other threads wait for it.
    static const SecretLibrary loaded = [] {
        SharedLibrary library(soname);
        SecretLibrary f;
        // The string must name the same function as the member's type: the compiler cannot compare
        // them.
        library.bind(f.service_get_type, "secret_service_get_type");
        library.bind(f.service_open_sync, "secret_service_open_sync");
        library.bind(f.service_search_sync, "secret_service_search_sync");
        library.bind(f.attributes_build, "secret_attributes_build");
        library.bind(f.item_get_locked, "secret_item_get_locked");
        library.bind(f.item_get_secret, "secret_item_get_secret");
        library.bind(f.item_set_secret_sync, "secret_item_set_secret_sync");
        library.bind(f.item_create_sync, "secret_item_create_sync");
        library.bind(f.item_delete_sync, "secret_item_delete_sync");
        library.bind(f.value_new, "secret_value_new");
        library.bind(f.value_get, "secret_value_get");
        library.bind(f.value_unref, "secret_value_unref");
        library.bind(f.collection_for_alias_sync, "secret_collection_for_alias_sync");
        library.bind(f.collection_get_locked, "secret_collection_get_locked");
        // Read after the last `bind`, so that it covers every lookup.
        f.error = library.error();
        return f;
    }();
    return loaded;
}

}  // namespace skerrow
