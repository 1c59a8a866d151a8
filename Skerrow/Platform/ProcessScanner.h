#pragma once

#include "SkerrowKit/Agents/SessionDiscovery.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace skerrow {

/// The running agent processes and their transcripts, read from /proc and the home folder. Blocking file reads:
/// call it off the main thread. Never fails; whatever cannot be read only makes the result shorter.
namespace ProcessScanner {

/// The interactive Claude Code processes of `uid` that have a working folder, in the order the process folder
/// lists them. Only a process whose /proc entry belongs to `uid` has its command line and folder read. `procRoot`
/// is "/proc" but for benchmarks.
std::vector<SessionDiscovery::Process> scan(const std::string& procRoot, uid_t uid);
/// The same for this process's user in the real /proc.
std::vector<SessionDiscovery::Process> scan();

/// The transcripts of one project folder of "<home>/.claude/projects/", in listing order: regular files named
/// "<id>.jsonl" with their modification time. A project folder that is a link is not followed (its name is ours
/// to derive, its target anyone's), nor is a transcript that is one.
std::vector<SessionDiscovery::Transcript> transcripts(const std::string& home, const std::string& folder);

}  // namespace ProcessScanner
}  // namespace skerrow
