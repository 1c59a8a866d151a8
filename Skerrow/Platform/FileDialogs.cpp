#include "Skerrow/Platform/FileDialogs.h"

#include "Skerrow/Platform/PortalFileChooser.h"
#include "Skerrow/Platform/QtFileChooser.h"

#include <QDBusConnection>
#include <QGuiApplication>

#include <filesystem>

namespace skerrow {
namespace {

/// The folder itself, or the nearest one above it that is there; empty when none is.
std::string existingFolder(const std::string& folder)
{
    std::error_code error;
    for (std::filesystem::path path(folder); !path.empty(); path = path.parent_path()) {
        if (std::filesystem::is_directory(path, error)) return path.string();
        if (path == path.parent_path()) break;
    }
    return {};
}

FileChooser::Answer first(FileDialogs::PathAnswer done)
{
    return [done = std::move(done)](std::vector<std::string> paths) {
        done(paths.empty() ? std::nullopt : std::optional<std::string>(std::move(paths.front())));
    };
}

}  // namespace

/// The toolkit's dialog the portal falls back on.
struct FileDialogs::Desktop {
    QtFileChooser toolkit;
};

FileDialogs::FileDialogs(std::shared_ptr<FileChooser> chooser) : m_chooser(std::move(chooser)) {}

FileDialogs::~FileDialogs() = default;

std::unique_ptr<FileDialogs> FileDialogs::onDesktop()
{
    auto desktop = std::make_unique<Desktop>();
    auto dialogs = std::make_unique<FileDialogs>(
        std::make_unique<PortalFileChooser>(QDBusConnection::sessionBus(), desktop->toolkit));
    dialogs->m_desktop = std::move(desktop);
    return dialogs;
}

DialogStage FileDialogs::stage() const
{
    if (m_stage) return m_stage();
    return {QGuiApplication::focusWindow(), {}, {}};
}

void FileDialogs::choose(FileRequest request, FileChooser::Answer done)
{
    // Qt's dialog would open a folder that is not there in the app's working folder, often "/".
    if (!request.folder.empty()) request.folder = existingFolder(request.folder);
    const DialogStage shown = stage();
    // The stage is held until the answer has been handed on.
    m_chooser->choose(request, shown,
                      [hold = shown.hold, done = std::move(done)](std::vector<std::string> paths) mutable {
                          done(std::move(paths));
                          hold.reset();
                      });
}

void FileDialogs::chooseFolder(const std::optional<std::string>& start, PathAnswer done, const std::string& title)
{
    choose({.kind = FileRequest::Kind::folder, .folder = start.value_or(""), .title = title}, first(std::move(done)));
}

void FileDialogs::saveFile(const std::string& name, const FileRequest::Filter& filter, PathAnswer done)
{
    choose({.kind = FileRequest::Kind::save, .name = name, .filters = {filter}}, first(std::move(done)));
}

std::function<void(const std::optional<std::string>&, FileDialogs::PathAnswer)>
FileDialogs::folderChooser(std::string title)
{
    return [this, title = std::move(title)](const std::optional<std::string>& start, PathAnswer done) {
        chooseFolder(start, std::move(done), title);
    };
}

}  // namespace skerrow
