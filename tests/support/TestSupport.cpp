/*
 * Gives tests a throwaway home, fixture and file access, a look at processes and threads through
 * /proc, and JSON comparison and generation. `TempHome` changes the environment of the whole
 * process, so its constructor saves the old values and its destructor puts them back before
 * deleting the folder. Helpers that inspect the system report a missing file or folder through
 * their return value, while `readFixture` and `InPlaceEditor` record a test failure.
 */
#include "tests/support/TestSupport.h"

#include "SkerrowKit/Support/Json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace skerrow::test {

std::string fixturePath(std::string_view relative)
{
    return std::string(SKERROW_FIXTURES_DIR) + "/" + std::string(relative);
}

std::string readFixture(std::string_view relative)
{
    const std::string path = fixturePath(relative);
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        ADD_FAILURE() << "missing fixture " << path;
        return {};
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

TempHome::TempHome()
{
    // A writable array, because mkdtemp replaces the X's in place.
    char pattern[] = "/tmp/bh-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (!made) throw std::runtime_error("cannot create a temporary home");
    m_path = made;
    const std::map<std::string, std::string> variables = {
        {"HOME", m_path.string()},
        {"XDG_DATA_HOME", (m_path / "data").string()},
        {"XDG_CONFIG_HOME", (m_path / "config").string()},
        {"XDG_CACHE_HOME", (m_path / "cache").string()},
        {"XDG_RUNTIME_DIR", (m_path / "run").string()},
    };
    for (const auto& [name, value] : variables) {
        const char* old = std::getenv(name.c_str());
        // An empty optional records that the variable was unset, which differs from set but empty:
        // the destructor unsets the first and restores the second.
        m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    std::filesystem::create_directories(m_path / "run");
    // The runtime folder is for its owner alone (0700), whatever the umask left.
    std::filesystem::permissions(m_path / "run", std::filesystem::perms::owner_all);
}

TempHome::~TempHome()
{
    for (const auto& [name, value] : m_saved) {
        if (value) ::setenv(name.c_str(), value->c_str(), 1);
        else ::unsetenv(name.c_str());
    }
    // With an error code, a folder that cannot be fully removed does not throw out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

// Gives "" for a file that cannot be opened, with no test failure, so a caller cannot tell it from
// an empty one.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void writeFile(const std::filesystem::path& path, std::string_view bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

InPlaceEditor::InPlaceEditor(const std::filesystem::path& path)
    : m_fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600))
{
    EXPECT_GE(m_fd, 0) << "cannot open " << path;
}

InPlaceEditor::~InPlaceEditor()
{
    if (m_fd >= 0) ::close(m_fd);
}

void InPlaceEditor::write(std::string_view bytes)
{
    // One call for each piece, so a watcher can see the file between pieces; a short write fails
    // the test instead of being retried.
    EXPECT_EQ(::write(m_fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

unsigned modeOf(const std::filesystem::path& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 07777;
}

std::vector<std::string> namesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    // Both opening and stepping report through `error`, so a folder that is missing or vanishes
    // midway ends the loop without an exception.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        names.push_back(entry->path().filename());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool processEnded(int pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    // The state follows the name, which is in parentheses and may hold any character.
    const auto close = line.rfind(')');
    // The state stands two characters after the last parenthesis: in "42 (a) b) Z 1" that is index
    // 8, so index 10 holds Z, a zombie.
    return close != std::string::npos && line.size() > close + 2 && line[close + 2] == 'Z';
}

int threadsNamed(std::string_view name)
{
    int count = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream comm(task.path() / "comm");
        std::string line;
        // A thread that ends between the listing and this read gives no line and is not counted.
        // Linux keeps at most 15 characters of a thread's name, so a longer `name` never matches.
        if (std::getline(comm, line) && line == name) ++count;
    }
    return count;
}

bool equalJSON(std::string_view actual, std::string_view expected)
{
    const auto a = parseJSON(actual);
    const auto b = parseJSON(expected);
    // Text that does not parse equals nothing, not even the same broken text.
    return a && b && *a == *b;
}

std::string nestedJSON(int levels, std::string_view inner)
{
    std::string open;
    std::string close;
    for (int level = 0; level < levels; ++level) {
        open += level % 2 == 0 ? "[" : "{\"a\":";
        close += level % 2 == 0 ? "]" : "}";
    }
    // The closers were gathered from the outside in and must come out innermost first. Two levels
    // around 0 gather "]}", reversed to "}]", which gives [{"a":0}].
    std::reverse(close.begin(), close.end());
    return open + std::string(inner) + close;
}

}  // namespace skerrow::test
