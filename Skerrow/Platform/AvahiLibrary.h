#pragma once

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-client/publish.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>
#include <avahi-common/strlst.h>
#include <avahi-common/thread-watch.h>

#include <string>

namespace skerrow {

/// The functions of libavahi-client, and of libavahi-common which it brings, that `AvahiDiscovery` calls, loaded
/// when pairing first publishes or browses: with pairing off, a start never reaches the daemon.
struct AvahiLibrary {
    static constexpr const char* soname = "libavahi-client.so.3";

    decltype(&avahi_address_snprint) address_snprint = nullptr;
    decltype(&avahi_client_errno) client_errno = nullptr;
    decltype(&avahi_client_free) client_free = nullptr;
    decltype(&avahi_client_new) client_new = nullptr;
    decltype(&avahi_entry_group_add_service_strlst) entry_group_add_service_strlst = nullptr;
    decltype(&avahi_entry_group_commit) entry_group_commit = nullptr;
    decltype(&avahi_entry_group_free) entry_group_free = nullptr;
    decltype(&avahi_entry_group_new) entry_group_new = nullptr;
    decltype(&avahi_entry_group_reset) entry_group_reset = nullptr;
    decltype(&avahi_free) free = nullptr;
    decltype(&avahi_service_browser_free) service_browser_free = nullptr;
    decltype(&avahi_service_browser_new) service_browser_new = nullptr;
    decltype(&avahi_service_resolver_free) service_resolver_free = nullptr;
    decltype(&avahi_service_resolver_new) service_resolver_new = nullptr;
    decltype(&avahi_string_list_free) string_list_free = nullptr;
    decltype(&avahi_string_list_get_next) string_list_get_next = nullptr;
    decltype(&avahi_string_list_get_pair) string_list_get_pair = nullptr;
    decltype(&avahi_string_list_new) string_list_new = nullptr;
    decltype(&avahi_threaded_poll_free) threaded_poll_free = nullptr;
    decltype(&avahi_threaded_poll_get) threaded_poll_get = nullptr;
    decltype(&avahi_threaded_poll_lock) threaded_poll_lock = nullptr;
    decltype(&avahi_threaded_poll_new) threaded_poll_new = nullptr;
    decltype(&avahi_threaded_poll_start) threaded_poll_start = nullptr;
    decltype(&avahi_threaded_poll_stop) threaded_poll_stop = nullptr;
    decltype(&avahi_threaded_poll_unlock) threaded_poll_unlock = nullptr;
    /// Empty when every function above was found; else why no machine can be found or shown.
    std::string error;

    /// Loaded once, on the first call, from any thread.
    static const AvahiLibrary& get();
};

}  // namespace skerrow
