#pragma once

#include <string>

namespace skerrow {

/// A shared library opened by its SONAME when a feature first needs it, rather than by the loader before `main`:
/// each library linked costs every start its loading and symbol lookups, used or not. Its functions are found by
/// name; a library or function that is not there leaves an error that says which. Never closed: what was bound
/// from it may be called until the process ends.
class SharedLibrary {
public:
    explicit SharedLibrary(std::string soname);

    /// Empty while the library and every function asked for were found; else the first that was not.
    const std::string& error() const { return m_error; }

    /// The library's function of that name, or nullptr and the error set.
    template <typename Function>
    void bind(Function*& function, const char* name)
    {
        function = reinterpret_cast<Function*>(find(name));
    }

private:
    void* find(const char* name);

    std::string m_soname;
    void* m_handle = nullptr;
    std::string m_error;
};

}  // namespace skerrow
