#pragma once

// Qt first: moc cannot parse <compare> when it comes before Qt's own headers.
#include <QEasingCurve>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "Skerrow/Platform/SessionEnvironment.h"
#include "SkerrowKit/Island/TabPick.h"

#include <functional>

class QQmlEngine;
class QJSEngine;

namespace skerrow {

/// The open island's rules for its views: tab strip, pill, page host, drop zones and status footer. Tabs, zones,
/// pages and footers go by their raw names; every input is an argument, so bindings follow what they pass.
class IslandChrome : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE QString tabTitle(const QString& tab) const;
    Q_INVOKABLE QString tabSymbol(const QString& tab) const;

    // Tab strip.
    /// `side` and `pillRoom`.
    Q_INVOKABLE QVariantMap widths(qreal openWidth, qreal collapsedWidth) const;
    /// `shown` and `hidden` tab names.
    Q_INVOKABLE QVariantMap split(const QStringList& tabs, const QString& tab, qreal pillRoom) const;
    /// Empty when no tab is hidden.
    Q_INVOKABLE QString overflowTarget(const QStringList& tabs, const QString& tab, qreal pillRoom) const;
    Q_INVOKABLE bool editsHome(bool editingHome, const QString& tab) const;
    /// "appBadge", "homeEdit", "pin", "backToNotch", "assistant", "preferences", left to right.
    Q_INVOKABLE QStringList controls(bool hasAppBadge, const QString& tab, bool docked, bool askEnabled) const;
    /// `symbol`, `label` and `help` of a control of the strip ("overflow" included); the pin's follow `pinned`,
    /// the assistant's whether a model answers questions (else it is the calculator).
    Q_INVOKABLE QVariantMap controlLook(const QString& control, bool pinned, bool assistant = false) const;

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
    /// "firstOpen" or "now".
    Q_INVOKABLE QString homeBranch(bool firstOpenPending, bool editingHome, bool urgent) const;
    Q_INVOKABLE bool showsWhatsNew(bool hasRelease, bool editingHome) const;
    Q_INVOKABLE qreal entryOffset(int direction) const;

    // Footer.
    /// "none", "status" or "homeEdit".
    Q_INVOKABLE QString footer(const QString& tab, bool firstOpenPending, bool editingHome,
                               bool statusHasContent) const;
    Q_INVOKABLE bool statusHasContent(const QString& tab, bool nowPlaying, bool musicInHome, bool hasUsageGlance,
                                      bool trayEnabled, bool trayBusy) const;
    /// "mini", "problem" or "none".
    Q_INVOKABLE QString musicPart(const QString& tab, bool nowPlaying, bool musicInHome, bool problem) const;
    /// `symbol` and `label`.
    Q_INVOKABLE QVariantMap playButton(bool playing) const;
    /// One ring per window of the glance's `windows` ("fiveHour", "week"), the session first: `title`, `arc`
    /// (0 without a value), `hasValue`, `valueText`, `accessibleName` and `accessibleValue`.
    Q_INVOKABLE QVariantList rings(const QVariant& usageGlance) const;
    Q_INVOKABLE bool showsTrayChip(const QString& tab, bool trayEnabled, bool dropTargeted, int trayEntries) const;
    Q_INVOKABLE QString trayChipText(bool dropTargeted, int trayEntries) const;

    // Drop zones.
    /// The tiles in order: `zone`, `symbol`, `title`, `subtitle` (the reason of a disabled zone) and `enabled`.
    Q_INVOKABLE QVariantList dropZones(bool busy) const;

    // Motion: the chrome's own springs by name ("lensRest", "lensRestDragged", "lensDrag", "lensPress", "icons",
    // "content"), each run for its settling time.
    Q_INVOKABLE int springDuration(const QString& name) const;
    Q_INVOKABLE QEasingCurve springEasing(const QString& name) const;

    /// A text looked up for display.
    Q_INVOKABLE QString text(const QString& text) const;

private:
    /// A Wayland session's clicks in other programs' windows never reach the program.
    const bool m_wayland = currentDesktopSession().wayland;
};

/// The pill's memory of its last pick, so that a click ending two gestures selects once.
class TabPickFilter : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    using Clock = std::function<Date()>;

    explicit TabPickFilter(QObject* parent = nullptr);

    /// Whether picking `tab` while `current` is shown should select it.
    Q_INVOKABLE bool shouldSelect(const QString& tab, const QString& current);

    /// Tests move time by hand.
    void setClock(Clock clock) { m_clock = std::move(clock); }

private:
    TabPick m_pick;
    Clock m_clock;
};

}  // namespace skerrow
