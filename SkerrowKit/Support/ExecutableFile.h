#pragma once

#include <string>

namespace skerrow {

/// A regular file, or a link to one, that this process may run.
bool isExecutableFile(const std::string& path);

}  // namespace skerrow
