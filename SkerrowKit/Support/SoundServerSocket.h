#pragma once

#include <optional>
#include <string>

namespace skerrow {

/// Where the user's sound server listens when it is on this machine, so that a client without a server can wait
/// for the socket to appear instead of trying again on a clock.
namespace SoundServerSocket {

/// The variables the client library reads for it; each empty when not set.
struct Environment {
    std::string pulseServer;
    std::string pulseRuntimePath;
    std::string xdgRuntimeDir;
};

/// PULSE_SERVER's socket when it names one ("unix:/path" or "/path"), else "$PULSE_RUNTIME_PATH/native", else
/// "$XDG_RUNTIME_DIR/pulse/native"; nothing for a server over the network, a list of servers or no runtime folder.
std::optional<std::string> localPath(const Environment& environment);

}  // namespace SoundServerSocket
}  // namespace skerrow
