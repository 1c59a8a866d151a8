#include "SkerrowKit/Support/SoundServerSocket.h"

#include <string_view>

namespace skerrow::SoundServerSocket {

std::optional<std::string> localPath(const Environment& environment)
{
    if (!environment.pulseServer.empty()) {
        std::string_view server = environment.pulseServer;
        if (server.starts_with("unix:")) server.remove_prefix(5);
        // A list of servers is tried in turn, and an address may be on the network: only a clock sees them return.
        if (!server.starts_with('/') || server.find_first_of(" \t") != std::string_view::npos) return std::nullopt;
        return std::string(server);
    }
    if (environment.pulseRuntimePath.starts_with('/')) return environment.pulseRuntimePath + "/native";
    if (environment.xdgRuntimeDir.starts_with('/')) return environment.xdgRuntimeDir + "/pulse/native";
    return std::nullopt;
}

}  // namespace skerrow::SoundServerSocket
