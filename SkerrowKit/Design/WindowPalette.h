#pragma once

#include "SkerrowKit/Design/Palette.h"
#include "SkerrowKit/Design/SeasonLook.h"

#include <optional>

namespace skerrow {

/// The colours of the preferences and onboarding windows, in the desktop's dark or light scheme. The island and
/// its previews keep their black palette whatever the desktop prefers.
struct WindowPalette {
    using Color = Palette::Color;

    Color background;
    /// The onboarding window's fill.
    Color surface;
    Color sidebar;
    Color separator;
    /// Grouped rows, sheets and dialogs.
    Color group;
    Color groupBorder;
    Color sheetBorder;
    /// Buttons and segments at rest, pressed, and their rim.
    Color control;
    Color controlDown;
    Color controlBorder;
    Color field;
    Color fieldBorder;
    Color switchOff;
    /// The sidebar's chosen row and the row under the pointer.
    Color selection;
    Color hover;
    /// Tiles, dots and secondary buttons, and a tile switched on.
    Color tile;
    Color tileOn;
    /// What the standard controls take from their palette.
    Color base;
    Color alternateBase;
    Color button;
    Color lightShade;
    Color midlight;
    Color mid;
    Color text;
    Color text2;
    Color text3;

    /// The dark scheme's secondary texts follow the season look, as the island's do.
    static WindowPalette of(bool lightScheme, std::optional<SeasonLook> season, bool increasedContrast);
};

}  // namespace skerrow
