#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace skerrow::LanguageRecognizer {

/// The ISO 639 code of the language a text is written in ("pt", "en"), from libexttextcat's fingerprints;
/// the closest one when several come close; nothing when the text is empty or unknown. Thread-safe; the
/// fingerprints are loaded on first use.
std::optional<std::string> dominantLanguage(std::string_view text);

}  // namespace skerrow::LanguageRecognizer
