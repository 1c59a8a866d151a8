/*
 * Declares a camera source that keeps a Qt capture session, the camera and still-image objects it
 * works with, the preview it feeds and a queue of captures still waiting for their picture.
 */
#pragma once

#include "Skerrow/Platform/CameraSource.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class QCamera;
class QImageCapture;
class QMediaCaptureSession;
class QMediaDevices;

namespace skerrow {

/// The default video device through Qt Multimedia (GStreamer on Debian).
class QtCameraSource : public QObject, public CameraSource {
    Q_OBJECT

public:
    explicit QtCameraSource(QObject* parent = nullptr);
    ~QtCameraSource() override;

    void start() override;
    void stop() override;
    bool hasCamera() const override;
    void capture(std::function<void(std::optional<QImage>)> done) override;
    void attachPreview(QObject* videoOutput) override;

private:
    void configure();
    void devicesChanged();
    void finish(int id, std::optional<QImage> image);

    // The pointed-to types are just forward declared here, so the destructor has to be defined
    // where they are complete.
    std::unique_ptr<QMediaCaptureSession> m_session;
    std::unique_ptr<QMediaDevices> m_devices;
    QCamera* m_camera = nullptr;
    QImageCapture* m_still = nullptr;
    // Turns null by itself when the preview object is destroyed.
    QPointer<QObject> m_preview;
    bool m_running = false;
    std::vector<std::pair<int, std::function<void(std::optional<QImage>)>>> m_pending;
};

}  // namespace skerrow
