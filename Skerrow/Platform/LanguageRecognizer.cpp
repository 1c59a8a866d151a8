/*
 * Finds a text's language by handing it to libexttextcat and cutting the first code out of the
 * bracketed answer, with one handle shared by all calls under a lock.
 */
#include "Skerrow/Platform/LanguageRecognizer.h"

#include "Skerrow/Platform/TextcatLibrary.h"

#include <mutex>

namespace skerrow::LanguageRecognizer {

namespace {

constexpr const char* dataFolder = "/usr/share/libexttextcat/";

}  // namespace

std::optional<std::string> dominantLanguage(std::string_view text)
{
    static std::mutex lock;
    static void* handle = nullptr;
    static bool loaded = false;
    const std::lock_guard guard(lock);
    const TextcatLibrary& textcat = TextcatLibrary::get();
    // The flag is set even when loading fails, so a missing library is tried once and not at every
    // call.
    if (!loaded) {
        if (textcat.error.empty()) {
            handle = textcat.special_Init((std::string(dataFolder) + "fpdb.conf").c_str(), dataFolder);
        }
        loaded = true;
    }
    if (!handle || text.empty()) return std::nullopt;
    // "[pt--utf8]" for one language; several brackets, best first, when others come close ("[en--utf8][sco--utf8]").
    const std::string result = textcat.Classify(handle, text.data(), text.size());
    if (result.size() < 3 || result.front() != '[') return std::nullopt;
    // In "[pt--utf8]" the first '-' is at index 3, so 3 - 1 = 2 characters from index 1 give "pt".
    const std::string name = result.substr(1, result.find_first_of("-]") - 1);
    if (name.empty()) return std::nullopt;
    return name;
}

}  // namespace skerrow::LanguageRecognizer
