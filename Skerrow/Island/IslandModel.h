#pragma once

#include "Skerrow/Island/IslandActivities.h"
#include "Skerrow/Island/IslandPages.h"
#include "Skerrow/Island/IslandServices.h"
#include "Skerrow/Island/IslandSurface.h"
#include "Skerrow/Platform/PermissionGate.h"
#include "SkerrowKit/Agents/AgentAlert.h"
#include "SkerrowKit/Agents/AgentSession.h"
#include "SkerrowKit/Agents/PendingPermission.h"
#include "SkerrowKit/Config/FirstOpenState.h"
#include "SkerrowKit/Config/WhatsNew.h"
#include "SkerrowKit/Features/Home/NowCard.h"
#include "SkerrowKit/Features/Media/NowPlaying.h"
#include "SkerrowKit/Features/Tray/DropZone.h"
#include "SkerrowKit/Features/Tray/TrayStore.h"
#include "SkerrowKit/Features/Usage/PlanUsage.h"
#include "SkerrowKit/Features/Usage/RateLimits.h"
#include "SkerrowKit/Features/Usage/UsageGlance.h"
#include "SkerrowKit/Island/ActivityLayout.h"
#include "SkerrowKit/Island/ActivityQueue.h"
#include "SkerrowKit/Island/CutoutShape.h"
#include "SkerrowKit/Island/HoverIntent.h"
#include "SkerrowKit/Island/IslandAnimation.h"
#include "SkerrowKit/Island/IslandPointer.h"
#include "SkerrowKit/Island/IslandSizeChange.h"
#include "SkerrowKit/Island/IslandTab.h"
#include "SkerrowKit/Island/ManualHide.h"
#include "SkerrowKit/Island/ModuleSet.h"
#include "SkerrowKit/Island/OpenCloseCycle.h"
#include "SkerrowKit/Island/OpenCloseSequence.h"
#include "SkerrowKit/Island/PollingState.h"
#include "SkerrowKit/Island/SideDock.h"
#include "SkerrowKit/Island/SwipeTracker.h"
#include "SkerrowKit/Island/TabLayout.h"
#include "SkerrowKit/Island/URLCommand.h"
#include "SkerrowKit/IslandSize/IslandSize.h"
#include "SkerrowKit/Support/Date.h"
#include "SkerrowKit/Support/Geometry.h"
#include "SkerrowKit/Support/UserFolders.h"

#include <QObject>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QTimer;

namespace skerrow {

class AskIslandService;
class CameraService;
class HomeModel;
class OnDeviceAssistant;
class Preferences;
class TeleprompterService;

/// The island's state, as the views read it. It shows what the closed island's activities (`IslandActivities`) lay
/// out and switches the services on and off with the modules; the composition root owns the services and the
/// activities and hands them in, and makes the keyboard (`IslandKeys`) and the swipes (`IslandSwipes`) beside it.
class IslandModel : public skerrow::IslandSurface, public PermissionGate {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The composition root makes the one island model.")
    Q_PROPERTY(bool panelOpen READ panelOpen NOTIFY panelOpenChanged)
    Q_PROPERTY(bool closing READ closing NOTIFY closingChanged)
    Q_PROPERTY(bool stripPanel READ stripPanel NOTIFY stripPanelChanged)
    Q_PROPERTY(QString islandSize READ islandSizeName NOTIFY islandSizeChanged)
    Q_PROPERTY(QString islandSizePanel READ islandSizePanelName NOTIFY islandSizePanelChanged)
    Q_PROPERTY(QSizeF screenSize READ screenSize NOTIFY screenSizeChanged)
    Q_PROPERTY(bool hasNotch READ hasNotch NOTIFY hasNotchChanged)
    Q_PROPERTY(bool ringOn READ ringOn NOTIFY ringOnChanged)
    Q_PROPERTY(bool activityPanel READ activityPanel NOTIFY activityPanelChanged)
    Q_PROPERTY(double activityWing READ activityWing NOTIFY activityWingChanged)
    Q_PROPERTY(bool activityCardPanel READ activityCardPanel NOTIFY activityCardPanelChanged)
    Q_PROPERTY(bool attention READ attention NOTIFY attentionChanged)
    Q_PROPERTY(bool awaitingPermission READ awaitingPermission NOTIFY awaitingPermissionChanged)
    /// The card leading the Home page, by its raw name; empty for none. Written by the Home page.
    Q_PROPERTY(QString nowShowing READ nowShowingName WRITE setNowShowingName NOTIFY nowShowingNameChanged)

public:
    /// What the model is built on; the composition root passes its own.
    struct Context {
        IslandServices services;
        /// What the closed island shows of the services' reports.
        IslandActivities& activities;
        Preferences& defaults;
        UserFolders folders;
        /// The main-thread clock of every delayed step.
        std::shared_ptr<Scheduling> scheduler;
        /// The process arguments, the program path first.
        std::vector<std::string> arguments;
        std::function<Date()> now;
        /// The desktop's wish for reduced motion, read as each animated step starts.
        std::function<bool()> reduceMotion = [] { return false; };
        /// The Home tab's model, handed to the Home page; the composition root owns it.
        HomeModel* home = nullptr;
    };

    explicit IslandModel(Context context, QObject* parent = nullptr);
    ~IslandModel() override;

    // Published state.
    bool expanded() const override { return m_expanded; }
    bool contentVisible() const override { return m_contentVisible; }
    bool priming() const override { return m_priming; }
    bool panelOpen() const { return m_panelOpen; }
    bool closing() const { return m_closing; }
    bool pinned() const override { return m_pinned; }
    void setPinned(bool pinned);
    IslandTab tab() const { return m_tab; }
    QString tabName() const override;
    QString tabTitle() const override;
    bool editingHome() const override { return m_editingHome; }
    void setEditingHome(bool editing) override;
    bool homeGallery() const override { return m_homeGallery; }
    void setHomeGallery(bool shown) override;
    bool askOpen() const override { return m_askOpen; }
    AskIslandService* askPanel() const override { return &m_services.ask; }
    OnDeviceAssistant* assistant() const override { return &m_services.assistant; }
    void setAskOpen(bool open) override;
    const std::optional<NowCard>& nowShowing() const { return m_nowShowing; }
    void setNowShowing(std::optional<NowCard> card);
    QString nowShowingName() const;
    HomeModel* home() const override { return m_home; }
    /// An unknown name counts as none.
    void setNowShowingName(const QString& name);
    bool stripPanel() const { return m_stripPanel; }
    IslandSize islandSize() const { return m_sizes.drawn(); }
    IslandSize islandSizePanel() const { return m_sizes.panel(); }
    QString islandSizeName() const;
    QString islandSizePanelName() const;
    QSizeF collapsedSize() const override { return m_collapsedSize; }
    QSizeF screenSize() const { return m_screenSize; }
    bool hasNotch() const { return m_hasNotch; }
    CutoutShape cutoutShape() const { return m_cutoutShape; }
    const std::optional<DockEdge>& dockEdge() const { return m_dockEdge; }
    /// What the panel layout measured on the host screen; each is stored only when it changed, except the closed
    /// size and the notch.
    void setScreenGeometry(Size collapsed, bool hasNotch, CutoutShape shape, Size screen,
                           std::optional<DockEdge> dockEdge);
    double maxClosedWing() const { return m_activities.maxClosedWing(); }
    /// A new room for the wings lays them out again on the next turn.
    void setMaxClosedWing(double wing);
    QSizeF openSize() const override;
    QSizeF shellSize() const override;
    bool ringOn() const { return m_ringOn; }
    void setRingOn(bool on);
    bool activityPanel() const { return m_activities.panel(); }
    bool activityVisible() const override { return m_activities.visible(); }
    double activityWing() const { return m_activities.wing(); }
    bool activityCardPanel() const { return m_activities.cardPanel(); }
    const ActivityLayout& activityLayout() const { return m_activities.layout(); }
    double layoutWing() const override;
    double cardHeight() const override;
    QString sizeMotion() const override;
    QString contentMotion() const override;
    bool cardShowing() const { return m_activities.cardShowing(m_expanded); }
    bool attention() const { return m_activities.attention(); }
    bool dropTargeted() const override { return m_dropTargeted; }
    bool awaitingPermission() const { return m_awaitingPermission; }
    const FirstOpenState& firstOpen() const { return m_firstOpen; }
    QString firstOpenStatus() const override;
    /// The island's line of the diagnostics report.
    std::string diagnosticsState() const;
    const std::optional<WhatsNewRelease>& whatsNew() const { return m_whatsNew; }
    const ModuleSet& modules() const { return m_modules; }
    const TabLayout& tabLayout() const { return m_tabLayout; }
    const std::vector<TrayEntry>& trayEntries() const { return m_trayEntries; }
    const std::optional<ActivityItem>& appBadgeItem() const { return m_activities.appBadgeItem(); }
    const ActivityQueue& activities() const { return m_activities.queue(); }

    // State the model keeps for the other parts of the shell.
    bool hovering() const { return m_pointer.hovering(); }
    /// A move to another screen puts the island under the pointer.
    void setHovering(bool inside);
    bool dockDragging() const { return m_dockDragging; }
    void setDockDragging(bool dragging) { m_dockDragging = dragging; }
    bool openOnDrag() const { return m_openOnDrag; }
    bool concealed() const { return m_concealed; }
    /// Set by the concealment; the pollers hear of it at once.
    void setConcealed(bool concealed);
    const PollingPolicy& pollingPolicy() const { return m_polling.policy; }
    HoverIntent& intent() { return *m_intent; }

    // Hooks the application delegate fills at launch; until then they do nothing.
    std::function<void()> openPreferences = [] {};
    std::function<void()> returnToNotch = [] {};
    std::function<void(bool)> onKeyboardFocus;
    std::function<void(std::optional<ManualHide>)> onManualHide;
    std::function<void()> onToggleManualHide;
    std::function<void()> onPermissionArrived;
    /// The season banner came on show with its sound allowed.
    std::function<void()> onBannerSound;
    /// Whether the pointer is over the island now, read where no hover report tells it: as a drag ends.
    std::function<bool()> pointerOnIsland = [] { return false; };

    /// Re-reads the preferences the model applies; runs at construction and on every preference change.
    void applyPreferences();
    /// Keeps the audio tap in step with the player and the wings; `nowPlaying` without a value reads the media
    /// service's track.
    void updateAudio(bool expanded, std::optional<std::optional<NowPlaying>> nowPlaying = std::nullopt);
    /// Publishes what the footer shows of the track, when that changed.
    void updateShownTrack();
    void setMirror(bool open, IslandTab place);
    TeleprompterService* prompter() const override { return &m_services.prompter; }
    CameraService* camera() const override { return &m_services.camera; }
    /// The island's haptic tap; Linux has no haptics, so only the preference is honoured.
    void haptic();

    /// The island's first frame is on the screen: the launch arguments' timed actions count from here, so a slow
    /// start does not eat their delays. Later calls do nothing.
    void islandShown();

    // First open and what's new.
    void decideFirstOpen(bool isNewUser);
    void reopenFirstOpen();
    void finishFirstOpen(bool completed);
    void decideWhatsNew(std::string_view current, bool isNewInstall);
    void dismissWhatsNew() override;

    // Open and close.
    /// The pointer entered (true) or left the island.
    Q_INVOKABLE void hoverChanged(bool inside);
    /// The island view's word on the pointer. Qt Quick drops the hover of a pointer at rest when the item under it
    /// goes (the card of a request just answered, replaced by the next one): an exit that the pointer, still over
    /// the island, did not make is heard only once it leaves, as `viewLostPointerChanged` asks the pointer watch.
    Q_INVOKABLE void viewHoverChanged(bool inside);
    /// The panel window's own word on the pointer, from its enter and leave events. A window the pointer left has
    /// lost it whatever its last known position says: under Xwayland that position stays where it was when the
    /// pointer goes on to a Wayland window.
    void windowPointerChanged(bool inside);
    /// Whether the panel window is drawn at its open size; an open waits for it before the shell opens.
    void setPanelReady(std::function<bool()> ready);
    /// The panel window has been drawn at its open size.
    void panelDrawn();
    /// A click on the closed island: acts on the activity it lands on, then opens.
    Q_INVOKABLE void clickOpen();
    void togglePin() override;
    /// A click outside the island closes it, pinned or not.
    void clickedOutside();
    /// Selects a tab; every assignment runs the tab rules, also one to the same tab.
    void setTab(IslandTab tab);
    /// Changes the open size in two phases, so the window never clips the island.
    void setIslandSize(IslandSize size);
    /// Shows or hides a tab for the first-open checklist; hiding the last visible tab is refused.
    void setTabVisible(IslandTab tab, bool visible);

    // The open island's chrome.
    QStringList visibleTabNames() const override;
    int tabDirection() const override { return m_tabDirection; }
    void selectTab(const QString& tab) override;
    bool askEnabled() const override { return m_modules.isEnabled(AppModule::ask); }
    bool trayEnabled() const override { return m_modules.isEnabled(AppModule::tray); }
    QString dockEdgeName() const override;
    QVariant appBadgeValue() const override;
    const std::optional<DropZone>& hoverZone() const { return m_hoverZone; }
    QString hoverZoneName() const override;
    int trayCount() const override { return static_cast<int>(m_trayEntries.size()); }
    bool trayBusy() const override;
    bool whatsNewShown() const override { return m_whatsNew.has_value(); }
    QString whatsNewVersion() const override
    {
        return m_whatsNew ? QString::fromStdString(m_whatsNew->version) : QString();
    }
    QString whatsNewTitles() const override;
    QVariant nowPlayingValue() const override { return m_shownTrack; }
    bool musicInHome() const override { return m_nowShowing == NowCard::music; }
    void playPause() override;
    void showPreferences() override { openPreferences(); }
    void backToNotch() override { returnToNotch(); }
    void dragTargetChanged(bool targeted) override;
    void dragMoved(double x, double y, double islandWidth) override;
    void drop(const QList<QUrl>& urls) override;
    // What the pages may ask of the island.
    void requestKeyboard(bool wanted) override;
    /// Closes the island at once and unpins it.
    Q_INVOKABLE void closeFromPage();
    Q_INVOKABLE void setShortcutsMirror(bool open) { setMirror(open, IslandTab::shortcuts); }

    // Activities.
    /// The card's open and dismiss actions.
    Q_INVOKABLE void dismissCard();
    /// Holds the island open while a system permission prompt runs.
    void awaitPermission(PermissionGate::Body body) override;
    /// Holds the open island open while the answer lives (a dialog or a pop-up of the open island is up), whatever
    /// the pointer does; when it goes, the island follows the pointer again. A closed island is left closed: the
    /// answer then holds nothing.
    std::shared_ptr<void> keepOpen();

    // The tray file.
    /// Applies the keep-on-quit rule.
    void trayWillQuit();
    /// A notice for the user under the Tray tab's header.
    void notice(const std::string& text, bool failure);

    /// Carries out a "brimlet:" link.
    void handle(const URLCommand& command);

    // What the swipes (`IslandSwipes`) and the presses show.
    double tabRubber() const override { return m_tabRubber; }
    /// The pull of a tab swipe at the ends of the tabs.
    void setTabRubber(double rubber);
    /// The way the next tab change slides the page: -1 to the left, 1 to the right.
    void setTabDirection(int direction) { m_tabDirection = direction; }
    bool touchMode() const override { return m_touchMode; }
    /// Whether the island's screen takes touch; set by the layout.
    void setTouchCapable(bool capable);
    /// A left press in the island's window began; `isButtonDown` tells later whether it is still held. In the
    /// open island it also takes the keyboard.
    void pressBegan(std::function<bool()> isButtonDown);
    /// A left press ended, wherever the button was let go.
    void pressEnded();

    /// The glance of the closed island: nothing while the usage module or the glance is off, or no source has data.
    const std::optional<UsageGlance>& usageGlance() const { return m_activities.usageGlance(); }
    QVariant usageGlanceValue() const override;
    /// The pages' models, which the composition root hands in as it makes them.
    IslandPages* pages() const override { return m_pages; }

signals:
    void panelOpenChanged(bool panelOpen);
    void hoveringChanged(bool hovering);
    void viewLostPointerChanged(bool lost);
    void stripPanelChanged(bool stripPanel);
    void islandSizeChanged(const QString& size);
    void islandSizePanelChanged(const QString& size);
    void ringOnChanged(bool ringOn);
    void activityPanelChanged(bool activityPanel);
    void activityWingChanged(double wing);
    void activityCardPanelChanged(bool activityCardPanel);
    void attentionChanged(bool attention);
    void awaitingPermissionChanged(bool awaiting);
    void closingChanged(bool closing);
    void screenSizeChanged(const QSizeF& size);
    void hasNotchChanged(bool hasNotch);
    void cutoutShapeChanged(skerrow::CutoutShape shape);
    /// The polling policy changed from `old` to `pollingPolicy()`.
    void pollingPolicyChanged(const skerrow::PollingPolicy& old);
    void nowShowingNameChanged(const QString& card);

private:
    void updatePolling(std::optional<bool> open, std::optional<bool> pending);
    void pendingChanged(const std::vector<PendingPermission>& pending);
    void scheduleDayChange();
    void whatsNewExpandedChanged();
    void setAwaitingPermission(bool awaiting);
    void setFirstOpen(FirstOpenState::Status status);
    void setWhatsNew(std::optional<WhatsNewRelease> release);
    void setTrayEntries(std::vector<TrayEntry> entries);
    void setExpanded(bool open);
    void phaseAssigned(OpenCloseSequence::Field field, bool value, IslandAnimation animation);
    void refreshAfterOpen();
    void tabAfterClosing();
    void cycleOpenClose(int remaining);
    void runTabRules();
    void updateShown();
    void updateDrawnSizes();
    void setSizeMotion(IslandAnimation motion);
    void connectActivities();
    void storeSeenVersion();
    Date now() const { return m_now(); }

    // Activities and tray.
    void updateStrip();
    void applyTouchMode();

    Preferences& m_preferences;
    const UserFolders m_folders;
    const std::shared_ptr<Scheduling> m_scheduler;
    const std::vector<std::string> m_arguments;
    const std::function<Date()> m_now;
    const std::function<bool()> m_reduceMotion;

    bool m_expanded = false;
    bool m_contentVisible = false;
    bool m_priming = false;
    bool m_panelOpen = false;
    bool m_closing = false;
    bool m_pinned = false;
    IslandTab m_tab = IslandTab::home;
    bool m_editingHome;
    bool m_homeGallery = false;
    bool m_askOpen = false;
    std::optional<NowCard> m_nowShowing;
    bool m_dockDragging = false;
    double m_tabRubber = 0;
    bool m_touchCapable = false;
    bool m_touchMode = false;
    bool m_stripPanel = false;
    bool m_mediaDenied = false;
    QVariant m_shownTrack;
    QSizeF m_collapsedSize{200, 28};
    QSizeF m_screenSize{0, 0};
    bool m_hasNotch = false;
    CutoutShape m_cutoutShape = CutoutShape::none;
    std::optional<DockEdge> m_dockEdge;
    QSizeF m_openSize;
    QSizeF m_shellSize;
    IslandAnimation m_sizeMotion = IslandAnimation::none;
    IslandAnimation m_contentMotion = IslandAnimation::none;
    bool m_ringOn;
    TabLayout m_tabLayout;
    ModuleSet m_modules;
    bool m_openOnDrag = true;
    std::vector<TrayEntry> m_trayEntries;
    bool m_dropTargeted = false;
    std::optional<DropZone> m_hoverZone;
    std::optional<Point> m_dragPoint;
    int m_tabDirection = 1;

    // Owned by the composition root.
    const IslandServices m_services;
    IslandActivities& m_activities;
    HomeModel* const m_home;
    IslandPages* const m_pages;
    const std::unique_ptr<HoverIntent> m_intent;
    // The island's motion and activities, driven by the model's clock.
    OpenCloseSequence m_openClose;
    IslandSizeChange m_sizes;
    OpenCloseCycle m_cycle;
    IslandPointer m_pointer;

    std::optional<WhatsNewRelease> m_whatsNew;
    WhatsNewExposure m_whatsNewExposure;
    FirstOpenState m_firstOpen;
    bool m_prompterHeld = false;
    bool m_shown = false;
    PollingState m_polling;
    bool m_concealed = false;
    bool m_awaitingPermission = false;
    /// The view lost the pointer while it is over the island, and nothing has heard of it since.
    bool m_viewLostPointer = false;
    bool m_windowHasPointer = true;
    /// System permission prompts still running; the island's other holds (pop-ups, the teleprompter) do not count.
    int m_permissionPrompts = 0;
    QTimer* m_dayTimer = nullptr;
    Liveness m_liveness;
};

}  // namespace skerrow
