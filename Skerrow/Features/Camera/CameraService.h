#pragma once

#include "SkerrowKit/Features/Camera/Mirror.h"
#include "SkerrowKit/Features/Camera/PhotoCountdown.h"
#include "SkerrowKit/Island/IslandTab.h"
#include "SkerrowKit/Support/Calendar.h"
#include "SkerrowKit/Support/Date.h"
#include "SkerrowKit/Support/Preferences.h"
#include "SkerrowKit/Support/Scheduling.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <string>

namespace skerrow {

class CameraSource;

/// The camera mirror's one owner of the camera: runs it only while the mirror is on screen, and saves each photo
/// as a JPEG file in the chosen folder or Pictures/Brimlet. Linux asks no camera permission: access is granted.
class CameraService : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the composition root")
    Q_PROPERTY(QString access READ accessName NOTIFY accessChanged)
    Q_PROPERTY(bool mirrorOpen READ mirrorOpen NOTIFY mirrorOpenChanged)
    Q_PROPERTY(QString place READ placeName NOTIFY mirrorPlaceChanged)
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)
    Q_PROPERTY(bool hasCamera READ hasCamera NOTIFY cameraChanged)
    Q_PROPERTY(bool folderFellBack READ folderFellBack NOTIFY folderFellBackChanged)
    Q_PROPERTY(bool capturing READ capturing NOTIFY capturingChanged)
    Q_PROPERTY(int countdown READ countdown NOTIFY countdownChanged)
    Q_PROPERTY(int countdownSeconds READ countdownSeconds WRITE setCountdownSeconds NOTIFY settingsChanged)
    Q_PROPERTY(bool mirrored READ mirrored WRITE setMirrored NOTIFY settingsChanged)

public:
    struct Context {
        Preferences& defaults;
        Scheduling& scheduler;
        CameraSource& source;
        /// The user's Pictures folder.
        std::string pictures;
        std::function<Date()> now;
        std::function<Calendar()> calendar = Calendar::current;
        std::function<void()> playShutter = [] {};
    };

    explicit CameraService(Context context, QObject* parent = nullptr);
    ~CameraService() override;

    /// The path of each photo saved.
    std::function<void(const std::string&)> onPhoto;
    /// The mirror's capture started or stopped.
    std::function<void()> onMirrorRunning;

    Mirror::Access access() const { return m_access; }
    bool isRunning() const { return m_running; }
    bool hasCamera() const;
    bool folderFellBack() const { return m_folderFellBack; }
    bool capturing() const { return m_capturing; }

    bool mirrorOpen() const { return m_mirrorOpen; }
    void setMirrorOpen(bool open);
    /// The tab the mirror shows on.
    IslandTab mirrorPlace() const { return m_mirrorPlace; }
    void setMirrorPlace(IslandTab place);

    /// Runs the capture only while the mirror is open, the island is open on its tab and access is granted.
    void update(bool expanded, IslandTab tab);
    /// The system's answer is always yes here: runs `granted`, then updates.
    void requestAccess(const std::function<void()>& granted);
    Q_INVOKABLE void requestAccess() { requestAccess({}); }
    /// There are no camera privacy settings to open on this desktop.
    Q_INVOKABLE void openSettings() {}
    /// Takes one photo; `done` gets the saved file, or nothing when there was none to take or it could not be
    /// written.
    void capture(std::function<void(std::optional<std::string>)> done);
    /// The shutter: starts the countdown (or shoots at once without one); during a countdown it stops it.
    /// Nothing without a camera.
    Q_INVOKABLE void shutterTapped();
    /// Stops a running countdown; leaving the mirror does this, so no photo fires later.
    Q_INVOKABLE void cancelCountdown();
    Q_INVOKABLE void attachPreview(QObject* videoOutput);
    /// "Imagens/Brimlet", or "Imagens/Skerrow" where the older folder is in use.
    Q_INVOKABLE QString fallbackFolderLabel() const;

signals:
    void accessChanged();
    void mirrorOpenChanged(bool open);
    void mirrorPlaceChanged(skerrow::IslandTab place);
    void runningChanged();
    void cameraChanged();
    void folderFellBackChanged();
    void capturingChanged();
    void photoSaved(const QString& path);
    void countdownChanged();
    void settingsChanged();
    /// The shutter fired: the view flashes.
    void shot();

public:
    /// The seconds still to wait, 0 when not counting.
    int countdown() const { return m_countdown.counting() ? m_countdown.state.seconds : 0; }
    int countdownSeconds() const;
    void setCountdownSeconds(int seconds);
    bool mirrored() const;
    void setMirrored(bool mirrored);
    /// The countdown or the mirroring was changed elsewhere.
    void preferencesChanged() { emit settingsChanged(); }

private:
    QString accessName() const;
    QString placeName() const
    {
        const std::string_view raw = IslandTabs::rawValue(m_mirrorPlace);
        return QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()));
    }
    void tickCountdown();
    void shoot();
    void setRunning(bool running);
    void setFolderFellBack(bool fellBack);
    void setCapturing(bool capturing);
    /// Where the photo goes, after the chosen folder's bookmark was checked.
    std::string photoFolder();
    std::optional<std::string> save(const QImage& image);

    Context m_context;
    Mirror::Access m_access = Mirror::Access::granted;
    bool m_running = false;
    bool m_mirrorOpen = false;
    IslandTab m_mirrorPlace = IslandTab::shortcuts;
    bool m_folderFellBack = false;
    bool m_capturing = false;
    bool m_shooting = false;
    PhotoCountdown m_countdown;
    CancelAction m_countdownTick;
    bool m_lastExpanded = false;
    IslandTab m_lastTab = IslandTab::home;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace skerrow
