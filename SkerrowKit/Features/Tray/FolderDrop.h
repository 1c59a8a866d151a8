#pragma once

#include "SkerrowKit/Support/Geometry.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// Files dropped on a folder tile: which tile is under the pointer, the plan of moves and copies under free
/// names, carrying it out and undoing it. Paths are absolute.
namespace FolderDrop {

enum class Operation { move, copy };

struct Step {
    std::string source;
    std::string destination;
    Operation operation = Operation::move;
    bool operator==(const Step&) const = default;
};

/// How long a finished drop can be undone.
inline constexpr double undoWindow = 5;

/// The file system the steps run on. Nothing is ever replaced: a move or copy onto an existing name fails, and a
/// copy that fails halfway leaves nothing behind.
class Files {
public:
    virtual ~Files() = default;
    virtual bool exists(const std::string& path) const = 0;
    virtual bool move(const std::string& from, const std::string& to) = 0;
    virtual bool copy(const std::string& from, const std::string& to) = 0;
    /// Into the user's trash; nothing is deleted outright.
    virtual bool trash(const std::string& path) = 0;
};

struct Outcome {
    std::vector<Step> done;
    /// The names of the sources whose step failed, in order.
    std::vector<std::string> failed;
};

/// The key of a frame holding the point (minimum edges in, maximum edges out).
std::optional<std::string> target(Point point, const std::map<std::string, Rect>& frames);
Operation operation(bool sameVolume, bool optionPressed);
/// Skips what is already in the folder, the folder itself and its parents; numbers clashing names ("Foto 2.png").
std::vector<Step> plan(const std::vector<std::string>& sources, const std::string& folder,
                       const std::function<bool(const std::string&)>& sameVolume, bool optionPressed,
                       const std::function<bool(const std::string&)>& existing);
/// The notice: "Foto.png movido para Projetos", "3 itens levados para Projetos", …
std::string summary(const std::vector<Step>& steps, std::string_view folderName);
/// Runs every step in order; a failing one is reported by name and the next runs.
Outcome perform(const std::vector<Step>& steps, Files& files);
/// Last step first: copies go to the trash, moves go back under a free name. The names that could not be undone.
std::vector<std::string> undo(const std::vector<Step>& steps, Files& files);
/// `name` in the folder, else "name 2.ext", "name 3.ext", … the first that `taken` does not claim.
std::string uniquePath(const std::string& folder, std::string_view name,
                       const std::function<bool(const std::string&)>& taken);

}  // namespace FolderDrop

}  // namespace skerrow
