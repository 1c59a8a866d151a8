#pragma once

#include "SkerrowKit/Support/Geometry.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QQmlEngine;
class QQuickView;

namespace skerrow {

/// The picker laid over every screen while a watch begins: each screen dimmed, with a hint, a crosshair and a
/// drag that marks the region; Escape cancels. It hands on exactly one result, a rectangle in global top-left
/// space or nothing, and closes itself.
class RegionPickerOverlay : public QObject {
    Q_OBJECT

public:
    using Done = std::function<void(std::optional<Rect>)>;

    RegionPickerOverlay(QQmlEngine* engine, Done done, QObject* parent = nullptr);
    ~RegionPickerOverlay() override;

    /// One window per screen, each above all others.
    void show();
    /// Takes the windows off the screens without handing on a result.
    void close();
    /// The windows while shown, in the order of the screens.
    std::vector<QQuickView*> windows() const;

private:
    void finish(std::optional<Rect> result);

    QQmlEngine* m_engine;
    std::unique_ptr<QQmlEngine> m_ownEngine;
    Done m_done;
    bool m_finished = false;
    std::vector<QPointer<QQuickView>> m_windows;
};

}  // namespace skerrow
