#include "Skerrow/Platform/FileDialogs.h"

#include "Skerrow/Platform/PortalFileChooser.h"
#include "Skerrow/Platform/QtFileChooser.h"

#include <QDBusConnection>
#include <QGuiApplication>

namespace skerrow {
namespace {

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

void FileDialogs::choose(const FileRequest& request, FileChooser::Answer done)
{
    const DialogStage shown = stage();
    // The stage is held until the answer has been handed on.
    m_chooser->choose(request, shown,
                      [hold = shown.hold, done = std::move(done)](std::vector<std::string> paths) mutable {
                          done(std::move(paths));
                          hold.reset();
                      });
}

void FileDialogs::chooseFolder(const std::optional<std::string>& start, PathAnswer done)
{
    choose({.kind = FileRequest::Kind::folder, .folder = start.value_or("")}, first(std::move(done)));
}

void FileDialogs::saveFile(const std::string& name, const FileRequest::Filter& filter, PathAnswer done)
{
    choose({.kind = FileRequest::Kind::save, .name = name, .filters = {filter}}, first(std::move(done)));
}

std::function<void(const std::optional<std::string>&, FileDialogs::PathAnswer)> FileDialogs::folderChooser()
{
    return [this](const std::optional<std::string>& start, PathAnswer done) { chooseFolder(start, std::move(done)); };
}

}  // namespace skerrow
