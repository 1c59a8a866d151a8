#pragma once

// Qt first: moc cannot parse <compare> when it comes before Qt's own headers.
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "Skerrow/Design/ThemeMotion.h"
#include "Skerrow/Design/ThemePalette.h"
#include "Skerrow/Island/CardFace.h"
#include "Skerrow/Island/ClosedWings.h"
#include "Skerrow/Island/TimerEdgeBar.h"
#include "Skerrow/Island/WingItem.h"
#include "SkerrowKit/Features/Shortcuts/IdleLockRefusal.h"

#include "SkerrowKit/Features/Media/NowPlaying.h"
#include "SkerrowKit/Features/Timer/CountdownTimer.h"
#include "SkerrowKit/Features/Timer/Stopwatch.h"
#include "SkerrowKit/Features/Usage/UsageGlance.h"
#include "SkerrowKit/Island/ActivityLayout.h"
#include "SkerrowKit/Island/IslandFrame.h"
#include "SkerrowKit/Island/SideDock.h"
#include "SkerrowKit/Support/Geometry.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QRegion>
#include <QTimer>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace skerrow {

class Preferences;
class Theme;

/// What the island's face draws, worked out from the island's state, the look and the preferences it reads
/// ("noNotchBarStyle", "miniNotchSize", "miniNotchBorder", "season.closedSnow"): the frame with
/// its corners and outline, the fill, the handle or the side tab, and the permission pill. The views only lay
/// these out; whoever owns the state hands it in through the setters.
class IslandFace : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The delegate makes the island's face, the warm-up its own.")
    Q_PROPERTY(bool expanded READ expanded NOTIFY changed)
    Q_PROPERTY(bool contentVisible READ contentVisible NOTIFY changed)
    Q_PROPERTY(bool panelOpen READ panelOpen NOTIFY changed)
    Q_PROPERTY(bool activityVisible READ activityVisible NOTIFY changed)
    Q_PROPERTY(QSizeF size READ size NOTIFY changed)
    Q_PROPERTY(QSizeF openSize READ openSize NOTIFY changed)
    Q_PROPERTY(QSizeF shellSize READ shellSize NOTIFY changed)
    Q_PROPERTY(qreal radius READ radius NOTIFY changed)
    Q_PROPERTY(qreal topRadius READ topRadius NOTIFY changed)
    Q_PROPERTY(int outlineRole READ outlineRole NOTIFY changed)
    Q_PROPERTY(qreal outlineOpacity READ outlineOpacity NOTIFY changed)
    Q_PROPERTY(qreal outlineWidth READ outlineWidth NOTIFY changed)
    Q_PROPERTY(bool pendingPermissions READ pendingPermissions NOTIFY changed)
    Q_PROPERTY(bool barVisible READ barVisible NOTIFY changed)
    Q_PROPERTY(bool handleVisible READ handleVisible NOTIFY changed)
    Q_PROPERTY(QSizeF handleSize READ handleSize NOTIFY changed)
    Q_PROPERTY(qreal handleRadius READ handleRadius NOTIFY changed)
    Q_PROPERTY(int handleBorder READ handleBorder NOTIFY changed)
    Q_PROPERTY(skerrow::ThemeAnimation* widthAnimation READ widthAnimation NOTIFY changed)
    Q_PROPERTY(skerrow::ThemeAnimation* heightAnimation READ heightAnimation NOTIFY changed)
    Q_PROPERTY(int heightDelay READ heightDelay NOTIFY changed)
    Q_PROPERTY(qreal fillBody READ fillBody NOTIFY changed)
    Q_PROPERTY(bool topBand READ topBand NOTIFY changed)
    Q_PROPERTY(qreal editDim READ editDim NOTIFY changed)
    Q_PROPERTY(int sky READ sky NOTIFY changed)
    Q_PROPERTY(skerrow::ThemeStyle skyFill READ skyFill NOTIFY changed)
    Q_PROPERTY(bool seasonStroke READ seasonStroke NOTIFY changed)
    Q_PROPERTY(bool pictureShown READ pictureShown NOTIFY changed)
    /// The decoded picture as a QVariant, as `IslandPicture` takes it: QML has no image type to name.
    Q_PROPERTY(QVariant picture READ pictureValue NOTIFY pictureChanged)
    Q_PROPERTY(qreal pictureDim READ pictureDim NOTIFY pictureChanged)
    Q_PROPERTY(int seasonLayer READ seasonLayer NOTIFY changed)
    Q_PROPERTY(QString dockEdge READ dockEdge NOTIFY changed)
    Q_PROPERTY(bool showsDock READ showsDock NOTIFY changed)
    Q_PROPERTY(bool permissionPill READ permissionPill NOTIFY changed)
    Q_PROPERTY(QString permissionText READ permissionText CONSTANT)
    Q_PROPERTY(QString dockLabel READ dockLabel CONSTANT)
    Q_PROPERTY(QString openActionName READ openActionName CONSTANT)
    /// The closed island's help: a hotkey another program holds, and where to choose another; empty for none.
    Q_PROPERTY(QString keysHelp READ keysHelp NOTIFY keysHelpChanged)
    // The closed island's wings.
    Q_PROPERTY(skerrow::ClosedWings wings READ wings NOTIFY wingsChanged)
    Q_PROPERTY(skerrow::CardFace card READ card NOTIFY wingsChanged)
    Q_PROPERTY(QList<qreal> levels READ levels NOTIFY levelsChanged)
    Q_PROPERTY(qreal timerFraction READ timerFraction NOTIFY timerChanged)
    Q_PROPERTY(bool timerDimmed READ timerDimmed NOTIFY timerChanged)
public:
    /// Outline colours, in `IslandFrame::OutlineRole` order.
    enum Role { Clear, Accent, Warning, Text, Ring };
    Q_ENUM(Role)
    /// The season decoration over the island: none, the open island's snow, the closed island's snow.
    enum SeasonLayer { NoLayer, FrontLayer, ClosedLayer };
    Q_ENUM(SeasonLayer)

    /// The preferences `readPreferences` reads; its owner runs it when one of them changes.
    static const std::vector<std::string> preferenceKeys;

    IslandFace(Preferences& preferences, Theme* theme, std::function<Date()> clock = {}, QObject* parent = nullptr);

    /// Reads the bar style, the mini notch, the closed island's snow and what the wings draw again.
    void readPreferences();

    // The island's state, as its owner publishes it.
    void setFrame(const IslandFrame::Input& input);
    /// The image address of a screenshot's thumbnail, by the screenshot's path; empty without one.
    std::function<QString(const std::string& path)> thumbnailOf;

    void setPanelOpen(bool open);
    void setContentVisible(bool visible);
    void setDockEdge(std::optional<DockEdge> edge);
    void setEditing(bool editing);
    void setAwaitingPermission(bool awaiting);
    void setKeysHelp(const QString& help);
    void setWantedMax(bool wantedMax);
    /// The background service's style in force, its picture (already decoded) and the dim laid over it.
    void setBackground(IslandBackground kind, const QImage& picture, double dim);
    const IslandFrame::Input& frame() const { return m_frame; }
    void setLayout(const ActivityLayout& layout);
    /// Waiting approval requests, for the attention badge.
    void setPendingCount(int count);
    /// The cup: held, or asked for and refused (a warning, with the reason in its label).
    void setStayAwake(bool holding, std::optional<IdleLockRefusal> refusal = std::nullopt);
    void setNowPlaying(const std::optional<NowPlaying>& nowPlaying);
    /// The audio bars' levels, 0...1 each; empty without a signal.
    void setLevels(const std::vector<float>& levels);
    /// The countdown and the stopwatch at the timer service's clock, which moves once a second while one runs.
    void setTimer(const CountdownTimer& timer, const Stopwatch& stopwatch, Date now);
    /// The plan usage of the glance; its look follows the "usageGlance…" preferences.
    void setGlance(const std::optional<UsageGlance>& glance);

    bool expanded() const { return m_frame.expanded; }
    bool contentVisible() const { return m_contentVisible; }
    bool panelOpen() const { return m_panelOpen; }
    bool activityVisible() const { return m_frame.activityVisible; }
    QSizeF size() const;
    QSizeF openSize() const { return {m_frame.open.width, m_frame.open.height}; }
    QSizeF shellSize() const { return {m_frame.shell.width, m_frame.shell.height}; }
    qreal radius() const { return IslandFrame::corners(input()).bottom; }
    qreal topRadius() const { return IslandFrame::corners(input()).top; }
    int outlineRole() const { return static_cast<int>(IslandFrame::outline(input()).role); }
    qreal outlineOpacity() const { return IslandFrame::outline(input()).opacity; }
    qreal outlineWidth() const { return IslandFrame::outline(input()).width; }
    bool pendingPermissions() const { return m_frame.pendingPermissions; }
    bool barVisible() const { return IslandFrame::barVisible(input()); }
    bool handleVisible() const { return IslandFrame::handleVisible(input()); }
    QSizeF handleSize() const;
    qreal handleRadius() const;
    int handleBorder() const;
    ThemeAnimation* widthAnimation() const { return motion(IslandFrame::widthMotion(input())); }
    ThemeAnimation* heightAnimation() const { return motion(IslandFrame::heightMotion(input())); }
    /// Milliseconds.
    int heightDelay() const;
    qreal fillBody() const { return fill().body; }
    bool topBand() const { return fill().topBand; }
    qreal editDim() const { return fill().editDim; }
    int sky() const { return static_cast<int>(fill().sky); }
    /// The season sky of the fill: christmas's three stops, the vice sky, or the closed island's wanted sky.
    ThemeStyle skyFill() const;
    bool seasonStroke() const { return fill().seasonStroke; }
    bool pictureShown() const { return fill().picture; }
    QImage picture() const { return m_picture; }
    QVariant pictureValue() const { return QVariant::fromValue(m_picture); }
    qreal pictureDim() const { return m_pictureDim; }
    int seasonLayer() const;
    QString dockEdge() const;
    bool showsDock() const { return m_dockEdge && !m_panelOpen && !m_frame.expanded; }
    bool permissionPill() const { return m_frame.expanded && m_awaitingPermission; }
    QString permissionText() const;
    QString dockLabel() const;
    QString openActionName() const;
    QString keysHelp() const { return m_keysHelp; }

    ClosedWings wings() const { return m_wings; }
    /// The notification card under the notch; absent without one.
    CardFace card() const { return m_card; }
    /// The card's actions; each hands the current card to its hook.
    Q_INVOKABLE void openCard();
    Q_INVOKABLE void dismissCard();
    std::function<void()> onOpenCard;
    std::function<void()> onDismissCard;
    QList<qreal> levels() const { return m_levels; }
    /// The lit share of the timer edge; -1 for no bars.
    qreal timerFraction() const;
    bool timerDimmed() const;
    /// The timer edge's bar for the drawing's width, 0 under the left wing and 1 under the right; absent without
    /// a timer.
    Q_INVOKABLE skerrow::TimerEdgeBar edgeBar(qreal width, qreal wing, qreal fraction, int index) const;

    /// The part of the island's rectangle a window without a compositor keeps (see `IslandFrame::windowShape`).
    IslandOutline::Rounded windowShape(const Rect& island) const;
    /// Those pixels of the island's rectangle in the window: the docked tab's, or those of `windowShape`.
    QRegion windowRegion(const QRect& island) const;

signals:
    void changed();
    void pictureChanged();
    void wingsChanged();
    void levelsChanged();
    void timerChanged();
    void keysHelpChanged();

private:
    /// The frame's input with the look's and the preferences' parts.
    IslandFrame::Input input() const;
    IslandFrame::Fill fill() const;
    ThemeAnimation* motion(IslandFrame::Motion motion) const;
    void updateWings();
    WingItem wingItem(const ActivityItem& item, double room) const;

    Preferences& m_preferences;
    Theme* m_theme;
    IslandFrame::Input m_frame;
    bool m_panelOpen = false;
    bool m_contentVisible = false;
    std::optional<DockEdge> m_dockEdge;
    bool m_editing = false;
    bool m_awaitingPermission = false;
    QString m_keysHelp;
    bool m_wantedMax = false;
    IslandBackground m_background = IslandBackground::black;
    QImage m_picture;
    double m_pictureDim = BackgroundContrast::minimumDim;
    NoNotchBarStyle m_barStyle = NoNotchBarStyle::handle;
    std::optional<std::string> m_miniNotchSize;
    std::optional<std::string> m_miniNotchBorder;
    bool m_closedSnow = false;
    /// In `IslandFrame::Motion` order.
    std::array<ThemeAnimation*, 4> m_motions;
    std::function<Date()> m_clock;
    ActivityLayout m_layout;
    int m_pendingCount = 0;
    bool m_stayAwake = false;
    std::optional<IdleLockRefusal> m_awakeRefusal;
    std::optional<NowPlaying> m_nowPlaying;
    std::optional<UsageGlance> m_glance;
    ClosedWings m_wings;
    CardFace m_card;
    QList<qreal> m_levels;
    CountdownTimer m_timer;
    Stopwatch m_stopwatch;
    Date m_timerNow;
    /// The timer edge moves once a second while it shows.
};

}  // namespace skerrow
