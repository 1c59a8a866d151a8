#include "Skerrow/Platform/SocketsAtExit.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace skerrow {
namespace {

/// The armed paths. Never freed: exit handlers may run after static objects are destroyed.
std::vector<std::string>* armed = nullptr;

void removeArmedSockets()
{
    if (!armed) return;
    for (const auto& path : *armed) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode)) ::unlink(path.c_str());
    }
}

}  // namespace

SocketsAtExit::SocketsAtExit(std::vector<std::string> paths)
{
    [[maybe_unused]] static const bool registered = std::atexit(removeArmedSockets) == 0;
    if (!armed) armed = new std::vector<std::string>;
    *armed = std::move(paths);
}

SocketsAtExit::~SocketsAtExit() { armed->clear(); }

}  // namespace skerrow
