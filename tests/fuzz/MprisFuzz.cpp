// What music players put on the bus: whatever a player's metadata holds, the answer line written from it reads
// back as its track, each text cleaned, bounded and free of the separators, the numbers within their ranges; and
// an up-next answer reads back as its entries.
#include "SkerrowKit/Features/Media/MprisAnswer.h"
#include "SkerrowKit/Features/Media/NowPlayingParser.h"
#include "SkerrowKit/Features/Media/UpNext.h"
#include "SkerrowKit/Support/DisplayLine.h"

#include "tests/fuzz/Fuzzing.h"

#include <charconv>
#include <cmath>

using namespace skerrow;
using skerrow::fuzz::expect;

namespace {

// Takes the whole text as a number or gives nothing: "12x" is refused because reading stops before
// the x, and an empty line because it has no digits. For a double, from_chars also takes "inf" and
// "nan", so such volumes reach the answer line.
template <typename Number>
std::optional<Number> number(std::string_view text)
{
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

/// One field a line: status, title, artists (split by "|"), album, url, length, position, art, volume, shuffle,
/// loop.
MprisTrack trackOf(fuzz::Input& input)
{
    // The reads below must keep their order, as each uses up its part of the input.
    // "aSong\nAna|Rui\n" starts with byte 97, which leaves 1 and gives "Paused"; then come the
    // title "Song" and the artists "Ana" and "Rui". Once the input is used up, the remaining
    // fields stay empty or unset.
    MprisTrack track;
    const std::string_view statuses[] = {"Playing", "Paused", "Stopped"};
    track.status = std::string(statuses[input.byte() % 3]);
    track.title = std::string(input.line());
    // "a||b" gives three artists, the middle one empty, while "a|" gives one, since the loop ends
    // when nothing follows the bar.
    for (std::string_view artists = input.line(); !artists.empty();) {
        const auto bar = artists.find('|');
        track.artists.emplace_back(artists.substr(0, bar));
        artists.remove_prefix(bar == std::string_view::npos ? artists.size() : bar + 1);
    }
    track.album = std::string(input.line());
    track.url = std::string(input.line());
    track.lengthMicros = number<std::int64_t>(input.line());
    track.positionMicros = number<std::int64_t>(input.line());
    track.artUrl = std::string(input.line());
    track.volume = number<double>(input.line());
    // An empty line leaves shuffle unset, which differs from false; any other text but "true" is
    // false.
    if (const auto shuffle = input.line(); !shuffle.empty()) track.shuffle = shuffle == "true";
    if (const auto loop = input.line(); !loop.empty()) track.loopStatus = std::string(loop);
    return track;
}

void expectClean(const std::string& text)
{
    expect(text.find_first_of("\x1d\x1e\x1f\n") == std::string::npos, "a field holds a separator");
    // The size is in bytes, and a UTF-8 character takes up to four of them, hence the factor.
    expect(text.size() <= 4 * MprisAnswer::fieldLimit, "a field past its bound");
}

// What must hold for any track the parser accepts, whether the text was written here or is raw
// input.
void expectSound(const NowPlaying& playing)
{
    expect(!playing.title.empty(), "a track without a title");
    // A player may give a negative length; every reader of these takes one not above 0 as unknown.
    expect(std::isfinite(playing.duration) && std::isfinite(playing.position), "a duration or position of no time");
    // Written as two comparisons that must hold, so a progress that is not a number fails as well.
    expect(playing.progress() >= 0 && playing.progress() <= 1, "progress past its ends");
    expect(!playing.volume || (*playing.volume >= 0 && *playing.volume <= 100), "a volume past 0 to 100");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = fuzz::text(data, size);
    for (const MediaSource source : MediaSources::allCases) {
        // A player's own script may answer anything.
        if (const auto playing = NowPlayingParser::parse(text, source)) expectSound(*playing);

        // A fresh reader for each source, so every source is given the same track.
        fuzz::Input input(text);
        const MprisTrack track = trackOf(input);
        const std::string line = MprisAnswer::line(track, source);
        const auto playing = NowPlayingParser::parse(line, source);
        // The parser may refuse the line; the checks below apply only to a track it gives.
        if (!playing) continue;
        expectSound(*playing);
        for (const auto* field : {&playing->title, &playing->artist, &playing->album}) expectClean(*field);
        expect(playing->isPlaying == (track.status == "Playing"), "playing read as paused or the reverse");
        // With an empty title sent there is nothing to compare, though a track that was read must
        // still have one.
        if (!track.title.empty()) {
            expect(playing->title == DisplayLine::clean(track.title, MprisAnswer::fieldLimit), "another title");
        }
        expect(playing->album == DisplayLine::clean(track.album, MprisAnswer::fieldLimit), "another album");
    }

    fuzz::Input input(text);
    std::vector<UpNextEntry> following;
    // Up to three entries, numbered 2 to 4. Braces evaluate their parts from left to right, so the
    // title's line is read before the artist's.
    for (std::int64_t index = 2; index < 5 && !input.empty(); ++index) {
        following.push_back({index, std::string(input.line()), std::string(input.line())});
    }
    const auto entries = UpNext::parse(MprisAnswer::upNext(1, 10, following, {}), false, RepeatMode::off);
    // Fewer entries may come back than were sent, so each one is matched by its index and not by
    // its position in the list.
    expect(entries.size() <= std::min<std::size_t>(following.size(), UpNext::limit), "more entries than were sent");
    std::int64_t last = 1;
    for (const auto& entry : entries) {
        // Indexes must rise strictly and stay among those sent: with three sent, 2, 3 or 4. This
        // also keeps the lookup below in range, where index 4 becomes position 2.
        expect(entry.index > last && entry.index < 2 + std::int64_t(following.size()), "an entry of no place sent");
        last = entry.index;
        const auto& sent = following[std::size_t(entry.index - 2)];
        expect(entry.title == DisplayLine::clean(sent.title, MprisAnswer::fieldLimit) &&
                   entry.artist == DisplayLine::clean(sent.artist, MprisAnswer::fieldLimit),
               "an entry reads back as another");
        expectClean(entry.title);
    }
    // The raw input as an up-next answer, with the other repeat mode; the call only has to return.
    UpNext::parse(text, false, RepeatMode::all);
    return 0;
}
