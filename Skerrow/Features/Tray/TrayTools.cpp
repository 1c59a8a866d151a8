/*
 * Runs command-line programs under set limits and gives finished files their final names. A file
 * is made at a temporaryPath in its target folder, then passed to place, which renames it without
 * overwriting.
 */
#include "Skerrow/Features/Tray/TrayTools.h"

#include "SkerrowKit/Features/Tray/FileNaming.h"
#include "SkerrowKit/Support/PathComponents.h"
#include "SkerrowKit/Support/UUID.h"

#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace skerrow::TrayTools {
namespace {

bool exists(const std::string& path)
{
    // lstat does not follow links, so a name held by a broken link counts as taken.
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

BoundedProcess::Result run(std::string_view tool, std::vector<std::string> arguments, double timeout,
                           const Cancellation* cancellation, std::size_t maxOutput)
{
    BoundedProcess::Request request;
    request.executable = "/usr/bin/" + std::string(tool);
    request.arguments = std::move(arguments);
    request.workingDirectory = "/";
    request.environment = {
        {"PATH", "/usr/bin:/bin"}, {"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}, {"OMP_THREAD_LIMIT", "1"}};
    request.timeout = timeout;
    request.maxOutput = maxOutput;
    return BoundedProcess::run(request, cancellation);
}

bool isCancelled(const Cancellation* cancellation)
{
    if (!cancellation) return false;
    pollfd watched{cancellation->descriptor(), POLLIN, 0};
    // A zero timeout makes this a glance that returns at once, and the descriptor is not read, so
    // it stays signalled for later checks.
    return ::poll(&watched, 1, 0) == 1;
}

std::string temporaryPath(const std::string& folder, std::string_view extension)
{
    // The root folder is special-cased to give "/.brimlet-…" and not "//.brimlet-…".
    return (folder == "/" ? "" : folder) + "/.brimlet-" + newUUID() + (extension.empty() ? "" : ".") +
           std::string(extension);
}

std::optional<std::string> place(const std::string& temporary, const std::string& wanted)
{
    std::string target = wanted;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        // RENAME_NOREPLACE checks and renames in one step. On EEXIST another free name is tried,
        // as that one may be taken meanwhile too; other errors end the loop.
        if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return target;
        if (errno != EEXIST) break;
        target = FileNaming::unique(lastPathComponent(wanted), FileNaming::folderOf(wanted), exists);
    }
    ::unlink(temporary.c_str());
    return std::nullopt;
}

void discard(const std::string& path)
{
    std::error_code error;
    std::filesystem::remove_all(path, error);
}

ScratchFolder::ScratchFolder(const std::string& parent)
{
    const std::string path = temporaryPath(parent, "");
    // On failure the path stays empty, and the destructor then removes nothing.
    if (::mkdir(path.c_str(), 0700) == 0) m_path = path;
}

ScratchFolder::~ScratchFolder()
{
    if (!m_path.empty()) discard(m_path);
}

}  // namespace skerrow::TrayTools
