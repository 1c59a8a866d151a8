#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// Finding the tmux pane of a session's terminal in what tmux lists. Targets are tmux's own ids ("$1", "@2",
/// "%3"), never names, so no name a user chose can be read as an option or another target.
namespace TmuxTargets {

/// The `-F` format of `list-panes -a` that `pane` reads.
inline constexpr std::string_view paneFormat = "#{pane_tty}\t#{session_id}\t#{window_id}\t#{pane_id}";
/// The `-F` format of `list-clients` that `latestClient` reads.
inline constexpr std::string_view clientFormat = "#{client_activity}\t#{client_name}\t#{session_id}";

struct Pane {
    std::string session;
    std::string window;
    std::string pane;
    bool operator==(const Pane&) const = default;
};

struct Client {
    /// The client's terminal device.
    std::string name;
    std::string session;
    bool operator==(const Client&) const = default;
};

/// The first listed pane whose terminal is `tty`; lines with malformed ids are passed over.
std::optional<Pane> pane(std::string_view listing, std::string_view tty);

/// The client used most recently; nothing when none is attached.
std::optional<Client> latestClient(std::string_view listing);

/// `sigil` followed by one or more ASCII digits.
bool isID(std::string_view text, char sigil);

}  // namespace TmuxTargets
}  // namespace skerrow
