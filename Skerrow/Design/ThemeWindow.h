/*
 * Gives QML read-only properties for window colours, each backed by a getter that names one
 * WindowPalette member and passes it to `color`. That shared lookup asks the theme for its state
 * at every call, so no colour is kept here and none can go stale in this object. The properties
 * share a single notify signal, because one change of scheme, season or contrast can alter many
 * roles at once. The constructor and the getters do not emit it, so bindings refresh only when
 * code outside them does.
 */
#pragma once

// Qt first: moc cannot parse <compare> when it comes before Qt's own headers.
#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "SkerrowKit/Design/WindowPalette.h"

namespace skerrow {

// A forward declaration is enough, since this header only holds a reference; the members that call
// into Theme are defined in the source file.
class Theme;

/// The preferences and onboarding windows' colours for QML, in the desktop's light or dark scheme; `changed`
/// tells bindings when the scheme, the look or Increase Contrast changes.
class ThemeWindow : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool light READ light NOTIFY changed)
    Q_PROPERTY(QColor background READ background NOTIFY changed)
    Q_PROPERTY(QColor surface READ surface NOTIFY changed)
    Q_PROPERTY(QColor sidebar READ sidebar NOTIFY changed)
    Q_PROPERTY(QColor separator READ separator NOTIFY changed)
    Q_PROPERTY(QColor group READ group NOTIFY changed)
    Q_PROPERTY(QColor groupBorder READ groupBorder NOTIFY changed)
    Q_PROPERTY(QColor sheetBorder READ sheetBorder NOTIFY changed)
    Q_PROPERTY(QColor control READ control NOTIFY changed)
    Q_PROPERTY(QColor controlDown READ controlDown NOTIFY changed)
    Q_PROPERTY(QColor controlBorder READ controlBorder NOTIFY changed)
    Q_PROPERTY(QColor field READ field NOTIFY changed)
    Q_PROPERTY(QColor fieldBorder READ fieldBorder NOTIFY changed)
    Q_PROPERTY(QColor switchOff READ switchOff NOTIFY changed)
    Q_PROPERTY(QColor selection READ selection NOTIFY changed)
    Q_PROPERTY(QColor hover READ hover NOTIFY changed)
    Q_PROPERTY(QColor tile READ tile NOTIFY changed)
    Q_PROPERTY(QColor tileOn READ tileOn NOTIFY changed)
    Q_PROPERTY(QColor base READ base NOTIFY changed)
    Q_PROPERTY(QColor alternateBase READ alternateBase NOTIFY changed)
    Q_PROPERTY(QColor button READ button NOTIFY changed)
    Q_PROPERTY(QColor lightShade READ lightShade NOTIFY changed)
    Q_PROPERTY(QColor midlight READ midlight NOTIFY changed)
    Q_PROPERTY(QColor mid READ mid NOTIFY changed)
    Q_PROPERTY(QColor text READ text NOTIFY changed)
    Q_PROPERTY(QColor text2 READ text2 NOTIFY changed)
    Q_PROPERTY(QColor text3 READ text3 NOTIFY changed)
public:
    // The theme is kept by reference, not copied, so it must outlive this object; a temporary must
    // not be passed.
    explicit ThemeWindow(const Theme& theme, QObject* parent = nullptr);

    bool light() const;
    // A further role needs three things that agree: a member in WindowPalette, a getter like these
    // and a property that names the getter.
    QColor background() const { return color(&WindowPalette::background); }
    QColor surface() const { return color(&WindowPalette::surface); }
    QColor sidebar() const { return color(&WindowPalette::sidebar); }
    QColor separator() const { return color(&WindowPalette::separator); }
    QColor group() const { return color(&WindowPalette::group); }
    QColor groupBorder() const { return color(&WindowPalette::groupBorder); }
    QColor sheetBorder() const { return color(&WindowPalette::sheetBorder); }
    QColor control() const { return color(&WindowPalette::control); }
    QColor controlDown() const { return color(&WindowPalette::controlDown); }
    QColor controlBorder() const { return color(&WindowPalette::controlBorder); }
    QColor field() const { return color(&WindowPalette::field); }
    QColor fieldBorder() const { return color(&WindowPalette::fieldBorder); }
    QColor switchOff() const { return color(&WindowPalette::switchOff); }
    QColor selection() const { return color(&WindowPalette::selection); }
    QColor hover() const { return color(&WindowPalette::hover); }
    QColor tile() const { return color(&WindowPalette::tile); }
    QColor tileOn() const { return color(&WindowPalette::tileOn); }
    QColor base() const { return color(&WindowPalette::base); }
    QColor alternateBase() const { return color(&WindowPalette::alternateBase); }
    QColor button() const { return color(&WindowPalette::button); }
    QColor lightShade() const { return color(&WindowPalette::lightShade); }
    QColor midlight() const { return color(&WindowPalette::midlight); }
    QColor mid() const { return color(&WindowPalette::mid); }
    QColor text() const { return color(&WindowPalette::text); }
    QColor text2() const { return color(&WindowPalette::text2); }
    QColor text3() const { return color(&WindowPalette::text3); }

signals:
    // Emit it after the theme holds its new values, because bindings call the getters again in
    // response and would otherwise read the old colours.
    void changed();

private:
    // Takes a pointer to a member, so one function serves the whole list:
    // `color(&WindowPalette::tile)` builds the lookup for the current theme state and reads `tile`
    // from the palette found.
    QColor color(Palette::Color WindowPalette::*role) const;

    const Theme& m_theme;
};

}  // namespace skerrow
