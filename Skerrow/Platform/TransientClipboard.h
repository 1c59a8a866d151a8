#pragma once

#include <QString>

namespace skerrow {

/// Copies that clipboard histories leave out: beside the text, the transient marker of the published convention
/// (which our own history honours) and the password-manager hint that Linux clipboard managers honour.
namespace TransientClipboard {

inline constexpr const char* transientType = "org.nspasteboard.TransientType";
inline constexpr const char* passwordManagerHint = "x-kde-passwordManagerHint";

/// Replaces whatever the clipboard held.
void copy(const QString& text);

}  // namespace TransientClipboard
}  // namespace skerrow
