/*
 * Writes one event or to-do as the text of an iCalendar file. Each text opens with the shared
 * header, which leaves its component open, then adds the dates and closes both the component and
 * the calendar. Titles are escaped first and folded afterwards, so the added backslashes count
 * towards the line limit. Nothing is stored between calls; the current time and the calendar come
 * from the caller.
 */
#include "SkerrowKit/Features/Calendar/NewEventFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace skerrow {
namespace {

/// The longest line of the format, in bytes; longer ones go on in lines that start with a space.
constexpr std::size_t lineLimit = 75;

std::string utcStamp(Date date)
{
    // Floor, not truncation, keeps moments before 1970 in their own second: -0.5 becomes -1, which
    // is 23:59:59 of the day before.
    const auto seconds = std::time_t(std::floor(date.secondsSince1970));
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char out[20];
    std::strftime(out, sizeof out, "%Y%m%dT%H%M%SZ", &parts);
    return out;
}

std::string dateValue(const Calendar::Components& day)
{
    char out[16];
    std::snprintf(out, sizeof out, "%04d%02d%02d", day.year, day.month, day.day);
    return out;
}

/// The local day of a moment; its first moment when the calendar cannot place it.
Calendar::Components dayOf(Date date, const Calendar& calendar)
{
    return calendar.components(date).value_or(Calendar::Components{1970, 1, 1});
}

/// The bytes of the UTF-8 character that starts with `lead`.
std::size_t characterLength(unsigned char lead)
{
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

/// Folds a line at the limit without cutting a UTF-8 character in two.
std::string folded(std::string_view line)
{
    std::string out;
    // A continued line's leading space counts towards its limit.
    std::size_t room = lineLimit;
    std::size_t used = 0;
    for (std::size_t i = 0; i < line.size();) {
        const std::size_t length = std::min(characterLength(static_cast<unsigned char>(line[i])), line.size() - i);
        // Tested before the character is added, so it moves whole: with 74 bytes used, a two-byte
        // "é" opens the next line.
        if (used + length > room) {
            out += "\r\n ";
            room = lineLimit - 1;
            used = 0;
        }
        out += line.substr(i, length);
        used += length;
        i += length;
    }
    return out + "\r\n";
}

}  // namespace

std::string NewEventFile::escaped(std::string_view title)
{
    std::string out;
    for (const char c : title) {
        const auto byte = static_cast<unsigned char>(c);
        // One pass over the input, so a backslash added here is not escaped again: "a,b" becomes
        // "a\,b".
        if (c == '\\' || c == ';' || c == ',') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            // Written as a backslash and an "n", since a real break would end the property. A
            // carriage return is dropped below, so "\r\n" gives a single "\n".
            out += "\\n";
        } else if ((byte < 0x20 && c != '\t') || byte == 0x7F) {
            continue;
        } else {
            out += c;
        }
    }
    return out;
}

namespace {

std::string header(const std::string& uid, std::string_view title, Date now, std::string_view component)
{
    std::string lines = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Brimlet//PT-BR\r\nBEGIN:" +
                        std::string(component) + "\r\n";
    lines += folded("UID:" + uid);
    lines += "DTSTAMP:" + utcStamp(now) + "\r\nCREATED:" + utcStamp(now) + "\r\n";
    return lines + folded("SUMMARY:" + NewEventFile::escaped(title));
}

}  // namespace

std::string NewEventFile::text(const std::string& uid, std::string_view title, Date start, Date end, bool isAllDay,
                               Date now, const Calendar& calendar)
{
    std::string lines = header(uid, title, now, "VEVENT");
    if (isAllDay) {
        const Calendar::Components first = dayOf(start, calendar);
        // DTEND names the first day after the event. From 10 March 00:00 to 12 March 00:00, the
        // last second is on 11 March and DTEND is 12 March. The maximum makes an end before the
        // start count as the start's own day.
        const Date last = std::max(start, end - 1);
        const Date lastDay = calendar.startOfDay(last).value_or(last);
        // A calendar day rather than 86400 seconds, because a day on which the clocks change is
        // shorter or longer; the fixed length is only the fallback.
        const Date after = calendar.addingDays(lastDay, 1).value_or(lastDay + 86400);
        lines += "DTSTART;VALUE=DATE:" + dateValue(first) + "\r\n";
        lines += "DTEND;VALUE=DATE:" + dateValue(dayOf(after, calendar)) + "\r\n";
    } else {
        lines += "DTSTART:" + utcStamp(start) + "\r\nDTEND:" + utcStamp(std::max(start, end)) + "\r\n";
    }
    return lines + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

std::string NewEventFile::reminderText(const std::string& uid, std::string_view title,
                                       std::optional<Calendar::Components> due, bool hasTime, Date now)
{
    std::string lines = header(uid, title, now, "VTODO");
    lines += "STATUS:NEEDS-ACTION\r\n";
    if (due && hasTime) {
        char time[8];
        // "T", six digits and the terminator fill the eight bytes exactly, so hour and minute must
        // have at most two digits. Without a "Z" the time belongs to no zone.
        std::snprintf(time, sizeof time, "T%02d%02d00", due->hour, due->minute);
        lines += "DUE:" + dateValue(*due) + time + "\r\n";
    } else if (due) {
        lines += "DUE;VALUE=DATE:" + dateValue(*due) + "\r\n";
    }
    return lines + "END:VTODO\r\nEND:VCALENDAR\r\n";
}

std::string NewEventFile::todoText(const std::string& uid, std::string_view title, std::optional<Date> due,
                                   bool hasTime, Date now, const Calendar& calendar)
{
    return reminderText(uid, title, due ? std::optional(dayOf(*due, calendar)) : std::nullopt, hasTime, now);
}

}  // namespace skerrow
