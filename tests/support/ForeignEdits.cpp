/*
 * Races two writers on one file: a second thread makes the edits while the calling thread repeats
 * `ours` until `done` is set. `edit` therefore runs at the same time as `ours`, on another thread.
 * The edits are checked only after the join, on the file's last content.
 */
#include "tests/support/ForeignEdits.h"

#include "tests/support/TestSupport.h"

#include <atomic>
#include <thread>

namespace skerrow::test {

std::vector<int> foreignEditsLost(const std::filesystem::path& file, int count,
                                  const std::function<std::string(const std::string& bytes, int n)>& edit,
                                  const std::function<bool(const std::string& bytes, int n)>& holds,
                                  const std::function<void()>& ours)
{
    std::atomic<bool> done = false;
    std::thread other([&] {
        const std::filesystem::path aside = file.string() + ".theirs";
        for (int n = 0; n < count;) {
            const std::string before = readFile(file);
            const std::string after = edit(before, n);
            if (after == before) continue;  // caught between two of our writes' steps
            // An even edit writes to the file itself; an odd one renames a new file over it, so
            // the path then names another inode.
            if (n % 2 == 0) {
                writeFile(file, after);
            } else {
                writeFile(aside, after);
                std::filesystem::rename(aside, file);
            }
            ++n;
        }
        done = true;
    });
    while (!done) ours();
    other.join();
    const std::string last = readFile(file);
    std::vector<int> lost;
    for (int n = 0; n < count; ++n) {
        if (!holds(last, n)) lost.push_back(n);
    }
    return lost;
}

}  // namespace skerrow::test
