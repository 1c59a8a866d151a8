/*
 * Works out the values the island's views bind to. Setters keep a piece of state and signal only
 * when it differs; size, outline, fill and motions are then derived afresh in the getters. The
 * closed wings and the notification card are instead built ahead by updateWings and kept, so
 * whatever feeds them has to end in a call to it, while whatever a getter reads needs the signal
 * of its property. Preferences come in through readPreferences, and the theme's signals trigger
 * the same two paths.
 */
#include "Skerrow/Island/IslandFace.h"

#include "Skerrow/Design/Theme.h"
#include "Skerrow/Island/AppIcons.h"
#include "Skerrow/Island/IslandPaths.h"
#include "SkerrowKit/Activity/NotificationBody.h"
#include "SkerrowKit/Design/SeasonLook.h"
#include "SkerrowKit/Design/ViceLook.h"
#include "SkerrowKit/Features/Usage/UsageGlanceSettings.h"
#include "SkerrowKit/Island/MiniNotch.h"
#include "SkerrowKit/Island/TimerEdge.h"
#include "SkerrowKit/Island/WingForm.h"
#include "SkerrowKit/Support/Assign.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/Preferences.h"

#include <algorithm>
#include <cmath>

namespace skerrow {
namespace {

/// The closing island narrows with a quick, nearly critically damped spring.
qreal closeQuickCurve(qreal progress)
{
    // The easing takes a plain function without state, so the spring and its length are static.
    // Progress is stretched over the settling time: 0.5 asks for the spring's value halfway
    // through it. At the end 1 is returned outright, as a settled spring is only close to its
    // target.
    static const Spring spring{0.28, 0.95};
    static const double length = spring.settlingDuration();
    return progress >= 1 ? 1 : spring.value(progress * length);
}

Motion::Animation closeQuick()
{
    // The same two spring numbers as in closeQuickCurve, which draws this motion; they have to be
    // changed together.
    return {.name = "closeQuick", .curve = Motion::Curve::spring, .spring = {0.28, 0.95}, .duration = 0};
}
/// Ease-in-out over 0.15 s in place of every size spring under Reduce Motion.
Motion::Animation sizeFade()
{
    return {.name = "sizeFade", .curve = Motion::Curve::easeInOut, .spring = {}, .duration = 0.15};
}

// Indexed by the numeric value of WingForm in wingItem, so the order must follow that enum. A form
// past the end makes at() throw.
constexpr std::array<const char*, 15> formNames = {
    "attention", "generic",  "volume", "code",   "alert",   "usageAlert", "screenshot", "notification",
    "privacy",   "appBadge", "timer",  "agents", "battery", "weather",    "nothing",
};

QString text(const std::string& value) { return QString::fromStdString(value); }

}  // namespace

// Not all of these end up in members: the usage glance's settings and the phone card's look, for
// instance, are read from the preferences again on each updateWings, which readPreferences calls
// last.
const std::vector<std::string> IslandFace::preferenceKeys = [] {
    std::vector<std::string> keys = UsageGlanceSettings::keys();
    keys.insert(keys.end(), {
                                std::string(UsageGlance::enabledKey),
                                // The phone card's look is on only in a season, which the choice may name.
                                std::string(ViceLook::phoneCardKey),
                                std::string(SeasonLooks::choiceKey),
                                std::string(NoNotchBarStyles::storageKey),
                                std::string(MiniNotchSizes::storageKey),
                                std::string(MiniNotchBorders::storageKey),
                                std::string(SeasonLooks::closedSnowKey),
                            });
    return keys;
}();

IslandFace::IslandFace(Preferences& preferences, Theme* theme, std::function<Date()> clock, QObject* parent)
    : QObject(parent), m_preferences(preferences), m_theme(theme), m_clock(std::move(clock))
{
    // Settled before the first updateWings, which may ask for the time; calling an empty
    // std::function throws.
    if (!m_clock) m_clock = [] { return Theme::systemNow(); };
    updateWings();
    QEasingCurve quick;
    quick.setCustomType(closeQuickCurve);
    const auto named = [this](std::string_view name) {
        const auto animations = Motion::animations();
        // The name has to be in the motion table, as the result is dereferenced straight away. Its
        // position there is also needed, because the easing is looked up with it.
        const auto at = std::find_if(animations.begin(), animations.end(),
                                     [name](const Motion::Animation& animation) { return animation.name == name; });
        const auto index = static_cast<std::size_t>(at - animations.begin());
        return new ThemeAnimation(*at, ThemeMotion::easing(*at, index), this);
    };
    const auto fade = sizeFade();
    // motion() picks from this array by enum value, so the order is fixed: 0 opens, 1 closes
    // quickly, 2 closes, 3 fades under Reduce Motion. The animations are children of this object
    // and go with it.
    m_motions = {named("islandOpen"), new ThemeAnimation(closeQuick(), quick, this), named("islandClose"),
                 new ThemeAnimation(fade, ThemeMotion::easing(fade, 0), this)};
    readPreferences();
    if (m_theme) {
        for (const auto signal :
             {&Theme::lookChanged, &Theme::reduceMotionChanged, &Theme::reduceTransparencyChanged}) {
            connect(m_theme, signal, this, &IslandFace::changed);
        }
        // The kept wings hold widths measured with the theme's fonts and would not follow a new
        // look by themselves. The other theme signals touch only values the getters derive.
        connect(m_theme, &Theme::lookChanged, this, &IslandFace::updateWings);
    }
}

void IslandFace::readPreferences()
{
    m_barStyle = NoNotchBarStyles::fromStored(m_preferences.string(NoNotchBarStyles::storageKey));
    // Kept as stored text, or as nothing when unset; the handle getters interpret it each time
    // through fromStored.
    m_miniNotchSize = m_preferences.string(MiniNotchSizes::storageKey);
    m_miniNotchBorder = m_preferences.string(MiniNotchBorders::storageKey);
    m_closedSnow = SeasonLooks::closedSnowOn(m_preferences);
    // Sent without comparing old and new values, unlike in the setters.
    emit changed();
    updateWings();
}

void IslandFace::setFrame(const IslandFrame::Input& input)
{
    if (!assign(m_frame, input)) return;
    emit changed();
    // The frame also decides whether the notification card shows, and the card is built there.
    updateWings();
}

void IslandFace::setPanelOpen(bool open)
{
    if (assign(m_panelOpen, open)) emit changed();
}

void IslandFace::setContentVisible(bool visible)
{
    if (assign(m_contentVisible, visible)) emit changed();
}

void IslandFace::setDockEdge(std::optional<DockEdge> edge)
{
    if (assign(m_dockEdge, edge)) emit changed();
}

void IslandFace::setEditing(bool editing)
{
    if (assign(m_editing, editing)) emit changed();
}

void IslandFace::setKeysHelp(const QString& help)
{
    if (help == m_keysHelp) return;
    m_keysHelp = help;
    emit keysHelpChanged();
}

void IslandFace::setAwaitingPermission(bool awaiting)
{
    if (assign(m_awaitingPermission, awaiting)) emit changed();
}

void IslandFace::setWantedMax(bool wantedMax)
{
    if (assign(m_wantedMax, wantedMax)) emit changed();
}

// Cache keys are compared, not pixels, so the same file decoded twice counts as a new picture
// while a shared copy does not. A change of dim alone sends only pictureChanged. In the last
// condition assign stands first, so the kind is stored even when the new picture would already
// have settled the answer.
void IslandFace::setBackground(IslandBackground kind, const QImage& picture, double dim)
{
    // Shared, not copied: the pixels stay those the service decoded.
    const bool newPicture = picture.cacheKey() != m_picture.cacheKey();
    if (newPicture || dim != m_pictureDim) {
        m_picture = picture;
        m_pictureDim = dim;
        emit pictureChanged();
    }
    // Whether a picture is held is part of the fill.
    if (assign(m_background, kind) || newPicture) emit changed();
}

IslandFrame::Input IslandFace::input() const
{
    // Starts from the owner's frame and lays the stored bar style over it. Without a theme, the
    // owner's own motion and contrast values stand. Getters that depend on any of these must use
    // this and not m_frame.
    IslandFrame::Input in = m_frame;
    in.barStyle = m_barStyle;
    if (m_theme) {
        in.reduceMotion = m_theme->reduceMotion();
        in.increasedContrast = m_theme->increasedContrast();
    }
    return in;
}

// Built anew for each getter that asks. The wanted look counts only while an activity is visible,
// and without a theme there is neither a season nor reduced transparency.
IslandFrame::Fill IslandFace::fill() const
{
    // Linux has no glass: its styles resolve to black before they get here.
    return IslandFrame::fill({
        .kind = m_background,
        .intensity = std::nullopt,
        .reduceTransparency = m_theme && m_theme->reduceTransparency(),
        .expanded = m_frame.expanded,
        .editing = m_editing,
        .wantedMax = m_wantedMax && m_frame.activityVisible,
        .season = m_theme ? m_theme->season() : std::nullopt,
        .hasPicture = !m_picture.isNull(),
    });
}

ThemeStyle IslandFace::skyFill() const
{
    using Sky = IslandFrame::Fill::Sky;
    const auto colour = [](const Palette::Color& c) { return ThemePalette::color(c); };
    switch (fill().sky) {
    case Sky::christmas:
        return ThemeStyle(ThemeStyle::TopToBottom,
                          {colour(Palette::xmasSkyTop), colour(Palette::xmasSkyMid), colour(Palette::xmasSkyLow)},
                          {0, 0.55, 1});
    // This sky belongs to the theme's palette, so without a theme the style stays empty; the other
    // two use fixed colours.
    case Sky::vice: return m_theme ? m_theme->palette()->viceSky() : ThemeStyle();
    case Sky::wanted:
        return ThemeStyle(ThemeStyle::TopToBottom, {colour(Palette::viceSkyMid), colour(Palette::viceSkyLow)}, {0, 1});
    case Sky::none: break;
    }
    return {};
}

QSizeF IslandFace::size() const
{
    const Size drawn = IslandFrame::size(input());
    return {drawn.width, drawn.height};
}

QSizeF IslandFace::handleSize() const
{
    const Size handle = MiniNotchSizes::size(MiniNotchSizes::fromStored(m_miniNotchSize));
    return {handle.width, handle.height};
}

qreal IslandFace::handleRadius() const { return MiniNotchSizes::radius(MiniNotchSizes::fromStored(m_miniNotchSize)); }

int IslandFace::handleBorder() const { return static_cast<int>(MiniNotchBorders::fromStored(m_miniNotchBorder)); }

ThemeAnimation* IslandFace::motion(IslandFrame::Motion motion) const
{
    return m_motions.at(static_cast<std::size_t>(motion));
}

// Seconds to whole milliseconds, rounded and not cut: 0.0456 s gives 46, not 45.
int IslandFace::heightDelay() const { return static_cast<int>(std::lround(IslandFrame::heightDelay(input()) * 1000)); }

int IslandFace::seasonLayer() const
{
    if (!m_theme || m_theme->season() != SeasonLook::christmas) return NoLayer;
    // The open island has its snow whatever the closed-snow preference says; that one is asked
    // only below, and only with an activity showing.
    if (m_frame.expanded) return FrontLayer;
    return m_frame.activityVisible && m_closedSnow ? ClosedLayer : NoLayer;
}

QString IslandFace::dockEdge() const
{
    if (!m_dockEdge) return {};
    const auto raw = DockEdges::rawValue(*m_dockEdge);
    // The length is passed along, so the raw value need not end in a null character.
    return QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()));
}

void IslandFace::setLayout(const ActivityLayout& layout)
{
    // Wing state sends no `changed`: updateWings compares the result and signals by itself. The
    // setters below work the same way.
    if (assign(m_layout, layout)) updateWings();
}

void IslandFace::setPendingCount(int count)
{
    if (assign(m_pendingCount, count)) updateWings();
}

void IslandFace::setStayAwake(bool holding, std::optional<IdleLockRefusal> refusal)
{
    // Stored on a line of its own so that both assignments run; joined by ||, a change in the
    // first would skip the second and leave the old refusal in place.
    const bool held = assign(m_stayAwake, holding);
    if (assign(m_awakeRefusal, refusal) || held) updateWings();
}

void IslandFace::setNowPlaying(const std::optional<NowPlaying>& nowPlaying)
{
    if (assign(m_nowPlaying, nowPlaying)) updateWings();
}

void IslandFace::setGlance(const std::optional<UsageGlance>& glance)
{
    if (assign(m_glance, glance)) updateWings();
}

void IslandFace::setLevels(const std::vector<float>& levels)
{
    QList<qreal> list;
    // Clamped before the comparison, so levels of 1.3 and then 1.8 both become 1 and send one
    // signal, not two.
    for (const float level : levels) list.append(std::clamp(static_cast<double>(level), 0.0, 1.0));
    if (list == m_levels) return;
    m_levels = list;
    emit levelsChanged();
}

void IslandFace::setTimer(const CountdownTimer& timer, const Stopwatch& stopwatch, Date now)
{
    // The time is compared too: a running timer can stay equal while its progress moves on with
    // the clock.
    if (timer == m_timer && stopwatch == m_stopwatch && now == m_timerNow) return;
    m_timer = timer;
    m_stopwatch = stopwatch;
    m_timerNow = now;
    emit timerChanged();
}

qreal IslandFace::timerFraction() const
{
    const auto progress = TimerEdge::progress(m_timer, m_stopwatch, m_timerNow);
    // -1 stands for no timer and is what edgeBar takes as a reason to draw nothing; 0 is a real,
    // unlit edge.
    return progress ? progress->fraction : -1;
}

bool IslandFace::timerDimmed() const
{
    const auto progress = TimerEdge::progress(m_timer, m_stopwatch, m_timerNow);
    return progress && progress->dimmed;
}

TimerEdgeBar IslandFace::edgeBar(qreal width, qreal wing, qreal fraction, int index) const
{
    if (fraction < 0 || index < 0) return {};
    // The gap between the wings is what remains of the width: 300 with wings of 60 leaves 180.
    // Wings wider than the drawing, such as 60 each in 100, would give -20 and are held at 0.
    const auto bars = TimerEdge::bars(width, TimerEdge::inset, std::max(width - 2 * wing, 0.0), fraction);
    // There may be fewer bars than the index asks for; such a bar is returned as absent.
    if (static_cast<std::size_t>(index) >= bars.size()) return {};
    const auto& bar = bars[static_cast<std::size_t>(index)];
    return {.present = true, .x = bar.x, .length = bar.length, .filled = bar.filled};
}

// Fills the fields common to all forms first, then lets the form add or replace its own. The room
// is the width the item may take; it is passed on to the view and, for agents, decides what fits.
WingItem IslandFace::wingItem(const ActivityItem& item, double room) const
{
    const WingForm form = WingForms::form(item.kind);
    const auto texts = WingForms::texts(item);
    const std::string symbol = item.symbol.value_or("");
    WingItem out;
    out.present = true;
    out.id = text(item.id);
    out.form = QString::fromLatin1(formNames.at(static_cast<std::size_t>(form)));
    out.title = text(item.title);
    out.detail = text(item.detail.value_or(""));
    // An empty detail counts as none, whereas a label counts as soon as it is set.
    out.hasDetail = item.detail.has_value() && !item.detail->empty();
    out.symbol = text(symbol);
    out.tone = static_cast<int>(item.tone);
    out.tooltip = text(texts.tooltip);
    out.label = text(texts.label.value_or(""));
    out.hasLabel = texts.label.has_value();
    out.room = room;
    switch (form) {
    case WingForm::attention: out.count = m_pendingCount; break;
    case WingForm::volume:
        // A missing progress reads as 0, and 1.2 is drawn as 1.
        out.level = std::clamp(item.progress.value_or(0), 0.0, 1.0);
        if (symbol.empty()) out.symbol = QStringLiteral("speaker.wave.2.fill");
        break;
    case WingForm::privacy:
        // Searched for within the symbol, so one that names both the microphone and the camera
        // lights both.
        out.mic = symbol.find("mic.fill") != std::string::npos;
        out.camera = symbol.find("video.fill") != std::string::npos;
        break;
    case WingForm::notification:
        out.hasCard = item.card.has_value();
        out.icon = AppIcons::source(text(symbol));
        break;
    case WingForm::appBadge: out.icon = AppIcons::source(text(symbol)); break;
    case WingForm::screenshot:
        // Needs both a path in the detail and a hook to turn it into an address; otherwise the
        // thumbnail stays empty.
        out.thumbnail = item.detail && thumbnailOf ? thumbnailOf(*item.detail) : QString();
        break;
    case WingForm::agents: {
        const AgentMood mood = WingForms::mood(item.tone);
        const auto badge = AgentMoods::badge(mood);
        const QString badgeText = badge ? text(L(*badge)) : QString();
        // Widths can be measured only with a theme. Without one the count goes in as 0 wide and
        // the badge as absent, and agentsFit decides on that.
        double countWidth = 0;
        std::optional<double> badgeWidth;
        if (m_theme && !item.title.empty())
            countWidth = m_theme->wing()->width(text(item.title), m_theme->wing()->countFont());
        if (m_theme && badge) badgeWidth = m_theme->wing()->width(badgeText, m_theme->wing()->labelFont());
        const auto fit = WingForms::agentsFit(room, countWidth, badgeWidth);
        const auto raw = AgentMoods::rawValue(mood);
        out.mood = QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()));
        out.moodTone = static_cast<int>(AgentMoods::tone(mood));
        out.badge = badgeText;
        out.showBadge = fit.badge;
        out.showCount = fit.count;
        break;
    }
    default: break;
    }
    // Without a card the title serves as the header and the body is empty, so the views need not
    // ask which case they have.
    out.header = text(item.card ? item.card->header : item.title);
    out.body = item.card ? text(item.card->body) : QString();
    out.vice = item.vice;
    return out;
}

// Builds wings and card from scratch into local values, so that a part whose state has gone falls
// back to its absent default instead of lingering from the last run.
void IslandFace::updateWings()
{
    const double wing = m_layout.wing();
    const double side = WingForms::sideRoom(wing);
    ClosedWings wings;
    wings.wing = wing;
    wings.sideRoom = side;
    wings.stars = m_layout.stars;
    wings.hidesBars = m_layout.hidesBars;
    // The cup shows for a refusal as well as for a held lock; when both are set, the label below
    // gives the refusal.
    wings.cup = m_stayAwake || m_awakeRefusal;
    wings.cupRefused = m_awakeRefusal.has_value();
    wings.cupLabel = text(m_awakeRefusal ? L("Ficar acordado: %@", IdleLockRefusals::status(*m_awakeRefusal))
                                         : L("Computador acordado"));
    wings.nowPlaying = m_nowPlaying.has_value();
    wings.isPlaying = m_nowPlaying && m_nowPlaying->isPlaying;
    // A media item alone is not enough: without a track the left wing stays absent, as it does for
    // items of another kind.
    if (m_layout.left && m_layout.left->kind == ActivityKind::media && m_nowPlaying) {
        wings.left = wingItem(*m_layout.left, side);
    }
    if (m_layout.usage && m_glance) {
        // Settings and time are read at this moment, so the glance is only as fresh as the last
        // call.
        wings.glance = UsageGlanceFace::of(*m_glance, UsageGlanceSettings(m_preferences), m_clock());
    }
    if (m_layout.face) wings.face = wingItem(*m_layout.face, side);
    if (m_layout.right) {
        // The right wing's room depends on whether the cup and a face are there too, so the cup
        // has to be settled before this.
        wings.right = wingItem(*m_layout.right, WingForms::rightRoom(side, wings.cup, m_layout.face.has_value()));
    }
    if (m_layout.stars > 0) {
        wings.starsLabel = text(L("%ld de %ld estrelas de procurado", static_cast<long>(m_layout.stars), 5L));
    }
    CardFace card;
    if (const auto item = m_layout.cardItem(); item && IslandFrame::card(m_frame)) {
        // A room of 0 does no harm here: the card takes only the id, icon, header and body, none
        // of which depends on it.
        const WingItem drawn = wingItem(*item, 0);
        card.present = true;
        card.id = drawn.id;
        card.icon = drawn.icon;
        card.header = drawn.header;
        card.body = drawn.body;
        const bool phone = ViceLook::isOn(ViceLook::phoneCardKey, m_preferences, m_clock(), Calendar::current());
        // The item's own vice look wins over the phone look, which a preference and the date
        // decide.
        card.form = item->vice ? QStringLiteral("vice") : phone ? QStringLiteral("phone") : QStringLiteral("standard");
        const std::string body = item->card ? item->card->body : "";
        if (item->vice) {
            const std::string header = item->card ? item->card->header : item->title;
            // A header "Mail" with the body "Hello" reads "Mail, Hello"; an empty body leaves no
            // stray comma.
            card.label = text(body.empty() ? header : header + ", " + body);
        } else {
            // Other cards are labelled with the detail, or with the title when the detail is
            // missing or empty.
            card.label = text(item->detail && !item->detail->empty() ? *item->detail : item->title);
        }
        card.nowText = text(L("agora"));
        const auto voice = NotificationBody::voice(body);
        card.voice = voice.has_value();
        // A voice message of unknown length gets the general wording. The text is filled even
        // without a voice message, so `voice` is what tells them apart.
        card.voiceText = text(voice && voice->durationText() ? *voice->durationText() : L("Mensagem de voz"));
    }
    // Callers run this freely, on look changes too; the signal goes out only when something drawn
    // differs. Both values are replaced before it, so a listener never sees new wings beside an
    // old card.
    if (wings == m_wings && card == m_card) return;
    m_wings = wings;
    m_card = card;
    emit wingsChanged();
}

void IslandFace::openCard()
{
    // Does nothing without a card or a hook. The hook gets no argument, so whoever sets it must
    // know which card is showing.
    if (m_card.present && onOpenCard) onOpenCard();
}

void IslandFace::dismissCard()
{
    if (m_card.present && onDismissCard) onDismissCard();
}

// The property is CONSTANT, so bindings do not pick up a later change of language; the same holds
// for the two texts below.
QString IslandFace::permissionText() const { return QString::fromStdString(L("Aguardando permissão…")); }

QString IslandFace::dockLabel() const
{
    return QString::fromStdString(L("Aba lateral da ilha. Toque duas vezes para voltar ao topo da tela."));
}

QString IslandFace::openActionName() const { return QString::fromStdString(L("Abrir a ilha")); }

IslandOutline::Rounded IslandFace::windowShape(const Rect& island) const
{
    const QSizeF handle = handleSize();
    return IslandFrame::windowShape(input(), m_panelOpen, island, {handle.width(), handle.height()}, handleRadius());
}

QRegion IslandFace::windowRegion(const QRect& island) const
{
    // The docked tab has its own outline and is handled first; it applies only while the island is
    // closed and its panel is not open. The flag tells the path whether the tab sits at the left
    // edge.
    if (showsDock()) {
        return IslandPaths::region(
            IslandPaths::sideTab(QRectF(island), IslandFrame::dockTabRadius, m_dockEdge == DockEdge::left));
    }
    return IslandPaths::region(
        windowShape({double(island.x()), double(island.y()), double(island.width()), double(island.height())}));
}

}  // namespace skerrow
