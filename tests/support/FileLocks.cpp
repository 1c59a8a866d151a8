/*
 * Reads the kernel's lock table every 2 ms until it lists a blocked request on the file's inode.
 * The file has to exist beforehand, or the answer is false at once.
 */
#include "tests/support/FileLocks.h"

#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace skerrow::test {

bool waitForBlockedLock(const std::filesystem::path& file, std::optional<pid_t> waiter,
                        std::chrono::milliseconds deadline)
{
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return false;
    // The colon makes the whole number match: ":234" is not the end of "00:2d:1234".
    const std::string inode = ":" + std::to_string(info.st_ino);
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (std::chrono::steady_clock::now() < end) {
        std::ifstream locks("/proc/locks");
        for (std::string line; std::getline(locks, line);) {
            // "2: -> FLOCK  ADVISORY  WRITE 4242 00:2d:1234 0 EOF"
            std::istringstream words(line);
            std::string number, arrow, kind, advisory, access, device;
            pid_t pid = 0;
            words >> number >> arrow >> kind >> advisory >> access >> pid >> device;
            // Only a waiting request has the arrow; in a holder's line the words move up by one
            // and "FLOCK" lands in `arrow`.
            if (arrow == "->" && kind == "FLOCK" && device.ends_with(inode) && (!waiter || *waiter == pid)) {
                return true;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

}  // namespace skerrow::test
