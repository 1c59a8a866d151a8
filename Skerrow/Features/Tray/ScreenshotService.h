#pragma once

#include <QObject>

#include <functional>
#include <string>

namespace skerrow {

/// The watch of the screenshot folder. Watches nothing.
class ScreenshotService : public QObject {
    Q_OBJECT

public:
    explicit ScreenshotService(QObject* parent = nullptr) : QObject(parent) {}

    /// The path of a new screenshot.
    std::function<void(const std::string&)> onArrived;

    /// Re-reads whether the screenshots module is on and the folder, then watches it or stops.
    void refresh() {}
};

}  // namespace skerrow
