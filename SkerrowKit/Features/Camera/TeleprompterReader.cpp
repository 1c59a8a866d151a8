/*
 * Moves a reading position through wrapped lines as time passes. The constructor wraps the text
 * once; after that `advance` turns elapsed seconds into position, using the `duration` of each
 * line at the current level. Only the reading state lets time move the position, so `play` has to
 * come first. Position is kept in lines rather than seconds, so a change of speed keeps the place
 * and affects only what is still to be read.
 */
#include "SkerrowKit/Features/Camera/TeleprompterReader.h"

#include "SkerrowKit/Features/Camera/TeleprompterScript.h"
#include "SkerrowKit/Features/Camera/TeleprompterSettings.h"

#include <algorithm>
#include <cmath>

namespace skerrow {

TeleprompterReader::TeleprompterReader(std::string_view text, TeleprompterSize size, long long level)
    : lines(TeleprompterScript::lines(text, TeleprompterSizes::maxCharacters(size))),
      level(TeleprompterSettings::clamp(level))
{
}

int TeleprompterReader::currentIndex() const
{
    if (lines.empty()) return 0;
    const int last = static_cast<int>(lines.size()) - 1;
    // The clamp keeps the index valid for `lines` even if `position` was set outside the script.
    return std::clamp(static_cast<int>(std::trunc(position)), 0, last);
}

double TeleprompterReader::displayPosition(bool reduceMotion) const
{
    return reduceMotion ? static_cast<double>(currentIndex()) : position;
}

double TeleprompterReader::duration(int line) const
{
    if (line < 0 || line >= static_cast<int>(lines.size())) return minimumLineSeconds;
    const double pace = TeleprompterSettings::baseWordsPerSecond * TeleprompterSettings::multiplier(level);
    // At level 3 the pace is 2.5 words a second: five words take 2 seconds, while one word would
    // take 0.4 and is held for 0.8.
    return std::max(minimumLineSeconds, TeleprompterScript::wordCount(lines[static_cast<std::size_t>(line)]) / pace);
}

void TeleprompterReader::play()
{
    if (lines.empty()) return;
    // Only a finished script starts over; a paused one resumes where it stopped.
    if (state == State::finished) position = 0;
    state = State::reading;
}

void TeleprompterReader::pause()
{
    if (state == State::reading) state = State::paused;
}

void TeleprompterReader::toggle()
{
    if (state == State::reading) pause();
    else play();
}

void TeleprompterReader::faster() { level = TeleprompterSettings::clamp(level + 1); }
void TeleprompterReader::slower() { level = TeleprompterSettings::clamp(level - 1); }
void TeleprompterReader::setLevel(long long newLevel) { level = TeleprompterSettings::clamp(newLevel); }

void TeleprompterReader::advance(double seconds)
{
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (state != State::reading || !(seconds > 0) || lines.empty()) return;
    const int count = static_cast<int>(lines.size());
    double left = seconds;
    // Each pass either ends inside a line or uses up the rest of it and carries the spare time on.
    // With 2-second lines, 1.5 seconds from position 0.5 spend 1 second reaching 1, and the other
    // 0.5 gives 1.25.
    while (left > 0) {
        const double p = position;
        const int whole = static_cast<int>(std::trunc(p));
        const int c = std::min(whole, count - 1);
        const double lineSeconds = whole < 0 ? minimumLineSeconds : duration(c);
        const double remaining = lineSeconds * (c + 1 - p);
        if (left < remaining) {
            position = p + left / lineSeconds;
            return;
        }
        if (c + 1 >= count) {
            // Stopping short of the line count keeps the last line current: three lines finish at
            // 2.5.
            position = (count - 1) + finishFraction;
            state = State::finished;
            return;
        }
        left -= remaining;
        position = c + 1;
    }
}

void TeleprompterReader::step(int count)
{
    if (lines.empty()) return;
    const int target = currentIndex() + count;
    // Whole targets drop any part already read, so a step of 0 returns to the start of the current
    // line.
    position = target < 1 ? 0 : std::min(target, static_cast<int>(lines.size()) - 1);
    if (state == State::finished) state = State::paused;
}

}  // namespace skerrow
