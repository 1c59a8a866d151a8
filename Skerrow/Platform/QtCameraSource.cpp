/*
 * Runs the default camera through a Qt capture session, feeds a preview and takes stills on
 * request. start() creates what is lacking and stop() only halts the camera, so the same objects
 * serve the next start. A capture waits in `m_pending` under its id until finish() answers it with
 * an image or nothing. When the camera is unplugged, devicesChanged() answers the waiting captures
 * with nothing and drops the camera.
 */
#include "Skerrow/Platform/QtCameraSource.h"

#include <QCamera>
#include <QCameraDevice>
#include <QImageCapture>
#include <QLoggingCategory>
#include <QMediaCaptureSession>
#include <QMediaDevices>

#include <utility>

namespace skerrow {

namespace {
Q_LOGGING_CATEGORY(cameraLog, "com.vardel.brimlet.camera")
}

// Qt Multimedia starts its backends (and its sound server connection) with the first session or device list:
// both wait for the mirror's first start, so a run that never opens it never loads them.
QtCameraSource::QtCameraSource(QObject* parent) : QObject(parent) {}

QtCameraSource::~QtCameraSource() = default;

void QtCameraSource::configure()
{
    if (!m_session) {
        m_session = std::make_unique<QMediaCaptureSession>();
        m_devices = std::make_unique<QMediaDevices>();
        connect(m_devices.get(), &QMediaDevices::videoInputsChanged, this, &QtCameraSource::devicesChanged);
        // A preview attached before the session existed was only remembered.
        if (m_preview) m_session->setVideoOutput(m_preview);
    }
    // A camera already in use is kept, even if the system's default has changed since.
    if (m_camera) return;
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull()) {
        qCInfo(cameraLog, "Brimlet: nenhuma câmera encontrada");
        return;
    }
    m_camera = new QCamera(device, this);
    connect(m_camera, &QCamera::errorOccurred, this, [this](QCamera::Error, const QString& message) {
        qCWarning(cameraLog, "Brimlet: a câmera falhou: %s", qPrintable(message));
    });
    m_still = new QImageCapture(this);
    connect(m_still, &QImageCapture::imageCaptured, this, [this](int id, const QImage& image) { finish(id, image); });
    connect(m_still, &QImageCapture::errorOccurred, this,
            [this](int id, QImageCapture::Error, const QString&) { finish(id, std::nullopt); });
    m_session->setCamera(m_camera);
    m_session->setImageCapture(m_still);
}

void QtCameraSource::start()
{
    // Set even when no camera is found, so that devicesChanged() can start one plugged in later.
    m_running = true;
    configure();
    if (m_camera) m_camera->start();
}

void QtCameraSource::stop()
{
    m_running = false;
    if (m_camera) m_camera->stop();
}

bool QtCameraSource::hasCamera() const { return m_camera != nullptr; }

void QtCameraSource::capture(std::function<void(std::optional<QImage>)> done)
{
    // Here `done` runs before capture() returns; for an accepted capture it runs from finish().
    if (!m_still || !m_still->isReadyForCapture()) {
        done(std::nullopt);
        return;
    }
    const int id = m_still->capture();
    if (id < 0) {
        done(std::nullopt);
        return;
    }
    m_pending.emplace_back(id, std::move(done));
}

void QtCameraSource::finish(int id, std::optional<QImage> image)
{
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
        if (it->first != id) continue;
        // Moved out and erased before the call, because `done` may call capture() again, and
        // growing the list would invalidate the iterator. An id no longer in the list is ignored.
        auto done = std::move(it->second);
        m_pending.erase(it);
        done(std::move(image));
        return;
    }
}

void QtCameraSource::attachPreview(QObject* videoOutput)
{
    m_preview = videoOutput;
    if (m_session) m_session->setVideoOutput(videoOutput);
}

void QtCameraSource::devicesChanged()
{
    // A camera unplugged mid-stream leaves the session; the next start looks for the default device again.
    const bool present = m_camera && QMediaDevices::videoInputs().contains(m_camera->cameraDevice());
    if (m_camera && !present) {
        // The list is emptied first, so a capture asked for by one of these callbacks can't
        // disturb the loop.
        auto pending = std::exchange(m_pending, {});
        for (auto& request : pending) request.second(std::nullopt);
        // The session lets go of both objects before they are deleted.
        m_session->setCamera(nullptr);
        m_session->setImageCapture(nullptr);
        delete m_camera;
        delete m_still;
        m_camera = nullptr;
        m_still = nullptr;
    }
    if (!m_camera && m_running) start();
    // Called on every change of the device list, even when the camera in use stayed the same.
    if (onCameraChanged) onCameraChanged();
}

}  // namespace skerrow
