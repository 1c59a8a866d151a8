/*
 * Runs the camera while the mirror's conditions hold and turns its pictures into JPEG files. The
 * setters of the mirror's flag and tab just store and announce; the camera follows at the next
 * update, which compares what is wanted with m_running. A tap on the shutter goes through the
 * countdown to shoot, then capture, then save, which picks the folder and a free name. Callbacks
 * handed to the source and the scheduler hold m_alive weakly, so one that arrives after
 * destruction does nothing.
 */
#include "Skerrow/Features/Camera/CameraService.h"

#include "Skerrow/Platform/CameraSource.h"
#include "Skerrow/Platform/FileBookmarks.h"
#include "SkerrowKit/Features/Camera/PhotoFolder.h"
#include "SkerrowKit/Support/AtomicFile.h"
#include "SkerrowKit/Support/Localization.h"

#include <QBuffer>
#include <QImage>
#include <QLoggingCategory>

#include <cerrno>
#include <sys/stat.h>

namespace skerrow {

namespace {

Q_LOGGING_CATEGORY(cameraLog, "com.vardel.brimlet.camera")

bool isFolder(const std::string& path)
{
    // A symbolic link to a folder counts as a folder, since stat follows links; a failed stat
    // counts as no folder.
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool exists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// Encodes the whole picture in memory, so a failed encoding is known before any file is made.
std::optional<QByteArray> jpeg(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPG")) return std::nullopt;
    return bytes;
}

}  // namespace

CameraService::CameraService(Context context, QObject* parent) : QObject(parent), m_context(std::move(context))
{
    // The source may go before this service (the graph ends its members first): the call holds it weakly.
    m_context.source.onCameraChanged = [this, alive = std::weak_ptr<bool>(m_alive)] {
        if (!alive.expired()) emit cameraChanged();
    };
}

CameraService::~CameraService()
{
    // Cancels the pending tick, if a countdown was running.
    if (m_countdownTick) m_countdownTick();
    *m_alive = false;
}

bool CameraService::hasCamera() const { return m_context.source.hasCamera(); }

void CameraService::setMirrorOpen(bool open)
{
    if (open == m_mirrorOpen) return;
    m_mirrorOpen = open;
    emit mirrorOpenChanged(open);
}

void CameraService::setMirrorPlace(IslandTab place)
{
    if (place == m_mirrorPlace) return;
    m_mirrorPlace = place;
    emit mirrorPlaceChanged(place);
}

void CameraService::update(bool expanded, IslandTab tab)
{
    // Kept so that requestAccess can repeat the decision without being told the island's state
    // again.
    m_lastExpanded = expanded;
    m_lastTab = tab;
    const bool wanted = Mirror::cameraOn(m_mirrorOpen, expanded, tab, m_access, m_mirrorPlace);
    // Repeated updates with the same outcome stop here and don't start or stop the camera again.
    if (wanted == m_running) return;
    // The flag changes before onMirrorRunning is called, so a listener that reads isRunning sees
    // the new state on both paths.
    setRunning(wanted);
    // The indicator hears of a start before the camera starts, and of a stop once it stopped.
    if (wanted) {
        if (onMirrorRunning) onMirrorRunning();
        m_context.source.start();
    } else {
        m_context.source.stop();
        if (onMirrorRunning) onMirrorRunning();
    }
    emit cameraChanged();
}

void CameraService::requestAccess(const std::function<void()>& granted)
{
    // Runs before the update, so a mirror opened by `granted` is already counted when the camera
    // is decided.
    if (granted) granted();
    update(m_lastExpanded, m_lastTab);
}

void CameraService::capture(std::function<void(std::optional<std::string>)> done)
{
    if (!m_running || !m_context.source.hasCamera()) {
        // Here `done` runs before capture returns, while a real photo answers through the source;
        // callers must be ready for both.
        done(std::nullopt);
        return;
    }
    setCapturing(true);
    m_context.source.capture(
        [this, alive = std::weak_ptr<bool>(m_alive), done = std::move(done)](std::optional<QImage> image) {
            // After destruction the photo is not saved and `done` is not called.
            if (alive.expired()) return;
            std::optional<std::string> saved = image && !image->isNull() ? save(*image) : std::nullopt;
            // Cleared after save, so `capturing` also covers the encoding and the writing of the
            // file.
            setCapturing(false);
            done(std::move(saved));
        });
}

std::optional<std::string> CameraService::save(const QImage& image)
{
    const bool mirrored = Mirror::isMirrored(m_context.defaults.boolean(MirrorPhoto::mirroredKey));
    // Flips left and right but not top and bottom, so the file matches what a mirror shows when
    // the preference asks for it.
    const auto bytes = jpeg(mirrored ? image.mirrored(true, false) : image);
    if (!bytes) return std::nullopt;
    // Cleared before photoFolder, which may set it again, so that the flag speaks of this photo
    // and not of an earlier one.
    setFolderFellBack(false);
    const std::string folder = photoFolder();
    if (const FileError error = createFolder(folder, 0755)) {
        qCWarning(cameraLog, "Brimlet: a pasta das fotos não pôde ser criada: %s", error.message.c_str());
        return std::nullopt;
    }
    // Names have a resolution of one second: a second photo within it gets a number instead of replacing the
    // first.
    const std::string name = Mirror::photoFileName(m_context.now(), m_context.calendar());
    const std::string_view data(bytes->constData(), static_cast<std::size_t>(bytes->size()));
    // Creating the file exclusively tests the name and takes it in one step, so a file made
    // meanwhile by another program isn't replaced. With the plain name and number 2 taken, the
    // third attempt writes number 3; after number 999 the photo is given up.
    for (int number = 1; number < 1000; ++number) {
        const std::string path = folder + "/" + (number == 1 ? name : Mirror::numberedPhotoName(name, number));
        const FileError error = createFileExclusively(path, data, std::nullopt);
        if (!error) {
            if (onPhoto) onPhoto(path);
            emit photoSaved(QString::fromStdString(path));
            return path;
        }
        // Just a taken name is worth another number; an error such as a full disk would meet the
        // next name too.
        if (error.code != EEXIST) {
            qCWarning(cameraLog, "Brimlet: a foto não pôde ser salva: %s", error.message.c_str());
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Not a plain getter: when the bookmark can't be resolved, or its folder is turned down, it
// removes the bookmark and raises the fell-back flag, so later photos go to the default folder
// until another is chosen.
std::string CameraService::photoFolder()
{
    const std::string fallback = PhotoFolder::defaultFolder(m_context.pictures, exists);
    const auto bookmark = m_context.defaults.data(PhotoFolder::bookmarkKey);
    const std::optional<std::string> chosen = bookmark ? FileBookmarks::resolve(bookmark) : std::nullopt;
    const PhotoFolder::Resolved resolved = PhotoFolder::resolve(chosen, fallback, isFolder);
    if (resolved.fellBack || (bookmark && !chosen)) {
        m_context.defaults.remove(PhotoFolder::bookmarkKey);
        setFolderFellBack(true);
        return fallback;
    }
    return resolved.folder;
}

void CameraService::attachPreview(QObject* videoOutput) { m_context.source.attachPreview(videoOutput); }

QString CameraService::fallbackFolderLabel() const
{
    // Asks for the same default folder as photoFolder, so the label names the place where photos
    // really fall back to.
    const std::string folder = PhotoFolder::defaultFolder(m_context.pictures, exists);
    const bool older = folder.ends_with("/Skerrow");
    return QString::fromStdString(older ? L("Imagens/Skerrow") : L("Imagens/Brimlet"));
}

int CameraService::countdownSeconds() const
{
    const auto stored = m_context.defaults.number(PhotoCountdown::secondsKey);
    return stored ? static_cast<int>(*stored) : PhotoCountdown::defaultSeconds;
}

void CameraService::setCountdownSeconds(int seconds)
{
    m_context.defaults.set(PhotoCountdown::secondsKey, seconds);
    emit settingsChanged();
}

bool CameraService::mirrored() const
{
    return Mirror::isMirrored(m_context.defaults.boolean(MirrorPhoto::mirroredKey));
}

void CameraService::setMirrored(bool mirrored)
{
    m_context.defaults.set(MirrorPhoto::mirroredKey, mirrored);
    emit settingsChanged();
}

void CameraService::shutterTapped()
{
    // Tested first, because during a countdown the pending tick would make the check below ignore
    // the tap instead of cancelling.
    if (m_countdown.counting()) {
        cancelCountdown();
        return;
    }
    // Without a camera no photo can come: no countdown for one either.
    if (m_shooting || m_countdownTick || !hasCamera()) return;
    m_countdown.start(countdownSeconds());
    // A setting without a wait reaches the fire phase at once, so the photo is taken with no tick
    // scheduled.
    if (m_countdown.state.phase == PhotoCountdown::Phase::fire) {
        m_countdown.finish();
        shoot();
        return;
    }
    emit countdownChanged();
    m_countdownTick = m_context.scheduler.schedule(1, [this, alive = std::weak_ptr<bool>(m_alive)] {
        if (!alive.expired()) tickCountdown();
    });
}

void CameraService::tickCountdown()
{
    // This tick has run, so its handle is dropped first; left set, it would make shutterTapped
    // ignore later taps.
    m_countdownTick = nullptr;
    m_countdown.tick();
    // Sent before the photo: once counting has ended countdown() gives 0, so the view can take the
    // number away before the flash.
    emit countdownChanged();
    if (m_countdown.counting()) {
        m_countdownTick = m_context.scheduler.schedule(1, [this, alive = std::weak_ptr<bool>(m_alive)] {
            if (!alive.expired()) tickCountdown();
        });
        return;
    }
    if (m_countdown.state.phase == PhotoCountdown::Phase::fire) {
        m_countdown.finish();
        shoot();
    }
}

// Stops both the scheduled tick and the counting state; with just one of them stopped, a tick
// could still come or the shutter would stay blocked. Listeners hear of it when there was
// something to cancel.
void CameraService::cancelCountdown()
{
    if (m_countdownTick) m_countdownTick();
    m_countdownTick = nullptr;
    if (m_countdown.cancel()) emit countdownChanged();
}

void CameraService::shoot()
{
    if (m_shooting) return;
    // Set before capture, which may call back at once and clear it; set afterwards, it would stay
    // true and block the shutter for good. Until the callback, further taps are ignored.
    m_shooting = true;
    m_context.playShutter();
    emit shot();
    capture([this, alive = std::weak_ptr<bool>(m_alive)](std::optional<std::string>) {
        if (!alive.expired()) m_shooting = false;
    });
}

QString CameraService::accessName() const
{
    switch (m_access) {
    case Mirror::Access::notDetermined: return QStringLiteral("notDetermined");
    case Mirror::Access::granted: return QStringLiteral("granted");
    case Mirror::Access::denied: return QStringLiteral("denied");
    }
    // Reached by a value outside the enumeration, which then reads as no access.
    return QStringLiteral("denied");
}

void CameraService::setRunning(bool running)
{
    if (running == m_running) return;
    m_running = running;
    emit runningChanged();
}

// Like the other two setters here, it stores the value before the signal and stays silent when
// nothing changed, so bindings read the new value and aren't run needlessly.
void CameraService::setFolderFellBack(bool fellBack)
{
    if (fellBack == m_folderFellBack) return;
    m_folderFellBack = fellBack;
    emit folderFellBackChanged();
}

void CameraService::setCapturing(bool capturing)
{
    if (capturing == m_capturing) return;
    m_capturing = capturing;
    emit capturingChanged();
}

}  // namespace skerrow
