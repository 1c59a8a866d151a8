#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"
#include "SkerrowKit/Agents/AgentAlert.h"
#include "SkerrowKit/Agents/AgentSession.h"
#include "SkerrowKit/Agents/PendingPermission.h"
#include "SkerrowKit/Features/Media/NowPlaying.h"
#include "SkerrowKit/Features/Usage/PlanUsage.h"
#include "SkerrowKit/Features/Usage/RateLimits.h"
#include "SkerrowKit/Features/Usage/UsageAlertTracker.h"
#include "SkerrowKit/Features/Usage/UsageGlance.h"
#include "SkerrowKit/Island/ActivityPresenter.h"
#include "SkerrowKit/Island/MediaActivity.h"
#include "SkerrowKit/Island/ModuleSet.h"
#include "SkerrowKit/Island/PermissionActivity.h"
#include "SkerrowKit/Support/Date.h"
#include "SkerrowKit/Support/Scheduling.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

class CodexUsageService;
class MediaService;
class PlanUsageService;
class Preferences;
class SessionsService;

/// The closed island's live activities: the services' reports queued and laid out in the wings and the card, the
/// agents' indicator, alerts and season banner, the usage glance with its alerts, the playing track's slot, the
/// launcher badge and the attention of the waiting requests. The composition root makes it and hands it to the
/// island model, which shows what it lays out and hears of each change through its signals.
class IslandActivities : public QObject {
    Q_OBJECT

public:
    struct Context {
        /// Read for the season look, the glance's settings and the banner's sound.
        Preferences& defaults;
        /// The agents' sessions, alerts, rate limits and waiting requests.
        SessionsService& sessions;
        PlanUsageService& plan;
        CodexUsageService& codex;
        MediaService& media;
        std::shared_ptr<Scheduling> scheduler;
        std::function<Date()> now;
        std::function<bool()> reduceMotion;
    };

    explicit IslandActivities(Context context, QObject* parent = nullptr);
    ~IslandActivities() override;

    const ActivityQueue& queue() const { return m_presenter.queue(); }
    const ActivityLayout& layout() const { return m_presenter.layout(); }
    double wing() const { return m_presenter.wing(); }
    bool panel() const { return m_presenter.panel(); }
    bool cardPanel() const { return m_presenter.cardPanel(); }
    bool visible() const { return m_presenter.visible(); }
    bool cardHovered() const { return m_presenter.cardHovered(); }
    bool cardShowing(bool expanded) const { return m_presenter.cardShowing(expanded); }
    /// A request waits for an answer.
    bool attention() const { return m_permissions.attention(); }
    /// The glance of the closed island: nothing while the usage module or the glance is off, or no source has data.
    const std::optional<UsageGlance>& usageGlance() const { return m_usageGlance; }
    const std::optional<ActivityItem>& appBadgeItem() const { return m_appBadgeItem; }
    double maxClosedWing() const { return m_presenter.maxClosedWing; }
    /// A new room for the wings lays them out again on the next turn.
    void setMaxClosedWing(double wing);

    /// A service's report: the item under `id`, or nothing to remove it.
    void report(std::string_view id, std::optional<ActivityItem> item);
    /// An item the queue keeps until it expires or is replaced.
    void upsert(const ActivityItem& item);
    void remove(std::string_view id);
    /// The app badge's item, also kept for the views.
    void appBadgeReported(std::optional<ActivityItem> item);
    /// Expires old items and lays the wings out again.
    void refresh();
    /// The pointer rests on the card (true) or left it.
    void holdCard(bool hovered) { m_presenter.holdCard(hovered); }
    void dismissCard() { m_presenter.dismissCard(); }
    /// A Focus mode of the desktop turned on or off (the "brimlet:" focus link): a short notice in the wings.
    void focusChanged(bool on, const std::optional<std::string>& name);
    /// The modules and the glance's preferences were read again: the glance follows them.
    void applyPreferences(const ModuleSet& modules);
    /// Picks the glance again from what the usage sources last reported.
    void refreshGlance();

signals:
    void layoutChanged(const skerrow::ActivityLayout& layout, skerrow::IslandAnimation animation);
    void wingChanged(double wing);
    void cardPanelChanged(bool cardPanel);
    void panelChanged(bool panel);
    void visibleChanged(bool visible, skerrow::IslandAnimation animation);
    /// What the pollers are told may have changed.
    void pollingChanged();
    void attentionChanged(bool attention);
    /// A request began waiting: an open island shows Home, where its card is.
    void attentionBegan();
    /// A request arrived that was not waiting before.
    void permissionArrived();
    /// The season banner came on show with its sound allowed.
    void bannerSound();
    void usageGlanceChanged();
    void appBadgeItemChanged(const std::optional<skerrow::ActivityItem>& item);
    /// The playing track changed, for the audio tap.
    void trackChanged(const std::optional<skerrow::NowPlaying>& track);

private:
    void agentAlert(const AgentAlert& alert);
    void sessionsChanged(const std::vector<AgentSession>& sessions);
    void pendingChanged(const std::vector<PendingPermission>& pending);
    void glanceChanged(const std::optional<PlanUsage>& plan, const std::optional<RateLimits>& line,
                       const std::vector<PlanUsage::Window>& codex);
    void updateWantedStars(const std::vector<AgentSession>& sessions);

    Preferences& m_preferences;
    SessionsService& m_sessions;
    PlanUsageService& m_plan;
    CodexUsageService& m_codex;
    const std::shared_ptr<Scheduling> m_scheduler;
    const std::function<Date()> m_now;
    ActivityPresenter m_presenter;
    MediaActivity m_mediaActivity;
    PermissionActivity m_permissions;
    ModuleSet m_modules;
    std::optional<UsageGlance> m_usageGlance;
    UsageAlertTracker m_alerts;
    std::optional<ActivityItem> m_appBadgeItem;
    /// The waiting requests seen so far (and a few that left since), to tell a new one.
    std::set<std::string> m_seenPendingIDs;
    Liveness m_liveness;
};

}  // namespace skerrow
