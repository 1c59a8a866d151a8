/*
 * Chooses between packing and unpacking by file name alone, without opening a file. The choice is
 * all or nothing: one path that is not a zip sends the whole list, zips included, into a single
 * new archive. Destinations are tested only through the caller's `existing`, so planning writes
 * nothing to disk.
 */
#include "SkerrowKit/Features/Tray/ArchivePlan.h"

#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/PathComponents.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <algorithm>

namespace skerrow {
namespace {

bool isZip(const std::string& path)
{
    return TextUnits::lowercased(FileNaming::extension(lastPathComponent(path))) == "zip";
}

}  // namespace

ArchivePlan ArchivePlan::make(const std::vector<std::string>& paths, const FileNaming::Existing& existing,
                              const std::string& temporaryFolder)
{
    // `all_of` is true for an empty list, so without the first test no files would give an
    // extraction of nothing.
    if (!paths.empty() && std::all_of(paths.begin(), paths.end(), isZip)) {
        Extract pairs;
        for (const auto& path : paths) {
            pairs.push_back({path, FileNaming::unique(FileNaming::stem(lastPathComponent(path)),
                                                      FileNaming::folderOf(path), existing)});
        }
        return {pairs};
    }
    const std::string folder = paths.empty() ? temporaryFolder : FileNaming::folderOf(paths.front());
    const std::string name = paths.size() == 1 ? FileNaming::stem(lastPathComponent(paths.front())) : L("Arquivo");
    return {Compress{paths, FileNaming::unique(name + ".zip", folder, existing)}};
}

}  // namespace skerrow
