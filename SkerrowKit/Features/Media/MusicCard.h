#pragma once

#include "SkerrowKit/Features/Media/NowPlaying.h"
#include "SkerrowKit/Features/Media/RepeatMode.h"

#include <string>
#include <string_view>

namespace skerrow {

/// The music card's choices from its size and the track.
namespace MusicCard {

enum class Face { tiny, compact, full };

/// Tiny under 160 points wide, compact under 130 high, else full.
Face face(double width, double height);
std::string_view faceName(Face face);
/// The up-next side shows only on a full card with entries to show.
bool queueShown(bool showsQueue, double width, double height, bool upNextEmpty);
/// The artist, then " · " and the album when there is one.
std::string subtitle(const NowPlaying& track);
std::string_view repeatSymbol(RepeatMode mode);
/// The untranslated label of the repeat toggle.
std::string_view repeatLabel(RepeatMode mode);
std::string_view volumeSymbol(long long volume);
/// The volume a drag at x on a slider of the width chooses: 0 to 100, halves away from zero.
int dragVolume(double x, double width);

}  // namespace MusicCard
}  // namespace skerrow
