// Zip archives dropped on the tray and unpacked: whatever the entries' names and link targets, an archive is
// unpacked whole into its new folder or not at all, nothing lands outside that folder, and no link inside leads
// out of it; no hard link, device or special mode comes with it.
#include "Skerrow/Platform/ZipArchives.h"

#include "tests/fuzz/Fuzzing.h"

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

using namespace skerrow;
using skerrow::fuzz::expect;
namespace fs = std::filesystem;

namespace {

bool isWithin(const fs::path& path, const fs::path& folder)
{
    const auto relative = path.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fs::path root = fuzz::scratch() / "tray";
    fs::remove_all(root);
    fs::create_directories(root / "outside");
    const fs::path archive = root / "pacote.zip", destination = root / "pacote";
    std::ofstream(archive, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));

    const bool unpacked = ZipArchives::extract(archive.string(), destination.string());
    expect(fs::is_empty(root / "outside"), "an entry landed outside its folder");
    for (const auto& entry : fs::directory_iterator(root)) {
        expect(entry.path() == archive || entry.path() == root / "outside" || (unpacked && entry.path() == destination),
               "unpacking left something beside the archive");
    }
    expect(unpacked || !fs::exists(fs::symlink_status(destination)), "a refused archive left its folder");
    if (!unpacked) return 0;

    const fs::path inside = fs::canonical(destination);
    for (const auto& entry : fs::recursive_directory_iterator(destination)) {
        struct stat info {};
        expect(lstat(entry.path().c_str(), &info) == 0, "an unpacked entry cannot be read");
        expect((info.st_mode & 07000) == 0, "an entry with a special mode");
        if (S_ISLNK(info.st_mode)) {
            expect(isWithin(fs::weakly_canonical(entry.path()), inside), "a link inside leads out");
        } else {
            expect(S_ISREG(info.st_mode) || S_ISDIR(info.st_mode), "an entry that is no file, folder or link");
            expect(S_ISDIR(info.st_mode) || info.st_nlink == 1, "a hard link");
        }
    }
    return 0;
}
