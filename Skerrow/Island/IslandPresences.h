#pragma once

#include "Skerrow/Island/IslandPanelPlacer.h"
#include "SkerrowKit/Island/PresenceLayout.h"
#include "SkerrowKit/Support/Scheduling.h"

#include <QObject>
#include <QPoint>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace skerrow {

class IslandFace;
class IslandModel;
class Preferences;
class PresencePanel;

/// The presences on the screens that do not host the island (screen mode `all`): one small panel at the top
/// centre of each, rebuilt on every placement pass. Resting on one for the open delay, or clicking it, moves the
/// island to that screen and opens it there; an island opened so closes as soon as the pointer leaves it.
class IslandPresences : public QObject {
    Q_OBJECT

public:
    /// A move that waits for the island to close looks again this often, this many times; a click closes it first
    /// and looks again sooner, fewer times.
    static constexpr double waitRetry = 0.25;
    static constexpr int waitTries = 39;
    static constexpr double closeRetry = 0.1;
    static constexpr int closeTries = 19;

    struct Context {
        IslandModel& model;
        IslandPanelPlacer& placer;
        /// Draws the handles and the mirrored wings.
        IslandFace& face;
        /// "openOnHover", "openDelay", "noNotchBarStyle" and "cutout.shape", read on each use.
        Preferences& defaults;
        std::shared_ptr<Scheduling> scheduler;
        std::function<void()> relayout;
        std::function<void()> applyConcealment;
        /// The pointer, in Qt's global space.
        std::function<QPoint()> pointer;
        /// The island was moved here and opened: the pointer monitor closes it once the pointer leaves it.
        std::function<void()> openedIsland;
    };

    explicit IslandPresences(Context context, QObject* parent = nullptr);
    ~IslandPresences() override;

    /// One pass over the platform's screens, their keys and the host: the placer calls it on every layout.
    void update(const ScreenList& screens, const std::vector<std::string>& keys, std::optional<std::size_t> host);

    /// The pointer rests on a presence: the island comes over after the open delay unless it leaves first.
    void entered(const std::string& key);
    void exited(const std::string& key);
    /// A click moves the island at once, closing it first where it is open.
    void clicked(const std::string& key);
    /// Moves the island to the screen of the presence `key`: retried while the island is open or has just moved,
    /// unless `force`d, and only while the presence shows (and, unless forced, holds the pointer).
    void moveIsland(const std::string& key, bool force, bool retry, int tries);
    void scheduleMove(const std::string& key, double after, bool force, int tries);

    /// Hides the presences on the screens (y-up frames) that `hides` names and shows the others, now and on
    /// later passes until it is called again.
    void conceal(std::function<bool(const Rect& screen)> hides);
    /// The key of the screen that hosts the island, as of the last pass.
    const std::optional<std::string>& hostKey() const { return m_hostKey; }
    /// The presence of a screen, when it has one.
    PresencePanel* panel(const std::string& key) const;
    std::vector<std::string> keys() const;
    bool dwelling(const std::string& key) const { return m_dwell.contains(key); }

private:
    struct Shown {
        PresencePanel* panel = nullptr;
        Presence presence;
        /// The frame of the presence's screen, which concealment asks about.
        Rect screen;
    };

    PresencePanel* makePanel(const std::string& key);
    void close(const std::string& key);
    void cancelDwell(const std::string& key);
    void reshape(const Shown& shown);
    void showOrHide(const Shown& shown);

    IslandModel& m_model;
    IslandPanelPlacer& m_placer;
    IslandFace& m_face;
    Preferences& m_preferences;
    const std::shared_ptr<Scheduling> m_scheduler;
    std::function<void()> m_relayout;
    std::function<void()> m_applyConcealment;
    std::function<QPoint()> m_pointer;
    std::function<void()> m_openedIsland;
    std::map<std::string, Shown> m_shown;
    std::map<std::string, CancelAction> m_dwell;
    std::optional<std::string> m_hostKey;
    std::function<bool(const Rect& screen)> m_hides = [](const Rect&) { return false; };
    Liveness m_liveness;
};

}  // namespace skerrow
