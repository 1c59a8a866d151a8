/*
 * Offers the type scale to QML as ready-made fonts, and the closed island's wing texts a pair of
 * fonts with a way to measure them. The getters of ThemeFonts look styles up by name in a table
 * filled at construction, so their properties are constant. The vice title is the exception: it is
 * worked out from the theme's season at each read, and `changed` tells bindings to read it again.
 * ThemeWing needs no theme, because its fonts do not depend on the look.
 */
#pragma once

// Qt first: moc cannot parse <compare> when it comes before Qt's own headers.
#include <QFont>
#include <QHash>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "SkerrowKit/Design/TypeScale.h"

namespace skerrow {

// Only declared here, because Theme.h includes this header and including it back would make a
// circle.
class Theme;

/// The type scale for QML: the system font at sizes in points (one point is one logical pixel here).
class ThemeFonts : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QFont largeTitle READ largeTitle CONSTANT)
    Q_PROPERTY(QFont title READ title CONSTANT)
    Q_PROPERTY(QFont headline READ headline CONSTANT)
    Q_PROPERTY(QFont body READ body CONSTANT)
    Q_PROPERTY(QFont subtitle READ subtitle CONSTANT)
    Q_PROPERTY(QFont secondary READ secondary CONSTANT)
    Q_PROPERTY(QFont caption READ caption CONSTANT)
    Q_PROPERTY(QFont micro READ micro CONSTANT)
    Q_PROPERTY(QFont mono READ mono CONSTANT)
    Q_PROPERTY(QFont iconS READ iconS CONSTANT)
    Q_PROPERTY(QFont iconM READ iconM CONSTANT)
    Q_PROPERTY(QFont countdown READ countdown CONSTANT)
    Q_PROPERTY(QFont iconL READ iconL CONSTANT)
    Q_PROPERTY(QFont bodyL READ bodyL CONSTANT)
    Q_PROPERTY(QFont chrome READ chrome CONSTANT)
    Q_PROPERTY(QFont menuIcon READ menuIcon CONSTANT)
    Q_PROPERTY(QFont rowTitle READ rowTitle CONSTANT)
    Q_PROPERTY(QFont rowTitleL READ rowTitleL CONSTANT)
    Q_PROPERTY(QFont headlineL READ headlineL CONSTANT)
    Q_PROPERTY(QFont labelBoldL READ labelBoldL CONSTANT)
    Q_PROPERTY(QFont monoL READ monoL CONSTANT)
    Q_PROPERTY(QFont captionBold READ captionBold CONSTANT)
    Q_PROPERTY(QFont titleL READ titleL CONSTANT)
    Q_PROPERTY(QFont eventTitle READ eventTitle CONSTANT)
    Q_PROPERTY(QFont iconXL READ iconXL CONSTANT)
    Q_PROPERTY(QFont iconDrop READ iconDrop CONSTANT)
    Q_PROPERTY(QFont badge READ badge CONSTANT)
    Q_PROPERTY(QFont stat READ stat CONSTANT)
    Q_PROPERTY(QFont ringValue READ ringValue CONSTANT)
    Q_PROPERTY(QFont ringUnit READ ringUnit CONSTANT)
    Q_PROPERTY(QFont clockThin READ clockThin CONSTANT)
    Q_PROPERTY(QFont timerRunning READ timerRunning CONSTANT)
    Q_PROPERTY(QFont timerWing READ timerWing CONSTANT)
    Q_PROPERTY(QFont prompter READ prompter CONSTANT)
    Q_PROPERTY(QFont prompterLarge READ prompterLarge CONSTANT)
    Q_PROPERTY(QFont wingLabel READ wingLabel CONSTANT)
    Q_PROPERTY(QFont wingCount READ wingCount CONSTANT)
    Q_PROPERTY(QFont viceTitle READ viceTitle NOTIFY changed)
public:
    // Fills the table at once and keeps a reference to `theme`, which must outlive this object.
    // The theme's season is not read here, so it need not be settled yet.
    explicit ThemeFonts(const Theme& theme, QObject* parent = nullptr);

    // Static, so that ThemeWing can convert its styles without a ThemeFonts object. The result
    // depends on the application font at the time of the call; fonts already built do not follow a
    // later change of it.
    static QFont font(const TypeScale::Font& style);

    // The string must match the style's name in the type scale exactly. A name that is not in the
    // table raises no error: QHash::value returns a default QFont. A new style therefore needs its
    // property, its getter and its key to agree.
    QFont largeTitle() const { return m_fonts.value(QStringLiteral("largeTitle")); }
    QFont title() const { return m_fonts.value(QStringLiteral("title")); }
    QFont headline() const { return m_fonts.value(QStringLiteral("headline")); }
    QFont body() const { return m_fonts.value(QStringLiteral("body")); }
    QFont subtitle() const { return m_fonts.value(QStringLiteral("subtitle")); }
    QFont secondary() const { return m_fonts.value(QStringLiteral("secondary")); }
    QFont caption() const { return m_fonts.value(QStringLiteral("caption")); }
    QFont micro() const { return m_fonts.value(QStringLiteral("micro")); }
    QFont mono() const { return m_fonts.value(QStringLiteral("mono")); }
    QFont iconS() const { return m_fonts.value(QStringLiteral("iconS")); }
    QFont iconM() const { return m_fonts.value(QStringLiteral("iconM")); }
    QFont countdown() const { return m_fonts.value(QStringLiteral("countdown")); }
    QFont iconL() const { return m_fonts.value(QStringLiteral("iconL")); }
    QFont bodyL() const { return m_fonts.value(QStringLiteral("bodyL")); }
    QFont chrome() const { return m_fonts.value(QStringLiteral("chrome")); }
    QFont menuIcon() const { return m_fonts.value(QStringLiteral("menuIcon")); }
    QFont rowTitle() const { return m_fonts.value(QStringLiteral("rowTitle")); }
    QFont rowTitleL() const { return m_fonts.value(QStringLiteral("rowTitleL")); }
    QFont headlineL() const { return m_fonts.value(QStringLiteral("headlineL")); }
    QFont labelBoldL() const { return m_fonts.value(QStringLiteral("labelBoldL")); }
    QFont monoL() const { return m_fonts.value(QStringLiteral("monoL")); }
    QFont captionBold() const { return m_fonts.value(QStringLiteral("captionBold")); }
    QFont titleL() const { return m_fonts.value(QStringLiteral("titleL")); }
    QFont eventTitle() const { return m_fonts.value(QStringLiteral("eventTitle")); }
    QFont iconXL() const { return m_fonts.value(QStringLiteral("iconXL")); }
    QFont iconDrop() const { return m_fonts.value(QStringLiteral("iconDrop")); }
    QFont badge() const { return m_fonts.value(QStringLiteral("badge")); }
    QFont stat() const { return m_fonts.value(QStringLiteral("stat")); }
    QFont ringValue() const { return m_fonts.value(QStringLiteral("ringValue")); }
    QFont ringUnit() const { return m_fonts.value(QStringLiteral("ringUnit")); }
    QFont clockThin() const { return m_fonts.value(QStringLiteral("clockThin")); }
    QFont timerRunning() const { return m_fonts.value(QStringLiteral("timerRunning")); }
    QFont timerWing() const { return m_fonts.value(QStringLiteral("timerWing")); }
    QFont prompter() const { return m_fonts.value(QStringLiteral("prompter")); }
    QFont prompterLarge() const { return m_fonts.value(QStringLiteral("prompterLarge")); }
    // Same style name as ThemeWing::labelFont, which holds its own copy built by the same
    // conversion.
    QFont wingLabel() const { return m_fonts.value(QStringLiteral("wingLabel")); }
    QFont wingCount() const { return m_fonts.value(QStringLiteral("wingCount")); }
    // Left out of the table's getters because its style depends on the season. The font is built
    // anew at each call, so no stored copy can go stale.
    QFont viceTitle() const;

signals:
    // Emitted by Theme::refresh after the new season is stored, so a handler that reads viceTitle
    // gets the new font. It also comes when only Increase Contrast changed, though viceTitle looks
    // at the season alone.
    void changed();

private:
    // Asked for the season at each viceTitle call and never changed from here.
    const Theme& m_theme;
    // Filled in the constructor and only read afterwards, which is what lets the properties be
    // CONSTANT.
    QHash<QString, QFont> m_fonts;
};

/// The fonts and the width rule of the closed island's wing texts.
class ThemeWing : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QFont labelFont READ labelFont CONSTANT)
    Q_PROPERTY(QFont countFont READ countFont CONSTANT)
public:
    // Builds both fonts at once from the type scale, so the application object must exist by then
    // for its font to be read.
    explicit ThemeWing(QObject* parent = nullptr);

    QFont labelFont() const { return m_labelFont; }
    QFont countFont() const { return m_countFont; }

    /// Whole points the text needs in the font, from its glyph advances alone.
    Q_INVOKABLE qreal width(const QString& text, const QFont& font) const;

private:
    // Set once at construction, so QML may read them as constants. The width method does not use
    // them by itself: the caller passes the font it draws with.
    QFont m_labelFont;
    QFont m_countFont;
};

}  // namespace skerrow
