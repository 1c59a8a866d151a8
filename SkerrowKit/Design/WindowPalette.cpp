/*
 * Builds the whole colour set of a window in one call, from the scheme, the season look and the
 * contrast setting. The light scheme is settled first and returns early, so the rest is the dark
 * one. Most dark values are fixed here, while a few come from the shared palette and change with
 * it. Only the two secondary text colours depend on contrast, in either scheme.
 */
#include "SkerrowKit/Design/WindowPalette.h"

namespace skerrow {

using Palette::hex;

// The result is a plain value with no link to its inputs, so a change of scheme, look or contrast
// needs a new call.
WindowPalette WindowPalette::of(bool lightScheme, std::optional<SeasonLook> season, bool increasedContrast)
{
    // The season look is not read in this branch. Increased contrast darkens the secondary texts
    // against the pale fills, for example text2 from 0x56565a to 0x3a3a3c.
    if (lightScheme) {
        return {.background = hex(0xececec),
                .surface = hex(0xf5f5f7),
                .sidebar = hex(0xe2e2e5),
                .separator = hex(0xd1d1d6),
                .group = hex(0xffffff),
                .groupBorder = hex(0xd8d8dc),
                .sheetBorder = hex(0xc7c7cc),
                .control = hex(0xffffff),
                .controlDown = hex(0xe0e0e5),
                .controlBorder = hex(0xc7c7cc),
                .field = hex(0xffffff),
                .fieldBorder = hex(0xc7c7cc),
                .switchOff = hex(0xd1d1d6),
                .selection = hex(0xd4d4d9),
                .hover = hex(0xdcdce0),
                .tile = hex(0xe5e5ea),
                .tileOn = hex(0xd1d1d6),
                .base = hex(0xffffff),
                .alternateBase = hex(0xf5f5f7),
                .button = hex(0xffffff),
                .lightShade = hex(0xffffff),
                .midlight = hex(0xf2f2f7),
                .mid = hex(0xc7c7cc),
                .text = hex(0x1d1d1f),
                .text2 = increasedContrast ? hex(0x3a3a3c) : hex(0x56565a),
                .text3 = increasedContrast ? hex(0x48484a) : hex(0x636366)};
    }
    // Designated initializers must keep the order in which the header declares the fields.
    return {.background = hex(0x1c1c1e),
            .surface = Palette::surface,
            .sidebar = hex(0x232325),
            .separator = hex(0x38383b),
            .group = hex(0x2a2a2c),
            .groupBorder = hex(0x3a3a3c),
            .sheetBorder = hex(0x48484a),
            .control = hex(0x3f3f42),
            .controlDown = hex(0x5a5a5e),
            .controlBorder = hex(0x505054),
            .field = hex(0x38383b),
            .fieldBorder = hex(0x4a4a4e),
            .switchOff = hex(0x4a4a4e),
            .selection = hex(0x3a3a3e),
            .hover = hex(0x2e2e31),
            .tile = Palette::surfaceHover,
            .tileOn = Palette::cardStrong,
            .base = hex(0x2c2c2e),
            .alternateBase = hex(0x323235),
            .button = hex(0x3a3a3c),
            .lightShade = hex(0x48484a),
            .midlight = hex(0x3f3f42),
            .mid = hex(0x2c2c2e),
            .text = Palette::text,
            .text2 = Palette::text2(season, increasedContrast),
            // The island's own is too dim for a field's fill.
            .text3 = season || increasedContrast ? Palette::text3(season, increasedContrast) : hex(0xa1a1a6)};
}

}  // namespace skerrow
