/*
 * Carries out three jobs on lists of paths: zip or unzip, move into a folder, and compress
 * pictures. The choice between packing and unpacking is left to ArchivePlan, while the work on
 * disk goes to ZipArchives, DiskFiles and ImageCompressor. Results list what succeeded or was
 * attempted, so they can be shorter than the input.
 */
#include "Skerrow/Features/Tray/FileActions.h"

#include "Skerrow/Platform/DiskFiles.h"
#include "SkerrowKit/Features/Tray/ArchivePlan.h"
#include "SkerrowKit/Support/PathComponents.h"

#include <QDir>

#include <sys/stat.h>

namespace skerrow::FileActions {
namespace {

// Uses lstat so that a dangling symbolic link also blocks its name.
bool exists(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

Archived archive(const std::vector<std::string>& paths, const ZipArchives::Progress& progress)
{
    const auto plan = ArchivePlan::make(paths, exists, QDir::tempPath().toStdString());
    Archived archived;
    if (const auto* compress = std::get_if<ArchivePlan::Compress>(&plan.plan)) {
        const std::string top = FileNaming::stem(lastPathComponent(compress->destination));
        if (ZipArchives::pack(compress->sources, compress->destination, top, progress)) {
            archived.made.push_back(compress->destination);
        }
        return archived;
    }
    archived.extracting = true;
    const auto& pairs = std::get<ArchivePlan::Extract>(plan.plan);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        // Maps one archive's progress onto the whole batch: halfway through the second of four
        // gives (1 + 0.5) / 4 = 0.375. Without a callback it answers true.
        const auto share = [&](double part) {
            return !progress || progress((static_cast<double>(i) + part) / static_cast<double>(pairs.size()));
        };
        std::string destination = pairs[i].destination;
        // The folder is made new here; one that appeared since the plan takes the next free name.
        while (exists(destination)) {
            destination = FileNaming::unique(lastPathComponent(destination), FileNaming::folderOf(destination), exists);
        }
        if (!ZipArchives::extract(pairs[i].source, destination, share)) break;
        archived.made.push_back(destination);
    }
    return archived;
}

std::vector<std::pair<std::string, std::string>> move(const std::vector<std::string>& paths, const std::string& folder)
{
    DiskFiles disk;
    std::vector<std::pair<std::string, std::string>> moved;
    for (const auto& path : paths) {
        // The name is chosen after the previous move has landed, so two sources both called x.txt
        // get different targets.
        const std::string target = FileNaming::unique(lastPathComponent(path), folder, exists);
        if (disk.move(path, target)) moved.emplace_back(path, target);
    }
    return moved;
}

std::vector<ImageCompressor::Outcome> compress(const std::vector<std::string>& paths, const ImageCompression& settings)
{
    std::vector<ImageCompressor::Outcome> outcomes;
    for (const auto& path : paths) {
        // Paths that are not accepted leave no entry, so an outcome's index need not match its
        // path's index.
        if (ImageCompression::accepts(path)) outcomes.push_back(ImageCompressor::outcome(path, settings));
    }
    return outcomes;
}

}  // namespace skerrow::FileActions
