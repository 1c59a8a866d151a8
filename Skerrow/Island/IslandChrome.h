#pragma once

// Qt first: moc cannot parse <compare> when it comes before Qt's own headers.
#include <QEasingCurve>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "Skerrow/Island/ChromeLook.h"
#include "Skerrow/Island/TabSplit.h"
#include "Skerrow/Island/TabStripWidths.h"
#include "Skerrow/Platform/SessionEnvironment.h"

namespace skerrow {

/// The open island's rules for its views: tab strip, pill, page host, drop zones and status footer. Tabs, zones
/// and pages go by their raw names, the chrome's own choices by its enums; every input is an argument, so bindings
/// follow what they pass.
class IslandChrome : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    /// The buttons of the strip, left to right, and the overflow button beside the pill.
    enum Control {
        AppBadgeControl,
        HomeEditControl,
        PinControl,
        BackToNotchControl,
        AssistantControl,
        PreferencesControl,
        OverflowControl
    };
    Q_ENUM(Control)
    enum Footer { NoFooter, StatusFooter, HomeEditFooter };
    Q_ENUM(Footer)
    /// What the status footer shows of the playing track.
    enum MusicPart { NoMusic, MiniPlayer, MusicProblem };
    Q_ENUM(MusicPart)
    /// What Home shows in its page.
    enum HomeBranch { FirstOpenBranch, NowBranch };
    Q_ENUM(HomeBranch)
    /// The chrome's own springs, each run for its settling time.
    enum ChromeSpring {
        LensRestSpring,
        LensRestDraggedSpring,
        LensDragSpring,
        LensPressSpring,
        IconsSpring,
        ContentSpring
    };
    Q_ENUM(ChromeSpring)

    using QObject::QObject;

    Q_INVOKABLE QString tabTitle(const QString& tab) const;
    Q_INVOKABLE QString tabSymbol(const QString& tab) const;

    // Tab strip.
    Q_INVOKABLE skerrow::TabStripWidths widths(qreal openWidth, qreal collapsedWidth) const;
    Q_INVOKABLE skerrow::TabSplit split(const QStringList& tabs, const QString& tab, qreal pillRoom) const;
    /// Empty when no tab is hidden.
    Q_INVOKABLE QString overflowTarget(const QStringList& tabs, const QString& tab, qreal pillRoom) const;
    Q_INVOKABLE bool editsHome(bool editingHome, const QString& tab) const;
    /// The strip's `Control`s, left to right.
    Q_INVOKABLE QList<int> controls(bool hasAppBadge, const QString& tab, bool docked, bool askEnabled) const;
    /// The name a control's button goes by: "appBadge", "homeEdit", "pin", "backToNotch", "assistant",
    /// "preferences" or "overflow".
    Q_INVOKABLE QString controlName(skerrow::IslandChrome::Control control) const;
    /// The look of a control of the strip; the pin's follows `pinned`, the assistant's whether a model answers
    /// questions (else it is the calculator).
    Q_INVOKABLE skerrow::ChromeLook controlLook(skerrow::IslandChrome::Control control, bool pinned,
                                                bool assistant = false) const;

    // Tab pill, for a pill of `count` slots of the strip's size.
    Q_INVOKABLE qreal pillWidth(int count) const;
    Q_INVOKABLE qreal pillCentre(int index) const;
    /// -1 when no slot is under `x`.
    Q_INVOKABLE int underIndex(qreal x, int count) const;
    /// -1 for a pill without tabs.
    Q_INVOKABLE int pickIndex(qreal x, int count) const;
    Q_INVOKABLE qreal restX(int selectedIndex, int count) const;
    Q_INVOKABLE qreal dragX(qreal x, int count) const;
    Q_INVOKABLE bool drags(bool dragging, qreal translationX) const;
    Q_INVOKABLE qreal stretch(qreal x, qreal target, bool stretches) const;
    Q_INVOKABLE qreal lensWidth(qreal stretch) const;
    Q_INVOKABLE qreal lensVerticalScale(qreal stretch) const;

    // Page host.
    Q_INVOKABLE bool zonesShown(bool dropTargeted, bool expanded, const QString& tab) const;
    Q_INVOKABLE qreal horizontalPadding(bool dropTargeted, bool expanded) const;
    Q_INVOKABLE qreal topPadding(qreal collapsedHeight) const;
    /// The page a tab shows: "home" for Home and Agenda, else the tab's own name.
    Q_INVOKABLE QString page(const QString& tab) const;
    Q_INVOKABLE skerrow::IslandChrome::HomeBranch homeBranch(bool firstOpenPending, bool editingHome,
                                                             bool urgent) const;
    Q_INVOKABLE bool showsWhatsNew(bool hasRelease, bool editingHome) const;
    Q_INVOKABLE qreal entryOffset(int direction) const;

    // Footer.
    Q_INVOKABLE skerrow::IslandChrome::Footer footer(const QString& tab, bool firstOpenPending, bool editingHome,
                                                     bool statusHasContent) const;
    Q_INVOKABLE bool statusHasContent(const QString& tab, bool nowPlaying, bool musicInHome, bool hasUsageGlance,
                                      bool trayEnabled, bool trayBusy) const;
    Q_INVOKABLE skerrow::IslandChrome::MusicPart musicPart(const QString& tab, bool nowPlaying, bool musicInHome,
                                                           bool problem) const;
    /// The mini player's play button; it has no help.
    Q_INVOKABLE skerrow::ChromeLook playButton(bool playing) const;
    /// One `FooterRing` per window of the glance's `windows` ("fiveHour", "week"), the session first.
    Q_INVOKABLE QVariantList rings(const QVariant& usageGlance) const;
    Q_INVOKABLE bool showsTrayChip(const QString& tab, bool trayEnabled, bool dropTargeted, int trayEntries) const;
    Q_INVOKABLE QString trayChipText(bool dropTargeted, int trayEntries) const;

    // Drop zones.
    /// One `DropZoneTile` per zone, in order.
    Q_INVOKABLE QVariantList dropZones(bool busy) const;

    // Motion.
    Q_INVOKABLE int springDuration(skerrow::IslandChrome::ChromeSpring spring) const;
    Q_INVOKABLE QEasingCurve springEasing(skerrow::IslandChrome::ChromeSpring spring) const;

    /// A text looked up for display.
    Q_INVOKABLE QString text(const QString& text) const;

private:
    /// A Wayland session's clicks in other programs' windows never reach the program.
    const bool m_wayland = currentDesktopSession().wayland;
};

}  // namespace skerrow
