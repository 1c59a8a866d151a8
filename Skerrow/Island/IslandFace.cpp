#include "Skerrow/Island/IslandFace.h"

#include "Skerrow/Design/Theme.h"
#include "SkerrowKit/Design/SeasonLook.h"
#include "SkerrowKit/Island/MiniNotch.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/Preferences.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace skerrow {
namespace {

bool watched(const std::string& key)
{
    return key == NoNotchBarStyles::storageKey || key == MiniNotchSizes::storageKey ||
           key == MiniNotchBorders::storageKey || key == SeasonLooks::closedSnowKey;
}

/// The closing island narrows with a quick, nearly critically damped spring.
qreal closeQuickCurve(qreal progress)
{
    static const Spring spring{0.28, 0.95};
    static const double length = spring.settlingDuration();
    return progress >= 1 ? 1 : spring.value(progress * length);
}

Motion::Animation closeQuick()
{
    return {.name = "closeQuick", .curve = Motion::Curve::spring, .spring = {0.28, 0.95}, .duration = 0};
}
/// Ease-in-out over 0.15 s in place of every size spring under Reduce Motion.
Motion::Animation sizeFade()
{
    return {.name = "sizeFade", .curve = Motion::Curve::easeInOut, .spring = {}, .duration = 0.15};
}

template <typename T>
bool assign(T& member, const T& value)
{
    if (member == value) return false;
    member = value;
    return true;
}

}  // namespace

IslandFace::IslandFace(Preferences& preferences, Theme* theme, QObject* parent)
    : QObject(parent), m_preferences(preferences), m_theme(theme)
{
    QEasingCurve quick;
    quick.setCustomType(closeQuickCurve);
    const auto named = [this](std::string_view name) {
        const auto animations = Motion::animations();
        const auto at = std::find_if(animations.begin(), animations.end(),
                                     [name](const Motion::Animation& animation) { return animation.name == name; });
        const auto index = static_cast<std::size_t>(at - animations.begin());
        return new ThemeAnimation(*at, ThemeMotion::easing(*at, index), this);
    };
    const auto fade = sizeFade();
    m_motions = {named("islandOpen"), new ThemeAnimation(closeQuick(), quick, this), named("islandClose"),
                 new ThemeAnimation(fade, ThemeMotion::easing(fade, 0), this)};
    readPreferences();
    QPointer<IslandFace> self(this);
    m_observer = m_preferences.observe([self](const std::vector<std::string>& keys) {
        if (!self || std::none_of(keys.begin(), keys.end(), watched)) return;
        // Writes may come from another thread.
        QMetaObject::invokeMethod(self, [self] {
            if (self) self->readPreferences();
        });
    });
    if (m_theme) {
        for (const auto signal : {&Theme::lookChanged, &Theme::reduceMotionChanged, &Theme::reduceTransparencyChanged}) {
            connect(m_theme, signal, this, &IslandFace::changed);
        }
    }
}

IslandFace::~IslandFace() { m_preferences.unobserve(m_observer); }

void IslandFace::readPreferences()
{
    m_barStyle = NoNotchBarStyles::fromStored(m_preferences.string(NoNotchBarStyles::storageKey));
    m_miniNotchSize = m_preferences.string(MiniNotchSizes::storageKey);
    m_miniNotchBorder = m_preferences.string(MiniNotchBorders::storageKey);
    m_closedSnow = SeasonLooks::closedSnowOn(m_preferences);
    emit changed();
}

void IslandFace::setFrame(const IslandFrame::Input& input)
{
    if (assign(m_frame, input)) emit changed();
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

void IslandFace::setAwaitingPermission(bool awaiting)
{
    if (assign(m_awaitingPermission, awaiting)) emit changed();
}

void IslandFace::setWantedMax(bool wantedMax)
{
    if (assign(m_wantedMax, wantedMax)) emit changed();
}

IslandFrame::Input IslandFace::input() const
{
    IslandFrame::Input in = m_frame;
    in.barStyle = m_barStyle;
    if (m_theme) {
        in.reduceMotion = m_theme->reduceMotion();
        in.increasedContrast = m_theme->increasedContrast();
    }
    return in;
}

IslandFrame::Fill IslandFace::fill() const
{
    // Linux has no glass and the background service no picture yet: the island is black.
    return IslandFrame::fill({
        .kind = IslandBackground::black,
        .intensity = std::nullopt,
        .reduceTransparency = m_theme && m_theme->reduceTransparency(),
        .expanded = m_frame.expanded,
        .editing = m_editing,
        .wantedMax = m_wantedMax && m_frame.activityVisible,
        .season = m_theme ? m_theme->season() : std::nullopt,
    });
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

int IslandFace::handleBorder() const
{
    return static_cast<int>(MiniNotchBorders::fromStored(m_miniNotchBorder));
}

ThemeAnimation* IslandFace::motion(IslandFrame::Motion motion) const
{
    return m_motions.at(static_cast<std::size_t>(motion));
}

int IslandFace::heightDelay() const { return static_cast<int>(std::lround(IslandFrame::heightDelay(input()) * 1000)); }

int IslandFace::seasonLayer() const
{
    if (!m_theme || m_theme->season() != SeasonLook::christmas) return NoLayer;
    if (m_frame.expanded) return FrontLayer;
    return m_frame.activityVisible && m_closedSnow ? ClosedLayer : NoLayer;
}

QString IslandFace::dockEdge() const
{
    if (!m_dockEdge) return {};
    const auto raw = DockEdges::rawValue(*m_dockEdge);
    return QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()));
}

QString IslandFace::permissionText() const { return QString::fromStdString(L("Aguardando permissão…")); }

QString IslandFace::dockLabel() const
{
    return QString::fromStdString(L("Aba lateral da ilha. Toque duas vezes para voltar ao notch."));
}

QString IslandFace::openActionName() const { return QString::fromStdString(L("Abrir a ilha")); }

IslandOutline::Rounded IslandFace::windowShape(const Rect& island) const
{
    const QSizeF handle = handleSize();
    return IslandFrame::windowShape(input(), m_panelOpen, island, {handle.width(), handle.height()}, handleRadius());
}

}  // namespace skerrow
