// Calendar files synced into the vdir folder, which anyone who sends the user an event can fill: a read of any
// file ends, keeps within its bounds, gives each window its own occurrences in order, each titled; and an event
// Brimlet writes reads back as written.
#include "Skerrow/Platform/VdirEventStore.h"
#include "Skerrow/Platform/VdirFolder.h"
#include "SkerrowKit/Features/Calendar/NewEventFile.h"
#include "SkerrowKit/Support/TextUnits.h"

#include "tests/fuzz/Fuzzing.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace skerrow;
using skerrow::fuzz::expect;
namespace fs = std::filesystem;

namespace {

// Built on first use and kept, since each run needs it many times. A fixed zone keeps the results
// independent of the machine's own.
const Calendar& saoPaulo()
{
    static const Calendar calendar = *Calendar::inTimeZone("America/Sao_Paulo");
    return calendar;
}

// Dereferences without a check, so callers must pass dates that exist.
Date day(int year, int month, int dayOfMonth) { return *saoPaulo().date(year, month, dayOfMonth); }

// Uses a new store for each read, so a second read of the folder cannot lean on what the first
// store object kept. refresh() comes before collections(), whose ids choose what read() looks at.
VdirEventStore::Read readFolder(const fs::path& root, const std::vector<VdirEventStore::Window>& windows)
{
    VdirEventStore store;
    store.refresh(root.string());
    std::set<std::string> ids;
    for (const auto& collection : store.collections()) ids.insert(collection.id);
    return store.read(windows, ids, saoPaulo());
}

// Holds a read against the windows it was asked for, list by list. The total runs over all windows
// because the limit is per file, which relies on the folder holding one file.
void expectSound(const VdirEventStore::Read& read, const std::vector<VdirEventStore::Window>& windows)
{
    expect(read.windows.size() == windows.size(), "not one list per window");
    std::size_t total = 0;
    for (std::size_t at = 0; at < windows.size(); ++at) {
        const auto& events = read.windows[at];
        total += events.size();
        expect(std::is_sorted(
                   events.begin(), events.end(),
                   [](const auto& a, const auto& b) { return a.start.secondsSince1970 < b.start.secondsSince1970; }),
               "a window's events out of order");
        for (const auto& event : events) {
            // The second half lets in an event with no length at the window's very start: its end
            // is not after the start, but its own start is not before it.
            expect(event.start.secondsSince1970 < windows[at].end.secondsSince1970 &&
                       (event.end.secondsSince1970 > windows[at].start.secondsSince1970 ||
                        event.start.secondsSince1970 >= windows[at].start.secondsSince1970),
                   "an occurrence outside its window");
            expect(!event.title.empty(), "an event without a title");
        }
    }
    expect(total <= VdirEventStore::maxFileOccurrences, "a file gave more occurrences than its share");
}

/// The first line as a title, when it is text with no control character; one the user typed, so trimmed (the
/// calendar's parser trims a value too).
std::optional<std::string> titleOf(std::string_view text)
{
    // Without a newline find gives npos, which min brings down to 200. That counts bytes and may
    // split a character; the UTF-8 check then turns the title down.
    const std::string_view title = text.substr(0, std::min<std::size_t>(text.find('\n'), 200));
    if (title.empty() || !TextUnits::isValidUTF8(title) || TextUnits::trimmed(title) != title) return std::nullopt;
    // Where char is signed, the bytes of a multi-byte character are negative; c >= 0 keeps them
    // from passing for controls.
    if (std::any_of(title.begin(), title.end(), [](char c) { return (c >= 0 && c < 0x20) || c == 0x7f; })) {
        return std::nullopt;
    }
    return std::string(title);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = fuzz::text(data, size);
    const fs::path root = fuzz::scratch() / "calendars";
    fs::remove_all(root);
    fs::create_directories(root / "pessoal");

    // The round trip below relies on 8 March being at index 1. That day also lies within the first
    // window, so its events belong to both lists.
    const std::vector<VdirEventStore::Window> windows = {
        {day(2026, 3, 1), day(2026, 4, 1)}, {day(2026, 3, 8), day(2026, 3, 9)}, {day(1999, 12, 31), day(2000, 1, 2)}};
    std::ofstream(root / "pessoal" / "evento.ics", std::ios::binary).write(text.data(), std::streamsize(size));
    const auto read = readFolder(root, windows);
    expectSound(read, windows);
    expect(readFolder(root, windows).windows == read.windows, "the same file reads otherwise the second time");

    if (const auto title = titleOf(text)) {
        // Otherwise the fuzzed file's events on 8 March would be counted along with the new one.
        fs::remove(root / "pessoal" / "evento.ics");
        // Nine hours after midnight and half an hour long, so it lies wholly within window 1.
        const Date start = day(2026, 3, 8) + 9 * 3600, end = start + 1800;
        // The stream is a temporary, closed at the end of the statement, so the text is written
        // out before the folder is read.
        std::ofstream(root / "pessoal" / "nova.ics")
            << NewEventFile::text("nova", *title, start, end, false, start - 60, saoPaulo());
        const auto written = readFolder(root, windows);
        expect(written.windows[1].size() == 1, "the event written is not read back");
        const CalendarEvent& event = written.windows[1].front();
        expect(event.start == start && event.end == end, "the event written reads at another time");
        expect(event.title == *title, "the event written reads with another title");
    }
    return 0;
}
