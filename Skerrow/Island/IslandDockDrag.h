#pragma once

#include "SkerrowKit/Island/DockDragGesture.h"

#include <QObject>

#include <functional>

class QMouseEvent;

namespace skerrow {

class IslandModel;
class IslandPanel;
class IslandPanelPlacer;
class Preferences;

/// Drags the closed island to a screen edge: a press on it that travels more than a few points moves the whole
/// panel with the pointer, and the release docks it at the edge it was flung towards (or brings it back under the
/// notch), stored per screen under "sideDock". A double click on the docked island returns it to the notch. It
/// only watches the panel's mouse events; the island's views get them all the same.
class IslandDockDrag : public QObject {
    Q_OBJECT

public:
    struct Context {
        IslandPanel& panel;
        IslandPanelPlacer& placer;
        IslandModel& model;
        Preferences& defaults;
        std::function<void()> relayout;
        std::function<void()> returnToNotch;
    };

    explicit IslandDockDrag(Context context, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pressed(const QMouseEvent& event);
    void moved(const QMouseEvent& event);
    /// Ends a drag where the pointer was let go: picks the drop screen and the placement, stores it, lays out.
    void finishDrag(Point at, double t, const std::vector<DockDrag::Sample>& samples);

    IslandPanel& m_panel;
    IslandPanelPlacer& m_placer;
    IslandModel& m_model;
    Preferences& m_preferences;
    std::function<void()> m_relayout;
    std::function<void()> m_returnToNotch;
    DockDragGesture m_gesture;
};

}  // namespace skerrow
