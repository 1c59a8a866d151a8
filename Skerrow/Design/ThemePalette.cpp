/*
 * Converts palette colours and fills to the Qt types QML draws with. Season-aware getters ask the
 * theme for its look and contrast at each call and keep nothing, so a read after `changed` gives
 * the new colours. Fills travel as ThemeStyle values, and one without stops means that the look
 * has no fill to offer, which orFlat replaces with the caller's colour.
 */
#include "Skerrow/Design/ThemePalette.h"

#include "Skerrow/Design/Theme.h"
#include "SkerrowKit/Activity/ActivityKind.h"

namespace skerrow {

// Copies the stops in order, so the colour and position at one index belong together. A style
// without stops leaves both lists empty.
ThemeStyle::ThemeStyle(const Palette::Style& style)
{
    switch (style.direction) {
    case Palette::Style::Direction::flat: m_direction = Flat; break;
    case Palette::Style::Direction::leadingToTrailing: m_direction = LeadingToTrailing; break;
    case Palette::Style::Direction::topToBottom: m_direction = TopToBottom; break;
    }
    for (const auto& stop : style.stops) {
        m_colors << ThemePalette::color(stop.color);
        m_positions << stop.position;
    }
}

ThemeStyle::ThemeStyle(Direction direction, QList<QColor> colors, QList<qreal> positions)
    : m_direction(direction), m_colors(std::move(colors)), m_positions(std::move(positions))
{
}

ThemeStyle ThemeStyle::orFlat(const QColor& color) const
{
    // The test is for stops, not for the direction: a flat style that has a colour is returned as
    // it is.
    if (!m_colors.isEmpty()) return *this;
    return ThemeStyle(Flat, {color}, {0});
}

ThemePalette::ThemePalette(const Theme& theme, QObject* parent) : QObject(parent), m_theme(theme) {}

QColor ThemePalette::color(const Palette::Color& color)
{
    return QColor::fromRgbF(static_cast<float>(color.red), static_cast<float>(color.green),
                            static_cast<float>(color.blue), static_cast<float>(color.alpha));
}

// The tile goes to the palette's own colour type for the choice, alpha included, and the answer
// comes back as a QColor.
QColor ThemePalette::glyphOn(const QColor& tile) const
{
    return color(Palette::glyphOn({tile.redF(), tile.greenF(), tile.blueF(), tile.alphaF()}));
}

QColor ThemePalette::text2() const { return color(Palette::text2(m_theme.season(), m_theme.increasedContrast())); }
QColor ThemePalette::text3() const { return color(Palette::text3(m_theme.season(), m_theme.increasedContrast())); }
QColor ThemePalette::border() const { return color(Palette::border(m_theme.increasedContrast())); }
QColor ThemePalette::accent() const { return color(Palette::accent(m_theme.season())); }
QColor ThemePalette::accent2() const { return color(Palette::accent2(m_theme.season())); }
QColor ThemePalette::seasonBannerGlow() const { return color(Palette::seasonBannerGlow(m_theme.season())); }
ThemeStyle ThemePalette::seasonTab() const { return ThemeStyle(Palette::seasonTab(m_theme.season())); }
ThemeStyle ThemePalette::seasonStroke() const { return ThemeStyle(Palette::seasonStroke(m_theme.season())); }
ThemeStyle ThemePalette::viceBannerSky() const { return ThemeStyle(Palette::viceBannerSky(m_theme.season())); }
// Takes no season, which is why its property is CONSTANT among the look's other fills.
ThemeStyle ThemePalette::viceSky() const { return ThemeStyle(Palette::viceSky()); }
ThemeStyle ThemePalette::viceBubbleFill() const { return ThemeStyle(Palette::viceBubbleFill(m_theme.season())); }

ThemeStyle ThemePalette::sunset() const
{
    // Without a look the result holds no stops, so `orFlat` can put in the caller's colour.
    if (!m_theme.season()) return {};
    return ThemeStyle(Palette::sunset(m_theme.season(), Palette::Color{}));
}

ThemeStyle ThemePalette::neonBar() const
{
    if (!m_theme.season()) return {};
    return ThemeStyle(Palette::neonBar(m_theme.season(), Palette::Color{}));
}

QList<QColor> ThemePalette::tones() const
{
    QList<QColor> out;
    // Counts through the raw values up to and including camera, so the list index equals the
    // tone's raw value. This needs the tones to run from 0 without gaps and camera to stay last; a
    // tone placed after it would be left out.
    for (int raw = 0; raw <= static_cast<int>(ActivityTone::camera); ++raw) {
        out << color(Palette::tone(static_cast<ActivityTone>(raw), m_theme.season(), m_theme.increasedContrast()));
    }
    return out;
}

ThemeStyle ThemePalette::flatStyle(const QColor& color) const { return ThemeStyle(ThemeStyle::Flat, {color}, {0}); }

ThemeStyle ThemePalette::vertical(const QColor& top, const QColor& bottom) const
{
    return ThemeStyle(ThemeStyle::TopToBottom, {top, bottom}, {0, 1});
}

ThemeStyle ThemePalette::diagonal(const QColor& from, const QColor& to) const
{
    // This direction has no counterpart among those converted from Palette::Style, so it is set
    // only here.
    return ThemeStyle(ThemeStyle::TopLeadingToBottomTrailing, {from, to}, {0, 1});
}

}  // namespace skerrow
