/*
 * Looks up four libcanberra functions at run time and keeps them in a function-local static, so
 * the loading runs once even when several threads make the first call together.
 */
#include "Skerrow/Platform/CanberraLibrary.h"

#include "SkerrowKit/Support/SharedLibrary.h"

namespace skerrow {

const CanberraLibrary& CanberraLibrary::get()
{
    static const CanberraLibrary loaded = [] {
        SharedLibrary library(soname);
        CanberraLibrary f;
        library.bind(f.context_create, "ca_context_create");
        library.bind(f.context_destroy, "ca_context_destroy");
        library.bind(f.context_cancel, "ca_context_cancel");
        library.bind(f.context_play, "ca_context_play");
        f.error = library.error();
        return f;
    }();
    return loaded;
}

}  // namespace skerrow
