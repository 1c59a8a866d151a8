#pragma once

#include "SkerrowKit/Features/Camera/TeleprompterSize.h"

#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// Where the teleprompter is in its script: a line index plus the part of that line already read, moved on by the
/// seconds that passed.
struct TeleprompterReader {
    enum class State { paused, reading, finished };

    /// No line shows for less, at any speed.
    static constexpr double minimumLineSeconds = 0.8;
    /// A finished reader rests half-way through its last line.
    static constexpr double finishFraction = 0.5;

    std::vector<std::string> lines;
    int level = 3;
    State state = State::paused;
    double position = 0;

    TeleprompterReader() = default;
    TeleprompterReader(std::string_view text, TeleprompterSize size, long long level);

    bool isEmpty() const { return lines.empty(); }
    int currentIndex() const;
    double fraction() const { return position - currentIndex(); }
    /// The position itself, or the whole line under reduced motion.
    double displayPosition(bool reduceMotion) const;
    double duration(int line) const;

    void play();
    void pause();
    void toggle();
    void faster();
    void slower();
    void setLevel(long long newLevel);
    void advance(double seconds);
    /// To the start of the line `lines` away (negative goes back); a finished reader pauses there.
    void step(int lines);

    bool operator==(const TeleprompterReader&) const = default;
};

}  // namespace skerrow
