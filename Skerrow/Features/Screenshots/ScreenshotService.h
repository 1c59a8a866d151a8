#pragma once

#include "SkerrowKit/Features/Screenshots/Screenshots.h"
#include "SkerrowKit/Support/Scheduling.h"

#include <QObject>
#include <QStringList>
#include <QThreadPool>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace skerrow {

class FolderWatch;
class Preferences;
class ScreenshotThumbnail;

/// The watch of the screenshot folder: the ten newest captures for the tray's recent strip, and each new one
/// announced with a small thumbnail for the wing. Lives on the main thread; the folder is listed and the
/// thumbnail made on a thread of its own. Off until "screenshotsEnabled" and the tray module are on.
class ScreenshotService : public QObject {
    Q_OBJECT
    /// Paths, newest first.
    Q_PROPERTY(QStringList recent READ recentPaths NOTIFY recentChanged)

public:
    /// A burst of folder changes is one scan this long after its last change.
    static constexpr TimeInterval settle = 0.4;

    struct Context {
        Preferences& defaults;
        Scheduling& scheduler;
        std::function<Date()> now;
        /// Whether the screenshots module counts as on (its switch and the tray's).
        std::function<bool()> moduleOn;
        /// The desktop's screenshot folder, looked up again at each refresh.
        std::function<std::string()> folder;
        std::function<std::unique_ptr<FolderWatch>()> makeWatch;
        std::shared_ptr<ScreenshotThumbnail> thumbnail;
    };

    explicit ScreenshotService(Context context, QObject* parent = nullptr);
    ~ScreenshotService() override;

    /// The path of a new screenshot.
    std::function<void(const std::string&)> onArrived;

    const std::vector<std::string>& recent() const { return m_recent; }
    QStringList recentPaths() const;
    const std::optional<std::string>& watched() const { return m_watched; }
    bool enabled() const;

    /// Re-reads whether the watch is on and the folder, then watches it or stops.
    void refresh();

    /// Where the desktop saves its screenshots: its own folder in the pictures folder when there is one, else the
    /// pictures folder itself.
    static std::string desktopFolder(const std::string& pictures, const std::string& home);
    /// The image files of a folder with their creation dates and whether each is a capture. Blocks on the file
    /// system.
    static std::vector<Screenshots::File> files(const std::string& folder);
    /// The image at most `Screenshots::thumbnailPixels` on its longer side; null when it does not decode.
    static QImage thumbnail(const std::string& path);

signals:
    void recentChanged();

private:
    void stop();
    void watch(const std::string& folder);
    void scheduleScan();
    void scan(bool announce);
    void scanned(const std::string& folder, bool announce, std::vector<Screenshots::File> files);
    void setRecent(std::vector<std::string> recent);

    Context m_context;
    std::vector<std::string> m_recent;
    std::unique_ptr<FolderWatch> m_watch;
    std::optional<std::string> m_watched;
    CancelAction m_pending;
    Date m_lastSeen;
    QThreadPool m_work;
    Liveness m_alive;
};

}  // namespace skerrow
