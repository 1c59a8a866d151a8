/*
 * Feeds one presenter from the services and passes what it lays out on as Qt signals. Alerts and
 * changes of sessions, usage, media and permissions each reach a handler, which mostly turns them
 * into items put in or taken out under an id. The three usage sources meet in `glanceChanged`,
 * which picks the glance and then settles the stars, the spoken label and the usage alerts from
 * it. The constructor hooks up the presenter first, then the sources, and replays the current
 * track, usage, sessions and requests so that nothing waits for a first change.
 */
#include "Skerrow/Island/IslandActivities.h"

#include "Skerrow/Agents/PermissionDesk.h"
#include "Skerrow/Agents/SessionsService.h"
#include "Skerrow/Features/Media/MediaService.h"
#include "Skerrow/Features/Notifications/AppBadgeService.h"
#include "Skerrow/Features/Notifications/NotificationMirrorService.h"
#include "Skerrow/Features/Usage/CodexUsageService.h"
#include "Skerrow/Features/Usage/PlanUsageService.h"
#include "SkerrowKit/Agents/AgentIndicator.h"
#include "SkerrowKit/Agents/SessionStars.h"
#include "SkerrowKit/Agents/TaskBanner.h"
#include "SkerrowKit/Config/FocusNotice.h"
#include "SkerrowKit/Design/ViceLook.h"
#include "SkerrowKit/Design/ViceSound.h"
#include "SkerrowKit/Features/Usage/UsageGlanceLook.h"
#include "SkerrowKit/Island/ManualHide.h"
#include "SkerrowKit/Support/Calendar.h"
#include "SkerrowKit/Support/Preferences.h"

#include <QLoggingCategory>

namespace skerrow {
namespace {
// The closed island's usage item: it keeps the glance's place in the left wing and speaks its label.
constexpr std::string_view usageActivityID = "usage";
// With no threshold given, this category's debug lines are on unless a logging rule turns them
// off; the island category starts at info, so its debug lines need a rule to show.
Q_LOGGING_CATEGORY(modelLog, "com.vardel.brimlet.model")
// What the island does, as it happens; the end-to-end tests follow it.
Q_LOGGING_CATEGORY(islandLog, "com.vardel.brimlet.island", QtInfoMsg)
}  // namespace

// The scheduler and clock are moved out of `context`, so `m_presenter` and `m_mediaActivity` are
// built from the members instead. This works because the header declares `m_scheduler` and `m_now`
// before them, and members are made in declaration order. The media lambda captures the service
// itself, not `context`, which ends with the constructor.
IslandActivities::IslandActivities(Context context, QObject* parent)
    : QObject(parent),
      m_preferences(context.defaults),
      m_sessions(context.sessions),
      m_plan(context.plan),
      m_codex(context.codex),
      m_scheduler(std::move(context.scheduler)),
      m_now(std::move(context.now)),
      m_presenter(m_scheduler, m_now, std::move(context.reduceMotion)),
      m_mediaActivity(m_presenter, m_scheduler, m_now, [&media = context.media] { return media.nowPlaying(); }),
      m_permissions(m_presenter),
      m_modules(m_preferences)
{
    // Set before the replays below, since these already change the presenter. Nobody outside can
    // be connected yet, so signals emitted during construction go unheard and the owner reads the
    // start state from the getters.
    m_presenter.onLayout = [this](const ActivityLayout& layout, IslandAnimation animation) {
        emit layoutChanged(layout, animation);
    };
    m_presenter.onWing = [this](double wing) { emit wingChanged(wing); };
    m_presenter.onCardPanel = [this](bool on) { emit cardPanelChanged(on); };
    m_presenter.onPanel = [this](bool on) { emit panelChanged(on); };
    m_presenter.onVisible = [this](bool on, IslandAnimation animation) { emit visibleChanged(on, animation); };
    m_presenter.onPolling = [this] { emit pollingChanged(); };

    m_mediaActivity.onPlayingChange = [this] { refreshGlance(); };
    m_mediaActivity.onAudio = [this](const std::optional<NowPlaying>& track) { emit trackChanged(track); };

    m_permissions.onAttention = [this](bool attention) { emit attentionChanged(attention); };
    m_permissions.onShowHome = [this] { emit attentionBegan(); };

    MediaService& media = context.media;
    connect(&media, &MediaService::nowPlayingChanged, this,
            [this](const std::optional<NowPlaying>& track) { m_mediaActivity.changed(track); });
    // The signal tells only of changes, so a track that is already there is handed over once here.
    m_mediaActivity.changed(media.nowPlaying());

    m_sessions.onAlert = [this](const AgentAlert& alert) { agentAlert(alert); };
    // Each of the three usage connections takes the changed value from its signal and the other
    // two from their services, so a pick sees all three sources.
    connect(&m_plan, &PlanUsageService::usageChanged, this, [this](const std::optional<PlanUsage>& usage) {
        glanceChanged(usage, m_sessions.rateLimits(), m_codex.windows());
    });
    connect(&m_sessions, &SessionsService::rateLimitsChanged, this,
            [this](const std::optional<RateLimits>& line) { glanceChanged(m_plan.usage(), line, m_codex.windows()); });
    connect(&m_codex, &CodexUsageService::windowsChanged, this, [this](const std::vector<PlanUsage::Window>& windows) {
        glanceChanged(m_plan.usage(), m_sessions.rateLimits(), windows);
    });
    refreshGlance();

    connect(&m_sessions, &SessionsService::sessionsChanged, this, &IslandActivities::sessionsChanged);
    sessionsChanged(m_sessions.sessions());
    connect(&m_sessions.permissions(), &PermissionDesk::pendingPermissionsChanged, this,
            &IslandActivities::pendingChanged);
    pendingChanged(m_sessions.permissions().pendingPermissions());
}

// `onAlert` is a plain callback that captures `this`. Qt cuts the connections made with `this` as
// their context, but not this one, so it is cleared by hand.
IslandActivities::~IslandActivities()
{
    // The sessions service outlives the activities in the composition root.
    m_sessions.onAlert = nullptr;
}

void IslandActivities::report(std::string_view id, std::optional<ActivityItem> item)
{
    m_presenter.report(id, std::move(item));
}

void IslandActivities::upsert(const ActivityItem& item) { m_presenter.upsert(item); }

void IslandActivities::remove(std::string_view id) { m_presenter.remove(id); }

void IslandActivities::refresh() { m_presenter.refresh(); }

void IslandActivities::focusChanged(bool on, const std::optional<std::string>& name)
{
    report(FocusNotice::activityID, FocusNotice::activity(on, name, m_now()));
}

void IslandActivities::appBadgeReported(std::optional<ActivityItem> item)
{
    // The signal goes out only for a real change, while the report below goes to the presenter
    // each time. The copy is kept first because `item` is moved away at the end.
    if (item != m_appBadgeItem) {
        m_appBadgeItem = item;
        emit appBadgeItemChanged(m_appBadgeItem);
    }
    report(AppBadgeService::activityID, std::move(item));
}

void IslandActivities::setMaxClosedWing(double wing)
{
    // An unchanged width schedules nothing. A new one is stored at once, so `maxClosedWing()`
    // already returns it before the wings follow.
    if (wing == m_presenter.maxClosedWing) return;
    m_presenter.maxClosedWing = wing;
    m_scheduler->schedule(0, m_liveness.guard([this] { refresh(); }));
}

// An alert becomes either the season banner or a card of its own. The banner shares the mirrored
// notification's id and so takes its slot, while a card's id holds the session: session "a1"
// reports under "alert-a1", and its next alert reuses that id. One `at` serves all the checks, so
// they judge the same moment.
void IslandActivities::agentAlert(const AgentAlert& alert)
{
    const Date at = m_now();
    const Calendar calendar = Calendar::current();
    if (TaskBanner::triggers(alert) && ViceLook::isOn(ViceLook::bannerKey, m_preferences, at, calendar)) {
        // The season banner takes the notification card's place.
        report(NotificationMirrorService::activityID, TaskBanner::activity(alert, at));
        // Asked only after the report, as the queue must hold the banner first. A banner that is
        // not the shown card makes no sound.
        if (m_presenter.queue().isShownCard(NotificationMirrorService::activityID, at) &&
            ViceSound::isEnabled(m_preferences)) {
            qCDebug(modelLog, "vice sound");
            emit bannerSound();
        }
        return;
    }
    report("alert-" + alert.sessionID, alert.activity(at));
}

// The id removed here has to be the one the indicator's item carries, or the item would stay after
// the last indicator is gone.
void IslandActivities::sessionsChanged(const std::vector<AgentSession>& sessions)
{
    updateWantedStars(sessions);
    if (const auto indicator = AgentIndicator::make(sessions, m_now())) m_presenter.upsert(indicator->activity());
    else m_presenter.remove("agents");
}

void IslandActivities::pendingChanged(const std::vector<PendingPermission>& pending)
{
    // Every new request is announced (`attentionBegan`); the model turns only an open island to Home.
    m_permissions.changed(pending.size(), true);
    // The desk has already been told of the empty queue above, so the attention can end. Leaving
    // here also keeps `pending.back()` below from being called on an empty vector.
    if (pending.empty()) {
        m_seenPendingIDs.clear();
        return;
    }
    // Requests only ever join at the end of the queue, so a new one is a last request not seen before: only the
    // new ones are read, however many wait.
    const bool arrived = ManualHide::revealForRequest(m_seenPendingIDs, {pending.back().id});
    // The work is in the condition: ids are inserted from the back until one is already known.
    // With a and b seen and a, b, c, d waiting, it adds d and c and stops at b. It must run after
    // `arrived` is worked out, since it inserts the last id too.
    for (auto request = pending.rbegin(); request != pending.rend() && m_seenPendingIDs.insert(request->id).second;
         ++request) {}
    // The ids of requests that left go now and then, so the set stays about as large as the queue.
    if (m_seenPendingIDs.size() > 2 * pending.size() + 16) {
        // With 4 requests waiting the limit is 24 ids; the 25th makes the set shrink back to those
        // 4.
        m_seenPendingIDs.clear();
        for (const auto& request : pending) m_seenPendingIDs.insert(request.id);
    }
    // Sent once however many requests joined, and only when the set is up to date, so a slot that
    // leads back here does not find the same request new again.
    if (arrived) emit permissionArrived();
}

void IslandActivities::applyPreferences(const ModuleSet& modules)
{
    // Stored before the refresh, which reads `m_modules` to decide whether the glance is on.
    m_modules = modules;
    refreshGlance();
}

void IslandActivities::refreshGlance() { glanceChanged(m_plan.usage(), m_sessions.rateLimits(), m_codex.windows()); }

void IslandActivities::glanceChanged(const std::optional<PlanUsage>& plan, const std::optional<RateLimits>& line,
                                     const std::vector<PlanUsage::Window>& codex)
{
    // Read anew on each call, so changed preferences count from the next pick on.
    const UsageGlanceSettings settings(m_preferences);
    const bool on = m_modules.isEnabled(AppModule::usage) &&
                    UsageGlance::isEnabled(m_preferences.boolean(UsageGlance::enabledKey));
    const auto glance = on ? UsageGlance::pick(plan, line, codex, settings.source, settings.windows) : std::nullopt;
    // `m_usageGlance` has to be set before `updateWantedStars`, which reads it.
    if (glance != m_usageGlance) {
        m_usageGlance = glance;
        qCDebug(islandLog, "usage glance %s", glance ? "shown" : "none");
        emit usageGlanceChanged();
    }
    // Runs even for an unchanged glance, because the stars also depend on the time and the theme
    // preference.
    updateWantedStars(m_sessions.sessions());
    const Date at = m_now();
    const Calendar calendar = Calendar::current();
    if (glance) {
        const std::string label = UsageGlanceLook::accessibilityLabel(*glance, settings, at, calendar);
        qCDebug(islandLog, "usage label %s", label.c_str());
        m_presenter.upsert(ActivityItem(std::string(usageActivityID), ActivityKind::usage, "", label));
    } else {
        m_presenter.remove(usageActivityID);
    }
    // Checked on each call, with an empty glance too, so the tracker also hears when there is
    // nothing to show.
    if (auto alert = m_alerts.check(glance, settings.alert, settings, at, calendar)) {
        qCDebug(islandLog, "usage alert %s", alert->title.c_str());
        m_presenter.upsert(std::move(*alert));
    }
}

// Called when the sessions change and when the glance is settled, as the count draws on both.
// Without the season look or an indicator the count is 0, which clears stars set earlier.
void IslandActivities::updateWantedStars(const std::vector<AgentSession>& sessions)
{
    // The stars are part of the season look and stand only beside the agents' indicator.
    const Date at = m_now();
    const bool shown = ViceLook::isOn(ViceLook::themeKey, m_preferences, at, Calendar::current()) &&
                       AgentIndicator::make(sessions, at).has_value();
    const auto usage = m_usageGlance ? std::optional(m_usageGlance->worst()) : std::nullopt;
    m_presenter.setWantedStars(shown ? SessionStars::stars(sessions, usage) : 0);
}

}  // namespace skerrow
