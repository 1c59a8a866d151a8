#pragma once

#include "SkerrowKit/Support/Date.h"

#include <filesystem>

namespace skerrow::bench {

/// A short temporary home for one benchmark run: HOME and the XDG folders point into it, and it is removed at
/// the end. Ignores SIGPIPE too, since /bin/true ends without reading its stdin.
class BenchHome {
public:
    BenchHome();
    ~BenchHome();
    BenchHome(const BenchHome&) = delete;
    BenchHome& operator=(const BenchHome&) = delete;

private:
    std::filesystem::path m_path;
};

/// The system clock, as the services read the current time.
Date systemNow();

}  // namespace skerrow::bench
