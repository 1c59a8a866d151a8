/*
 * Follows a drop onto a folder from plan to undo. Planning turns sources into steps with free
 * destination names and leaves out what cannot go; performing runs the steps through a file
 * interface and sorts them into done and failed; undoing takes the done list back. Planning runs
 * against a temporary directory because links and `..` matter there, while performing and undoing
 * use an in-memory set of paths. Summaries and the hit test for folder frames are checked on their
 * own.
 */
#include "SkerrowKit/Features/Tray/FolderDrop.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using namespace skerrow;
using namespace skerrow::test;
namespace fs = std::filesystem;

namespace {

using FolderDrop::Operation;
using FolderDrop::Step;

// Puts each path on the target's volume, so the plans below are moves unless the option flag is
// set.
const auto sameVolume = [](const std::string&) { return true; };

// Looks at the entry itself without following it, so a link whose target is gone still counts as a
// taken name.
bool onDisk(const std::string& path) { return fs::exists(fs::symlink_status(path)); }

/// Paths only; a name in `failing` fails its step.
class PathFiles : public FolderDrop::Files {
public:
    bool exists(const std::string& path) const override { return paths.contains(path); }
    // Refuses an occupied destination instead of overwriting it, so a caller that has not picked a
    // free name sees a failure.
    bool move(const std::string& from, const std::string& to) override
    {
        if (failing.contains(from) || !paths.contains(from) || paths.contains(to)) return false;
        paths.erase(from);
        paths.insert(to);
        return true;
    }
    bool copy(const std::string& from, const std::string& to) override
    {
        if (failing.contains(from) || !paths.contains(from) || paths.contains(to)) return false;
        paths.insert(to);
        return true;
    }
    // Does not consult `failing`; the one way to fail here is a path that is not present.
    bool trash(const std::string& path) override
    {
        if (!paths.erase(path)) return false;
        trashed.push_back(path);
        return true;
    }

    std::set<std::string> paths;
    std::set<std::string> failing;
    std::vector<std::string> trashed;
};

}  // namespace

TEST(FolderDrop, plansFreeNamesAndSkipsWhatCannotGo)
{
    TempHome home;
    const auto root = home.path().string();
    for (const auto* folder : {"/Projetos/Sub", "/a", "/b"}) fs::create_directories(root + folder);
    for (const auto* file : {"/Projetos/Foto.png", "/Projetos/Leia-me", "/a/Foto.png", "/b/Foto.png", "/a/Leia-me"}) {
        writeFile(root + file, "x");
    }
    fs::create_directory_symlink(root + "/Projetos", root + "/atalho");
    const std::string folder = root + "/Projetos";

    // Seven sources give four steps. The file already in the folder, the folder itself and the
    // link to it fall out, while b/Foto.png given by a second spelling stays and gets a step of
    // its own.
    const auto steps = FolderDrop::plan({root + "/a/Foto.png", root + "/b/Foto.png", root + "/a/Leia-me",
                                         folder + "/Foto.png", folder, root + "/atalho", root + "/a/../b/Foto.png"},
                                        folder + "/Sub/..", sameVolume, false, onDisk);
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0], (Step{root + "/a/Foto.png", folder + "/Foto 2.png", Operation::move}));
    // Foto 2.png is not on disk yet, but the step before has claimed it, so the plan must count
    // its own destinations as taken too.
    EXPECT_EQ(steps[1].destination, folder + "/Foto 3.png");
    // With no extension, the number goes at the very end.
    EXPECT_EQ(steps[2].destination, folder + "/Leia-me 2");
    EXPECT_EQ(steps[3], (Step{root + "/b/Foto.png", folder + "/Foto 4.png", Operation::move}));

    // Into its own child, also through a link.
    EXPECT_TRUE(FolderDrop::plan({folder}, folder + "/Sub", sameVolume, false, onDisk).empty());
    EXPECT_TRUE(FolderDrop::plan({root + "/atalho"}, folder + "/Sub", sameVolume, false, onDisk).empty());
    EXPECT_EQ(FolderDrop::summary({}, "Projetos"), "Nada para mover");
    // The root has no last name component, so a general name stands in for it.
    EXPECT_EQ(FolderDrop::plan({"/"}, folder, sameVolume, false, onDisk).at(0).destination, folder + "/Arquivo");
}

TEST(FolderDrop, movesOnOneVolumeOnlyWithoutOption)
{
    // A move needs both the same volume and no option flag; the other three combinations copy.
    EXPECT_EQ(FolderDrop::operation(true, false), Operation::move);
    EXPECT_EQ(FolderDrop::operation(true, true), Operation::copy);
    EXPECT_EQ(FolderDrop::operation(false, false), Operation::copy);
    EXPECT_EQ(FolderDrop::operation(false, true), Operation::copy);
}

TEST(FolderDrop, summarisesTheSteps)
{
    const Step move{"/x/Relatório.pdf", "/p/Relatório.pdf", Operation::move};
    const Step copy{"/y/a", "/p/a", Operation::copy};
    EXPECT_EQ(FolderDrop::summary({move}, "Projetos"), "Relatório.pdf movido para Projetos");
    EXPECT_EQ(FolderDrop::summary({copy}, "Projetos"), "a copiado para Projetos");
    EXPECT_EQ(FolderDrop::summary({move, move}, "P"), "2 itens movidos para P");
    EXPECT_EQ(FolderDrop::summary({copy, copy}, "P"), "2 itens copiados para P");
    // Moves and copies mixed take a neutral verb, as neither of the other two would be true for
    // all the items.
    EXPECT_EQ(FolderDrop::summary({move, move, copy}, "P"), "3 itens levados para P");
}

TEST(FolderDrop, performsEachStepAndUndoesLastFirst)
{
    PathFiles files;
    files.paths = {"/a/x", "/a/y", "/b/z"};
    files.failing = {"/a/y"};
    const std::vector<Step> steps = {
        {"/a/x", "/p/x", Operation::move}, {"/a/y", "/p/y", Operation::move}, {"/b/z", "/p/z", Operation::copy}};
    const auto outcome = FolderDrop::perform(steps, files);
    // The failed step is reported by its file name and does not stop the copy after it.
    EXPECT_EQ(outcome.failed, std::vector<std::string>{"y"});
    ASSERT_EQ(outcome.done.size(), 2u);

    // The former name was taken meanwhile: the file comes back numbered; the copy goes to the trash.
    files.paths.insert("/a/x");
    // An empty result means that each step was undone. The free name must be looked up again at
    // this point, because /a/x has been occupied since the move.
    EXPECT_TRUE(FolderDrop::undo(outcome.done, files).empty());
    EXPECT_TRUE(files.paths.contains("/a/x 2"));
    EXPECT_EQ(files.trashed, std::vector<std::string>{"/p/z"});
    // Undoing a copy removes the copy and leaves its source where it was.
    EXPECT_TRUE(files.paths.contains("/b/z"));

    // Gone since: reported by name.
    EXPECT_EQ(FolderDrop::undo({{"/a/q", "/p/q", Operation::move}}, files), std::vector<std::string>{"q"});
}

TEST(FolderDrop, findsTheFrameUnderThePoint)
{
    // A frame is an origin and a size, and its far edges lie outside: x 88 misses the first frame,
    // while y 79.5 is still inside the height of 80.
    const std::map<std::string, Rect> frames = {{"a", Rect{{0, 0}, {88, 80}}}, {"b", Rect{{100, 0}, {88, 80}}}};
    EXPECT_EQ(FolderDrop::target({0, 0}, frames), "a");
    EXPECT_EQ(FolderDrop::target({88, 10}, frames), std::nullopt);
    EXPECT_EQ(FolderDrop::target({150, 79.5}, frames), "b");
}
