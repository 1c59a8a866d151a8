#include "Skerrow/Island/IslandModel.h"

#include "Skerrow/Agents/SessionsService.h"
#include "Skerrow/Features/Notifications/AppBadgeService.h"
#include "Skerrow/Features/Notifications/NotificationMirrorService.h"
#include "Skerrow/Features/Usage/CodexUsageService.h"
#include "Skerrow/Features/Usage/PlanUsageService.h"
#include "Skerrow/Island/BackgroundService.h"
#include "SkerrowKit/Agents/AgentIndicator.h"
#include "SkerrowKit/Agents/SessionStars.h"
#include "SkerrowKit/Agents/TaskBanner.h"
#include "SkerrowKit/Config/FocusNotice.h"
#include "SkerrowKit/Design/ViceLook.h"
#include "SkerrowKit/Design/ViceSound.h"
#include "SkerrowKit/Features/Usage/UsageCard.h"
#include "SkerrowKit/Features/Usage/UsageGlanceLook.h"
#include "SkerrowKit/Island/IslandPanelLayout.h"
#include "SkerrowKit/Support/Calendar.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace skerrow {
namespace {
// The closed island's usage item: it keeps the glance's place in the left wing and speaks its label.
constexpr std::string_view usageActivityID = "usage";
Q_LOGGING_CATEGORY(modelLog, "com.vardel.brimlet.model")
// What the island does, as it happens; the end-to-end tests follow it.
Q_LOGGING_CATEGORY(islandLog, "com.vardel.brimlet.island", QtInfoMsg)
}  // namespace

// MARK: activities

void IslandModel::report(std::string_view id, std::optional<ActivityItem> item)
{
    m_presenter.report(id, std::move(item));
}

void IslandModel::focusChanged(bool on, const std::optional<std::string>& name)
{
    report(FocusNotice::activityID, FocusNotice::activity(on, name, now()));
}

void IslandModel::agentAlert(const AgentAlert& alert)
{
    const Date at = now();
    const Calendar calendar = Calendar::current();
    if (TaskBanner::triggers(alert) && ViceLook::isOn(ViceLook::bannerKey, m_preferences, at, calendar)) {
        // The season banner takes the notification card's place.
        report(NotificationMirrorService::activityID, TaskBanner::activity(alert, at));
        if (m_presenter.queue().isShownCard(NotificationMirrorService::activityID, at) &&
            ViceSound::isEnabled(m_preferences)) {
            qCDebug(modelLog, "vice sound");
            if (onBannerSound) onBannerSound();
        }
        return;
    }
    report("alert-" + alert.sessionID, alert.activity(at));
}

void IslandModel::sessionsChanged(const std::vector<AgentSession>& sessions)
{
    updateWantedStars(sessions);
    if (const auto indicator = AgentIndicator::make(sessions, now())) m_presenter.upsert(indicator->activity());
    else m_presenter.remove("agents");
}

void IslandModel::pendingChanged(const std::vector<PendingPermission>& pending)
{
    updatePolling(std::nullopt, !pending.empty());
    permissionsChanged(pending);
    if (pending.empty()) {
        m_seenPendingIDs.clear();
        return;
    }
    // Requests only ever join at the end of the queue, so a new one is a last request not seen before: only the
    // new ones are read, however many wait.
    const bool arrived = ManualHide::revealForRequest(m_seenPendingIDs, {pending.back().id});
    for (auto request = pending.rbegin(); request != pending.rend() && m_seenPendingIDs.insert(request->id).second;
         ++request) {}
    // The ids of requests that left go now and then, so the set stays about as large as the queue.
    if (m_seenPendingIDs.size() > 2 * pending.size() + 16) {
        m_seenPendingIDs.clear();
        for (const auto& request : pending) m_seenPendingIDs.insert(request.id);
    }
    if (arrived && onPermissionArrived) onPermissionArrived();
}

void IslandModel::upsertActivity(const ActivityItem& item) { m_presenter.upsert(item); }

void IslandModel::appBadgeReported(std::optional<ActivityItem> item)
{
    if (item != m_appBadgeItem) {
        m_appBadgeItem = item;
        emit appBadgeItemChanged(m_appBadgeItem);
    }
    report(AppBadgeService::activityID, std::move(item));
}

void IslandModel::refreshActivities() { m_presenter.refresh(); }

void IslandModel::dismissCard() { m_presenter.dismissCard(); }

void IslandModel::setMaxClosedWing(double wing)
{
    if (wing == m_presenter.maxClosedWing) return;
    m_presenter.maxClosedWing = wing;
    m_scheduler->schedule(0, m_liveness.guard([this] { refreshActivities(); }));
}

double IslandModel::layoutWing() const
{
    const ActivityLayout& layout = activityLayout();
    return layout.isEmpty() ? 0 : layout.wing();
}

double IslandModel::cardHeight() const
{
    const auto shape = activityLayout().cardShape();
    return shape ? IslandPanelLayout::cardHeight(shape) : 0;
}

void IslandModel::connectActivities()
{
    m_presenter.onLayout = [this](const ActivityLayout& layout, IslandAnimation animation) {
        setSizeMotion(animation);
        // The ids of the glance's and the right wing's items, for a check from outside.
        const std::string usage = layout.usage ? " usage=" + layout.usage->id : "";
        const std::string right = layout.right ? " right=" + layout.right->id : "";
        qCDebug(islandLog, "wings drawn %g%s%s%s", layout.isEmpty() ? 0 : layout.wing(),
                layout.cardItem() ? " with card" : "", usage.c_str(), right.c_str());
        emit activityLayoutChanged(layout);
        updateAudio(m_expanded);
    };
    m_presenter.onWing = [this](double wing) {
        qCDebug(islandLog, "activityWing=%g", wing);
        emit activityWingChanged(wing);
    };
    m_presenter.onCardPanel = [this](bool on) {
        qCDebug(islandLog, "activityCardPanel=%d", on);
        emit activityCardPanelChanged(on);
    };
    m_presenter.onPanel = [this](bool on) {
        qCDebug(islandLog, "activityPanel=%d", on);
        emit activityPanelChanged(on);
    };
    m_presenter.onVisible = [this](bool on, IslandAnimation animation) {
        setSizeMotion(animation);
        qCDebug(islandLog, "activityVisible=%d", on);
        emit activityVisibleChanged(on);
    };
    m_presenter.onPolling = [this] { updatePolling(std::nullopt, std::nullopt); };

    m_mediaActivity.onPlayingChange = [this] { refreshGlance(); };
    m_mediaActivity.onStrip = [this] { updateStrip(); };
    m_mediaActivity.onAudio = [this](const std::optional<NowPlaying>& track) { updateAudio(m_expanded, track); };

    m_permissions.onAttention = [this](bool attention) {
        emit attentionChanged(attention);
        updateDrawnSizes();
    };
    m_permissions.onShowHome = [this] { setTab(IslandTab::home); };

    m_openClose.onAssign = [this](OpenCloseSequence::Field field, bool value, IslandAnimation animation) {
        phaseAssigned(field, value, animation);
    };
    m_openClose.onHaptic = [this] { haptic(); };
    m_openClose.onOpening = [this] {
        m_services.background.refresh();
        // A drag that came while the island was closing opens it on the tray still: the close's end put the
        // island back on its opening tab after the drag had chosen the tray.
        if (m_dropTargeted && trayEnabled()) setTab(IslandTab::tray);
        // With a request waiting, the island opens where the approval card is.
        if (attention()) setTab(IslandTab::home);
    };
    m_openClose.onRefresh = [this] { refreshAfterOpen(); };
    m_openClose.onPanelClosed = [this] { tabAfterClosing(); };

    m_sizes.onDrawn = [this](IslandSize size, IslandAnimation animation) {
        setSizeMotion(animation);
        qCDebug(islandLog, "islandSize=%s", IslandSizes::rawValue(size).data());
        emit islandSizeChanged(islandSizeName());
        updateDrawnSizes();
    };
    m_sizes.onPanel = [this](IslandSize size) {
        qCDebug(islandLog, "islandSizePanel=%s", IslandSizes::rawValue(size).data());
        emit islandSizePanelChanged(islandSizePanelName());
    };

    m_cycle.open = [this] {
        m_intent->open();
        // An island already drawn open reports no new opening.
        if (m_expanded) m_cycle.shellOpened();
    };
    m_cycle.close = [this] { m_intent->close(); };
}

void IslandModel::mediaChanged(const std::optional<NowPlaying>& nowPlaying) { m_mediaActivity.changed(nowPlaying); }

void IslandModel::glanceChanged(const std::optional<PlanUsage>& plan, const std::optional<RateLimits>& line,
                                const std::vector<PlanUsage::Window>& codex)
{
    const UsageGlanceSettings settings(m_preferences);
    const bool on = m_modules.isEnabled(AppModule::usage) &&
                    UsageGlance::isEnabled(m_preferences.boolean(UsageGlance::enabledKey));
    const auto glance = on ? UsageGlance::pick(plan, line, codex, settings.source, settings.windows) : std::nullopt;
    if (glance != m_usageGlance) {
        m_usageGlance = glance;
        qCDebug(islandLog, "usage glance %s", glance ? "shown" : "none");
        emit usageGlanceChanged();
    }
    updateWantedStars(m_services.sessions.sessions());
    const Date at = now();
    const Calendar calendar = Calendar::current();
    if (glance) {
        const std::string label = UsageGlanceLook::accessibilityLabel(*glance, settings, at, calendar);
        qCDebug(islandLog, "usage label %s", label.c_str());
        m_presenter.upsert(ActivityItem(std::string(usageActivityID), ActivityKind::usage, "", label));
    } else {
        m_presenter.remove(usageActivityID);
    }
    if (auto alert = m_alerts.check(glance, settings.alert, settings, at, calendar)) {
        qCDebug(islandLog, "usage alert %s", alert->title.c_str());
        m_presenter.upsert(std::move(*alert));
    }
}

void IslandModel::refreshGlance()
{
    glanceChanged(m_services.plan.usage(), m_services.sessions.rateLimits(), m_services.codex.windows());
}

QVariant IslandModel::usageGlanceValue() const
{
    if (!m_usageGlance) return {};
    QVariantMap map;
    if (m_usageGlance->fiveHour) map[QStringLiteral("fiveHour")] = *m_usageGlance->fiveHour;
    if (m_usageGlance->week) map[QStringLiteral("week")] = *m_usageGlance->week;
    QStringList windows;
    for (const auto window : UsageCard::footerWindows(*m_usageGlance)) {
        windows << (window == UsageCard::Window::week ? QStringLiteral("week") : QStringLiteral("fiveHour"));
    }
    map[QStringLiteral("windows")] = windows;
    return map;
}

void IslandModel::updateWantedStars(const std::vector<AgentSession>& sessions)
{
    // The stars are part of the season look and stand only beside the agents' indicator.
    const Date at = now();
    const bool shown = ViceLook::isOn(ViceLook::themeKey, m_preferences, at, Calendar::current()) &&
                       AgentIndicator::make(sessions, at).has_value();
    const auto usage = m_usageGlance ? std::optional(m_usageGlance->worst()) : std::nullopt;
    m_presenter.setWantedStars(shown ? SessionStars::stars(sessions, usage) : 0);
}

void IslandModel::permissionsChanged(const std::vector<PendingPermission>& pending)
{
    m_permissions.changed(pending.size(), m_expanded);
}

void IslandModel::awaitPermission(PermissionGate::Body body)
{
    m_intent->hold();
    setAwaitingPermission(true);
    QPointer<IslandModel> model(this);
    QTimer::singleShot(0, this, [model, body = std::move(body)] {
        body([model] {
            if (!model) return;
            model->m_intent->release(model->hovering());
            model->setAwaitingPermission(model->m_intent->holds() > 0);
        });
    });
}

int IslandModel::presentPanel(const IslandPanelGate::Body& body)
{
    setPresentingPanel(true);
    m_intent->close();
    setPinned(false);
    QPointer<IslandModel> model(this);
    const int response = body();
    if (model) {
        setPresentingPanel(false);
        m_intent->hoverChanged(hovering());
    }
    return response;
}

}  // namespace skerrow
