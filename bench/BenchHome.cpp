/*
 * Creates a fresh directory under /tmp, points the home variables at it for the rest of the
 * process, and deletes the whole tree when the object goes.
 */
#include "bench/BenchHome.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

namespace skerrow::bench {

BenchHome::BenchHome()
{
    std::signal(SIGPIPE, SIG_IGN);
    // mkdtemp overwrites the X's in place, so the pattern has to be a writable array.
    char pattern[] = "/tmp/bh-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (!made) throw std::runtime_error("cannot create a temporary home");
    m_path = made;
    ::setenv("HOME", m_path.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (m_path / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (m_path / "config").c_str(), 1);
}

BenchHome::~BenchHome()
{
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_path, ignored);
}

Date systemNow()
{
    return Date{std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count()};
}

}  // namespace skerrow::bench
