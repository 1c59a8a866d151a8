#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace skerrow {

/// Zip archives written and unpacked with libarchive, in place of the desktop's archive tool. Nothing here ever
/// replaces a file: an archive and an unpacked folder are created new, and one that fails is removed again.
/// Blocking: call off the main thread.
namespace ZipArchives {

/// Told the share done, from 0 to 1; answering false stops the work.
using Progress = std::function<bool(double)>;

/// The most an archive may unpack to, and the most entries.
inline constexpr std::uint64_t maxUnpackedBytes = 4ull << 30;
inline constexpr std::uint64_t maxEntries = 100000;
/// Unpacked bytes beyond this floor may be at most this many times the archive's size: a small archive of text or
/// blank pages swells far past 200 times and still opens, while no archive makes more than 64 MiB unless it is at
/// least a two-hundredth of what it makes (a zip of zeros that swells to fill the disk is refused).
inline constexpr std::uint64_t ratioFloorBytes = 64ull << 20;
inline constexpr std::uint64_t maxRatio = 200;
/// What the disk keeps free whatever the archive: unpacking stops before the file system would have less.
inline constexpr std::uint64_t freeSpaceReserve = 512ull << 20;
/// The most an archive of this many bytes may unpack to.
std::uint64_t allowedBytes(std::uint64_t archiveSize);

/// Packs the sources into a new archive at `destination`: one source sits at the archive's top under its own
/// name; several go into a top folder named `topFolder`, under free names. Links are stored as links, never
/// followed. False (and no archive left) when anything fails.
bool pack(const std::vector<std::string>& sources, const std::string& destination, const std::string& topFolder,
          const Progress& progress = {});

/// Unpacks into `destination`, a folder this call creates (it must not exist). Entries that would land outside
/// it (absolute names, "..", through a link, a link that leads out once the archive's other links are followed),
/// hard links, devices, a name twice and a bomb's sizes refuse the whole archive, with one log line saying why;
/// then the folder is removed and nothing else was written. Owners, permissions beyond 0777 and attributes are
/// not restored.
bool extract(const std::string& archive, const std::string& destination, const Progress& progress = {});

}  // namespace ZipArchives
}  // namespace skerrow
