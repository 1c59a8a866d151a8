#pragma once

// Qt first: moc cannot parse <compare> when it comes before Qt's own headers.
#include <QObject>
#include <QSizeF>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include "SkerrowKit/Island/IslandTab.h"
#include "SkerrowKit/Island/TabStrip.h"

namespace skerrow::test {

/// The island model as the open island's views read it, with every value settable and every operation recorded.
class FakeIslandModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool expanded MEMBER expanded NOTIFY changed)
    Q_PROPERTY(bool contentVisible MEMBER contentVisible NOTIFY changed)
    Q_PROPERTY(bool priming MEMBER priming NOTIFY changed)
    Q_PROPERTY(bool activityVisible MEMBER activityVisible NOTIFY changed)
    Q_PROPERTY(double layoutWing MEMBER layoutWing NOTIFY changed)
    Q_PROPERTY(double cardHeight MEMBER cardHeight NOTIFY changed)
    Q_PROPERTY(int sizeMotion MEMBER sizeMotion NOTIFY changed)
    Q_PROPERTY(int contentMotion MEMBER contentMotion NOTIFY changed)
    Q_PROPERTY(QSizeF shellSize MEMBER shellSize NOTIFY changed)
    Q_PROPERTY(QSizeF collapsedSize MEMBER collapsedSize NOTIFY changed)
    Q_PROPERTY(QSizeF openSize MEMBER openSize NOTIFY changed)
    Q_PROPERTY(QString tab MEMBER tab NOTIFY tabChanged)
    Q_PROPERTY(QStringList tabs MEMBER tabs NOTIFY changed)
    Q_PROPERTY(int tabDirection MEMBER tabDirection NOTIFY tabChanged)
    Q_PROPERTY(bool pinned MEMBER pinned NOTIFY changed)
    Q_PROPERTY(bool editingHome MEMBER editingHome NOTIFY changed)
    Q_PROPERTY(bool homeGallery MEMBER homeGallery NOTIFY changed)
    Q_PROPERTY(bool askOpen MEMBER askOpen NOTIFY changed)
    Q_PROPERTY(QObject* askPanel MEMBER askPanel NOTIFY changed)
    Q_PROPERTY(bool askEnabled MEMBER askEnabled NOTIFY modulesChanged)
    Q_PROPERTY(bool trayEnabled MEMBER trayEnabled NOTIFY modulesChanged)
    Q_PROPERTY(QString dockEdge MEMBER dockEdge NOTIFY changed)
    Q_PROPERTY(QVariant appBadge MEMBER appBadge NOTIFY changed)
    Q_PROPERTY(QString hoverZone MEMBER hoverZone NOTIFY changed)
    Q_PROPERTY(int trayCount MEMBER trayCount NOTIFY changed)
    Q_PROPERTY(bool whatsNewShown MEMBER whatsNewShown NOTIFY changed)
    Q_PROPERTY(QString whatsNewVersion MEMBER whatsNewVersion NOTIFY changed)
    Q_PROPERTY(QString whatsNewTitles MEMBER whatsNewTitles NOTIFY changed)
    Q_PROPERTY(QVariant nowPlaying MEMBER nowPlaying NOTIFY changed)
    Q_PROPERTY(bool musicInHome MEMBER musicInHome NOTIFY changed)
    Q_PROPERTY(QVariant usageGlance MEMBER usageGlance NOTIFY changed)
    Q_PROPERTY(QVariant mediaProblem MEMBER mediaProblem NOTIFY changed)
    Q_PROPERTY(bool dropTargeted MEMBER dropTargeted NOTIFY changed)
    Q_PROPERTY(double tabRubber MEMBER tabRubber NOTIFY changed)
    Q_PROPERTY(bool touchMode MEMBER touchMode NOTIFY changed)
    Q_PROPERTY(QString firstOpenStatus MEMBER firstOpenStatus NOTIFY changed)

public:
    bool expanded = true;
    bool contentVisible = true;
    bool priming = false;
    bool activityVisible = false;
    double layoutWing = 0;
    double cardHeight = 0;
    int sizeMotion = 0;
    int contentMotion = 0;
    QSizeF shellSize{200, 28};
    QSizeF collapsedSize{200, 28};
    QSizeF openSize{780, 300};
    QString tab = QStringLiteral("home");
    QStringList tabs{"home", "tray", "clipboard", "sessions", "usage", "timer", "shortcuts"};
    int tabDirection = 1;
    bool pinned = false;
    bool editingHome = false;
    bool homeGallery = false;
    bool askOpen = false;
    QObject* askPanel = nullptr;
    bool askEnabled = true;
    bool trayEnabled = true;
    QString dockEdge;
    QVariant appBadge;
    QString hoverZone;
    int trayCount = 0;
    bool whatsNewShown = false;
    QString whatsNewVersion;
    QString whatsNewTitles;
    QVariant nowPlaying;
    bool musicInHome = false;
    QVariant usageGlance;
    QVariant mediaProblem;
    bool dropTargeted = false;
    double tabRubber = 0;
    bool touchMode = false;
    QString firstOpenStatus = QStringLiteral("dismissed");

    /// Every operation called, in order, with its arguments.
    QStringList calls;
    QList<QList<QUrl>> drops;

    /// Sets a value as the model would and announces it.
    void set(const char* name, const QVariant& value) { setProperty(name, value); }

    Q_INVOKABLE void selectTab(const QString& name)
    {
        calls << "selectTab " + name;
        std::vector<IslandTab> visible;
        for (const QString& t : tabs) visible.push_back(*IslandTabs::fromRawValue(t.toStdString()));
        tabDirection = TabStrip::direction(visible, *IslandTabs::fromRawValue(tab.toStdString()),
                                           *IslandTabs::fromRawValue(name.toStdString()));
        tab = name;
        emit tabChanged();
    }
    Q_INVOKABLE void togglePin()
    {
        calls << "togglePin";
        pinned = !pinned;
        emit changed();
    }
    Q_INVOKABLE void showPreferences() { calls << "showPreferences"; }
    Q_INVOKABLE void requestKeyboard(bool wanted) { calls << QStringLiteral("requestKeyboard %1").arg(wanted); }
    Q_INVOKABLE void backToNotch() { calls << "backToNotch"; }
    Q_INVOKABLE void playPause() { calls << "playPause"; }
    Q_INVOKABLE void retryMedia() { calls << "retryMedia"; }
    Q_INVOKABLE void dismissWhatsNew() { calls << "dismissWhatsNew"; }
    Q_INVOKABLE void hoverChanged(bool inside) { calls << QStringLiteral("hoverChanged %1").arg(inside); }
    Q_INVOKABLE void clickOpen() { calls << "clickOpen"; }
    Q_INVOKABLE void dismissCard() { calls << "dismissCard"; }
    Q_INVOKABLE void dragTargetChanged(bool targeted)
    {
        calls << QStringLiteral("dragTargetChanged %1").arg(targeted);
        dropTargeted = targeted;
        emit changed();
    }
    Q_INVOKABLE void dragMoved(double x, double y, double width)
    {
        calls << QStringLiteral("dragMoved %1 %2 %3").arg(x).arg(y).arg(width);
    }
    Q_INVOKABLE void drop(const QList<QUrl>& urls)
    {
        calls << QStringLiteral("drop %1").arg(urls.size());
        drops << urls;
    }

signals:
    void changed();
    void tabChanged();
    void modulesChanged();
};

}  // namespace skerrow::test
