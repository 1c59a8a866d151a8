/*
 * Keeps the shown name of the photo folder in step with a stored bookmark. Choosing a folder
 * stores its bookmark, going back to the default removes it, and both then call refresh(), which
 * resolves the bookmark into a name. The same refresh() runs when the preference changes elsewhere
 * and when the application becomes active again.
 */
#include "Skerrow/Settings/MirrorSectionModel.h"

#include "Skerrow/Platform/FileBookmarks.h"
#include "Skerrow/Platform/PreferencesStore.h"
#include "SkerrowKit/Features/Camera/PhotoFolder.h"
#include "SkerrowKit/Support/Localization.h"

#include <QGuiApplication>
#include <QPointer>

#include <filesystem>

namespace skerrow {

MirrorSectionModel::MirrorSectionModel(Context context, QObject* parent)
    : QObject(parent), m_context(std::move(context))
{
    refresh();
    // Resolving a bookmark goes to the file system, so changes to other keys are ignored.
    connect(&m_context.store, &PreferencesStore::changed, this, [this](const QStringList& keys) {
        if (keys.contains(
                QString::fromUtf8(PhotoFolder::bookmarkKey.data(), qsizetype(PhotoFolder::bookmarkKey.size()))))
            refresh();
    });
    // Coming back from elsewhere, the folder may have been renamed or moved meanwhile.
    if (qGuiApp) {
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive) refresh();
        });
    }
}

bool MirrorSectionModel::folderChosen() const
{
    // Asks only whether a bookmark is stored, not whether it resolves, so a folder that is gone
    // still counts as chosen.
    return m_context.store.preferences().data(PhotoFolder::bookmarkKey).has_value();
}

QString MirrorSectionModel::defaultFolderLabel() const
{
    // The error code keeps exists() from throwing: a path that cannot be examined counts as
    // missing.
    const std::string folder = PhotoFolder::defaultFolder(m_context.pictures, [](const std::string& path) {
        std::error_code error;
        return std::filesystem::exists(path, error);
    });
    return QString::fromStdString(std::filesystem::path(folder).filename() == "Skerrow" ? L("Imagens/Skerrow")
                                                                                        : L("Imagens/Brimlet"));
}

void MirrorSectionModel::refresh()
{
    // A folder that is gone shows as the default one, which the camera then uses; its bookmark stays.
    const auto folder = FileBookmarks::resolve(m_context.store.preferences().data(PhotoFolder::bookmarkKey));
    // Only the last part of the path is shown: "/home/u/Fotos" gives "Fotos".
    setFolderName(folder ? QString::fromStdString(std::filesystem::path(*folder).filename().string())
                         : defaultFolderLabel());
}

void MirrorSectionModel::chooseFolder()
{
    if (!m_context.chooseFolder) return;
    // The chooser may answer after this model is destroyed; the guarded pointer is then null and
    // the answer is dropped.
    QPointer<MirrorSectionModel> self(this);
    m_context.chooseFolder(m_context.pictures, [self](std::optional<std::string> chosen) {
        // No folder chosen leaves the earlier choice as it was, and so does a bookmark that cannot
        // be made below.
        if (!self || !chosen) return;
        const auto bookmark = FileBookmarks::bookmark(*chosen);
        if (!bookmark) return;
        self->m_context.store.preferences().set(PhotoFolder::bookmarkKey, Preferences::dataValue(*bookmark));
        self->refresh();
    });
}

void MirrorSectionModel::defaultFolder()
{
    m_context.store.preferences().remove(PhotoFolder::bookmarkKey);
    refresh();
}

// Emits even when the name is the same, because folderChosen shares the signal: choosing a folder
// named like the default label changes that property but not the text.
void MirrorSectionModel::setFolderName(QString name)
{
    m_folderName = std::move(name);
    emit folderChanged();
}

}  // namespace skerrow
