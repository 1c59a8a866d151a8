#pragma once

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

class HomeModel;
class PreferencesStore;
class Scheduling;

/// What the small copy of the open island in the settings window shows: open on Home at the normal size, then
/// the user's tabs, modules and island size, kept in step with the preferences while it is on screen. It reads
/// as the island model does for the island's drawing; it never touches the application's own island model.
class IslandPreviewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The settings window makes its preview's model.")
    Q_PROPERTY(bool expanded READ shown CONSTANT)
    Q_PROPERTY(bool contentVisible READ shown CONSTANT)
    Q_PROPERTY(bool priming READ idle CONSTANT)
    Q_PROPERTY(bool activityVisible READ idle CONSTANT)
    Q_PROPERTY(double layoutWing READ nothing CONSTANT)
    Q_PROPERTY(double cardHeight READ nothing CONSTANT)
    Q_PROPERTY(QString contentMotion READ nothingMotion CONSTANT)
    Q_PROPERTY(QSizeF shellSize READ shellSize CONSTANT)
    Q_PROPERTY(QSizeF openSize READ openSize NOTIFY openSizeChanged)
    Q_PROPERTY(QString sizeMotion READ sizeMotion NOTIFY openSizeChanged)
    Q_PROPERTY(QString tab READ tabName NOTIFY tabChanged)
    Q_PROPERTY(QString tabTitle READ tabTitle NOTIFY tabChanged)
    Q_PROPERTY(QString caption READ caption CONSTANT)
    Q_PROPERTY(QString accessibleName READ accessibleName CONSTANT)
    // The open island's chrome, at rest: nothing pinned, edited, docked, dragged or playing.
    Q_PROPERTY(QStringList tabs READ tabs NOTIFY tabsChanged)
    Q_PROPERTY(QSizeF collapsedSize READ shellSize CONSTANT)
    Q_PROPERTY(int tabDirection READ forward CONSTANT)
    Q_PROPERTY(bool editingHome READ idle CONSTANT)
    Q_PROPERTY(bool pinned READ idle CONSTANT)
    Q_PROPERTY(bool askOpen READ idle CONSTANT)
    Q_PROPERTY(bool askEnabled READ idle CONSTANT)
    Q_PROPERTY(bool trayEnabled READ idle CONSTANT)
    Q_PROPERTY(bool dropTargeted READ idle CONSTANT)
    Q_PROPERTY(bool whatsNewShown READ idle CONSTANT)
    Q_PROPERTY(QString whatsNewVersion READ noText CONSTANT)
    Q_PROPERTY(QString whatsNewTitles READ noText CONSTANT)
    Q_PROPERTY(bool musicInHome READ idle CONSTANT)
    Q_PROPERTY(int trayCount READ none CONSTANT)
    Q_PROPERTY(QString dockEdge READ noText CONSTANT)
    Q_PROPERTY(QString hoverZone READ noText CONSTANT)
    Q_PROPERTY(QString firstOpenStatus READ firstOpenStatus CONSTANT)
    Q_PROPERTY(QVariant appBadge READ noValue CONSTANT)
    // The demo scene in place of the user's own data, filled by the composition root each time the preview comes
    // on screen.
    Q_PROPERTY(QVariant nowPlaying READ nowPlaying NOTIFY sceneChanged)
    Q_PROPERTY(skerrow::HomeModel* home READ home NOTIFY sceneChanged)
    Q_MOC_INCLUDE("Skerrow/Home/HomeModel.h")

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

    bool shown() const { return true; }
    bool idle() const { return false; }
    double nothing() const { return 0; }
    QString nothingMotion() const;
    int forward() const { return 1; }
    int none() const { return 0; }
    QString noText() const { return {}; }
    QVariant noValue() const { return {}; }
    QString firstOpenStatus() const { return QStringLiteral("dismissed"); }
    QVariant nowPlaying() const { return m_nowPlaying; }
    HomeModel* home() const;
    /// The scene's Home model and the track's title, artist and whether it plays.
    void setScene(HomeModel* home, QVariant nowPlaying);
    /// The preview came on screen.
    Q_INVOKABLE void appeared() { emit cameOnScreen(); }
    QStringList tabs() const;
    QSizeF shellSize() const;
    QSizeF openSize() const;
    QString sizeMotion() const;
    QString tabName() const;
    QString tabTitle() const;
    QString caption() const;
    QString accessibleName() const;

signals:
    void openSizeChanged();
    void tabChanged();
    void tabsChanged();
    void sceneChanged();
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
