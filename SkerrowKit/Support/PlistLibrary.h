#pragma once

#include <plist/plist.h>

#include <string>

namespace skerrow {

/// The functions of libplist that the download bundles' and the notification records' readers call, loaded at the
/// first property list read: most starts read none.
struct PlistLibrary {
    static constexpr const char* soname = "libplist-2.0.so.3";

    decltype(&plist_from_memory) from_memory = nullptr;
    decltype(&plist_free) free = nullptr;
    decltype(&plist_get_node_type) get_node_type = nullptr;
    decltype(&plist_dict_get_item) dict_get_item = nullptr;
    decltype(&plist_dict_new_iter) dict_new_iter = nullptr;
    decltype(&plist_dict_next_item) dict_next_item = nullptr;
    decltype(&plist_get_string_val) get_string_val = nullptr;
    decltype(&plist_get_uint_val) get_uint_val = nullptr;
    decltype(&plist_get_real_val) get_real_val = nullptr;
    /// Empty when every function above was found; else why no property list can be read.
    std::string error;

    /// Loaded once, on the first call, from any thread.
    static const PlistLibrary& get();
};

}  // namespace skerrow
