#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace skerrow {

/// Who gives way on the pairing host when a connection arrives or first speaks. Pure: the host hands in what it
/// has open. A connection is silent until its hello, speaking until it has proved its key or shown the code, and
/// settled after. Silent ones are many and cheap; past `maxSilent` the oldest of the origin with the most gives way
/// to a newcomer, so that connections held open and silent never shut out a viewer, which speaks at once (a viewer
/// on this machine, one origin with every local program, keeps its place while fewer than `maxSilent` newer
/// connections arrive before its hello); speaking
/// ones are bounded per origin (`LocalNetwork::origin`, every local program alike) and, with the settled ones,
/// in all; only when every place is settled is a newcomer refused.
namespace HandshakeRoom {

enum class Stage { silent, speaking, settled };

struct Open {
    /// The host's number for the connection, rising in the order they were taken.
    std::uint64_t order;
    std::string origin;
    Stage stage;
};

struct Verdict {
    /// False: the newcomer (or the speaker) is closed.
    bool admitted = true;
    /// The one that gives way for it.
    std::optional<std::uint64_t> closes;
    bool operator==(const Verdict&) const = default;
};

/// The most silent connections at once.
inline constexpr std::size_t maxSilent = 64;
/// The most speaking and settled connections at once.
inline constexpr std::size_t maxSpoken = 8;
/// The most speaking connections of one origin.
inline constexpr std::size_t maxSpeakingPerOrigin = 2;

/// A new connection from `origin`.
Verdict arrive(const std::vector<Open>& open, const std::string& origin);
/// The silent connection `speaker` (among `open`) has sent a hello the host takes.
Verdict speak(const std::vector<Open>& open, std::uint64_t speaker);

}  // namespace HandshakeRoom
}  // namespace skerrow
