#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// The short title of a session: its project folder's name, or for a missing or throw-away folder the first
/// line of its last prompt, or "Conversa".
namespace SessionTitle {

/// In characters.
inline constexpr std::size_t maxLength = 48;

/// The first line of the prompt that is not blank, trimmed and shortened to `maxLength`; nothing when every line
/// is blank.
std::optional<std::string> trim(std::string_view prompt);

/// A throw-away folder: "scratch-YYYY-MM-DD-<hex>".
bool isScratch(std::string_view folderName);

/// The folder's name; for a throw-away folder the prompt's title or "Conversa"; "" when the folder name is empty
/// and the prompt gives nothing.
std::string display(std::string_view project, const std::optional<std::string>& lastPrompt);

}  // namespace SessionTitle
}  // namespace skerrow
