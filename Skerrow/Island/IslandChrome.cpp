#include "Skerrow/Island/IslandChrome.h"

#include "Skerrow/Platform/QtText.h"
#include "SkerrowKit/Features/Tray/DropZone.h"
#include "SkerrowKit/Island/OpenContent.h"
#include "SkerrowKit/Island/StatusFooterPlan.h"
#include "SkerrowKit/Island/TabFooter.h"
#include "SkerrowKit/Island/TabPillGeometry.h"
#include "SkerrowKit/Island/TabStrip.h"
#include "SkerrowKit/Support/Localization.h"

#include "SkerrowKit/Design/Motion.h"

#include <array>
#include <chrono>
#include <cmath>

namespace skerrow {
namespace {

/// Unknown names read as Home, the page every request falls back to.
IslandTab tabOf(const QString& name) { return IslandTabs::fromRawValue(name.toStdString()).value_or(IslandTab::home); }

std::vector<IslandTab> tabsOf(const QStringList& names)
{
    std::vector<IslandTab> tabs;
    for (const QString& name : names) {
        if (const auto tab = IslandTabs::fromRawValue(name.toStdString())) tabs.push_back(*tab);
    }
    return tabs;
}

QStringList namesOf(const std::vector<IslandTab>& tabs)
{
    QStringList names;
    for (const IslandTab tab : tabs) names << qtext(IslandTabs::rawValue(tab));
    return names;
}

TabPillGeometry pill(int count) { return {.count = std::max(count, 0)}; }

QVariantMap look(const TabStrip::ControlLook& look)
{
    return {{QStringLiteral("symbol"), qtext(look.symbol)},
            {QStringLiteral("label"), qtext(look.label)},
            {QStringLiteral("help"), qtext(look.help)}};
}

std::optional<double> percent(const QVariantMap& glance, const char* key)
{
    const QVariant value = glance.value(QString::fromLatin1(key));
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!value.isValid() || value.isNull() || !ok) return std::nullopt;
    return number;
}

struct NamedSpring {
    const char* name;
    Spring spring;
};

constexpr std::array<NamedSpring, 6> springs = {{
    {"lensRest", {0.35, 1.0}},
    {"lensRestDragged", {0.35, 0.8}},
    {"lensDrag", {0.18, 1.0}},
    {"lensPress", {0.3, 0.9}},
    {"icons", {0.25, 0.88}},
    {"content", {0.32, 1.0}},
}};

template <std::size_t Index>
qreal springCurve(qreal progress)
{
    static const double length = springs[Index].spring.settlingDuration();
    if (progress >= 1) return 1;
    return springs[Index].spring.value(progress * length);
}

template <std::size_t... Index>
constexpr auto springCurves(std::index_sequence<Index...>)
{
    return std::array<QEasingCurve::EasingFunction, sizeof...(Index)>{&springCurve<Index>...};
}

const auto curves = springCurves(std::make_index_sequence<springs.size()>());

std::size_t springIndex(const QString& name)
{
    for (std::size_t i = 0; i < springs.size(); ++i) {
        if (name == QLatin1String(springs[i].name)) return i;
    }
    return 0;
}

}  // namespace

QString IslandChrome::tabTitle(const QString& tab) const { return qtext(IslandTabs::title(tabOf(tab))); }

QString IslandChrome::tabSymbol(const QString& tab) const { return qtext(IslandTabs::symbol(tabOf(tab))); }

QVariantMap IslandChrome::widths(qreal openWidth, qreal collapsedWidth) const
{
    const auto widths = TabStrip::widths(openWidth, collapsedWidth);
    return {{QStringLiteral("side"), widths.side}, {QStringLiteral("pillRoom"), widths.pillRoom}};
}

QVariantMap IslandChrome::split(const QStringList& tabs, const QString& tab, qreal pillRoom) const
{
    const auto split = TabStrip::split(tabsOf(tabs), tabOf(tab), pillRoom);
    return {{QStringLiteral("shown"), namesOf(split.shown)}, {QStringLiteral("hidden"), namesOf(split.hidden)}};
}

QString IslandChrome::overflowTarget(const QStringList& tabs, const QString& tab, qreal pillRoom) const
{
    const auto target = TabStrip::overflowTarget(tabsOf(tabs), tabOf(tab), pillRoom);
    return target ? qtext(IslandTabs::rawValue(*target)) : QString();
}

bool IslandChrome::editsHome(bool editingHome, const QString& tab) const
{
    return TabStrip::editsHome(editingHome, tabOf(tab));
}

QStringList IslandChrome::controls(bool hasAppBadge, const QString& tab, bool docked, bool askEnabled) const
{
    static const char* const names[] = {"appBadge", "homeEdit", "pin", "backToNotch", "assistant", "preferences"};
    QStringList shown;
    for (const auto control : TabStrip::controls(hasAppBadge, tabOf(tab), docked, askEnabled)) {
        shown << QString::fromLatin1(names[static_cast<int>(control)]);
    }
    return shown;
}

QVariantMap IslandChrome::controlLook(const QString& control, bool pinned, bool assistant) const
{
    if (control == QLatin1String("pin")) return look(TabStrip::pin(pinned, m_wayland));
    if (control == QLatin1String("backToNotch")) return look(TabStrip::backToNotch());
    if (control == QLatin1String("homeEdit")) return look(TabStrip::homeEdit());
    if (control == QLatin1String("preferences")) return look(TabStrip::preferences());
    if (control == QLatin1String("overflow")) return look(TabStrip::overflow());
    if (control == QLatin1String("assistant")) return look(TabStrip::assistant(assistant, "sparkles"));
    return {};
}

qreal IslandChrome::pillWidth(int count) const { return pill(count).width(); }

qreal IslandChrome::pillCentre(int index) const { return pill(0).centre(index); }

int IslandChrome::underIndex(qreal x, int count) const { return pill(count).underIndex(x).value_or(-1); }

int IslandChrome::pickIndex(qreal x, int count) const { return pill(count).pick(x).value_or(-1); }

qreal IslandChrome::restX(int selectedIndex, int count) const
{
    return pill(count).restX(selectedIndex >= 0 ? std::optional<int>(selectedIndex) : std::nullopt);
}

qreal IslandChrome::dragX(qreal x, int count) const { return pill(count).dragX(x); }

bool IslandChrome::drags(bool dragging, qreal translationX) const
{
    return TabPillGeometry::drags(dragging, translationX);
}

qreal IslandChrome::stretch(qreal x, qreal target, bool stretches) const
{
    return TabPillGeometry::stretch(x, target, pill(0).slot, stretches);
}

qreal IslandChrome::lensWidth(qreal stretch) const { return pill(0).lensWidth(stretch); }

qreal IslandChrome::lensVerticalScale(qreal stretch) const { return TabPillGeometry::lensVerticalScale(stretch); }

bool IslandChrome::zonesShown(bool dropTargeted, bool expanded, const QString& tab) const
{
    return OpenContent::zonesShown(dropTargeted, expanded, tabOf(tab));
}

qreal IslandChrome::horizontalPadding(bool dropTargeted, bool expanded) const
{
    return OpenContent::horizontalPadding(dropTargeted, expanded);
}

qreal IslandChrome::topPadding(qreal collapsedHeight) const { return OpenContent::topPadding(collapsedHeight); }

QString IslandChrome::page(const QString& tab) const
{
    return qtext(OpenContent::pageName(OpenContent::page(tabOf(tab))));
}

QString IslandChrome::homeBranch(bool firstOpenPending, bool editingHome, bool urgent) const
{
    const bool card = OpenContent::homeBranch(firstOpenPending, editingHome, urgent) ==
                      OpenContent::HomeBranch::firstOpen;
    return card ? QStringLiteral("firstOpen") : QStringLiteral("now");
}

bool IslandChrome::showsWhatsNew(bool hasRelease, bool editingHome) const
{
    return OpenContent::showsWhatsNew(hasRelease, editingHome);
}

qreal IslandChrome::entryOffset(int direction) const { return OpenContent::entryOffset(direction); }

QString IslandChrome::footer(const QString& tab, bool firstOpenPending, bool editingHome, bool statusHasContent) const
{
    switch (TabFooters::decide(tabOf(tab), firstOpenPending, editingHome, statusHasContent)) {
    case TabFooter::status: return QStringLiteral("status");
    case TabFooter::homeEdit: return QStringLiteral("homeEdit");
    case TabFooter::none: break;
    }
    return QStringLiteral("none");
}

bool IslandChrome::statusHasContent(const QString& tab, bool nowPlaying, bool musicInHome, bool hasUsageGlance,
                                    bool trayEnabled, bool trayBusy) const
{
    return TabFooters::statusHasContent(tabOf(tab), nowPlaying, musicInHome, hasUsageGlance, trayEnabled, trayBusy);
}

QString IslandChrome::musicPart(const QString& tab, bool nowPlaying, bool musicInHome, bool problem) const
{
    switch (StatusFooterPlan::music(tabOf(tab), nowPlaying, musicInHome, problem)) {
    case StatusFooterPlan::MusicPart::mini: return QStringLiteral("mini");
    case StatusFooterPlan::MusicPart::problem: return QStringLiteral("problem");
    case StatusFooterPlan::MusicPart::none: break;
    }
    return QStringLiteral("none");
}

QVariantMap IslandChrome::playButton(bool playing) const
{
    const auto button = StatusFooterPlan::playButton(playing);
    return {{QStringLiteral("symbol"), qtext(button.symbol)}, {QStringLiteral("label"), qtext(button.label)}};
}

QVariantList IslandChrome::rings(const QVariant& usageGlance) const
{
    using W = StatusFooterPlan::Window;
    const QVariantMap glance = usageGlance.toMap();
    std::vector<W> windows;
    for (const QString& name : glance.value(QStringLiteral("windows")).toStringList()) {
        if (name == QLatin1String("fiveHour")) windows.push_back(W::fiveHour);
        else if (name == QLatin1String("week")) windows.push_back(W::week);
    }
    QVariantList rings;
    for (const W window : StatusFooterPlan::rings(windows)) {
        const auto ring = StatusFooterPlan::ring(window, percent(glance, window == W::fiveHour ? "fiveHour" : "week"));
        rings << QVariantMap{
            {QStringLiteral("title"), qtext(ring.title)},
            {QStringLiteral("hasValue"), ring.value.has_value()},
            {QStringLiteral("arc"), ring.arc},
            {QStringLiteral("valueText"), qtext(ring.valueText)},
            {QStringLiteral("accessibleName"), qtext(ring.accessibilityLabel)},
            {QStringLiteral("accessibleValue"), qtext(ring.accessibilityValue)},
        };
    }
    return rings;
}

bool IslandChrome::showsTrayChip(const QString& tab, bool trayEnabled, bool dropTargeted, int trayEntries) const
{
    return StatusFooterPlan::showsTrayChip(tabOf(tab), trayEnabled, dropTargeted, trayEntries);
}

QString IslandChrome::trayChipText(bool dropTargeted, int trayEntries) const
{
    return qtext(StatusFooterPlan::trayChipText(dropTargeted, trayEntries));
}

QVariantList IslandChrome::dropZones(bool busy) const
{
    QVariantList tiles;
    for (const DropZone zone : DropZones::allCases) {
        const auto state = DropZoneState::of(zone, busy);
        tiles << QVariantMap{
            {QStringLiteral("zone"), qtext(DropZones::rawValue(zone))},
            {QStringLiteral("symbol"), qtext(DropZones::symbol(zone))},
            {QStringLiteral("title"), qtext(DropZones::title(zone))},
            {QStringLiteral("subtitle"), qtext(state.reason.value_or(DropZones::subtitle(zone)))},
            {QStringLiteral("enabled"), state.enabled},
        };
    }
    return tiles;
}

int IslandChrome::springDuration(const QString& name) const
{
    return static_cast<int>(std::lround(springs[springIndex(name)].spring.settlingDuration() * 1000));
}

QEasingCurve IslandChrome::springEasing(const QString& name) const
{
    QEasingCurve curve;
    curve.setCustomType(curves[springIndex(name)]);
    return curve;
}

QString IslandChrome::text(const QString& text) const { return qtext(L(text.toStdString())); }

TabPickFilter::TabPickFilter(QObject* parent)
    : QObject(parent), m_clock([] {
          const auto since = std::chrono::steady_clock::now().time_since_epoch();
          return Date{std::chrono::duration<double>(since).count()};
      })
{
}

bool TabPickFilter::shouldSelect(const QString& tab, const QString& current)
{
    return m_pick.shouldSelect(tabOf(tab), tabOf(current), m_clock());
}

}  // namespace skerrow
