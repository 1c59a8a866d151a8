#pragma once

#include "SkerrowKit/Features/Media/MediaCommand.h"
#include "SkerrowKit/Features/Media/MediaSource.h"
#include "SkerrowKit/Features/Media/NowPlaying.h"

#include <cstdint>
#include <optional>
#include <string>

namespace skerrow {

/// What a command does to the shown player: its script, and the track as it looks once it took effect.
namespace PlayerCommands {

/// The player's script for the command: one "tell application" line (the Music app's favourite is seven lines);
/// the empty text when the player has no such command.
std::string script(const MediaCommand& command, MediaSource source);
/// Whole seconds of a seek: the fraction dropped, anything not above 0 or not finite reads as 0.
std::int64_t wholeSeconds(double seconds);

/// The track once the command took effect: shuffle, repeat and the favourite mark change where the player
/// reports them; every other command shows with the next read.
NowPlaying applying(const NowPlaying& track, const MediaCommand& command);
/// What the shuffle, repeat and favourite buttons send; nothing where the player reports no such control.
std::optional<MediaCommand> shuffleToggle(const NowPlaying& track);
std::optional<MediaCommand> repeatCycle(const NowPlaying& track);
std::optional<MediaCommand> lovedToggle(const NowPlaying& track);

}  // namespace PlayerCommands
}  // namespace skerrow
