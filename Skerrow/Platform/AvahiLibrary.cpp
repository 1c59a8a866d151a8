/*
 * Looks up the Avahi client functions by name at run time and returns them as one table of typed
 * pointers. The table is filled on the first get() and shared from then on; its error string has
 * to be empty before a pointer is used.
 */
#include "Skerrow/Platform/AvahiLibrary.h"

#include "SkerrowKit/Support/SharedLibrary.h"

namespace skerrow {

const AvahiLibrary& AvahiLibrary::get()
{
    static const AvahiLibrary loaded = [] {
        // The client's dependencies answer too: the common library's functions are found through it.
        SharedLibrary library(soname);
        // The pointers are called long after the local library object is gone, so the library
        // itself has to stay loaded past the end of this block.
        AvahiLibrary f;
        library.bind(f.address_snprint, "avahi_address_snprint");
        library.bind(f.client_errno, "avahi_client_errno");
        library.bind(f.client_free, "avahi_client_free");
        library.bind(f.client_new, "avahi_client_new");
        library.bind(f.entry_group_add_service_strlst, "avahi_entry_group_add_service_strlst");
        library.bind(f.entry_group_commit, "avahi_entry_group_commit");
        library.bind(f.entry_group_free, "avahi_entry_group_free");
        library.bind(f.entry_group_new, "avahi_entry_group_new");
        library.bind(f.entry_group_reset, "avahi_entry_group_reset");
        // Strings that Avahi allocates, such as the pair from string_list_get_pair, go back
        // through this function and not through the C library's own free.
        library.bind(f.free, "avahi_free");
        library.bind(f.service_browser_free, "avahi_service_browser_free");
        library.bind(f.service_browser_new, "avahi_service_browser_new");
        library.bind(f.service_resolver_free, "avahi_service_resolver_free");
        library.bind(f.service_resolver_new, "avahi_service_resolver_new");
        library.bind(f.string_list_free, "avahi_string_list_free");
        library.bind(f.string_list_get_next, "avahi_string_list_get_next");
        library.bind(f.string_list_get_pair, "avahi_string_list_get_pair");
        library.bind(f.string_list_new, "avahi_string_list_new");
        library.bind(f.threaded_poll_free, "avahi_threaded_poll_free");
        library.bind(f.threaded_poll_get, "avahi_threaded_poll_get");
        library.bind(f.threaded_poll_lock, "avahi_threaded_poll_lock");
        library.bind(f.threaded_poll_new, "avahi_threaded_poll_new");
        library.bind(f.threaded_poll_start, "avahi_threaded_poll_start");
        library.bind(f.threaded_poll_stop, "avahi_threaded_poll_stop");
        library.bind(f.threaded_poll_unlock, "avahi_threaded_poll_unlock");
        // Taken once the binds are done and stored with the table, so each later caller sees the
        // same result of the one load.
        f.error = library.error();
        return f;
    }();
    return loaded;
}

}  // namespace skerrow
