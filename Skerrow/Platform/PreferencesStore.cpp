#include "Skerrow/Platform/PreferencesStore.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QDir>

namespace skerrow {
namespace {
Q_LOGGING_CATEGORY(preferencesLog, "com.vardel.brimlet.preferences")
}

PreferencesStore::PreferencesStore(const std::string& path, QObject* parent)
    : QObject(parent), m_store(std::make_unique<JsonFilePreferences>(path))
{
    if (const auto& aside = m_store->setAside()) {
        qCWarning(preferencesLog, "the preferences file was not a JSON object; kept it as %s and started empty",
                  aside->c_str());
    }
    m_observer = m_store->observe([this](const std::vector<std::string>& keys) {
        if (!m_store->lastWriteError().empty()) {
            qCWarning(preferencesLog, "could not save the preferences: %s", m_store->lastWriteError().c_str());
        }
        QStringList names;
        for (const auto& key : keys) names << QString::fromStdString(key);
        QMetaObject::invokeMethod(
            this,
            [this, names] {
                watch();  // the first write may have created the folder
                emit changed(names);
            },
            Qt::QueuedConnection);
    });
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &PreferencesStore::fileEvent);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &PreferencesStore::fileEvent);
    watch();
}

PreferencesStore::~PreferencesStore() { m_store->unobserve(m_observer); }

void PreferencesStore::watch()
{
    // The file is replaced by rename on every write, so the folder is watched too: a watch on the file alone
    // ends with its first replacement.
    const QFileInfo file(QString::fromStdString(m_store->path()));
    if (file.dir().exists() && !m_watcher.directories().contains(file.absolutePath())) {
        m_watcher.addPath(file.absolutePath());
    }
    if (file.exists() && !m_watcher.files().contains(file.absoluteFilePath())) {
        m_watcher.addPath(file.absoluteFilePath());
    }
}

void PreferencesStore::fileEvent()
{
    m_store->reloadIfChanged();
    watch();
}

}  // namespace skerrow
