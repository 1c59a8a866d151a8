#include "Skerrow/Platform/TerminalFocus.h"

#include "Skerrow/Platform/BoundedProcess.h"
#include "SkerrowKit/Agents/TerminalJump.h"
#include "SkerrowKit/Agents/TmuxTargets.h"

#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace skerrow::TerminalFocus {
namespace {

constexpr TimeInterval tmuxTimeout = 3;

std::optional<std::string> tmux(const std::string& binary, const std::string& socket, std::vector<std::string> args)
{
    args.insert(args.begin(), {"-S", socket});
    BoundedProcess::Request request;
    request.executable = binary;
    request.arguments = std::move(args);
    request.workingDirectory = "/";
    request.environment = {{"LANG", "C.UTF-8"}};
    request.timeout = tmuxTimeout;
    request.maxOutput = 1 << 20;
    const auto result = BoundedProcess::run(request);
    if (!result.finishedInLimits() || result.exitCode != 0) return std::nullopt;
    return result.output;
}

}  // namespace

std::optional<std::string> tmuxBinary()
{
    for (const char* path : {"/usr/bin/tmux", "/usr/local/bin/tmux", "/bin/tmux"}) {
        if (::access(path, X_OK) == 0) return std::string(path);
    }
    return std::nullopt;
}

std::vector<std::string> tmuxSockets()
{
    std::vector<std::string> sockets;
    const char* custom = std::getenv("TMUX_TMPDIR");
    const std::string base = custom && custom[0] == '/' ? custom : "/tmp";
    const std::string folder = base + "/tmux-" + std::to_string(::getuid());
    struct stat info {};
    // tmux itself refuses a folder that others could plant a socket in.
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
        (info.st_mode & 077) != 0) {
        return sockets;
    }
    DIR* entries = ::opendir(folder.c_str());
    if (!entries) return sockets;
    while (const dirent* entry = ::readdir(entries)) {
        struct stat socket {};
        if (::fstatat(::dirfd(entries), entry->d_name, &socket, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISSOCK(socket.st_mode) && socket.st_uid == ::getuid()) sockets.push_back(folder + "/" + entry->d_name);
    }
    ::closedir(entries);
    return sockets;
}

bool selectTmuxPane(const std::string& tty)
{
    if (!TerminalJump::validTTY(tty)) return false;
    const auto binary = tmuxBinary();
    if (!binary) return false;
    for (const auto& socket : tmuxSockets()) {
        const auto panes = tmux(*binary, socket, {"list-panes", "-a", "-F", std::string(TmuxTargets::paneFormat)});
        const auto pane = panes ? TmuxTargets::pane(*panes, tty) : std::nullopt;
        if (!pane) continue;
        if (!tmux(*binary, socket, {"select-window", "-t", pane->window})) return false;
        if (!tmux(*binary, socket, {"select-pane", "-t", pane->pane})) return false;
        const auto clients = tmux(*binary, socket, {"list-clients", "-F", std::string(TmuxTargets::clientFormat)});
        const auto client = clients ? TmuxTargets::latestClient(*clients) : std::nullopt;
        if (client && client->session != pane->session) {
            tmux(*binary, socket, {"switch-client", "-c", client->name, "-t", pane->session});
        }
        return true;
    }
    return false;
}

}  // namespace skerrow::TerminalFocus
