// usage_scan: the local usage scan of the app over a transcript folder, as one JSON object.
//   usage_scan --home DIR --now ISO --tz ZONE [--repeat N] [--append FILE BYTESFILE]
// Scans <DIR>/.claude/projects with one scanner, --repeat times (default 1); with --append, the bytes of
// BYTESFILE are added to FILE before the last scan. Each scan reports its summary, what it read and its times.
#include "SkerrowKit/Features/Usage/UsageScanner.h"
#include "SkerrowKit/Features/Usage/UsageSummary.h"
#include "SkerrowKit/Support/Date.h"

#include <sys/resource.h>

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

using namespace skerrow;

namespace {

// Exits with status 2. Because it never returns, main can dereference its optionals right after
// the checks that call it.
[[noreturn]] void usage(const char* why)
{
    std::cerr << "usage_scan: " << why << "\n"
              << "usage: usage_scan --home DIR --now ISO --tz ZONE [--repeat N] [--append FILE BYTESFILE]\n";
    std::exit(2);
}

// Gives a complete JSON value, either a quoted string or a bare null, so the caller must not add
// quotes of its own.
std::string dateText(const std::optional<Date>& date) { return date ? "\"" + iso8601(*date) + "\"" : "null"; }

double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

/// Resident memory now, in KiB.
long residentKiB()
{
    // The first two fields of statm are the total and the resident size, both in pages. With pages
    // of 4096 bytes the factor is 4, so 250 resident pages give 1000 KiB.
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Linux reports ru_maxrss in KiB. It is a high-water mark of the whole process, so a later round
// can't show a lower peak than an earlier one.
long peakKiB()
{
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return use.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string home, nowText, zone;
    std::string appendTo, appendFrom;
    int repeat = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // Captures the loop index by reference and moves it on, so the loop doesn't read the value
        // again as an option.
        const auto value = [&] {
            if (i + 1 >= argc) usage("a value is missing");
            return std::string(argv[++i]);
        };
        if (option == "--home") home = value();
        else if (option == "--now") nowText = value();
        else if (option == "--tz") zone = value();
        else if (option == "--repeat") repeat = std::atoi(value().c_str());
        else if (option == "--append") {
            // Two separate statements fix the order: the first value is the file to grow, the
            // second the file the bytes come from.
            appendTo = value();
            appendFrom = value();
        } else usage("unknown option");
    }
    // atoi gives 0 for text that isn't a number, so such a repeat count is turned down here too.
    if (home.empty() || nowText.empty() || zone.empty() || repeat < 1) usage("--home, --now and --tz are needed");
    const auto now = UsageRecord::parseDate(nowText);
    if (!now) usage("--now is not an ISO 8601 time");
    const auto calendar = Calendar::inTimeZone(zone);
    if (!calendar) usage("--tz is not a time zone");

    // Lives outside the loop, so whatever it keeps from one scan is there for the next; the
    // counters of each round show how much was opened and read again.
    UsageScanner scanner(UsageScanner::projectsFolder(home));
    std::ostringstream scans;
    for (int round = 0; round < repeat; ++round) {
        // With --repeat 3 the bytes are added before round 2, so rounds 0 and 1 see the file as it
        // was. Both streams close at the end of this block, which flushes the new bytes before the
        // scan and keeps the copying out of its time.
        if (round == repeat - 1 && !appendTo.empty()) {
            std::ifstream in(appendFrom, std::ios::binary);
            std::ofstream out(appendTo, std::ios::binary | std::ios::app);
            out << in.rdbuf();
        }
        const auto scanStart = std::chrono::steady_clock::now();
        const auto& records = scanner.scan(*now);
        const double scanMs = millisecondsSince(scanStart);
        const std::size_t count = records.size();
        const auto summaryStart = std::chrono::steady_clock::now();
        const auto summary = UsageSummary::make(records, *now, *calendar);
        const double summaryMs = millisecondsSince(summaryStart);
        // Trimming returns free heap pages to the system, so the resident size read below is
        // closer to what is still in use than to what the scan needed for a while.
        const long peakBeforeTrim = peakKiB();
        malloc_trim(0);
        const auto counters = scanner.lastCounters();
        // The comma comes before every object but the first, which keeps the array valid JSON for
        // any number of rounds.
        scans << (round ? "," : "") << "{\"records\":" << count << ",\"blockStart\":" << dateText(summary.blockStart)
              << ",\"blockEnd\":" << dateText(summary.blockEnd) << ",\"blockTokens\":" << summary.blockTokens
              << ",\"blockOutput\":" << summary.blockOutput << ",\"weekTokens\":" << summary.weekTokens
              << ",\"weekOutput\":" << summary.weekOutput << ",\"filesSeen\":" << counters.filesSeen
              << ",\"filesOpened\":" << counters.filesOpened << ",\"bytesRead\":" << counters.bytesRead
              << ",\"scanMs\":" << scanMs << ",\"summaryMs\":" << summaryMs << ",\"peakKiB\":" << peakBeforeTrim
              << ",\"residentAfterTrimKiB\":" << residentKiB() << "}";
    }
    std::cout << "{\"scans\":[" << scans.str() << "]}\n";
    return 0;
}
