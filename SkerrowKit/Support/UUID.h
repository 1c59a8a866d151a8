#pragma once

#include <string>

namespace skerrow {

/// A fresh random (version 4) UUID in its usual text form: 36 characters, upper-case hexadecimal with hyphens.
std::string newUUID();

}  // namespace skerrow
