#include "Skerrow/Settings/ConfigSync.h"

#include "Skerrow/Platform/FolderWatch.h"
#include "SkerrowKit/Config/ConfigSyncPlan.h"
#include "SkerrowKit/Support/AtomicFile.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/Preferences.h"

#include <algorithm>
#include <map>
#include <sys/stat.h>

namespace skerrow {
namespace {

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

/// The user's text of a failure: our own message, or what the file system said.
template <typename Operation>
std::optional<std::string> failureOf(Operation&& operation)
{
    try {
        operation();
        return std::nullopt;
    } catch (const ConfigError& error) {
        return error.message;
    } catch (const ConfigFileFailure& failure) {
        return failure.description;
    } catch (const std::exception& error) {
        return std::string(error.what());
    }
}

}  // namespace

ConfigSync::ConfigSync(Context context, QObject* parent)
    : QObject(parent),
      m_url(std::move(context.url)),
      m_onError(std::move(context.onError)),
      m_preferences(context.defaults),
      m_scheduler(std::move(context.scheduler)),
      m_watch(std::move(context.watch)),
      m_now(std::move(context.now))
{
}

ConfigSync::~ConfigSync()
{
    if (m_pending) m_pending();
}

void ConfigSync::start()
{
    // A folder that cannot be made shows itself in the watch and the first write.
    createFolder(folderOf(m_url), 0700);
    watch();
    fileChanged(true);
}

void ConfigSync::watch()
{
    const std::string folder = folderOf(m_url);
    if (const FileError error = m_watch->watch(folder)) {
        if (m_warnedWatch) return;
        m_warnedWatch = true;
        m_onError(L("config.json: não consegui vigiar a pasta %@; edições externas não serão notadas", folder));
        return;
    }
    connect(m_watch.get(), &FolderWatch::changed, this, &ConfigSync::schedule);
}

void ConfigSync::schedule()
{
    // Our own writes, and changes of the folder's other files, leave the signature as the last check saw it.
    if (currentSignature() == m_signature) return;
    if (m_pending) m_pending();
    m_pending = m_scheduler->schedule(quietTime, m_alive.guard([this] { fileChanged(false); }));
}

void ConfigSync::fileChanged(bool force)
{
    m_pending = nullptr;
    refreshHasBackup();
    const auto signature = currentSignature();
    if (!force && signature == m_signature) return;
    m_signature = signature;
    if (!signature) return writeFromDefaults();

    SkerrowConfig file;
    if (const auto failure = failureOf([&] { file = SkerrowConfig::load(m_url); })) {
        // The same broken file is reported once; the preferences keep what they hold until it is mended.
        if (m_lastError == failure) return;
        m_lastError = failure;
        m_onError(L("config.json: %@", *failure));
        return;
    }
    m_lastError.reset();
    if (ConfigSyncPlan::afterFile(file, currentFromDefaults()) == ConfigSyncPlan::Action::applyFile) {
        // Only what the file changed since the last sync: a preference changed meanwhile (by another program
        // too) keeps its new value, which the file then receives. One batch, announced once.
        const auto known = m_snapshot ? m_snapshot->userDefaultsValues() : std::map<std::string, std::string>{};
        PreferenceBatch batch;
        for (const auto& [key, value] : file.userDefaultsValues()) {
            const auto last = known.find(key);
            if (last == known.end() || last->second != value) batch[key] = value;
        }
        if (!batch.empty()) m_preferences.apply(batch);
        const auto now = currentFromDefaults().userDefaultsValues();
        const bool unsent = std::any_of(known.begin(), known.end(), [&](const auto& entry) {
            return !batch.contains(entry.first) && now.at(entry.first) != entry.second;
        });
        if (unsent) return writeFromDefaults();
    }
    m_snapshot = currentFromDefaults();
}

void ConfigSync::writeFromDefaults()
{
    const SkerrowConfig config = currentFromDefaults();
    if (const auto failure = failureOf([&] { SkerrowConfig::write(config, m_url, m_now()); })) {
        m_onError(L("config.json: %@", *failure));
        return;
    }
    m_snapshot = config;
    m_signature = currentSignature();
    // What was just written is valid whatever stood there before, so writes from the preferences may go on.
    m_lastError.reset();
    refreshHasBackup();
}

void ConfigSync::preferencesDidChange()
{
    // An outside edit the watch has not told of yet is read once the folder is quiet, never written over.
    if (currentSignature() != m_signature) return schedule();
    if (ConfigSyncPlan::afterPreferences(m_snapshot, currentFromDefaults(), pending(), m_lastError.has_value()) ==
        ConfigSyncPlan::Action::writeFile) {
        writeFromDefaults();
    }
}

void ConfigSync::undo()
{
    if (const auto failure = failureOf([&] { SkerrowConfig::undo(m_url); })) {
        m_onError(*failure);
        return;
    }
    refreshHasBackup();
    // The watch would see the restored file as well; asking here also serves when there is no watch.
    schedule();
}

void ConfigSync::refreshHasBackup()
{
    const bool now = SkerrowConfig::hasBackup(m_url);
    if (now == m_hasBackup) return;
    m_hasBackup = now;
    emit hasBackupChanged(now);
}

std::optional<ConfigSync::FileSignature> ConfigSync::currentSignature() const
{
    struct stat info {};
    if (::stat(SkerrowConfig::resolved(m_url).c_str(), &info) != 0) return std::nullopt;
    return FileSignature{static_cast<unsigned long long>(info.st_ino), static_cast<long long>(info.st_size),
                         static_cast<long long>(info.st_mtim.tv_sec) * 1'000'000'000LL + info.st_mtim.tv_nsec};
}

SkerrowConfig ConfigSync::currentFromDefaults() const { return SkerrowConfig(m_preferences); }

}  // namespace skerrow
