/*
 * Wraps the JSON preferences file in a QObject that emits changed() and rereads the file when
 * something else alters it. The store's observer reports changed keys, while the file watcher
 * leads through fileEvent() and a quiet wait to reload(). The store's outOfDate() decides whether
 * an event needs a reload at all.
 */
#include "Skerrow/Platform/PreferencesStore.h"

#include "Skerrow/Platform/MainScheduler.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMetaObject>

namespace skerrow {
namespace {
Q_LOGGING_CATEGORY(preferencesLog, "com.vardel.brimlet.preferences")

void logWriteError(const JsonFilePreferences& store)
{
    if (!store.lastWriteError().empty()) {
        qCWarning(preferencesLog, "could not save the preferences: %s", store.lastWriteError().c_str());
    }
}
}  // namespace

PreferencesStore::PreferencesStore(const std::string& path, QObject* parent)
    : PreferencesStore(path, std::make_shared<MainScheduler>(), parent)
{
}

PreferencesStore::PreferencesStore(const std::string& path, std::shared_ptr<Scheduling> scheduler, QObject* parent)
    : QObject(parent), m_store(std::make_unique<JsonFilePreferences>(path)), m_scheduler(std::move(scheduler))
{
    m_store->onSetAside = [](const JsonFilePreferences::SetAside& aside) {
        if (aside.path.empty()) {
            qCWarning(preferencesLog, "the preferences file %s and could not be kept aside (%s); left it as it is",
                      aside.unreadable ? "cannot be read" : "is not a JSON object", aside.failure.c_str());
        } else {
            qCWarning(preferencesLog,
                      "the preferences file %s; kept it as %s and wrote the current preferences in its place",
                      aside.unreadable ? "could not be read" : "was not a JSON object", aside.path.c_str());
        }
    };
    // Runs inside the store's own notification, so the signal is queued until control is back in
    // the event loop; the names are copied for that.
    m_observer = m_store->observe([this](const std::vector<std::string>& keys) {
        logWriteError(*m_store);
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
    if (m_store->outOfDate()) readWhenQuiet();  // an invalid file may be one being written right now
}

PreferencesStore::~PreferencesStore()
{
    // The pending reload and the observer both point back at this object, so both are ended before
    // it goes.
    if (m_cancelReload) m_cancelReload();
    m_store->unobserve(m_observer);
}

void PreferencesStore::watch()
{
    // The file is replaced by rename on every write, so the folder is watched too: a watch on the file alone
    // ends with its first replacement.
    const QFileInfo file(QString::fromStdString(m_store->path()));
    // Paths already watched are skipped, which lets this run after every event; a folder or file
    // not there yet is left for a later call.
    if (file.dir().exists() && !m_watcher.directories().contains(file.absolutePath())) {
        m_watcher.addPath(file.absolutePath());
    }
    if (file.exists() && !m_watcher.files().contains(file.absoluteFilePath())) {
        m_watcher.addPath(file.absoluteFilePath());
    }
}

void PreferencesStore::fileEvent()
{
    watch();
    // Our own writes leave the store up to date and wait for nothing.
    if (m_store->outOfDate()) readWhenQuiet();
}

void PreferencesStore::readWhenQuiet()
{
    // Each new event starts the wait afresh, so a burst of writes ends in one reload after the
    // last of them.
    if (m_cancelReload) m_cancelReload();
    m_cancelReload = m_scheduler->schedule(quietTime, m_alive.guard([this] { reload(); }));
}

void PreferencesStore::reload()
{
    // The scheduled call has run, so its cancel function is spent and must not be used again.
    m_cancelReload = nullptr;
    const auto result = m_store->reload();
    if (result == JsonFilePreferences::Reload::setAside) logWriteError(*m_store);
    // An unsettled file gets another quiet wait and is then tried again.
    if (result == JsonFilePreferences::Reload::unsettled) readWhenQuiet();
}

}  // namespace skerrow
