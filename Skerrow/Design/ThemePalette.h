/*
 * Gives QML the colours and fills of the island. ThemePalette reads fixed colours straight from
 * Palette, and for the others passes the theme's current season and contrast along, so it holds no
 * colours of its own. Single colours come out as QColor and fills as ThemeStyle, a small value
 * that is either flat or a gradient. Theme stores its new state first and then emits `changed`, at
 * which bindings read the varying properties again. Properties marked CONSTANT are never
 * announced, so a colour that starts to depend on the look must also move to `changed`.
 */
#pragma once

// Qt first: moc cannot parse <compare> when it comes before Qt's own headers.
#include <QColor>
#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "SkerrowKit/Design/Palette.h"

namespace skerrow {

// Declared only, because Theme.h includes this header; the getters that need the full class are
// defined in the source file.
class Theme;

/// A fill for QML: one flat colour or a linear gradient with its stops.
class ThemeStyle {
    // A gadget is copied as a value and has no signals. A style held by QML does not follow the
    // look; the palette property it came from has to be read again.
    Q_GADGET
    QML_VALUE_TYPE(themeStyle)
    Q_PROPERTY(bool flat READ flat CONSTANT)
    Q_PROPERTY(QColor color READ color CONSTANT)
    Q_PROPERTY(QList<QColor> colors READ colors CONSTANT)
    Q_PROPERTY(QList<qreal> positions READ positions CONSTANT)
    Q_PROPERTY(Direction direction READ direction CONSTANT)
public:
    // The first three directions have counterparts in Palette::Style. The diagonal one comes only
    // from ThemePalette::diagonal.
    enum Direction { Flat, LeadingToTrailing, TopToBottom, TopLeadingToBottomTrailing };
    Q_ENUM(Direction)

    ThemeStyle() = default;
    // Explicit, so a palette style does not turn into a QML fill unnoticed.
    explicit ThemeStyle(const Palette::Style& style);
    // The caller must pass lists of equal length, one position for each colour; nothing here
    // checks it. A flat style takes one colour at position 0, a plain two-colour gradient takes
    // positions 0 and 1.
    ThemeStyle(Direction direction, QList<QColor> colors, QList<qreal> positions);

    // Looks at the direction alone. A default-made style is therefore flat too, with no colours
    // and a transparent `color`, so `flat` does not tell whether there is anything to draw.
    bool flat() const { return m_direction == Flat; }
    /// The flat colour, or the first stop's.
    QColor color() const { return m_colors.isEmpty() ? QColor(Qt::transparent) : m_colors.constFirst(); }
    // In stop order, and empty for a style without a fill.
    QList<QColor> colors() const { return m_colors; }
    // Index for index with `colors`: vertical(top, bottom) gives top at 0 and bottom at 1.
    QList<qreal> positions() const { return m_positions; }
    Direction direction() const { return m_direction; }

    /// This style, or the flat colour when it holds none: `Theme.palette.sunset.orFlat(colour)`.
    Q_INVOKABLE skerrow::ThemeStyle orFlat(const QColor& color) const;

    // Compares the direction and both lists, order included. Two styles that would look alike
    // still differ if one is flat and the other is a gradient of a single repeated colour.
    bool operator==(const ThemeStyle&) const = default;

private:
    // Together with the empty lists this makes the default style mean no fill, the state that
    // sunset and neonBar return without a look.
    Direction m_direction = Flat;
    // Has the same length as m_positions when built from a palette style, as each stop adds one
    // entry to both.
    QList<QColor> m_colors;
    QList<qreal> m_positions;
};

/// The palette for QML. Fixed colours never change; the season-aware ones and the secondary texts and border
/// follow the look and Increase Contrast, announced by `changed`.
class ThemePalette : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QColor islandBg READ islandBg CONSTANT)
    Q_PROPERTY(QColor surface READ surface CONSTANT)
    Q_PROPERTY(QColor surfaceHover READ surfaceHover CONSTANT)
    Q_PROPERTY(QColor text READ text CONSTANT)
    Q_PROPERTY(QColor violet READ violet CONSTANT)
    Q_PROPERTY(QColor vicePink READ vicePink CONSTANT)
    Q_PROPERTY(QColor viceOrange READ viceOrange CONSTANT)
    Q_PROPERTY(QColor viceCyan READ viceCyan CONSTANT)
    Q_PROPERTY(QColor viceSkyTop READ viceSkyTop CONSTANT)
    Q_PROPERTY(QColor viceSkyMid READ viceSkyMid CONSTANT)
    Q_PROPERTY(QColor viceSkyLow READ viceSkyLow CONSTANT)
    Q_PROPERTY(QColor viceSkyHorizon READ viceSkyHorizon CONSTANT)
    Q_PROPERTY(QColor viceSunTop READ viceSunTop CONSTANT)
    Q_PROPERTY(QColor viceWorkingDeep READ viceWorkingDeep CONSTANT)
    Q_PROPERTY(QColor viceNeedsDeep READ viceNeedsDeep CONSTANT)
    Q_PROPERTY(QColor viceNeedsBright READ viceNeedsBright CONSTANT)
    Q_PROPERTY(QColor viceIdleDeep READ viceIdleDeep CONSTANT)
    Q_PROPERTY(QColor viceIdleBright READ viceIdleBright CONSTANT)
    Q_PROPERTY(QColor viceScrim READ viceScrim CONSTANT)
    Q_PROPERTY(QColor viceGlowPink READ viceGlowPink CONSTANT)
    Q_PROPERTY(QColor viceStar READ viceStar CONSTANT)
    Q_PROPERTY(QColor viceStarOff READ viceStarOff CONSTANT)
    Q_PROPERTY(QColor viceBubbleText READ viceBubbleText CONSTANT)
    Q_PROPERTY(QColor xmasSkyTop READ xmasSkyTop CONSTANT)
    Q_PROPERTY(QColor xmasSkyMid READ xmasSkyMid CONSTANT)
    Q_PROPERTY(QColor xmasSkyLow READ xmasSkyLow CONSTANT)
    Q_PROPERTY(QColor xmasFrost READ xmasFrost CONSTANT)
    Q_PROPERTY(QColor xmasCandle READ xmasCandle CONSTANT)
    Q_PROPERTY(QColor xmasRed READ xmasRed CONSTANT)
    Q_PROPERTY(QColor xmasRedDeep READ xmasRedDeep CONSTANT)
    Q_PROPERTY(QColor xmasGold READ xmasGold CONSTANT)
    Q_PROPERTY(QColor xmasGreen READ xmasGreen CONSTANT)
    Q_PROPERTY(QColor xmasScrim READ xmasScrim CONSTANT)
    Q_PROPERTY(QColor xmasFlake READ xmasFlake CONSTANT)
    Q_PROPERTY(QColor warning READ warning CONSTANT)
    Q_PROPERTY(QColor danger READ danger CONSTANT)
    Q_PROPERTY(QColor success READ success CONSTANT)
    Q_PROPERTY(QColor timer READ timer CONSTANT)
    Q_PROPERTY(QColor micDot READ micDot CONSTANT)
    Q_PROPERTY(QColor cameraDot READ cameraDot CONSTANT)
    Q_PROPERTY(QColor today READ today CONSTANT)
    Q_PROPERTY(QColor timerCancelFill READ timerCancelFill CONSTANT)
    Q_PROPERTY(QColor timerTickOff READ timerTickOff CONSTANT)
    Q_PROPERTY(QColor notchBorder READ notchBorder CONSTANT)
    Q_PROPERTY(QColor scrubKnob READ scrubKnob CONSTANT)
    Q_PROPERTY(QColor weatherTop READ weatherTop CONSTANT)
    Q_PROPERTY(QColor card READ card CONSTANT)
    Q_PROPERTY(QColor cardSheen READ cardSheen CONSTANT)
    Q_PROPERTY(QColor cardRimTop READ cardRimTop CONSTANT)
    Q_PROPERTY(QColor cardRimBottom READ cardRimBottom CONSTANT)
    Q_PROPERTY(QColor artShadow READ artShadow CONSTANT)
    Q_PROPERTY(QColor cardStrong READ cardStrong CONSTANT)
    Q_PROPERTY(QColor track READ track CONSTANT)
    Q_PROPERTY(QColor blue READ blue CONSTANT)
    Q_PROPERTY(QColor pink READ pink CONSTANT)
    Q_PROPERTY(QColor info READ info CONSTANT)
    Q_PROPERTY(QColor onTile READ onTile CONSTANT)
    Q_PROPERTY(QColor tileGray READ tileGray CONSTANT)
    Q_PROPERTY(QColor onAccent READ onAccent CONSTANT)
    Q_PROPERTY(QColor shutter READ shutter CONSTANT)
    Q_PROPERTY(QColor cameraControl READ cameraControl CONSTANT)
    Q_PROPERTY(QColor cameraControlStroke READ cameraControlStroke CONSTANT)
    Q_PROPERTY(QColor pickerScrim READ pickerScrim CONSTANT)
    Q_PROPERTY(QColor text2 READ text2 NOTIFY changed)
    Q_PROPERTY(QColor text3 READ text3 NOTIFY changed)
    Q_PROPERTY(QColor border READ border NOTIFY changed)
    Q_PROPERTY(QColor accent READ accent NOTIFY changed)
    Q_PROPERTY(QColor accent2 READ accent2 NOTIFY changed)
    Q_PROPERTY(QColor seasonBannerGlow READ seasonBannerGlow NOTIFY changed)
    Q_PROPERTY(skerrow::ThemeStyle seasonTab READ seasonTab NOTIFY changed)
    Q_PROPERTY(skerrow::ThemeStyle seasonStroke READ seasonStroke NOTIFY changed)
    Q_PROPERTY(skerrow::ThemeStyle viceBannerSky READ viceBannerSky NOTIFY changed)
    Q_PROPERTY(skerrow::ThemeStyle viceSky READ viceSky CONSTANT)
    Q_PROPERTY(skerrow::ThemeStyle viceBubbleFill READ viceBubbleFill NOTIFY changed)
    Q_PROPERTY(skerrow::ThemeStyle sunset READ sunset NOTIFY changed)
    Q_PROPERTY(skerrow::ThemeStyle neonBar READ neonBar NOTIFY changed)
    Q_PROPERTY(QList<QColor> tones READ tones NOTIFY changed)
public:
    // Only keeps the reference. Theme passes itself here before its first refresh, so reading the
    // look in this constructor would find no season and normal contrast, whatever the settings
    // say.
    explicit ThemePalette(const Theme& theme, QObject* parent = nullptr);

    // Static, so that ThemeStyle can convert its stops without a palette object. Components are
    // fractions, not bytes: 0.5 stands for half intensity, and alpha 1 is opaque.
    static QColor color(const Palette::Color& color);

    // This and the getters down to pickerScrim use neither the season nor the contrast. They
    // convert the same constant at each read, so their properties need no signal.
    QColor islandBg() const { return color(Palette::islandBg); }
    QColor surface() const { return color(Palette::surface); }
    QColor surfaceHover() const { return color(Palette::surfaceHover); }
    QColor text() const { return color(Palette::text); }
    QColor violet() const { return color(Palette::violet); }
    // The vice colours here stay the same whatever look is in force, even none. A view that should
    // show them only with the look has to test the season itself.
    QColor vicePink() const { return color(Palette::vicePink); }
    QColor viceOrange() const { return color(Palette::viceOrange); }
    QColor viceCyan() const { return color(Palette::viceCyan); }
    QColor viceSkyTop() const { return color(Palette::viceSkyTop); }
    QColor viceSkyMid() const { return color(Palette::viceSkyMid); }
    QColor viceSkyLow() const { return color(Palette::viceSkyLow); }
    QColor viceSkyHorizon() const { return color(Palette::viceSkyHorizon); }
    QColor viceSunTop() const { return color(Palette::viceSunTop); }
    QColor viceWorkingDeep() const { return color(Palette::viceWorkingDeep); }
    QColor viceNeedsDeep() const { return color(Palette::viceNeedsDeep); }
    QColor viceNeedsBright() const { return color(Palette::viceNeedsBright); }
    QColor viceIdleDeep() const { return color(Palette::viceIdleDeep); }
    QColor viceIdleBright() const { return color(Palette::viceIdleBright); }
    QColor viceScrim() const { return color(Palette::viceScrim); }
    QColor viceGlowPink() const { return color(Palette::viceGlowPink); }
    QColor viceStar() const { return color(Palette::viceStar); }
    QColor viceStarOff() const { return color(Palette::viceStarOff); }
    QColor viceBubbleText() const { return color(Palette::viceBubbleText); }
    // Fixed in the same way as the vice colours: choosing another look does not alter them.
    QColor xmasSkyTop() const { return color(Palette::xmasSkyTop); }
    QColor xmasSkyMid() const { return color(Palette::xmasSkyMid); }
    QColor xmasSkyLow() const { return color(Palette::xmasSkyLow); }
    QColor xmasFrost() const { return color(Palette::xmasFrost); }
    QColor xmasCandle() const { return color(Palette::xmasCandle); }
    QColor xmasRed() const { return color(Palette::xmasRed); }
    QColor xmasRedDeep() const { return color(Palette::xmasRedDeep); }
    QColor xmasGold() const { return color(Palette::xmasGold); }
    QColor xmasGreen() const { return color(Palette::xmasGreen); }
    QColor xmasScrim() const { return color(Palette::xmasScrim); }
    QColor xmasFlake() const { return color(Palette::xmasFlake); }
    QColor warning() const { return color(Palette::warning); }
    QColor danger() const { return color(Palette::danger); }
    QColor success() const { return color(Palette::success); }
    QColor timer() const { return color(Palette::timer); }
    QColor micDot() const { return color(Palette::micDot); }
    QColor cameraDot() const { return color(Palette::cameraDot); }
    QColor today() const { return color(Palette::today); }
    QColor timerCancelFill() const { return color(Palette::timerCancelFill); }
    QColor timerTickOff() const { return color(Palette::timerTickOff); }
    QColor notchBorder() const { return color(Palette::notchBorder); }
    QColor scrubKnob() const { return color(Palette::scrubKnob); }
    QColor weatherTop() const { return color(Palette::weatherTop); }
    QColor card() const { return color(Palette::card); }
    QColor cardSheen() const { return color(Palette::cardSheen); }
    QColor cardRimTop() const { return color(Palette::cardRimTop); }
    QColor cardRimBottom() const { return color(Palette::cardRimBottom); }
    QColor artShadow() const { return color(Palette::artShadow); }
    QColor cardStrong() const { return color(Palette::cardStrong); }
    QColor track() const { return color(Palette::track); }
    QColor blue() const { return color(Palette::blue); }
    QColor pink() const { return color(Palette::pink); }
    QColor info() const { return color(Palette::info); }
    // One colour for all tiles, unlike glyphOn, which chooses by the tile it is given.
    QColor onTile() const { return color(Palette::onTile); }
    QColor tileGray() const { return color(Palette::tileGray); }
    // Stays fixed while `accent` follows the season, so it has to be readable on the accent of
    // every look.
    QColor onAccent() const { return color(Palette::onAccent); }
    QColor shutter() const { return color(Palette::shutter); }
    QColor cameraControl() const { return color(Palette::cameraControl); }
    QColor cameraControlStroke() const { return color(Palette::cameraControlStroke); }
    QColor pickerScrim() const { return color(Palette::pickerScrim); }

    // The secondary texts depend on both the season and Increase Contrast, so a change of either
    // one alters what these two return.
    QColor text2() const;
    QColor text3() const;
    // Depends on Increase Contrast only. It still shares the common signal, so a change of season
    // makes bindings read the same colour again.
    QColor border() const;
    // Depends on the season only, as do accent2 and the banner glow. Increase Contrast leaves
    // these three alone.
    QColor accent() const;
    QColor accent2() const;
    QColor seasonBannerGlow() const;
    // Built anew from the season at each call and returned by value, so the caller may keep or
    // alter its copy without touching the palette.
    ThemeStyle seasonTab() const;
    ThemeStyle seasonStroke() const;
    ThemeStyle viceBannerSky() const;
    // The one fill among these that takes no season, hence its CONSTANT property.
    ThemeStyle viceSky() const;
    ThemeStyle viceBubbleFill() const;
    /// The look's sunset and neon gradients; without a look they hold no colour and `orFlat` gives the caller's.
    ThemeStyle sunset() const;
    // Callers must be ready for a style without stops: with no season its `color` is transparent
    // and its lists are empty.
    ThemeStyle neonBar() const;
    /// The colour of each `ActivityTone`, indexed by its raw value.
    QList<QColor> tones() const;

    // Depends on its argument alone, as do the gradient makers below, so a binding that calls it
    // runs again when the colours passed in change and needs no palette signal.
    Q_INVOKABLE skerrow::ThemeStyle flatStyle(const QColor& color) const;
    /// The symbol's colour on a tile of `tile`.
    Q_INVOKABLE QColor glyphOn(const QColor& tile) const;
    /// A gradient from the top edge to the bottom edge.
    Q_INVOKABLE skerrow::ThemeStyle vertical(const QColor& top, const QColor& bottom) const;
    /// A gradient from the top leading corner to the bottom trailing corner.
    Q_INVOKABLE skerrow::ThemeStyle diagonal(const QColor& from, const QColor& to) const;

signals:
    // One signal serves all the varying properties. Theme emits it when the season or Increase
    // Contrast differs from before, not for Reduce Motion, Reduce Transparency or light windows.
    void changed();

private:
    // Must outlive this object. As a child of the theme it is deleted by QObject's destructor,
    // when Theme's own members are already gone, so a destructor added here must not read the
    // theme.
    const Theme& m_theme;
};

}  // namespace skerrow
