/*
 * Brings the terminal behind a tty path to the front, in two separate ways. `selectTmuxPane` asks
 * the user's tmux servers for their panes, selects the one on that tty and names the terminal of
 * the client that shows it. `raiseTerminalWindow` climbs from the processes on a tty through their
 * parents until one owns an X11 window, then asks the window manager to activate it. Processes in
 * a tmux pane descend from the tmux server, not from the emulator, so it is the client's terminal
 * whose ancestors can lead to a window.
 */
#include "Skerrow/Platform/TerminalFocus.h"

#include "Skerrow/Platform/BoundedProcess.h"
#include "Skerrow/Platform/Descriptor.h"
#include "Skerrow/Platform/ProcessFolder.h"
#include "Skerrow/Platform/X11Properties.h"
#include "SkerrowKit/Agents/ProcFiles.h"
#include "SkerrowKit/Agents/TerminalJump.h"
#include "SkerrowKit/Agents/TmuxTargets.h"
#include "SkerrowKit/Support/FolderEntries.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace skerrow::TerminalFocus {
namespace {

constexpr TimeInterval tmuxTimeout = 3;

// Runs one command on the server at `socket`; a timeout, too much output or a non-zero exit gives
// nothing. Callers test the optional and not the text, since select-window succeeds without
// printing.
std::optional<std::string> tmux(const std::string& binary, const std::string& socket, std::vector<std::string> args)
{
    // -S is an option of tmux itself, so it has to stand before the command's name.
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

/// This user's processes: which run on one terminal, lowest pid first, and every one's parent.
struct ProcessTree {
    std::vector<pid_t> onTerminal;
    std::map<pid_t, pid_t> parents;
};

// Reads the processes once, so that the climb later is only map lookups. Parents are kept for
// processes off the tty too, because the emulator itself seldom runs on the terminal it provides.
ProcessTree processTree(const std::string& tty)
{
    ProcessTree tree;
    ProcessFolder().forEachOf(::getuid(), [&](const ProcessFolder::Process& process) {
        const auto stat = process.stat();
        // A process can end between the listing and this read; it is then left out.
        if (!stat) return;
        tree.parents[process.pid()] = stat->parentID;
        if (ProcFiles::ttyPath(stat->ttyNumber) == tty) tree.onTerminal.push_back(process.pid());
    });
    std::sort(tree.onTerminal.begin(), tree.onTerminal.end());
    return tree;
}

/// The X display of DISPLAY, for the few EWMH requests the activation needs.
class X11Connection {
public:
    // xcb_connect returns an object even when it fails, so the error has to be asked for; the
    // setup has a root window to read only on a good connection.
    X11Connection() : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (connected()) m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    ~X11Connection() { xcb_disconnect(m_connection); }
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    bool connected() const { return xcb_connection_has_error(m_connection) == 0; }

    /// The managed windows by the process that owns them, the first listed of each.
    std::map<pid_t, xcb_window_t> windowsByProcess()
    {
        std::map<pid_t, xcb_window_t> windows;
        const xcb_atom_t pidAtom = atom("_NET_WM_PID");
        for (const std::uint32_t window : cardinals(m_root, atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 4096)) {
            const auto pid = cardinals(window, pidAtom, XCB_ATOM_CARDINAL, 1);
            // emplace leaves an existing entry alone: if one process lists windows A and B, A is
            // kept. A window that tells no pid cannot be found by the climb.
            if (!pid.empty()) windows.emplace(static_cast<pid_t>(pid.front()), window);
        }
        return windows;
    }

    // The message goes to the root window and merely names the one to activate. The window manager
    // may decline, and no answer comes back.
    void activate(xcb_window_t window)
    {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = atom("_NET_ACTIVE_WINDOW");
        message.data.data32[0] = 2;  // asked for by the user, through a pager-like tool
        message.data.data32[1] = XCB_CURRENT_TIME;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_send_event(m_connection, 0, m_root, mask, reinterpret_cast<const char*>(&message));
        // xcb queues requests, so without the flush the message could be lost when the connection
        // closes right after.
        xcb_flush(m_connection);
    }

private:
    xcb_atom_t atom(const char* name) { return X11Properties::atom(m_connection, name); }

    std::vector<std::uint32_t> cardinals(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, std::uint32_t count)
    {
        return X11Properties::cardinals(m_connection, window, property, type, count);
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
};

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
    // A relative TMUX_TMPDIR is passed over for /tmp. With /run/x and uid 1000 the folder is
    // /run/x/tmux-1000.
    const std::string base = custom && custom[0] == '/' ? custom : "/tmp";
    const std::string folder = base + "/tmux-" + std::to_string(::getuid());
    // lstat does not follow links, so a link by this name is refused as no directory. Mode 0700
    // passes; 0750 leaves 050 under the mask and yields no sockets.
    struct stat info {};
    // tmux itself refuses a folder that others could plant a socket in.
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
        (info.st_mode & 077) != 0) {
        return sockets;
    }
    // Listing and checking go through this one descriptor, so both see the same folder even if the
    // path is swapped meanwhile.
    const Descriptor listed(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!listed) return sockets;
    for (const std::string& name : FolderEntries::names(listed.get())) {
        struct stat socket {};
        if (::fstatat(listed.get(), name.c_str(), &socket, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISSOCK(socket.st_mode) && socket.st_uid == ::getuid()) sockets.push_back(folder + "/" + name);
    }
    return sockets;
}

// The first server that has the pane decides; one that does not answer counts as not having it. A
// failed selection gives an empty result, while a pane without an attached client still counts as
// selected.
TmuxSelection selectTmuxPane(const std::string& tty)
{
    if (!TerminalJump::validTTY(tty)) return {};
    const auto binary = tmuxBinary();
    if (!binary) return {};
    for (const auto& socket : tmuxSockets()) {
        const auto panes = tmux(*binary, socket, {"list-panes", "-a", "-F", std::string(TmuxTargets::paneFormat)});
        const auto pane = panes ? TmuxTargets::pane(*panes, tty) : std::nullopt;
        if (!pane) continue;
        // Both commands are needed: select-pane makes a pane active within its window but does not
        // make that window the session's current one.
        if (!tmux(*binary, socket, {"select-window", "-t", pane->window})) return {};
        if (!tmux(*binary, socket, {"select-pane", "-t", pane->pane})) return {};
        const auto clients = tmux(*binary, socket, {"list-clients", "-F", std::string(TmuxTargets::clientFormat)});
        const auto client = clients ? TmuxTargets::latestClient(*clients) : std::nullopt;
        if (!client) return {true, std::nullopt};
        // A client in another session would not see the selection until it is moved to the pane's
        // session.
        if (client->session != pane->session) {
            tmux(*binary, socket, {"switch-client", "-c", client->name, "-t", pane->session});
        }
        return {true, client->name};
    }
    return {};
}

bool raiseTerminalWindow(const std::string& tty)
{
    if (!TerminalJump::validTTY(tty)) return false;
    const ProcessTree tree = processTree(tty);
    if (tree.onTerminal.empty()) return false;
    X11Connection x11;
    if (!x11.connected()) return false;
    const std::map<pid_t, xcb_window_t> windows = x11.windowsByProcess();
    for (const pid_t start : tree.onTerminal) {
        // With shell 500 on the tty and its parent 400 owning a window, 500 misses, 400 hits, and
        // that window is activated.
        pid_t pid = start;
        // A bounded walk: a made-up parent table cannot hold it.
        for (int step = 0; step < 64 && pid > 1; ++step) {
            if (const auto window = windows.find(pid); window != windows.end()) {
                x11.activate(window->second);
                return true;
            }
            const auto parent = tree.parents.find(pid);
            // The parent belongs to another user or has ended, so the next process on the terminal
            // is tried.
            if (parent == tree.parents.end()) break;
            pid = parent->second;
        }
    }
    return false;
}

}  // namespace skerrow::TerminalFocus
