#pragma once

#include "SkerrowKit/Island/IslandTab.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace skerrow {

/// What a "brimlet:" link asks of the island. Parsing is strict: anything malformed or out of range gives
/// nothing, never a clamped value.
struct URLCommand {
    /// Open the island, on the tab when one is given.
    struct Open {
        std::optional<IslandTab> tab;
        bool operator==(const Open&) const = default;
    };
    struct TimerStart {
        int minutes = 0;
        bool operator==(const TimerStart&) const = default;
    };
    /// Keep the computer awake for the minutes; nothing stops keeping it awake.
    struct Awake {
        std::optional<int> minutes;
        bool operator==(const Awake&) const = default;
    };
    /// Append the text to the quick note.
    struct Note {
        std::string text;
        bool operator==(const Note&) const = default;
    };
    /// A Focus mode was switched on or off.
    struct Focus {
        bool on = false;
        std::optional<std::string> name;
        bool operator==(const Focus&) const = default;
    };
    /// Hide the island for the minutes; nothing hides it until shown.
    struct Hide {
        std::optional<int> minutes;
        bool operator==(const Hide&) const = default;
    };
    struct TimerStop {
        bool operator==(const TimerStop&) const = default;
    };
    struct Close {
        bool operator==(const Close&) const = default;
    };
    /// Show a hidden island again.
    struct Show {
        bool operator==(const Show&) const = default;
    };
    /// Open a closed island, close an open one: what a desktop's own key runs where the program cannot take one.
    struct Toggle {
        bool operator==(const Toggle&) const = default;
    };

    struct Range {
        int lower;
        int upper;
        constexpr bool contains(int value) const { return value >= lower && value <= upper; }
    };

    static constexpr std::string_view scheme = "brimlet";
    static constexpr Range timerRange{1, 600};
    /// Also the range of the hide minutes.
    static constexpr Range awakeRange{1, 1440};
    /// Lengths in characters (grapheme clusters).
    static constexpr std::size_t noteMaxLength = 2000;
    static constexpr std::size_t focusNameMaxLength = 40;
    static constexpr std::size_t noteTotalMaxLength = 20000;

    std::variant<Open, TimerStart, Awake, Note, Focus, Hide, TimerStop, Close, Show, Toggle> value;

    /// The command of a URL text (RFC 3986); nothing when it is not a valid command.
    static std::optional<URLCommand> parse(std::string_view url);
    /// Why a URL without a command was ignored, for the log: "ação desconhecida ou inválida" for our scheme,
    /// "esquema errado" otherwise.
    static std::string rejectionReason(std::string_view url);
    /// The quick note after appending, on a line of its own; an append that would pass the total keeps what
    /// fits, and a note already full stays as it is.
    static std::string appendNote(std::string_view existing, std::string_view adding);

    bool operator==(const URLCommand&) const = default;
};

}  // namespace skerrow
