/*
 * Mirrors the tab layout, the selected tab and the island size from the preferences, and signals
 * what changed to the preview's drawing. sync reads them as one snapshot and passes the size to
 * m_sizes, whose onDrawn callback then announces the motion and the open size. Both openSize and
 * scale measure the size drawn at the moment, not the one last requested, so they agree during a
 * size change. The demo content arrives separately through setScene.
 */
#include "Skerrow/Island/IslandPreviewModel.h"

#include "Skerrow/Home/HomeModel.h"
#include "Skerrow/Platform/PreferencesStore.h"
#include "SkerrowKit/Island/AppModule.h"
#include "SkerrowKit/Island/IslandPreviewSync.h"
#include "SkerrowKit/Island/IslandShell.h"
#include "SkerrowKit/Island/NotchGeometry.h"
#include "SkerrowKit/Support/Localization.h"

namespace skerrow {
namespace {

std::vector<std::string> previewKeys()
{
    std::vector<std::string> keys{std::string(TabLayout::orderKey), std::string(TabLayout::hiddenKey),
                                  std::string(IslandSizes::key)};
    // The switches decide which tabs there are.
    for (const AppModule module : AppModules::allCases) keys.push_back(AppModules::storageKey(module));
    return keys;
}

}  // namespace

const std::vector<std::string> IslandPreviewModel::preferenceKeys = previewKeys();

IslandPreviewModel::IslandPreviewModel(PreferencesStore& preferences, std::shared_ptr<Scheduling> scheduler,
                                       Size screen, std::function<bool()> reduceMotion, QObject* parent)
    : IslandSurface(parent),
      m_preferences(preferences),
      m_screen(screen),
      m_sizes(std::move(scheduler), std::move(reduceMotion), IslandSize::normal)
{
    // Set before the first sync, so a size drawn during it is reported too. The motion is stored
    // and announced ahead of the size, so a drawing that reacts to the new size already has the
    // animation for it.
    m_sizes.onDrawn = [this](IslandSize, IslandAnimation animation) {
        m_sizeMotion = animation;
        emit sizeMotionChanged(sizeMotion());
        emit openSizeChanged(openSize());
    };
    sync();
}

void IslandPreviewModel::sync()
{
    // The current tab goes in, and a result without a tab means it stays as it is.
    const IslandPreviewSync next = IslandPreviewSync::read(m_preferences.preferences(), m_tab);
    if (next.tabLayout != m_tabLayout) {
        // The layout is updated before the tab, so a listener to tabChanged sees the new list of
        // tabs.
        m_tabLayout = next.tabLayout;
        emit tabLayoutChanged(m_tabLayout);
    }
    if (next.tab && *next.tab != m_tab) {
        m_tab = *next.tab;
        emit tabChanged(tabName());
    }
    m_sizes.set(next.islandSize);
}

// Reads null once the Home model has been destroyed, so callers have to expect that.
HomeModel* IslandPreviewModel::home() const { return m_home.data(); }

void IslandPreviewModel::setScene(HomeModel* home, QVariant nowPlaying)
{
    // Both values are stored before either signal, so a listener to homeChanged does not read the
    // previous scene's track.
    m_home = home;
    m_nowPlaying = std::move(nowPlaying);
    emit homeChanged();
    emit nowPlayingChanged();
}

double IslandPreviewModel::scale(double availableWidth) const
{
    const Size open = IslandShell::openSize(m_sizes.drawn(), m_screen, false);
    return IslandPreviewSync::scale(open, availableWidth);
}

QSizeF IslandPreviewModel::shellSize() const
{
    // The fallback bar size is fixed: neither the screen nor the chosen island size alters it, and
    // collapsedSize returns it as well.
    return {NotchGeometry::fallbackBarSize.width, NotchGeometry::fallbackBarSize.height};
}

QSizeF IslandPreviewModel::openSize() const
{
    const Size open = IslandShell::openSize(m_sizes.drawn(), m_screen, false);
    return {open.width, open.height};
}

QString IslandPreviewModel::tabName() const
{
    const std::string_view raw = IslandTabs::rawValue(m_tab);
    // The view's length is passed along, so the text needs no terminating zero.
    return QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()));
}

QStringList IslandPreviewModel::visibleTabNames() const
{
    QStringList names;
    for (const IslandTab tab : m_tabLayout.visible()) names << QString::fromUtf8(IslandTabs::rawValue(tab).data());
    return names;
}

QString IslandPreviewModel::tabTitle() const { return QString::fromStdString(IslandTabs::title(m_tab)); }

QString IslandPreviewModel::sizeMotion() const
{
    return QString::fromUtf8(IslandAnimations::rawValue(m_sizeMotion).data());
}

QString IslandPreviewModel::contentMotion() const
{
    // The content reports no animation at any time, even while sizeMotion names one.
    return QString::fromUtf8(IslandAnimations::rawValue(IslandAnimation::none).data());
}

QString IslandPreviewModel::caption() const { return QString::fromStdString(L("Prévia")); }

QString IslandPreviewModel::accessibleName() const { return QString::fromStdString(L("Prévia da ilha aberta")); }

}  // namespace skerrow
