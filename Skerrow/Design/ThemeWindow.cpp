/*
 * Works out window colours by picking the WindowPalette for the theme's current light flag, season
 * and contrast, then reading one member of it.
 */
#include "Skerrow/Design/ThemeWindow.h"

#include "Skerrow/Design/Theme.h"
#include "Skerrow/Design/ThemePalette.h"

namespace skerrow {

ThemeWindow::ThemeWindow(const Theme& theme, QObject* parent) : QObject(parent), m_theme(theme) {}

bool ThemeWindow::light() const { return m_theme.lightWindows(); }

QColor ThemeWindow::color(Palette::Color WindowPalette::*role) const
{
    return ThemePalette::color(WindowPalette::of(light(), m_theme.season(), m_theme.increasedContrast()).*role);
}

}  // namespace skerrow
