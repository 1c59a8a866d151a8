#pragma once

#include <textcat.h>

#include <string>

namespace skerrow {

/// The functions of libexttextcat that `LanguageRecognizer` calls, loaded with its fingerprints at the first text
/// recognised.
struct TextcatLibrary {
    static constexpr const char* soname = "libexttextcat-2.0.so.0";

    decltype(&special_textcat_Init) special_Init = nullptr;
    decltype(&textcat_Classify) Classify = nullptr;
    /// Empty when every function above was found; else why no language can be recognised.
    std::string error;

    /// Loaded once, on the first call.
    static const TextcatLibrary& get();
};

}  // namespace skerrow
