#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"
#include "SkerrowKit/Config/WhatsNew.h"
#include "SkerrowKit/Features/Home/NowCard.h"
#include "SkerrowKit/Features/Tray/TrayStore.h"
#include "SkerrowKit/Island/ActivityLayout.h"
#include "SkerrowKit/Island/ModuleSet.h"
#include "SkerrowKit/Island/SideDock.h"
#include "SkerrowKit/Island/TabLayout.h"

#include <QList>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace skerrow {

class AskIslandService;
class CameraService;
class HomeModel;
class IslandPages;
class OnDeviceAssistant;
class TeleprompterService;

/// The island as its drawing reads it: the one declaration of what the island's views take from the island
/// model, the settings preview's copy and the views' tests' stand-in, so the linter checks every read.
class IslandSurface : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The island model and the settings preview are the surfaces.")
    Q_PROPERTY(bool expanded READ expanded NOTIFY expandedChanged)
    Q_PROPERTY(bool contentVisible READ contentVisible NOTIFY contentVisibleChanged)
    Q_PROPERTY(bool priming READ priming NOTIFY primingChanged)
    Q_PROPERTY(bool activityVisible READ activityVisible NOTIFY activityVisibleChanged)
    Q_PROPERTY(double layoutWing READ layoutWing NOTIFY activityLayoutChanged)
    Q_PROPERTY(double cardHeight READ cardHeight NOTIFY activityLayoutChanged)
    Q_PROPERTY(QString sizeMotion READ sizeMotion NOTIFY sizeMotionChanged)
    Q_PROPERTY(QString contentMotion READ contentMotion NOTIFY contentMotionChanged)
    Q_PROPERTY(QSizeF collapsedSize READ collapsedSize NOTIFY collapsedSizeChanged)
    Q_PROPERTY(QSizeF openSize READ openSize NOTIFY openSizeChanged)
    Q_PROPERTY(QSizeF shellSize READ shellSize NOTIFY shellSizeChanged)
    Q_PROPERTY(QString tab READ tabName NOTIFY tabChanged)
    Q_PROPERTY(QString tabTitle READ tabTitle NOTIFY tabChanged)
    Q_PROPERTY(bool pinned READ pinned NOTIFY pinnedChanged)
    Q_PROPERTY(bool editingHome READ editingHome WRITE setEditingHome NOTIFY editingHomeChanged)
    Q_PROPERTY(bool homeGallery READ homeGallery WRITE setHomeGallery NOTIFY homeGalleryChanged)
    Q_PROPERTY(bool dropTargeted READ dropTargeted NOTIFY dropTargetedChanged)
    Q_PROPERTY(QString firstOpenStatus READ firstOpenStatus NOTIFY firstOpenChanged)
    // The open island's chrome: tab strip, drop zones and footer.
    Q_PROPERTY(QStringList tabs READ visibleTabNames NOTIFY tabLayoutChanged)
    Q_PROPERTY(int tabDirection READ tabDirection NOTIFY tabChanged)
    Q_PROPERTY(bool askOpen READ askOpen WRITE setAskOpen NOTIFY askOpenChanged)
    /// The ask panel's service, which has no QML module to name its type; the panel reads it untyped.
    Q_PROPERTY(QObject* askPanel READ askPanel CONSTANT)
    Q_MOC_INCLUDE("Skerrow/Features/Assistant/AskIslandService.h")
    /// The on-device model that the text fields of the open island offer their text actions over.
    Q_PROPERTY(skerrow::OnDeviceAssistant* assistant READ assistant CONSTANT)
    Q_MOC_INCLUDE("Skerrow/Design/OnDeviceAssistant.h")
    Q_PROPERTY(bool askEnabled READ askEnabled NOTIFY modulesChanged)
    Q_PROPERTY(bool trayEnabled READ trayEnabled NOTIFY modulesChanged)
    Q_PROPERTY(QString dockEdge READ dockEdgeName NOTIFY dockEdgeChanged)
    Q_PROPERTY(QVariant appBadge READ appBadgeValue NOTIFY appBadgeItemChanged)
    Q_PROPERTY(QString hoverZone READ hoverZoneName NOTIFY hoverZoneChanged)
    Q_PROPERTY(int trayCount READ trayCount NOTIFY trayEntriesChanged)
    Q_PROPERTY(bool trayBusy READ trayBusy NOTIFY trayBusyChanged)
    Q_PROPERTY(bool whatsNewShown READ whatsNewShown NOTIFY whatsNewChanged)
    /// The pending release's version and its titles on one line; empty when none is pending.
    Q_PROPERTY(QString whatsNewVersion READ whatsNewVersion NOTIFY whatsNewChanged)
    Q_PROPERTY(QString whatsNewTitles READ whatsNewTitles NOTIFY whatsNewChanged)
    Q_PROPERTY(QVariant nowPlaying READ nowPlayingValue NOTIFY nowPlayingChanged)
    Q_PROPERTY(bool musicInHome READ musicInHome NOTIFY nowShowingChanged)
    Q_PROPERTY(skerrow::TeleprompterService* prompter READ prompter CONSTANT)
    Q_PROPERTY(skerrow::CameraService* camera READ camera CONSTANT)
    Q_MOC_INCLUDE("Skerrow/Features/Camera/CameraService.h")
    Q_MOC_INCLUDE("Skerrow/Features/Camera/TeleprompterService.h")
    /// The models of the pages that the composition root makes after the island model.
    Q_PROPERTY(skerrow::IslandPages* pages READ pages CONSTANT)
    Q_MOC_INCLUDE("Skerrow/Island/IslandPages.h")
    /// The plan usage the closed island and the status footer draw: `fiveHour`, `week` and the footer's `windows`.
    Q_PROPERTY(QVariant usageGlance READ usageGlanceValue NOTIFY usageGlanceChanged)
    Q_PROPERTY(skerrow::HomeModel* home READ home NOTIFY homeChanged)
    Q_MOC_INCLUDE("Skerrow/Home/HomeModel.h")
    /// The page content's sideways pull at the ends of the tab row, in points.
    Q_PROPERTY(double tabRubber READ tabRubber NOTIFY tabRubberChanged)
    /// The island behaves for touch: larger targets, no opening on hover, no closing on exit.
    Q_PROPERTY(bool touchMode READ touchMode NOTIFY touchModeChanged)

public:
    using QObject::QObject;

    virtual bool expanded() const = 0;
    virtual bool contentVisible() const = 0;
    virtual bool priming() const = 0;
    virtual bool activityVisible() const = 0;
    /// The width of each wing as drawn; 0 without wings.
    virtual double layoutWing() const = 0;
    /// The notification card under the wings; 0 without one.
    virtual double cardHeight() const = 0;
    /// The `IslandAnimation` names of the latest change of the outline, and of the pages.
    virtual QString sizeMotion() const = 0;
    virtual QString contentMotion() const = 0;
    virtual QSizeF collapsedSize() const = 0;
    /// The open island at its drawn size.
    virtual QSizeF openSize() const = 0;
    /// The closed shell, grown for the ring around a real notch.
    virtual QSizeF shellSize() const = 0;
    virtual QString tabName() const = 0;
    virtual QString tabTitle() const = 0;
    virtual bool pinned() const = 0;
    virtual bool editingHome() const = 0;
    virtual bool homeGallery() const = 0;
    virtual bool dropTargeted() const = 0;
    virtual QString firstOpenStatus() const = 0;
    virtual QStringList visibleTabNames() const = 0;
    /// -1 when the last tab change moved to a tab before the previous one in the strip, else +1.
    virtual int tabDirection() const = 0;
    virtual bool askOpen() const = 0;
    virtual AskIslandService* askPanel() const = 0;
    virtual OnDeviceAssistant* assistant() const = 0;
    virtual bool askEnabled() const = 0;
    virtual bool trayEnabled() const = 0;
    virtual QString dockEdgeName() const = 0;
    /// The badge item's title, detail and symbol; nothing while no watched application shows a badge.
    virtual QVariant appBadgeValue() const = 0;
    virtual QString hoverZoneName() const = 0;
    virtual int trayCount() const = 0;
    virtual bool trayBusy() const = 0;
    virtual bool whatsNewShown() const = 0;
    virtual QString whatsNewVersion() const = 0;
    virtual QString whatsNewTitles() const = 0;
    /// The track's title, artist and whether it plays; nothing while none plays.
    virtual QVariant nowPlayingValue() const = 0;
    virtual bool musicInHome() const = 0;
    virtual TeleprompterService* prompter() const = 0;
    virtual CameraService* camera() const = 0;
    virtual IslandPages* pages() const = 0;
    virtual QVariant usageGlanceValue() const = 0;
    virtual HomeModel* home() const = 0;
    virtual double tabRubber() const = 0;
    virtual bool touchMode() const = 0;

    // What the views may ask of the island; a copy that only shows, as the settings preview, ignores it.
    virtual void setEditingHome(bool) {}
    virtual void setHomeGallery(bool) {}
    virtual void setAskOpen(bool) {}
    /// The strip's tab change: records the direction of the move, then selects the tab. Unknown names do nothing.
    Q_INVOKABLE virtual void selectTab(const QString&) {}
    /// The pin button of the open island.
    Q_INVOKABLE virtual void togglePin() {}
    Q_INVOKABLE virtual void showPreferences() {}
    Q_INVOKABLE virtual void backToNotch() {}
    Q_INVOKABLE virtual void playPause() {}
    Q_INVOKABLE virtual void dismissWhatsNew() {}
    /// A page wants the keyboard (true) or gives it back.
    Q_INVOKABLE virtual void requestKeyboard(bool) {}
    /// A file drag entered (true) or left the island, or its drop was handed over (false).
    Q_INVOKABLE virtual void dragTargetChanged(bool) {}
    /// The drag pointer in the island's coordinates.
    Q_INVOKABLE virtual void dragMoved(double, double, double) {}
    /// The dropped items: only existing local files go on, to the zone under the pointer or the tray.
    Q_INVOKABLE virtual void drop(const QList<QUrl>&) {}

signals:
    void expandedChanged(bool expanded);
    void contentVisibleChanged(bool contentVisible);
    void primingChanged(bool priming);
    void activityVisibleChanged(bool activityVisible);
    void activityLayoutChanged(const skerrow::ActivityLayout& layout);
    void sizeMotionChanged(const QString& motion);
    void contentMotionChanged(const QString& motion);
    void collapsedSizeChanged(const QSizeF& size);
    void openSizeChanged(const QSizeF& size);
    void shellSizeChanged(const QSizeF& size);
    void tabChanged(const QString& tab);
    void pinnedChanged(bool pinned);
    void editingHomeChanged(bool editingHome);
    void homeGalleryChanged(bool shown);
    void dropTargetedChanged(bool dropTargeted);
    void firstOpenChanged(const QString& status);
    void tabLayoutChanged(const skerrow::TabLayout& layout);
    void askOpenChanged(bool open);
    void modulesChanged(const skerrow::ModuleSet& modules);
    void dockEdgeChanged(const std::optional<skerrow::DockEdge>& edge);
    void appBadgeItemChanged(const std::optional<skerrow::ActivityItem>& item);
    void hoverZoneChanged();
    void trayEntriesChanged(const std::vector<skerrow::TrayEntry>& entries);
    void trayBusyChanged();
    void whatsNewChanged(const std::optional<skerrow::WhatsNewRelease>& release);
    void nowPlayingChanged();
    void nowShowingChanged(const std::optional<skerrow::NowCard>& card);
    void usageGlanceChanged();
    void homeChanged();
    void tabRubberChanged(double rubber);
    void touchModeChanged(bool touchMode);
};

}  // namespace skerrow
