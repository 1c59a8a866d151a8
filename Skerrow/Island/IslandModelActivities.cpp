// The island model's side of the closed island's activities: it shows what `IslandActivities` lays out, and holds
// the island open while a permission prompt runs or a dialog or pop-up of the open island is up.
#include "Skerrow/Island/IslandModel.h"

#include "Skerrow/Island/BackgroundService.h"
#include "SkerrowKit/Features/Usage/UsageCard.h"
#include "SkerrowKit/Island/IslandPanelLayout.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

namespace skerrow {
namespace {
// What the island does, as it happens; the end-to-end tests follow it.
Q_LOGGING_CATEGORY(islandLog, "com.vardel.brimlet.island", QtInfoMsg)
}  // namespace

// MARK: activities

void IslandModel::dismissCard() { m_activities.dismissCard(); }

void IslandModel::setMaxClosedWing(double wing) { m_activities.setMaxClosedWing(wing); }

void IslandModel::pendingChanged(const std::vector<PendingPermission>& pending)
{
    updatePolling(std::nullopt, !pending.empty());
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

QVariant IslandModel::usageGlanceValue() const
{
    const std::optional<UsageGlance>& glance = usageGlance();
    if (!glance) return {};
    QVariantMap map;
    if (glance->fiveHour) map[QStringLiteral("fiveHour")] = *glance->fiveHour;
    if (glance->week) map[QStringLiteral("week")] = *glance->week;
    QStringList windows;
    for (const auto window : UsageCard::footerWindows(*glance)) {
        windows << (window == UsageCard::Window::week ? QStringLiteral("week") : QStringLiteral("fiveHour"));
    }
    map[QStringLiteral("windows")] = windows;
    return map;
}

void IslandModel::connectActivities()
{
    connect(&m_activities, &IslandActivities::layoutChanged, this,
            [this](const ActivityLayout& layout, IslandAnimation animation) {
                setSizeMotion(animation);
                // The ids of the glance's and the right wing's items, for a check from outside.
                const std::string usage = layout.usage ? " usage=" + layout.usage->id : "";
                const std::string right = layout.right ? " right=" + layout.right->id : "";
                qCDebug(islandLog, "wings drawn %g%s%s%s", layout.isEmpty() ? 0 : layout.wing(),
                        layout.cardItem() ? " with card" : "", usage.c_str(), right.c_str());
                emit activityLayoutChanged(layout);
                updateAudio(m_expanded);
            });
    connect(&m_activities, &IslandActivities::wingChanged, this, [this](double wing) {
        qCDebug(islandLog, "activityWing=%g", wing);
        emit activityWingChanged(wing);
    });
    connect(&m_activities, &IslandActivities::cardPanelChanged, this, [this](bool on) {
        qCDebug(islandLog, "activityCardPanel=%d", on);
        emit activityCardPanelChanged(on);
    });
    connect(&m_activities, &IslandActivities::panelChanged, this, [this](bool on) {
        qCDebug(islandLog, "activityPanel=%d", on);
        emit activityPanelChanged(on);
    });
    connect(&m_activities, &IslandActivities::visibleChanged, this, [this](bool on, IslandAnimation animation) {
        setSizeMotion(animation);
        qCDebug(islandLog, "activityVisible=%d", on);
        emit activityVisibleChanged(on);
    });
    connect(&m_activities, &IslandActivities::pollingChanged, this,
            [this] { updatePolling(std::nullopt, std::nullopt); });
    connect(&m_activities, &IslandActivities::trackChanged, this,
            [this](const std::optional<NowPlaying>& track) { updateAudio(m_expanded, track); });
    connect(&m_activities, &IslandActivities::attentionChanged, this, [this](bool attention) {
        emit attentionChanged(attention);
        updateDrawnSizes();
    });
    // With the island open, a new request shows Home, where its card is.
    connect(&m_activities, &IslandActivities::attentionBegan, this, [this] {
        if (m_expanded) setTab(IslandTab::home);
    });
    connect(&m_activities, &IslandActivities::permissionArrived, this, [this] {
        if (onPermissionArrived) onPermissionArrived();
    });
    connect(&m_activities, &IslandActivities::bannerSound, this, [this] {
        if (onBannerSound) onBannerSound();
    });
    connect(&m_activities, &IslandActivities::usageGlanceChanged, this, &IslandModel::usageGlanceChanged);
    connect(&m_activities, &IslandActivities::appBadgeItemChanged, this, &IslandModel::appBadgeItemChanged);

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

void IslandModel::awaitPermission(PermissionGate::Body body)
{
    m_intent->hold();
    ++m_permissionPrompts;
    setAwaitingPermission(true);
    QPointer<IslandModel> model(this);
    QTimer::singleShot(0, this, [model, body = std::move(body)] {
        body([model] {
            if (!model) return;
            model->m_intent->release(model->hovering());
            // A pop-up still open holds the island too, but asks nothing of the user.
            model->setAwaitingPermission(--model->m_permissionPrompts > 0);
        });
    });
}

std::shared_ptr<void> IslandModel::keepOpen()
{
    if (!m_expanded) return {};
    // Its end is the release.
    struct Hold {
        QPointer<IslandModel> model;
        ~Hold()
        {
            if (model) model->m_intent->release(model->hovering());
        }
    };
    auto hold = std::make_shared<Hold>();
    hold->model = this;
    m_intent->hold();
    return hold;
}

}  // namespace skerrow
