/*
 * Turns a drop on a folder into steps, runs them and takes them back. `plan` works on resolved
 * paths to tell what must be skipped and gives each remaining source a free destination, without
 * touching a file. `perform` then runs the steps through Files and splits them into done and
 * failed. `undo` takes steps that were carried out, in the order they ran, and works from the last
 * to the first.
 */
#include "SkerrowKit/Features/Tray/FolderDrop.h"

#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/PathComponents.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace skerrow {
namespace {

namespace fs = std::filesystem;

/// Links resolved as far as the path exists, then "." and ".." taken out.
std::string resolved(const std::string& path)
{
    std::error_code error;
    // `weakly_canonical` allows a path whose last parts do not exist yet. With the error code a
    // file system failure does not throw, and the path is then only tidied as text.
    const fs::path canonical = fs::weakly_canonical(fs::path(path), error);
    return standardizedPath(error ? path : canonical.string(), "/");
}

std::string parentOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string joined(const std::string& folder, std::string_view name)
{
    return folder.ends_with('/') ? folder + std::string(name) : folder + "/" + std::string(name);
}

}  // namespace

std::optional<std::string> FolderDrop::target(Point point, const std::map<std::string, Rect>& frames)
{
    // The map is walked in key order, so where frames overlap the smallest key wins.
    for (const auto& [key, frame] : frames) {
        if (frame.contains(point)) return key;
    }
    return std::nullopt;
}

FolderDrop::Operation FolderDrop::operation(bool sameVolume, bool optionPressed)
{
    // Option forces a copy within a volume; between volumes the result is a copy with or without
    // it, so the original stays.
    return sameVolume && !optionPressed ? Operation::move : Operation::copy;
}

std::string FolderDrop::uniquePath(const std::string& folder, std::string_view name,
                                   const std::function<bool(const std::string&)>& taken)
{
    std::string candidate = joined(folder, name);
    if (!taken(candidate)) return candidate;
    const auto dot = name.rfind('.');
    // A dot at the start is part of the name: a second ".env" becomes ".env 2", not " 2.env".
    const bool hasExtension = dot != std::string_view::npos && dot > 0;
    const std::string_view stem = hasExtension ? name.substr(0, dot) : name;
    const std::string extension = hasExtension ? std::string(name.substr(dot)) : "";
    for (int number = 2;; ++number) {
        candidate = joined(folder, std::string(stem) + " " + std::to_string(number) + extension);
        if (!taken(candidate)) return candidate;
    }
}

std::vector<FolderDrop::Step> FolderDrop::plan(const std::vector<std::string>& sources, const std::string& folder,
                                               const std::function<bool(const std::string&)>& sameVolume,
                                               bool optionPressed,
                                               const std::function<bool(const std::string&)>& existing)
{
    const std::string target = resolved(folder);
    // Destinations already given out by this plan. Nothing has moved yet, so `existing` cannot see
    // them; without this set, "Foto.png" from two folders would get the same destination instead
    // of "Foto.png" and "Foto 2.png".
    std::set<std::string> planned;
    std::vector<Step> steps;
    for (const auto& url : sources) {
        const std::string source = standardizedPath(url, "/");
        // The parent is resolved apart from the item, so a link lying in the target folder counts
        // as already there, wherever it points.
        const std::string parent = resolved(parentOf(source));
        const std::string real = resolved(source);
        // A folder cannot go inside itself, hence the last two tests. The added slash makes the
        // match end at a whole component: "/a/Foto" is not taken for a parent of "/a/Fotos".
        if (parent == target || real == target || target.starts_with(real + "/")) continue;
        std::string name = nameOf(source);
        if (name.empty() || name == "." || name == "..") name = "Arquivo";
        const std::string destination = uniquePath(
            target, name, [&](const std::string& path) { return existing(path) || planned.contains(path); });
        planned.insert(destination);
        steps.push_back({source, destination, operation(sameVolume(source), optionPressed)});
    }
    return steps;
}

std::string FolderDrop::summary(const std::vector<Step>& steps, std::string_view folderName)
{
    if (steps.empty()) return L("Nada para mover");
    const auto moved = std::count_if(steps.begin(), steps.end(),
                                     [](const Step& step) { return step.operation == Operation::move; });
    const auto count = static_cast<long long>(steps.size());
    if (steps.size() == 1) {
        const std::string name = nameOf(steps.front().source);
        return moved ? L("%@ movido para %@", name, folderName) : L("%@ copiado para %@", name, folderName);
    }
    // Sources from several volumes can mix moves and copies in one drop. Two moves and one copy
    // fit neither verb, so they get the neutral text at the end.
    if (moved == count) return L("%ld itens movidos para %@", count, folderName);
    if (moved == 0) return L("%ld itens copiados para %@", count, folderName);
    return L("%ld itens levados para %@", count, folderName);
}

FolderDrop::Outcome FolderDrop::perform(const std::vector<Step>& steps, Files& files)
{
    Outcome outcome;
    for (const auto& step : steps) {
        const bool ok = step.operation == Operation::move ? files.move(step.source, step.destination)
                                                          : files.copy(step.source, step.destination);
        // A failed step stays out of `done`, so handing `done` to `undo` touches only what took
        // effect.
        if (ok) outcome.done.push_back(step);
        else outcome.failed.push_back(nameOf(step.source));
    }
    return outcome;
}

std::vector<std::string> FolderDrop::undo(const std::vector<Step>& steps, Files& files)
{
    std::vector<std::string> failed;
    // The order matters when a step moved a file out of a folder and a later one moved that folder
    // too: the folder has to be back before the file can return to it.
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        bool ok = false;
        if (step->operation == Operation::copy) {
            ok = files.trash(step->destination);
        } else {
            // The old place may have been filled since the drop; "Foto.png" then comes back as
            // "Foto 2.png" beside the newcomer.
            const std::string back = uniquePath(parentOf(step->source), nameOf(step->source),
                                                [&](const std::string& path) { return files.exists(path); });
            ok = files.move(step->destination, back);
        }
        if (!ok) failed.push_back(nameOf(step->destination));
    }
    return failed;
}

}  // namespace skerrow
