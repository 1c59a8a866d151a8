#pragma once

#include <string>

namespace skerrow {

/// Puts a secret on the desktop clipboard marked so that clipboard histories (ours too) do not keep it.
namespace ConcealedClipboard {

void put(const std::string& text);

}  // namespace ConcealedClipboard
}  // namespace skerrow
