#pragma once

#include "Skerrow/Platform/FileChooser.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace skerrow {

/// Every file dialog the app opens, one way: the desktop's own where it offers one, else the toolkit's, each
/// shown without blocking on the stage of the window it was asked from, which is held as it is until the answer.
/// A view that asks is never called back: the answer goes to whoever the asker hands it to, a service.
class FileDialogs {
public:
    explicit FileDialogs(std::shared_ptr<FileChooser> chooser);
    ~FileDialogs();
    FileDialogs(const FileDialogs&) = delete;
    FileDialogs& operator=(const FileDialogs&) = delete;

    /// The desktop's file chooser portal on the session bus, over the toolkit's own dialog.
    static std::unique_ptr<FileDialogs> onDesktop();

    /// Where a dialog opens at the moment it is asked for; set by the owner of the windows once they exist.
    /// Until then, over the window that has the keyboard.
    void setStage(std::function<DialogStage()> stage) { m_stage = std::move(stage); }
    DialogStage stage() const;

    /// `done` gets the chosen paths, none when cancelled, exactly once. A folder to start in that is not there
    /// starts the dialog in the nearest folder above it that is.
    void choose(FileRequest request, FileChooser::Answer done);
    using PathAnswer = std::function<void(std::optional<std::string>)>;
    /// One folder, starting in `start` when given, under `title` when given; nothing when cancelled.
    void chooseFolder(const std::optional<std::string>& start, PathAnswer done, const std::string& title = {});
    /// A new file's path, suggesting `name`, its kind as the one filter; nothing when cancelled.
    void saveFile(const std::string& name, const FileRequest::Filter& filter, PathAnswer done);
    /// `chooseFolder` under `title` as a function to hand a service.
    std::function<void(const std::optional<std::string>&, PathAnswer)> folderChooser(std::string title = {});

private:
    struct Desktop;

    std::unique_ptr<Desktop> m_desktop;
    std::shared_ptr<FileChooser> m_chooser;
    std::function<DialogStage()> m_stage;
};

}  // namespace skerrow
