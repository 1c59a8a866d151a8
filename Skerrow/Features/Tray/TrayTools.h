#pragma once

#include "Skerrow/Platform/BoundedProcess.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// What the tray's actions share: the outside programs they run (by absolute path, from an argument list, never
/// through a shell), and files made under a temporary name that take their final name only once whole, never
/// over an existing file. Blocking: off the main thread.
namespace TrayTools {

using Cancellation = BoundedProcess::Cancellation;

/// Runs /usr/bin/<tool> with a plain environment; `cancellation` stops it at once.
BoundedProcess::Result run(std::string_view tool, std::vector<std::string> arguments, double timeout,
                           const Cancellation* cancellation, std::size_t maxOutput = 262144);
bool isCancelled(const Cancellation* cancellation);
/// A hidden name in `folder` for a file being made ("name" keeps its extension, which some tools read).
std::string temporaryPath(const std::string& folder, std::string_view extension);
/// Gives the finished temporary file its name: `wanted`, or the next free name if one appeared meanwhile.
/// Nothing (and the temporary removed) when it cannot.
std::optional<std::string> place(const std::string& temporary, const std::string& wanted);
/// Removes a file or folder, quietly.
void discard(const std::string& path);

/// A hidden folder beside the files it helps make, removed with everything in it.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& parent);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    /// Empty when it could not be made.
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

}  // namespace TrayTools
}  // namespace skerrow
