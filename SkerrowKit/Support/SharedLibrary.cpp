#include "SkerrowKit/Support/SharedLibrary.h"

#include <dlfcn.h>

namespace skerrow {

SharedLibrary::SharedLibrary(std::string soname) : m_soname(std::move(soname))
{
    // Local: its symbols serve only the functions bound here, and stay out of every later lookup.
    m_handle = dlopen(m_soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_handle) return;
    const char* reason = dlerror();
    m_error = m_soname + " is not installed" + (reason ? std::string(" (") + reason + ")" : std::string());
}

void* SharedLibrary::find(const char* name)
{
    if (!m_handle) return nullptr;
    void* symbol = dlsym(m_handle, name);
    if (!symbol && m_error.empty()) m_error = m_soname + " lacks " + name;
    return symbol;
}

}  // namespace skerrow
