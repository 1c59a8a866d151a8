/*
 * Turns type scale entries into QFonts and measures wing texts. All styles but the vice title are
 * built once in the constructor and kept by name, while the vice title is built at each read
 * because it depends on the season. ThemeWing builds its two fonts with the same conversion and
 * passes glyph advances to WingMetrics, which decides the width.
 */
#include "Skerrow/Design/ThemeFonts.h"

#include "Skerrow/Design/Theme.h"
#include "SkerrowKit/Design/WingMetrics.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QRawFont>

namespace skerrow {
namespace {

QFont::Weight weight(TypeScale::Weight weight)
{
    switch (weight) {
    case TypeScale::Weight::thin: return QFont::Thin;
    case TypeScale::Weight::light: return QFont::Light;
    case TypeScale::Weight::regular: return QFont::Normal;
    case TypeScale::Weight::medium: return QFont::Medium;
    case TypeScale::Weight::semibold: return QFont::DemiBold;
    case TypeScale::Weight::bold: return QFont::Bold;
    case TypeScale::Weight::black: return QFont::Black;
    }
    // Reached only by a value outside the enumerators, which then gets the normal weight.
    return QFont::Normal;
}

}  // namespace

QFont ThemeFonts::font(const TypeScale::Font& style)
{
    // The desktop has no rounded design of its font: rounded is the default design.
    QFont font = style.design == TypeScale::Design::monospaced ? QFontDatabase::systemFont(QFontDatabase::FixedFont)
                                                               : QGuiApplication::font();
    // The fraction of a size is dropped: 12.5 becomes 12 pixels.
    font.setPixelSize(static_cast<int>(style.size));
    font.setWeight(weight(style.weight));
    font.setItalic(style.italic);
    return font;
}

ThemeFonts::ThemeFonts(const Theme& theme, QObject* parent) : QObject(parent), m_theme(theme)
{
    for (const auto& style : TypeScale::fonts()) {
        m_fonts.insert(QString::fromUtf8(style.name.data(), static_cast<qsizetype>(style.name.size())), font(style));
    }
}

QFont ThemeFonts::viceTitle() const { return font(TypeScale::viceTitle(m_theme.season())); }

// Both names must be in the type scale, since the lookups are dereferenced unchecked.
ThemeWing::ThemeWing(QObject* parent)
    : QObject(parent),
      m_labelFont(ThemeFonts::font(*TypeScale::font("wingLabel"))),
      m_countFont(ThemeFonts::font(*TypeScale::font("wingCount")))
{
}

qreal ThemeWing::width(const QString& text, const QFont& font) const
{
    // The font alone, without fallback fonts: a character it cannot draw counts as missing.
    const QRawFont raw = QRawFont::fromFont(font);
    // A font sized in points reports -1 as its pixel size, so the point size is used then.
    const double size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
    const auto advance = [&raw](char32_t character) -> std::optional<double> {
        if (!raw.isValid()) return std::nullopt;
        const char32_t characters[] = {character};
        const auto glyphs = raw.glyphIndexesForString(QString::fromUcs4(characters, 1));
        // Glyph index 0 is the font's missing-glyph entry, so it counts as no advance.
        if (glyphs.isEmpty() || glyphs.constFirst() == 0) return std::nullopt;
        const auto advances = raw.advancesForGlyphIndexes(glyphs.first(1));
        if (advances.isEmpty()) return std::nullopt;
        return advances.constFirst().x();
    };
    // The view borrows the UTF-16 data of `text` without a copy, so it is valid only while `text`
    // lives unchanged.
    return WingMetrics::width(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())),
        size, advance);
}

}  // namespace skerrow
