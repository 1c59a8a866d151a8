/*
 * Lets a test drive the island's views without the services behind them. Getters read straight
 * from one struct of values, while operations record themselves in a list, write back into that
 * struct, or do both. A change made by name goes through a table that pairs a field with the
 * signal its readers listen to; the value is stored first and the signal sent second, so a handler
 * already reads the new value. A direct write to the struct sends no signal, which suits setup
 * before a view is attached.
 */
#pragma once

// Qt first: moc cannot parse <compare> when it comes before Qt's own headers.
#include <QObject>
#include <QSizeF>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include "Skerrow/Island/IslandSurface.h"
#include "SkerrowKit/Island/IslandTab.h"
#include "SkerrowKit/Island/ModuleSet.h"
#include "SkerrowKit/Island/TabStrip.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace skerrow::test {

/// The island model as the open island's views read it, with every value settable and every operation recorded.
class FakeIslandModel : public IslandSurface {
    Q_OBJECT

public:
    /// What the views read; write a field before the view loads, or `set` it after.
    struct Values {
        // The defaults describe an island that is already open on its home tab, with no motion
        // under way, nothing pinned and nothing playing.
        bool expanded = true;
        bool contentVisible = true;
        bool priming = false;
        bool activityVisible = false;
        double layoutWing = 0;
        double cardHeight = 0;
        QString sizeMotion = QStringLiteral("none");
        QString contentMotion = QStringLiteral("none");
        QSizeF shellSize{200, 28};
        QSizeF collapsedSize{200, 28};
        QSizeF openSize{780, 300};
        QString tab = QStringLiteral("home");
        // The order matters, because selectTab passes this list to TabStrip::direction. Each name
        // must be one that IslandTabs::fromRawValue knows: selectTab dereferences the result for
        // the whole list, whichever tab is picked.
        QStringList tabs{"home", "tray", "clipboard", "sessions", "usage", "timer", "shortcuts"};
        // Has no row in the table behind set, so set("tabDirection", ...) throws. It changes
        // through selectTab or a direct write.
        int tabDirection = 1;
        bool pinned = false;
        bool editingHome = false;
        bool homeGallery = false;
        bool askOpen = false;
        // Not reachable through set either: assign it directly, and expect no signal. The fake
        // never deletes it, so the test keeps ownership.
        AskIslandService* askPanel = nullptr;
        bool askEnabled = true;
        bool trayEnabled = true;
        QString dockEdge;
        QVariant appBadge;
        QString hoverZone;
        int trayCount = 0;
        bool trayBusy = false;
        bool whatsNewShown = false;
        QString whatsNewVersion;
        QString whatsNewTitles;
        QVariant nowPlaying;
        bool musicInHome = false;
        QVariant usageGlance;
        bool dropTargeted = false;
        double tabRubber = 0;
        bool touchMode = false;
        QString firstOpenStatus = QStringLiteral("dismissed");
    };
    Values values;

    /// Every operation called, in order, with its arguments.
    QStringList calls;
    // One entry per drop call, holding that call's URLs; calls keeps only their number.
    QList<QList<QUrl>> drops;

    /// Sets a value as the model would and announces it.
    void set(const char* name, const QVariant& value) { fields().at(name)(*this, value); }

    // The getters look at values at the moment of the call, so a direct write shows up in the next
    // read, but a binding is not told to read again until the matching signal is sent.
    bool expanded() const override { return values.expanded; }
    bool contentVisible() const override { return values.contentVisible; }
    bool priming() const override { return values.priming; }
    bool activityVisible() const override { return values.activityVisible; }
    double layoutWing() const override { return values.layoutWing; }
    double cardHeight() const override { return values.cardHeight; }
    QString sizeMotion() const override { return values.sizeMotion; }
    QString contentMotion() const override { return values.contentMotion; }
    QSizeF collapsedSize() const override { return values.collapsedSize; }
    QSizeF openSize() const override { return values.openSize; }
    QSizeF shellSize() const override { return values.shellSize; }
    QString tabName() const override { return values.tab; }
    // Gives the raw tab name, the same string as tabName, so the default title is "home" and not a
    // display text.
    QString tabTitle() const override { return values.tab; }
    bool pinned() const override { return values.pinned; }
    bool editingHome() const override { return values.editingHome; }
    bool homeGallery() const override { return values.homeGallery; }
    bool dropTargeted() const override { return values.dropTargeted; }
    QString firstOpenStatus() const override { return values.firstOpenStatus; }
    QStringList visibleTabNames() const override { return values.tabs; }
    int tabDirection() const override { return values.tabDirection; }
    bool askOpen() const override { return values.askOpen; }
    AskIslandService* askPanel() const override { return values.askPanel; }
    // Unlike askPanel, this pointer cannot be supplied by a test: it is null whatever values
    // holds, as are prompter, camera, pages and home below.
    OnDeviceAssistant* assistant() const override { return nullptr; }
    bool askEnabled() const override { return values.askEnabled; }
    bool trayEnabled() const override { return values.trayEnabled; }
    QString dockEdgeName() const override { return values.dockEdge; }
    QVariant appBadgeValue() const override { return values.appBadge; }
    QString hoverZoneName() const override { return values.hoverZone; }
    int trayCount() const override { return values.trayCount; }
    bool trayBusy() const override { return values.trayBusy; }
    bool whatsNewShown() const override { return values.whatsNewShown; }
    QString whatsNewVersion() const override { return values.whatsNewVersion; }
    QString whatsNewTitles() const override { return values.whatsNewTitles; }
    QVariant nowPlayingValue() const override { return values.nowPlaying; }
    bool musicInHome() const override { return values.musicInHome; }
    TeleprompterService* prompter() const override { return nullptr; }
    CameraService* camera() const override { return nullptr; }
    IslandPages* pages() const override { return nullptr; }
    QVariant usageGlanceValue() const override { return values.usageGlance; }
    HomeModel* home() const override { return nullptr; }
    double tabRubber() const override { return values.tabRubber; }
    bool touchMode() const override { return values.touchMode; }

    // These three setters go through set, so a view's own write comes back to it as a signal. They
    // add nothing to calls; a test checks the value instead.
    void setEditingHome(bool editing) override { set("editingHome", editing); }
    void setHomeGallery(bool shown) override { set("homeGallery", shown); }
    void setAskOpen(bool open) override { set("askOpen", open); }
    void selectTab(const QString& name) override
    {
        // Recorded even when the named tab is already the current one.
        calls << "selectTab " + name;
        std::vector<IslandTab> visible;
        for (const QString& t : values.tabs) visible.push_back(*IslandTabs::fromRawValue(t.toStdString()));
        // Has to run before set replaces values.tab, since the old tab is one end of the move;
        // afterwards both ends would be the same. The direction has no signal of its own, so it
        // must also be in place before tabChanged goes out, or a handler would read the previous
        // one.
        values.tabDirection = TabStrip::direction(visible, *IslandTabs::fromRawValue(values.tab.toStdString()),
                                                  *IslandTabs::fromRawValue(name.toStdString()));
        set("tab", name);
    }
    void togglePin() override
    {
        // The new state is the opposite of the stored one, so two calls record two entries and
        // leave pinned as it began.
        calls << "togglePin";
        set("pinned", !values.pinned);
    }
    void showPreferences() override { calls << "showPreferences"; }
    // The flag is written as a number: requestKeyboard(true) records "requestKeyboard 1".
    void requestKeyboard(bool wanted) override { calls << QStringLiteral("requestKeyboard %1").arg(wanted); }
    void backToNotch() override { calls << "backToNotch"; }
    void playPause() override { calls << "playPause"; }
    void dismissWhatsNew() override { calls << "dismissWhatsNew"; }
    void dragTargetChanged(bool targeted) override
    {
        calls << QStringLiteral("dragTargetChanged %1").arg(targeted);
        set("dropTargeted", targeted);
    }
    // Only the call is kept: dragMoved(10, 5, 200) records "dragMoved 10 5 200", and no value
    // changes or signal follows.
    void dragMoved(double x, double y, double width) override
    {
        calls << QStringLiteral("dragMoved %1 %2 %3").arg(x).arg(y).arg(width);
    }
    // Leaves dropTargeted as it was; that flag follows dragTargetChanged. An empty list is
    // recorded too, as "drop 0" and an empty entry in drops.
    void drop(const QList<QUrl>& urls) override
    {
        calls << QStringLiteral("drop %1").arg(urls.size());
        drops << urls;
    }

private:
    using Field = std::function<void(FakeIslandModel&, const QVariant&)>;

    /// A field's writer: stores the value and sends the property's signal, whose arguments the views do not read.
    template <typename T, typename... Args>
    static Field field(T Values::*member, void (IslandSurface::*notify)(Args...))
    {
        // Captures just the two member pointers and takes the model as an argument, so one writer
        // serves every instance. value<T>() converts where QVariant can, so an int 84 lands in a
        // double field as 84.0, while a value it cannot convert becomes a default T. There is no
        // comparison with the old value: setting the same value again signals again.
        return [member, notify](FakeIslandModel& model, const QVariant& value) {
            model.values.*member = value.value<T>();
            (model.*notify)(blank<std::decay_t<Args>>()...);
        };
    }

    // Makes a throwaway argument for a signal. T is the parameter type after std::decay_t has
    // stripped const and the reference, so a plain value can be created.
    template <typename T>
    static T blank()
    {
        // A ModuleSet is built from a lookup by key, here one that finds nothing for any key. The
        // if constexpr keeps T{} from being instantiated for it.
        if constexpr (std::is_same_v<T, ModuleSet>)
            return ModuleSet([](std::string_view) { return std::optional<nlohmann::json>(); });
        else return T{};
    }

    // The names that set accepts. Its at() throws std::out_of_range for any other name, so a
    // misspelt one stops the test instead of passing unnoticed.
    static const std::map<std::string, Field>& fields()
    {
        // Built on first use and shared by all instances. Some fields share a signal: layoutWing
        // and cardHeight both send activityLayoutChanged, and the three whatsNew fields send
        // whatsNewChanged, so setting one makes readers of the others look again. A field added to
        // Values needs a row here before set can reach it.
        static const std::map<std::string, Field> all{
            {"expanded", field(&Values::expanded, &IslandSurface::expandedChanged)},
            {"contentVisible", field(&Values::contentVisible, &IslandSurface::contentVisibleChanged)},
            {"priming", field(&Values::priming, &IslandSurface::primingChanged)},
            {"activityVisible", field(&Values::activityVisible, &IslandSurface::activityVisibleChanged)},
            {"layoutWing", field(&Values::layoutWing, &IslandSurface::activityLayoutChanged)},
            {"cardHeight", field(&Values::cardHeight, &IslandSurface::activityLayoutChanged)},
            {"sizeMotion", field(&Values::sizeMotion, &IslandSurface::sizeMotionChanged)},
            {"contentMotion", field(&Values::contentMotion, &IslandSurface::contentMotionChanged)},
            {"shellSize", field(&Values::shellSize, &IslandSurface::shellSizeChanged)},
            {"collapsedSize", field(&Values::collapsedSize, &IslandSurface::collapsedSizeChanged)},
            {"openSize", field(&Values::openSize, &IslandSurface::openSizeChanged)},
            {"tab", field(&Values::tab, &IslandSurface::tabChanged)},
            {"tabs", field(&Values::tabs, &IslandSurface::tabLayoutChanged)},
            {"pinned", field(&Values::pinned, &IslandSurface::pinnedChanged)},
            {"editingHome", field(&Values::editingHome, &IslandSurface::editingHomeChanged)},
            {"homeGallery", field(&Values::homeGallery, &IslandSurface::homeGalleryChanged)},
            {"askOpen", field(&Values::askOpen, &IslandSurface::askOpenChanged)},
            {"askEnabled", field(&Values::askEnabled, &IslandSurface::modulesChanged)},
            {"trayEnabled", field(&Values::trayEnabled, &IslandSurface::modulesChanged)},
            {"dockEdge", field(&Values::dockEdge, &IslandSurface::dockEdgeChanged)},
            {"appBadge", field(&Values::appBadge, &IslandSurface::appBadgeItemChanged)},
            {"hoverZone", field(&Values::hoverZone, &IslandSurface::hoverZoneChanged)},
            {"trayCount", field(&Values::trayCount, &IslandSurface::trayEntriesChanged)},
            {"trayBusy", field(&Values::trayBusy, &IslandSurface::trayBusyChanged)},
            {"whatsNewShown", field(&Values::whatsNewShown, &IslandSurface::whatsNewChanged)},
            {"whatsNewVersion", field(&Values::whatsNewVersion, &IslandSurface::whatsNewChanged)},
            {"whatsNewTitles", field(&Values::whatsNewTitles, &IslandSurface::whatsNewChanged)},
            {"nowPlaying", field(&Values::nowPlaying, &IslandSurface::nowPlayingChanged)},
            {"musicInHome", field(&Values::musicInHome, &IslandSurface::nowShowingChanged)},
            {"usageGlance", field(&Values::usageGlance, &IslandSurface::usageGlanceChanged)},
            {"dropTargeted", field(&Values::dropTargeted, &IslandSurface::dropTargetedChanged)},
            {"tabRubber", field(&Values::tabRubber, &IslandSurface::tabRubberChanged)},
            {"touchMode", field(&Values::touchMode, &IslandSurface::touchModeChanged)},
            {"firstOpenStatus", field(&Values::firstOpenStatus, &IslandSurface::firstOpenChanged)},
        };
        return all;
    }
};

}  // namespace skerrow::test
