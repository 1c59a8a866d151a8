#pragma once

#include <QImage>

#include <functional>
#include <optional>

class QObject;

namespace skerrow {

/// The mirror's camera: the default video device in a capture session, its live picture and one still at a time.
class CameraSource {
public:
    virtual ~CameraSource() = default;

    /// Runs the session; the first start, or one after the camera went away, looks for the default device again.
    virtual void start() = 0;
    virtual void stop() = 0;
    /// A video device is in the session. Without one the session runs empty and takes no photo.
    virtual bool hasCamera() const = 0;
    /// One still, unmirrored; nothing when it fails.
    virtual void capture(std::function<void(std::optional<QImage>)> done) = 0;
    /// Shows the live picture in a QML VideoOutput.
    virtual void attachPreview(QObject* videoOutput) = 0;

    /// The device came or went.
    std::function<void()> onCameraChanged;
};

}  // namespace skerrow
