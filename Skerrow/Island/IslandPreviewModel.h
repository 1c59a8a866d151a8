#pragma once

#include "Skerrow/Island/IslandSurface.h"
#include "SkerrowKit/Island/IslandAnimation.h"
#include "SkerrowKit/Island/IslandSizeChange.h"
#include "SkerrowKit/Island/IslandTab.h"
#include "SkerrowKit/Island/TabLayout.h"
#include "SkerrowKit/IslandSize/IslandSize.h"
#include "SkerrowKit/Support/Geometry.h"

#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace skerrow {

class PreferencesStore;
class Scheduling;

/// What the small copy of the open island in the settings window shows: open on Home at the normal size, then
/// the user's tabs, modules and island size, kept in step with the preferences while it is on screen. It reads
/// as the island model does for the island's drawing; it never touches the application's own island model.
class IslandPreviewModel : public skerrow::IslandSurface {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The settings window makes its preview's model.")
    Q_PROPERTY(QString caption READ caption CONSTANT)
    Q_PROPERTY(QString accessibleName READ accessibleName CONSTANT)

public:
    /// The preferences `sync` reads; its owner runs it when one of them changes.
    static const std::vector<std::string> preferenceKeys;

    /// `screen` is the size of the screen the open island is measured on; `reduceMotion` is read as a size change
    /// starts.
    IslandPreviewModel(PreferencesStore& preferences, std::shared_ptr<Scheduling> scheduler, Size screen,
                       std::function<bool()> reduceMotion, QObject* parent = nullptr);

    /// Copies the preferences that shape the island; the size changes in the island's own two phases.
    void sync();
    /// The factor that fits the open island into `availableWidth` and the preview's height.
    Q_INVOKABLE double scale(double availableWidth) const;

    const TabLayout& tabLayout() const { return m_tabLayout; }
    IslandTab tab() const { return m_tab; }
    IslandSize islandSize() const { return m_sizes.drawn(); }

    // Open on a tab at the island's size; the rest at rest: nothing pinned, edited, docked, dragged or pending.
    bool expanded() const override { return true; }
    bool contentVisible() const override { return true; }
    bool priming() const override { return false; }
    bool activityVisible() const override { return false; }
    double layoutWing() const override { return 0; }
    double cardHeight() const override { return 0; }
    QString sizeMotion() const override;
    QString contentMotion() const override;
    QSizeF collapsedSize() const override { return shellSize(); }
    QSizeF openSize() const override;
    QSizeF shellSize() const override;
    QString tabName() const override;
    QString tabTitle() const override;
    bool pinned() const override { return false; }
    bool editingHome() const override { return false; }
    bool homeGallery() const override { return false; }
    bool dropTargeted() const override { return false; }
    QString firstOpenStatus() const override { return QStringLiteral("dismissed"); }
    QStringList visibleTabNames() const override;
    int tabDirection() const override { return 1; }
    bool askOpen() const override { return false; }
    AskIslandService* askPanel() const override { return nullptr; }
    OnDeviceAssistant* assistant() const override { return nullptr; }
    bool askEnabled() const override { return false; }
    bool trayEnabled() const override { return false; }
    QString dockEdgeName() const override { return {}; }
    QVariant appBadgeValue() const override { return {}; }
    QString hoverZoneName() const override { return {}; }
    int trayCount() const override { return 0; }
    bool trayBusy() const override { return false; }
    bool whatsNewShown() const override { return false; }
    QString whatsNewVersion() const override { return {}; }
    QString whatsNewTitles() const override { return {}; }
    bool musicInHome() const override { return false; }
    TeleprompterService* prompter() const override { return nullptr; }
    CameraService* camera() const override { return nullptr; }
    IslandPages* pages() const override { return nullptr; }
    QVariant usageGlanceValue() const override { return {}; }
    double tabRubber() const override { return 0; }
    bool touchMode() const override { return false; }

    // The demo scene in place of the user's own data, filled by the composition root each time the preview comes
    // on screen.
    QVariant nowPlayingValue() const override { return m_nowPlaying; }
    HomeModel* home() const override;
    /// The scene's Home model and the track's title, artist and whether it plays.
    void setScene(HomeModel* home, QVariant nowPlaying);
    /// The preview came on screen.
    Q_INVOKABLE void appeared() { emit cameOnScreen(); }
    QString caption() const;
    QString accessibleName() const;

signals:
    void cameOnScreen();

private:
    PreferencesStore& m_preferences;
    Size m_screen;
    TabLayout m_tabLayout;
    IslandTab m_tab = IslandTab::home;
    IslandSizeChange m_sizes;
    IslandAnimation m_sizeMotion = IslandAnimation::none;
    // Owned by the composition root, which may let it go first.
    QPointer<HomeModel> m_home;
    QVariant m_nowPlaying;
};

}  // namespace skerrow
