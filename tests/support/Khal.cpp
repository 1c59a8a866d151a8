/*
 * Has khal list a set of calendars and writes our own events in the same form, so that a test can
 * compare the two as plain strings. `list` writes a configuration, runs khal once and filters its
 * output; `lines` only formats.
 */
#include "tests/support/Khal.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <cstdio>

namespace skerrow::test {

std::vector<std::string> Khal::list(const std::filesystem::path& home, const Calendars& calendars,
                                    const std::string& zone, const std::string& from, const std::string& to)
{
    std::string config = "[calendars]\n";
    for (const auto& [name, path] : calendars) config += "[[" + name + "]]\npath = " + path.string() + "\n";
    // These formats have to agree with those in `lines`, or equal events would compare as
    // different.
    config += "[locale]\ntimeformat = %H:%M\ndateformat = %Y-%m-%d\nlongdateformat = %Y-%m-%d\n"
              "datetimeformat = %Y-%m-%d %H:%M\nlongdatetimeformat = %Y-%m-%d %H:%M\n"
              "local_timezone = " +
              zone + "\ndefault_timezone = " + zone + "\n";
    const auto file = home / "khal.conf";
    writeFile(file, config);

    QProcess khal;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TZ", QString::fromStdString(zone));
    khal.setProcessEnvironment(environment);
    // `{cancelled}` stands first so that the loop below can tell such events by the start of their
    // line.
    khal.start("khal", {"-c", QString::fromStdString(file.string()), "list", "--day-format", "", "--format",
                        "{cancelled}{start} {end} {title}", QString::fromStdString(from), QString::fromStdString(to)});
    // A failed expectation is recorded but does not return, so the output read so far is still
    // listed.
    EXPECT_TRUE(khal.waitForFinished(60000));
    EXPECT_EQ(khal.exitCode(), 0) << khal.readAllStandardError().toStdString();
    std::vector<std::string> listed;
    for (const QString& line : QString::fromUtf8(khal.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        if (!line.startsWith("CANCELLED")) listed.push_back(line.toStdString());
    }
    return listed;
}

std::vector<std::string> Khal::lines(const std::vector<CalendarEvent>& events, const Calendar& calendar)
{
    const auto text = [&](Date date, bool allDay) {
        const auto c = *calendar.components(date);
        char out[32];
        if (allDay) std::snprintf(out, sizeof out, "%04d-%02d-%02d", c.year, c.month, c.day);
        else std::snprintf(out, sizeof out, "%04d-%02d-%02d %02d:%02d", c.year, c.month, c.day, c.hour, c.minute);
        return std::string(out);
    };
    std::vector<std::string> out;
    // An all-day event ends where the next day starts, so one less than its end falls on its last
    // day: from 22 to 23 February prints 2026-02-22 twice.
    for (const CalendarEvent& e : events)
        out.push_back(text(e.start, e.isAllDay) + " " + text(e.isAllDay ? e.end - 1 : e.end, e.isAllDay) + " " +
                      e.title);
    return out;
}

}  // namespace skerrow::test
