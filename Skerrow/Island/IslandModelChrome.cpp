/*
 * Turns the model's state into plain names and maps for the views, and carries a drag over the
 * island through to its drop. During a drag, `dragTargetChanged` marks the island as a target,
 * picks the tab and reports the pointer as a hover, while `dragMoved` keeps the last point and the
 * zone under it. `drop` then uses that zone and point to send the items to the shortcuts or the
 * tray. One test of the open state and the current tab, `dropGoesToShortcuts`, picks the route in
 * all three.
 */
#include "Skerrow/Island/IslandModel.h"

#include "Skerrow/Features/Media/MediaService.h"
#include "Skerrow/Features/Shortcuts/ShortcutsService.h"
#include "Skerrow/Features/Tray/TrayService.h"
#include "SkerrowKit/Features/Tray/DroppedFiles.h"
#include "SkerrowKit/Island/TabStrip.h"

#include <QFileInfo>
#include <QLoggingCategory>

namespace skerrow {
namespace {
// What the island does, as it happens; the end-to-end tests follow it.
Q_LOGGING_CATEGORY(islandLog, "com.vardel.brimlet.island", QtInfoMsg)

/// Stores a published value and announces it, only when it changed.
template <typename Value, typename Signals>
void publish(IslandModel* model, Value& field, Value value, void (Signals::*changed)(Value))
{
    // An equal value ends here, so repeated drag reports send no signal. The field is written
    // before the signal goes out, so a slot that reads the model back finds the new value.
    if (field == value) return;
    field = value;
    emit(model->*changed)(value);
}

// Both conditions count: a closed island whose tab is still the shortcuts treats a drag as one for
// the tray.
bool dropGoesToShortcuts(bool expanded, IslandTab tab) { return expanded && tab == IslandTab::shortcuts; }

}  // namespace

// MARK: the open island's chrome

QStringList IslandModel::visibleTabNames() const
{
    QStringList names;
    for (const IslandTab tab : m_tabLayout.visible()) names << QString::fromUtf8(IslandTabs::rawValue(tab).data());
    return names;
}

// A name that matches no tab is ignored.
void IslandModel::selectTab(const QString& name)
{
    const auto tab = IslandTabs::fromRawValue(name.toStdString());
    if (!tab) return;
    // Worked out before `setTab`, which overwrites `m_tab`; afterwards the old tab would be gone
    // and there would be no way to tell the direction.
    m_tabDirection = TabStrip::direction(m_tabLayout.visible(), m_tab, *tab);
    setTab(*tab);
}

QString IslandModel::dockEdgeName() const
{
    return m_dockEdge ? QString::fromUtf8(DockEdges::rawValue(*m_dockEdge).data()) : QString();
}

QVariant IslandModel::appBadgeValue() const
{
    const std::optional<ActivityItem>& item = m_activities.appBadgeItem();
    if (!item) return {};
    // All three keys are present whenever there is an item; a missing detail or symbol becomes an
    // empty string. Without an item the value is an invalid QVariant instead.
    return QVariantMap{
        {QStringLiteral("title"), QString::fromStdString(item->title)},
        {QStringLiteral("detail"), QString::fromStdString(item->detail.value_or(""))},
        {QStringLiteral("symbol"), QString::fromStdString(item->symbol.value_or(""))},
    };
}

QString IslandModel::hoverZoneName() const
{
    return m_hoverZone ? QString::fromUtf8(DropZones::rawValue(*m_hoverZone).data()) : QString();
}

void IslandModel::updateShownTrack()
{
    // The footer shows no position: a read that only moved it changes nothing here.
    const auto& playing = m_services.media.nowPlaying();
    QVariant shown;
    if (playing) {
        shown = QVariantMap{
            {QStringLiteral("title"), QString::fromStdString(playing->title)},
            {QStringLiteral("artist"), QString::fromStdString(playing->artist)},
            {QStringLiteral("playing"), playing->isPlaying},
        };
    }
    if (shown == m_shownTrack) return;
    m_shownTrack = shown;
    emit nowPlayingChanged();
}

void IslandModel::playPause() { m_services.media.send(MediaCommands::PlayPause{}); }

void IslandModel::dragTargetChanged(bool targeted)
{
    const bool shortcuts = dropGoesToShortcuts(m_expanded, m_tab);
    const auto setZone = [this](std::optional<DropZone> zone) {
        if (zone == m_hoverZone) return;
        m_hoverZone = zone;
        emit hoverZoneChanged();
    };
    // With the tray off and another tab than the shortcuts up, nothing can take the drag.
    // Returning here also skips the hover report below, so such a drag does not open the island.
    if (!trayEnabled() && !shortcuts) {
        publish(this, m_dropTargeted, false, &IslandModel::dropTargetedChanged);
        setZone(std::nullopt);
        updateDrawnSizes();
        return;
    }
    publish(this, m_dropTargeted, targeted, &IslandModel::dropTargetedChanged);
    // Comes after the flag is published, since the shell's size is computed from `m_dropTargeted`.
    updateDrawnSizes();
    if (!targeted) {
        setZone(std::nullopt);
        m_dragPoint.reset();
        m_services.shortcuts.dragMoved(std::nullopt);
    } else if (!shortcuts && (m_openOnDrag || m_expanded)) {
        // The shortcuts tab keeps its drag. Otherwise the tray comes forward when the island is
        // open or opens on a drag; a closed island that does not open on a drag keeps its tab.
        setTab(IslandTab::tray);
    }
    // A drop lands under the pointer, whose hover may have been heard during the drag already: the drag's end
    // leaves the island only when the pointer has left it too.
    if (m_openOnDrag || m_expanded) m_intent->hoverChanged(targeted || pointerOnIsland());
}

void IslandModel::dragMoved(double x, double y, double islandWidth)
{
    m_dragPoint = Point{x, y};
    const bool shortcuts = dropGoesToShortcuts(m_expanded, m_tab);
    if (shortcuts) m_services.shortcuts.dragMoved(m_dragPoint);
    // Zones exist only on the open island and outside the shortcuts tab; elsewhere the zone is
    // empty and a drop falls back to the tray.
    const auto zone = m_expanded && !shortcuts ? DropZones::underPointer(x, islandWidth) : std::nullopt;
    if (zone == m_hoverZone) return;
    m_hoverZone = zone;
    qCDebug(islandLog, "drag zone=%s", zone ? DropZones::rawValue(*zone).data() : "none");
    emit hoverZoneChanged();
}

void IslandModel::drop(const QList<QUrl>& urls)
{
    // Copied before the highlight is cleared, because the tray's branch below still needs to know
    // where the drop landed.
    const auto zone = m_hoverZone;
    if (m_hoverZone) {
        m_hoverZone.reset();
        emit hoverZoneChanged();
    }
    std::vector<std::optional<std::string>> local;
    local.reserve(static_cast<std::size_t>(urls.size()));
    for (const QUrl& url : urls) {
        // A link keeps its place as an empty entry, so two files and one link give three entries,
        // and the choice of what is usable is left to `DroppedFiles`.
        if (url.isLocalFile()) local.emplace_back(url.toLocalFile().toStdString());
        else local.emplace_back(std::nullopt);
    }
    const auto exists = [](const std::string& path) { return QFileInfo::exists(QString::fromStdString(path)); };
    const std::vector<std::string> files = DroppedFiles::usable(local, exists);
    if (dropGoesToShortcuts(m_expanded, m_tab)) {
        // The shortcuts take links too: a web or mail address becomes a tile.
        std::vector<std::string> dropped;
        for (const QUrl& url : urls) {
            dropped.push_back(url.isLocalFile() ? url.toLocalFile().toStdString() : url.toString().toStdString());
        }
        qCDebug(islandLog, "drop shortcuts items=%zu", dropped.size());
        m_services.shortcuts.drop(dropped, m_dragPoint);
        return;
    }
    if (files.empty() || !trayEnabled()) return;
    setTab(IslandTab::tray);
    // A drop with no zone, as on a closed island, counts as one on the tray: the files are added
    // and no zone's action runs.
    const DropZone target = zone.value_or(DropZone::tray);
    qCDebug(islandLog, "drop zone=%s files=%zu", DropZones::rawValue(target).data(), files.size());
    if (target == DropZone::tray) m_services.tray.add(files);
    else m_services.tray.perform(target, files);
}

void IslandModel::requestKeyboard(bool wanted)
{
    if (onKeyboardFocus) onKeyboardFocus(wanted);
}

void IslandModel::closeFromPage()
{
    m_intent->close();
    setPinned(false);
}

}  // namespace skerrow
