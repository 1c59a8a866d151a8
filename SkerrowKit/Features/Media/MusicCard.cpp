/*
 * Picks the music card's layout, symbols, labels and drag volume by fixed thresholds, without
 * keeping any state.
 */
#include "SkerrowKit/Features/Media/MusicCard.h"

#include <cmath>

namespace skerrow::MusicCard {

Face face(double width, double height)
{
    // Width is tested first: a card of 150 by 100 is tiny, not compact.
    if (width < 160) return Face::tiny;
    if (height < 130) return Face::compact;
    return Face::full;
}

std::string_view faceName(Face face)
{
    switch (face) {
    case Face::tiny: return "tiny";
    case Face::compact: return "compact";
    case Face::full: return "full";
    }
    return "full";
}

bool queueShown(bool showsQueue, double width, double height, bool upNextEmpty)
{
    // These limits repeat those under which `face` returns full, so the two must change together.
    return showsQueue && width >= 160 && height >= 130 && !upNextEmpty;
}

std::string subtitle(const NowPlaying& track)
{
    if (track.album.empty()) return track.artist;
    return track.artist + " · " + track.album;
}

std::string_view repeatSymbol(RepeatMode mode) { return mode == RepeatMode::one ? "repeat.1" : "repeat"; }

std::string_view repeatLabel(RepeatMode mode)
{
    switch (mode) {
    case RepeatMode::off: return "Repetir";
    case RepeatMode::one: return "Repetir uma";
    case RepeatMode::all: return "Repetir todas";
    }
    return "Repetir";
}

std::string_view volumeSymbol(long long volume)
{
    // Zero and below show the muted symbol, 1 to 49 one wave, 50 and up two.
    if (volume <= 0) return "speaker.slash.fill";
    if (volume < 50) return "speaker.wave.1.fill";
    return "speaker.wave.2.fill";
}

int dragVolume(double x, double width)
{
    // The last test also catches negative positions and an infinite width. At x 25 of width 200
    // the drag gives 12.5, rounded to 13.
    if (!(width > 0) || !std::isfinite(x) || !(x / width > 0)) return 0;
    return int(std::round(std::min(x / width, 1.0) * 100));
}

}  // namespace skerrow::MusicCard
