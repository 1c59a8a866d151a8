// The calendar's reload over a real vdir folder, run by hand (build/bench/bench/CalendarReloadBench): 1,000 events
// in 50 files, some repeating weekly in a zone with its own rules, read by the calendar service as the app does
// (the folder listed and parsed, every window expanded on its worker, the lists published on the main thread).
// The goal: a reload under 100 ms, almost all of it off the main thread; with a file repeating every second
// without end, still well under a second.
#include "Skerrow/Features/Calendar/CalendarService.h"
#include "SkerrowKit/Support/AtomicFile.h"
#include "SkerrowKit/Support/Preferences.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLoggingCategory>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

using namespace skerrow;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

constexpr int files = 50;
constexpr int eventsPerFile = 20;
constexpr int runs = 10;

class Never : public Scheduling {
public:
    CancelAction schedule(double, std::function<void()>) override
    {
        return [] {};
    }
};

double threadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

/// A moment as iCalendar writes it: in UTC with its "Z", or as the local wall time.
std::string stamp(Date date, bool inUtc)
{
    const auto seconds = std::time_t(date.secondsSince1970);
    std::tm parts{};
    if (inUtc) gmtime_r(&seconds, &parts);
    else localtime_r(&seconds, &parts);
    char out[20];
    std::strftime(out, sizeof out, inUtc ? "%Y%m%dT%H%M%SZ" : "%Y%m%dT%H%M%S", &parts);
    return out;
}

std::string utc(Date date) { return stamp(date, true); }
std::string local(Date date) { return stamp(date, false); }

/// One file of a synced calendar: twenty events over the next two weeks, every fifth one weekly in São Paulo's
/// zone, every tenth all day.
std::string calendarFile(int file, Date now, int version = 0)
{
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//PT\r\n";
    for (int j = 0; j < eventsPerFile; ++j) {
        const int n = file * eventsPerFile + j;
        const Date start = now + double((n * 37) % 336) * 3600;
        text += "BEGIN:VEVENT\r\nUID:bench-" + std::to_string(n) + "\r\nDTSTAMP:" + utc(now) +
                "\r\nSUMMARY:Reunião de acompanhamento " + std::to_string(n) + "." + std::to_string(version) + "\r\n";
        if (j % 10 == 0) {
            text += "DTSTART;VALUE=DATE:" + local(start).substr(0, 8) + "\r\n";
        } else if (j % 5 == 0) {
            text += "DTSTART;TZID=America/Sao_Paulo:" + local(start) + "\r\nDURATION:PT45M\r\nRRULE:FREQ=WEEKLY\r\n";
        } else {
            text += "DTSTART:" + utc(start) + "\r\nDTEND:" + utc(start + 1800) + "\r\n";
        }
        if (j % 3 == 0) text += "LOCATION:https://acme.zoom.us/j/" + std::to_string(n) + "\r\n";
        text += "DESCRIPTION:Pauta\\, notas e próximos passos.\r\nEND:VEVENT\r\n";
    }
    return text + "END:VCALENDAR\r\n";
}

struct Figures {
    std::vector<double> wall, main;
    std::size_t ahead = 0;
};

/// From the step that reads the folder to the publication of its lists.
template <typename Step>
void measure(CalendarService& service, Figures& figures, Step step)
{
    QEventLoop loop;
    const auto done = QObject::connect(&service, &CalendarService::reloaded, &loop, &QEventLoop::quit);
    const double mainBefore = threadMilliseconds();
    const auto start = Clock::now();
    step();
    loop.exec();
    figures.wall.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    figures.main.push_back(threadMilliseconds() - mainBefore);
    figures.ahead = service.ahead().size();
    QObject::disconnect(done);
}

void report(const char* name, Figures figures)
{
    std::sort(figures.wall.begin(), figures.wall.end());
    std::sort(figures.main.begin(), figures.main.end());
    std::printf("%-40s %12.1f %10.1f %16.2f %8zu\n", name, figures.wall[figures.wall.size() / 2], figures.wall.back(),
                figures.main[figures.main.size() / 2], figures.ahead);
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("TZ", "America/Sao_Paulo", 1);
    tzset();
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules("*.debug=false");
    const fs::path root = fs::temp_directory_path() / ("brimlet-calendar-bench-" + std::to_string(getpid()));
    fs::create_directories(root / "trabalho");
    const Date now{double(std::time(nullptr))};
    for (int i = 0; i < files; ++i)
        writeFileAtomically((root / "trabalho" / ("f" + std::to_string(i) + ".ics")).string(), calendarFile(i, now),
                            0600);

    MemoryPreferences defaults;
    defaults.set(CalendarService::folderKey, root.string());
    Never never;
    // A new service reads everything on switching on: nothing parsed yet.
    const auto firstRead = [&](Figures& figures) {
        CalendarService service({.defaults = defaults, .scheduler = never, .clock = [now] { return now; }});
        measure(service, figures, [&] { service.setActive(true); });
    };

    std::printf("%-40s %12s %10s %16s %8s\n", "reload", "median (ms)", "max (ms)", "main thread (ms)", "14 days");
    Figures cold, warm, changed, unbounded;
    for (int run = 0; run < runs; ++run) firstRead(cold);
    CalendarService kept({.defaults = defaults, .scheduler = never, .clock = [now] { return now; }});
    measure(kept, warm, [&] { kept.setActive(true); });
    warm = {};
    for (int run = 0; run < runs; ++run) measure(kept, warm, [&] { kept.reload(now); });
    for (int run = 0; run < runs; ++run) {
        writeFileAtomically((root / "trabalho" / "f7.ics").string(), calendarFile(7, now, run + 1), 0600);
        measure(kept, changed, [&] { kept.reload(now); });
    }
    writeFileAtomically((root / "trabalho" / "tick.ics").string(),
                        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:tick\r\nSUMMARY:Tique\r\n"
                        "DTSTART:20200101T000000Z\r\nRRULE:FREQ=SECONDLY\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
                        0600);
    for (int run = 0; run < runs; ++run) firstRead(unbounded);
    report("1,000 events in 50 files, first read", cold);
    report("the same, nothing changed", warm);
    report("the same, one file rewritten", changed);
    report("first read with FREQ=SECONDLY, no end", unbounded);
    fs::remove_all(root);
    return 0;
}
