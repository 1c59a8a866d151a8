#pragma once

#include "SkerrowKit/Config/SkerrowConfig.h"
#include "SkerrowKit/Support/Date.h"
#include "SkerrowKit/Support/Scheduling.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace skerrow {

class FolderWatch;
class Preferences;

/// Keeps "config.json" and the preferences in step both ways while the program runs. An outside edit of the file
/// is read once its folder has been quiet for `quietTime` and stored into the preferences; a change of the
/// preferences that the file holds rewrites it, with a backup. Neither direction echoes the other: the sync
/// remembers what the file looked like after its own write, and what the preferences held after its own apply.
/// A file that cannot be read or is invalid is left alone until the user mends it.
class ConfigSync : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasBackup READ hasBackup NOTIFY hasBackupChanged)

public:
    static constexpr TimeInterval quietTime = 0.3;

    struct Context {
        /// The configuration file.
        std::string url;
        /// Receives each failure text, for the user.
        std::function<void(const std::string&)> onError;
        /// Every read and write of the preferences goes here.
        Preferences& defaults;
        /// Times the quiet period after file events.
        std::shared_ptr<Scheduling> scheduler;
        /// Watches the file's folder once `start` runs.
        std::unique_ptr<FolderWatch> watch;
        /// The time of each backup's name.
        std::function<Date()> now;
    };

    /// Touches no file until `start`.
    explicit ConfigSync(Context context, QObject* parent = nullptr);
    ~ConfigSync() override;

    /// Creates the file's folder, watches it and syncs once at once: a missing file is written from the
    /// preferences, a differing valid one is stored into them.
    void start();
    /// To be called on the main thread after every change of the preferences, delivered after the write that
    /// made it has finished; may write the file.
    void preferencesDidChange();
    /// Puts the previous version of the file back; its values reach the preferences a quiet time later.
    Q_INVOKABLE void undo();

    /// A backup of the file exists beside it, so `undo` has something to put back.
    bool hasBackup() const { return m_hasBackup; }
    /// The configuration of the preferences right after the last write or good reading of the file.
    const std::optional<SkerrowConfig>& snapshot() const { return m_snapshot; }
    /// A file check waits for the quiet time to pass.
    bool pending() const { return static_cast<bool>(m_pending); }
    /// The message of the last failed reading of the file; none after a good one.
    const std::optional<std::string>& lastError() const { return m_lastError; }

signals:
    void hasBackupChanged(bool hasBackup);

private:
    /// The file as the last check saw it: a new inode, size or modification time means new content.
    struct FileSignature {
        unsigned long long inode = 0;
        long long size = 0;
        long long modifiedNanoseconds = 0;
        bool operator==(const FileSignature&) const = default;
    };

    void watch();
    void schedule();
    void fileChanged(bool force);
    void writeFromDefaults();
    void refreshHasBackup();
    std::optional<FileSignature> currentSignature() const;
    SkerrowConfig currentFromDefaults() const;

    const std::string m_url;
    const std::function<void(const std::string&)> m_onError;
    Preferences& m_preferences;
    const std::shared_ptr<Scheduling> m_scheduler;
    const std::unique_ptr<FolderWatch> m_watch;
    const std::function<Date()> m_now;

    bool m_hasBackup = false;
    CancelAction m_pending;
    std::optional<std::string> m_lastError;
    std::optional<SkerrowConfig> m_snapshot;
    std::optional<FileSignature> m_signature;
    bool m_warnedWatch = false;
    Liveness m_alive;
};

}  // namespace skerrow
