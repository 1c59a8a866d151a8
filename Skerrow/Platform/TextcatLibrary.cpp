/*
 * Loads libexttextcat at the first `get` and shares one constant table of its functions, with any
 * loading error kept beside them.
 */
#include "Skerrow/Platform/TextcatLibrary.h"

#include "SkerrowKit/Support/SharedLibrary.h"

namespace skerrow {

const TextcatLibrary& TextcatLibrary::get()
{
    static const TextcatLibrary loaded = [] {
        SharedLibrary library(soname);
        TextcatLibrary f;
        library.bind(f.special_Init, "special_textcat_Init");
        library.bind(f.Classify, "textcat_Classify");
        f.error = library.error();
        return f;
    }();
    return loaded;
}

}  // namespace skerrow
