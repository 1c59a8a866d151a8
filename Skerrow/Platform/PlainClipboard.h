#pragma once

#include <optional>
#include <string>

namespace skerrow {

/// The desktop clipboard's plain text as a reader that respects the marks of the program that made the copy.
namespace PlainClipboard {

/// The copied plain text; nothing when there is none, or when the copy is marked concealed (a password manager's
/// "secret" hint) or transient.
std::optional<std::string> text();
/// Replaces whatever the clipboard held with the text.
void put(const std::string& text);

}  // namespace PlainClipboard
}  // namespace skerrow
