/*
 * Answers the open island's questions from QML by turning names, numbers and variants into the
 * kit's types, asking the kit's rule and turning the answer back. It keeps no state that changes,
 * so the calls need no order among themselves; the views pass in what a rule depends on. A missing
 * value leaves as -1, an empty string or a flag, since QML does not read `std::optional`. The
 * springs come in two halves, a duration and an easing curve, that belong together.
 */
#include "Skerrow/Island/IslandChrome.h"

#include "Skerrow/Island/DropZoneTile.h"
#include "Skerrow/Island/FooterRing.h"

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
#include <cmath>

namespace skerrow {
namespace {

/// Unknown names read as Home, the page every request falls back to.
IslandTab tabOf(const QString& name) { return IslandTabs::fromRawValue(name.toStdString()).value_or(IslandTab::home); }

// Unknown names are dropped here rather than read as Home, as `tabOf` does, or a strip could hold
// Home twice. The order of the rest is kept.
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

// A negative count is taken as an empty pill. Callers that need only the slot's measures, not the
// number of slots, use `pill(0)`.
TabPillGeometry pill(int count) { return {.count = std::max(count, 0)}; }

ChromeLook look(const TabStrip::ControlLook& look)
{
    return {.symbol = qtext(look.symbol), .label = qtext(look.label), .help = qtext(look.help)};
}

// Keeps "no reading" apart from a real zero: 0 gives 0, while a missing key, a null or a text that
// is no number gives nothing.
std::optional<double> percent(const QVariantMap& glance, const char* key)
{
    const QVariant value = glance.value(QString::fromLatin1(key));
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!value.isValid() || value.isNull() || !ok) return std::nullopt;
    return number;
}

/// In `IslandChrome::ChromeSpring` order.
constexpr std::array<Spring, 6> springs = {{
    {0.35, 1.0},
    {0.35, 0.8},
    {0.18, 1.0},
    {0.3, 0.9},
    {0.25, 0.88},
    {0.32, 1.0},
}};

// An easing function is a plain function pointer and cannot carry a spring with it, so each spring
// gets its own function through the template index.
template <std::size_t Index>
qreal springCurve(qreal progress)
{
    // Worked out once per spring. Progress from 0 to 1 is stretched over this length: if a spring
    // settles in 0.5 s, progress 0.4 reads it at 0.2 s.
    static const double length = springs[Index].settlingDuration();
    // A spring may still be a hair off its target when it counts as settled, so the end is set to
    // exactly 1 and the animation lands on its final value.
    if (progress >= 1) return 1;
    return springs[Index].value(progress * length);
}

// Unfolds the indexes into one function pointer per spring, in the order of `springs`.
template <std::size_t... Index>
constexpr auto springCurves(std::index_sequence<Index...>)
{
    return std::array<QEasingCurve::EasingFunction, sizeof...(Index)>{&springCurve<Index>...};
}

// Sized from `springs`, so a row added there gets its curve by itself and one index picks both the
// curve and its duration.
const auto curves = springCurves(std::make_index_sequence<springs.size()>());

/// Out-of-range values read as the first spring.
std::size_t springIndex(IslandChrome::ChromeSpring spring)
{
    // A negative value turns into a huge unsigned one, so the single upper check catches it too.
    const auto index = static_cast<std::size_t>(spring);
    return index < springs.size() ? index : 0;
}

// Indexed by the value of `IslandChrome::Control`, so both must keep the same order: `PinControl`
// is 2 and gives "pin".
constexpr std::array<const char*, 7> controlNames = {"appBadge",  "homeEdit",    "pin",     "backToNotch",
                                                     "assistant", "preferences", "overflow"};

}  // namespace

QString IslandChrome::tabTitle(const QString& tab) const { return qtext(IslandTabs::title(tabOf(tab))); }

QString IslandChrome::tabSymbol(const QString& tab) const { return qtext(IslandTabs::symbol(tabOf(tab))); }

TabStripWidths IslandChrome::widths(qreal openWidth, qreal collapsedWidth) const
{
    const auto widths = TabStrip::widths(openWidth, collapsedWidth);
    return {.side = widths.side, .pillRoom = widths.pillRoom};
}

// An unknown `tab` counts as Home even when `tabs` does not hold Home, while unknown names in
// `tabs` just vanish from both halves.
TabSplit IslandChrome::split(const QStringList& tabs, const QString& tab, qreal pillRoom) const
{
    const auto split = TabStrip::split(tabsOf(tabs), tabOf(tab), pillRoom);
    return {.shown = namesOf(split.shown), .hidden = namesOf(split.hidden)};
}

// Works out the split from its own arguments, so it agrees with `split` only when both get the
// same ones.
QString IslandChrome::overflowTarget(const QStringList& tabs, const QString& tab, qreal pillRoom) const
{
    const auto target = TabStrip::overflowTarget(tabsOf(tabs), tabOf(tab), pillRoom);
    return target ? qtext(IslandTabs::rawValue(*target)) : QString();
}

bool IslandChrome::editsHome(bool editingHome, const QString& tab) const
{
    return TabStrip::editsHome(editingHome, tabOf(tab));
}

QList<int> IslandChrome::controls(bool hasAppBadge, const QString& tab, bool docked, bool askEnabled) const
{
    QList<int> shown;
    // The kit's controls are passed on by number without a translation, so its enum and `Control`
    // must list the same buttons in the same order.
    for (const auto control : TabStrip::controls(hasAppBadge, tabOf(tab), docked, askEnabled)) {
        shown << static_cast<int>(control);
    }
    return shown;
}

QString IslandChrome::controlName(Control control) const
{
    const auto index = static_cast<std::size_t>(control);
    // A value outside the table gives an empty name instead of reading past its end.
    return index < controlNames.size() ? QString::fromLatin1(controlNames[index]) : QString();
}

// The pin's look also depends on whether the session runs on Wayland, the one input that does not
// come from the view.
ChromeLook IslandChrome::controlLook(Control control, bool pinned, bool assistant) const
{
    switch (control) {
    case PinControl: return look(TabStrip::pin(pinned, m_wayland));
    case BackToNotchControl: return look(TabStrip::backToNotch());
    case HomeEditControl: return look(TabStrip::homeEdit());
    case PreferencesControl: return look(TabStrip::preferences());
    case OverflowControl: return look(TabStrip::overflow());
    case AssistantControl: return look(TabStrip::assistant(assistant, "sparkles"));
    // The app badge has no look of its own here; like a value outside the enum, it gets one with
    // empty texts.
    case AppBadgeControl: break;
    }
    return {};
}

qreal IslandChrome::pillWidth(int count) const { return pill(count).width(); }

qreal IslandChrome::pillCentre(int index) const { return pill(0).centre(index); }

// -1 stands for "none" because 0 is the first slot.
int IslandChrome::underIndex(qreal x, int count) const { return pill(count).underIndex(x).value_or(-1); }

int IslandChrome::pickIndex(qreal x, int count) const { return pill(count).pick(x).value_or(-1); }

qreal IslandChrome::restX(int selectedIndex, int count) const
{
    // The way back from -1: a negative index means that no tab is selected, and the pill is told
    // so instead of being given a slot.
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
    // An unknown name has become Home by now, so it shows the "home" page and not an empty one.
    return qtext(OpenContent::pageName(OpenContent::page(tabOf(tab))));
}

IslandChrome::HomeBranch IslandChrome::homeBranch(bool firstOpenPending, bool editingHome, bool urgent) const
{
    // Every answer but `firstOpen` becomes `NowBranch`, so a further branch in the kit would show
    // as Now until it is mapped here.
    const bool card = OpenContent::homeBranch(firstOpenPending, editingHome, urgent) ==
                      OpenContent::HomeBranch::firstOpen;
    return card ? FirstOpenBranch : NowBranch;
}

bool IslandChrome::showsWhatsNew(bool hasRelease, bool editingHome) const
{
    return OpenContent::showsWhatsNew(hasRelease, editingHome);
}

qreal IslandChrome::entryOffset(int direction) const { return OpenContent::entryOffset(direction); }

IslandChrome::Footer IslandChrome::footer(const QString& tab, bool firstOpenPending, bool editingHome,
                                          bool statusHasContent) const
{
    // Takes `statusHasContent` as an argument because this call does not receive the track, glance
    // and tray inputs which the method of that name needs.
    switch (TabFooters::decide(tabOf(tab), firstOpenPending, editingHome, statusHasContent)) {
    case TabFooter::status: return StatusFooter;
    case TabFooter::homeEdit: return HomeEditFooter;
    case TabFooter::none: break;
    }
    return NoFooter;
}

bool IslandChrome::statusHasContent(const QString& tab, bool nowPlaying, bool musicInHome, bool hasUsageGlance,
                                    bool trayEnabled, bool trayBusy) const
{
    return TabFooters::statusHasContent(tabOf(tab), nowPlaying, musicInHome, hasUsageGlance, trayEnabled, trayBusy);
}

IslandChrome::MusicPart IslandChrome::musicPart(const QString& tab, bool nowPlaying, bool musicInHome,
                                                bool problem) const
{
    // The kit's parts are mapped one by one, so the two enums may differ in order.
    switch (StatusFooterPlan::music(tabOf(tab), nowPlaying, musicInHome, problem)) {
    case StatusFooterPlan::MusicPart::mini: return MiniPlayer;
    case StatusFooterPlan::MusicPart::problem: return MusicProblem;
    case StatusFooterPlan::MusicPart::none: break;
    }
    return NoMusic;
}

ChromeLook IslandChrome::playButton(bool playing) const
{
    const auto button = StatusFooterPlan::playButton(playing);
    return {.symbol = qtext(button.symbol), .label = qtext(button.label), .help = {}};
}

// The glance is a map that lists its windows under "windows" and holds each percentage under the
// window's own name. A variant that is no map reads as empty, and unknown window names are
// skipped.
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
    // The kit's plan sets the order, not the glance: windows listed as week, fiveHour still come
    // out with the session first.
    for (const W window : StatusFooterPlan::rings(windows)) {
        // A listed window without a percentage still gets its ring, made from an empty reading
        // rather than from 0.
        const auto ring = StatusFooterPlan::ring(window, percent(glance, window == W::fiveHour ? "fiveHour" : "week"));
        // `hasValue` tells the view whether there is a reading.
        rings << QVariant::fromValue(FooterRing{
            .title = qtext(ring.title),
            .hasValue = ring.value.has_value(),
            .arc = ring.arc,
            .valueText = qtext(ring.valueText),
            .accessibleName = qtext(ring.accessibilityLabel),
            .accessibleValue = qtext(ring.accessibilityValue),
        });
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
        // Being busy is judged per zone, so some tiles may stay enabled. A reason given by the
        // state takes the place of the zone's usual subtitle.
        const auto state = DropZoneState::of(zone, busy);
        tiles << QVariant::fromValue(DropZoneTile{
            .zone = qtext(DropZones::rawValue(zone)),
            .symbol = qtext(DropZones::symbol(zone)),
            .title = qtext(DropZones::title(zone)),
            .subtitle = qtext(state.reason.value_or(DropZones::subtitle(zone))),
            .enabled = state.enabled,
        });
    }
    return tiles;
}

// Seconds rounded to the nearest millisecond, so 0.4996 s gives 500 and not 499. An animation must
// use it with the `springEasing` of the same spring; the curve is scaled to this length, and
// another duration would play the spring too fast or too slow.
int IslandChrome::springDuration(ChromeSpring spring) const
{
    return static_cast<int>(std::lround(springs[springIndex(spring)].settlingDuration() * 1000));
}

QEasingCurve IslandChrome::springEasing(ChromeSpring spring) const
{
    QEasingCurve curve;
    // The curve keeps only a pointer to a function that lives as long as the program, so it can be
    // returned and copied freely.
    curve.setCustomType(curves[springIndex(spring)]);
    return curve;
}

QString IslandChrome::text(const QString& text) const { return qtext(L(text.toStdString())); }

}  // namespace skerrow
