/*
 * Fills one process-wide table of libplist functions by name and records the first failure beside
 * them. Callers must look at `error` before using a pointer, since a function that was not found
 * stays null.
 */
#include "SkerrowKit/Support/PlistLibrary.h"

#include "SkerrowKit/Support/SharedLibrary.h"

namespace skerrow {

const PlistLibrary& PlistLibrary::get()
{
    // A failed load is kept too: later calls return the same error without trying again.
    static const PlistLibrary loaded = [] {
        SharedLibrary library(soname);
        PlistLibrary f;
        library.bind(f.from_memory, "plist_from_memory");
        library.bind(f.free, "plist_free");
        library.bind(f.get_node_type, "plist_get_node_type");
        library.bind(f.dict_get_item, "plist_dict_get_item");
        library.bind(f.dict_new_iter, "plist_dict_new_iter");
        library.bind(f.dict_next_item, "plist_dict_next_item");
        library.bind(f.get_string_val, "plist_get_string_val");
        library.bind(f.get_uint_val, "plist_get_uint_val");
        library.bind(f.get_real_val, "plist_get_real_val");
        f.error = library.error();
        return f;
    }();
    return loaded;
}

}  // namespace skerrow
