#pragma once

#include "SkerrowKit/Agents/CodexSessionLog.h"
#include "SkerrowKit/Support/Calendar.h"
#include "SkerrowKit/Support/Date.h"

#include <string>
#include <vector>

namespace skerrow {

/// Reads Codex's session logs of the last week, read-only: the first and last 64 KiB of the logs modified in the
/// last 24 hours. Blocking file reads: call it off the main thread. Never fails; what cannot be read is passed
/// over.
namespace CodexSessionScanner {

/// The logs that `CodexSessionLog::sessions` builds its sessions from. Every recent log is listed, but they are
/// read newest first and only until `CodexSessionLog::limit` sessions are found, so a folder of many logs costs
/// little more than one of five. Below "<home>/.codex/sessions" (which may be a link) only real folders and
/// regular files are read: a day folder or log that is a link is passed over, and so is a pipe or device.
std::vector<CodexSessionLog::File> scan(const std::string& home, Date now, const Calendar& calendar);

}  // namespace CodexSessionScanner
}  // namespace skerrow
