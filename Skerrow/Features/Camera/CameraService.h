#pragma once

#include "SkerrowKit/Island/IslandTab.h"

#include <QObject>

#include <functional>
#include <string>

namespace skerrow {

/// The camera mirror. Opens no camera: the mirror's capture never runs.
class CameraService : public QObject {
    Q_OBJECT

public:
    explicit CameraService(QObject* parent = nullptr) : QObject(parent) {}

    /// The path of a photo taken.
    std::function<void(const std::string&)> onPhoto;
    /// The mirror's capture started or stopped.
    std::function<void()> onMirrorRunning;

    bool isRunning() const { return m_running; }

    bool mirrorOpen() const { return m_mirrorOpen; }
    void setMirrorOpen(bool open)
    {
        if (open == m_mirrorOpen) return;
        m_mirrorOpen = open;
        emit mirrorOpenChanged(open);
    }
    /// The tab the mirror shows on.
    IslandTab mirrorPlace() const { return m_mirrorPlace; }
    void setMirrorPlace(IslandTab place)
    {
        if (place == m_mirrorPlace) return;
        m_mirrorPlace = place;
        emit mirrorPlaceChanged(place);
    }

    /// Runs the capture only while the mirror is open, the island is open on its tab and access is granted.
    void update(bool expanded, IslandTab tab) { (void)expanded, (void)tab; }

signals:
    void mirrorOpenChanged(bool open);
    void mirrorPlaceChanged(skerrow::IslandTab place);

private:
    bool m_running = false;
    bool m_mirrorOpen = false;
    IslandTab m_mirrorPlace = IslandTab::home;
};

}  // namespace skerrow
