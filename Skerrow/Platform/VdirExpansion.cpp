/*
 * Turns the events of one parsed iCalendar component into occurrences inside a set of windows, and
 * packs that result into bytes and back. `VdirExpansion::of` gives the component to a `Walk`,
 * which first sorts its VEVENTs into masters and overrides, then steps each master's rule and
 * hands the starts to `place`, where an occurrence is copied into the windows it overlaps and
 * charged to the file's bounds. All steps share `m_outcome`: once it leaves `read` the walk winds
 * down and what was found is dropped. `encoded` and `decoded` must keep the same fields in the
 * same order.
 */
#include "Skerrow/Platform/VdirExpansion.h"

#include "Skerrow/Platform/IcalLibrary.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <numeric>
#include <optional>

namespace skerrow {
namespace {

const IcalLibrary& libical() { return IcalLibrary::get(); }

/// Steps of one recurrence rule in one query: bounds a rule that cannot skip ahead (one with COUNT).
constexpr int maxSteps = 50000;

/// A date or date-time as written, with the zone it is read in; no zone for a date or a floating time.
struct Stamp {
    icaltimetype time = libical().time_null_time();
    icaltimezone* zone = nullptr;
};

/// The zone a TZID names: the file's own definition first, then the system's zone of that name; nothing makes
/// the time floating (read in the user's zone).
icaltimezone* zoneOf(icalproperty* property, icalcomponent* root, const icaltimetype& time)
{
    // Asked before TZID, so a time written in UTC stays UTC even when its property also names a
    // zone.
    if (libical().time_is_utc(time)) return libical().timezone_get_utc_timezone();
    icalparameter* parameter = libical().property_get_first_parameter(property, ICAL_TZID_PARAMETER);
    const char* tzid = parameter ? libical().parameter_get_tzid(parameter) : nullptr;
    if (!tzid || !*tzid) return nullptr;
    if (icaltimezone* own = root ? libical().component_get_timezone(root, tzid) : nullptr) return own;
    return libical().timezone_get_builtin_timezone(tzid);
}

// Gives nothing for a missing property, another type of value, or a null or invalid time. Callers
// take that as absence: an event without a usable DTSTART is dropped, and an unusable DTEND gives
// way to DURATION.
std::optional<Stamp> stampOf(icalproperty* property, icalcomponent* root)
{
    if (!property) return std::nullopt;
    icalvalue* value = libical().property_get_value(property);
    if (!value) return std::nullopt;
    icaltimetype time = libical().time_null_time();
    // A value of this kind holds either a time or a period, with the other left null; of a period
    // only the start is taken.
    if (libical().value_isa(value) == ICAL_DATETIMEPERIOD_VALUE) {
        const icaldatetimeperiodtype both = libical().value_get_datetimeperiod(value);
        time = libical().time_is_null_time(both.time) ? both.period.start : both.time;
    } else if (libical().value_isa(value) == ICAL_DATE_VALUE || libical().value_isa(value) == ICAL_DATETIME_VALUE) {
        time = libical().value_get_datetime(value);
    } else {
        return std::nullopt;
    }
    if (libical().time_is_null_time(time) || !libical().time_is_valid_time(time)) return std::nullopt;
    return Stamp{time, time.is_date ? nullptr : zoneOf(property, root, time)};
}

// A date becomes the start of that day in the user's calendar, a zoned time its exact moment, and
// a floating time the same clock reading in the user's calendar. So 09:00 in a zone three hours
// behind UTC is 12:00 UTC, while a floating 09:00 is 09:00 wherever the user is.
std::optional<Date> instantOf(const icaltimetype& time, icaltimezone* zone, const Calendar& local)
{
    if (time.is_date) return local.date(time.year, time.month, time.day);
    if (zone) return Date{double(libical().time_as_timet_with_zone(time, zone))};
    return local.date(Calendar::Components{time.year, time.month, time.day, time.hour, time.minute, time.second});
}

/// A moment as a wall time in the frame of a stamp, for starting a rule's walk.
icaltimetype wallTime(Date date, const Stamp& frame, const Calendar& local)
{
    // Rounds down rather than towards zero: -0.5 becomes -1, so a moment before 1970 is not moved
    // later, past an occurrence the walk should meet.
    const auto seconds = time_t(std::floor(date.secondsSince1970));
    if (frame.zone) return libical().time_from_timet_with_zone(seconds, frame.time.is_date, frame.zone);
    const auto parts = local.components(date);
    icaltimetype wall = libical().time_null_time();
    if (!parts) return wall;
    wall.year = parts->year;
    wall.month = parts->month;
    wall.day = parts->day;
    if (frame.time.is_date) wall.is_date = 1;
    else {
        wall.hour = parts->hour;
        wall.minute = parts->minute;
        wall.second = parts->second;
    }
    return wall;
}

// Building a string from a null pointer is undefined, so null becomes no value here. The copy also
// outlives the libical component it came from.
std::optional<std::string> text(const char* value)
{
    if (!value) return std::nullopt;
    return std::string(value);
}

/// One VEVENT read into what every occurrence shares.
struct Series {
    // Not owned: it points into the file's component tree, which must outlive the series.
    icalcomponent* component = nullptr;
    Stamp start;
    Date firstStart;
    /// Seconds for a timed event, whole days for an all-day one.
    double length = 0;
    // Kept as a count, not as seconds, because a local day may last 23 or 25 hours; `endOf` adds
    // it by the calendar.
    int days = 0;
    // Set on an override only: the original start of the occurrence it replaces, which may differ
    // from its own start.
    std::optional<Date> recurrenceID;
};

// The length comes from DTEND, else from DURATION, else it is one day for an all-day event and
// zero for a timed one. Ends before the start count as zero length.
std::optional<Series> seriesOf(icalcomponent* event, icalcomponent* root, const Calendar& local)
{
    const auto start = stampOf(libical().component_get_first_property(event, ICAL_DTSTART_PROPERTY), root);
    if (!start) return std::nullopt;
    const auto first = instantOf(start->time, start->zone, local);
    if (!first) return std::nullopt;
    Series series{event, *start, *first};
    const auto end = stampOf(libical().component_get_first_property(event, ICAL_DTEND_PROPERTY), root);
    icalproperty* duration = libical().component_get_first_property(event, ICAL_DURATION_PROPERTY);
    if (start->time.is_date) {
        series.days = 1;
        if (end && end->time.is_date) {
            const auto last = instantOf(end->time, nullptr, local);
            // Rounded because a clock change bends the day: from 1 to 4 March with one 23-hour day
            // is 71 hours, 2.96 days, which still gives 3. The end date itself is not part of the
            // event.
            series.days = last ? std::max(0, int(std::lround((*last - *first) / 86400.0))) : 1;
        } else if (duration) {
            // Whole days only: a duration of 36 hours is 129600 / 86400, so 1 day.
            series.days = std::max(0, libical().durationtype_as_int(libical().property_get_duration(duration)) / 86400);
        }
    } else if (end) {
        if (const auto last = instantOf(end->time, end->zone, local)) series.length = std::max(0.0, *last - *first);
    } else if (duration) {
        series.length = std::max(0, libical().durationtype_as_int(libical().property_get_duration(duration)));
    }
    if (const auto recurrence = stampOf(libical().component_get_first_property(event, ICAL_RECURRENCEID_PROPERTY),
                                        root))
        series.recurrenceID = instantOf(recurrence->time, recurrence->zone, local);
    return series;
}

/// What an occurrence costs in memory, its texts included.
std::size_t bytesOf(const CalendarEvent& event)
{
    // A missing text counts as nothing beyond the space its empty optional already takes in the
    // structure.
    const auto size = [](const std::optional<std::string>& text) { return text ? text->size() : 0; };
    return sizeof(CalendarEvent) + event.id.size() + event.title.size() + size(event.location) + size(event.notes) +
           size(event.url) + event.calendarID.size();
}

/// The walk of one file's events through the windows of a read.
class Walk {
public:
    using Outcome = VdirExpansion::Outcome;

    Walk(const std::vector<VdirEventStore::Window>& windows, const Calendar& local, const std::set<std::string>& owners,
         std::string calendarID, const std::function<bool()>& stop)
        : m_windows(windows),
          m_local(local),
          m_owners(owners),
          m_calendarID(std::move(calendarID)),
          m_stop(stop),
          m_found(windows.size()),
          m_every(windows.size())
    {
        // The indices of all windows, 0, 1, 2 for three of them, for occurrences that may land in
        // any window.
        std::iota(m_every.begin(), m_every.end(), std::size_t(0));
    }

    /// The occurrences of one file's events: each repeating event with its overrides, and loose overrides.
    Outcome file(icalcomponent* root)
    {
        // All events are sorted before any is expanded, since an override may stand ahead of its
        // master in the file and the master must know which starts it replaces.
        std::vector<Series> masters;
        std::map<std::string, std::vector<Series>> overrides;
        const auto read = [&](icalcomponent* event) {
            auto series = seriesOf(event, root, m_local);
            if (!series) return;
            if (series->recurrenceID) overrides[uid(event)].push_back(std::move(*series));
            else masters.push_back(std::move(*series));
        };
        // The root may be a bare VEVENT; the loop below sees only its children, so the root is
        // read on its own.
        if (libical().component_isa(root) == ICAL_VEVENT_COMPONENT) read(root);
        for (icalcomponent* event = libical().component_get_first_component(root, ICAL_VEVENT_COMPONENT); event;
             event = libical().component_get_next_component(root, ICAL_VEVENT_COMPONENT)) {
            read(event);
        }
        for (const Series& master : masters) {
            if (m_outcome != Outcome::read) return m_outcome;
            // Taken out of the map, so that what remains after this loop is the overrides without
            // a master.
            auto own = overrides.extract(uid(master.component));
            const std::vector<Series> replaced = own.empty() ? std::vector<Series>{} : std::move(own.mapped());
            // Comes after the extraction on purpose: the overrides of a cancelled event go with
            // it, instead of being placed below as loose ones.
            if (libical().component_get_status(master.component) == ICAL_STATUS_CANCELLED) continue;
            occurrences(master, root, replaced);
            // An override is placed by its own start, so it shows in a window it was moved into
            // even when the original start lies outside. Without `counts` it takes nothing from
            // the rule's thousand, but still counts towards the file's bounds.
            for (const Series& one : replaced) place(one, one.firstStart, m_every, nullptr);
        }
        // These name a master that the file does not hold, and stand as single events.
        for (const auto& [id, loose] : overrides) {
            for (const Series& one : loose) place(one, one.firstStart, m_every, nullptr);
        }
        return m_outcome;
    }

    // Moves the lists out, so it is for one call, after `file`.
    std::vector<std::vector<CalendarEvent>> take() { return std::move(m_found); }
    std::size_t occurrences() const { return m_occurrences; }
    std::size_t bytes() const { return m_bytes; }

private:
    static std::string uid(icalcomponent* event) { return text(libical().component_get_uid(event)).value_or(""); }

    // Adding calendar days keeps an all-day end at the start of a local day: two days that include
    // a 25-hour one end 49 hours later. Plain 86400-second days are the fallback when the calendar
    // gives no date.
    Date endOf(const Series& series, Date start) const
    {
        if (!series.start.time.is_date) return start + series.length;
        return m_local.addingDays(start, series.days).value_or(start + series.days * 86400.0);
    }

    // Both ranges leave out their end. An event without length is tested as a point, since the
    // first test would lose one standing at the window's start. For a window from 10 to 11, an
    // event from 9 to 10 is out, one at 10 is in and one at 11 is out.
    bool overlaps(const VdirEventStore::Window& window, Date start, Date end) const
    {
        if (end > start) return start < window.end && end > window.start;
        return start >= window.start && start < window.end;
    }

    // The first attendee who is an owner decides, and later ones are not looked at. An owner
    // without a PARTSTAT has not declined.
    bool declined(icalcomponent* event) const
    {
        if (m_owners.empty()) return false;
        for (icalproperty* attendee = libical().component_get_first_property(event, ICAL_ATTENDEE_PROPERTY); attendee;
             attendee = libical().component_get_next_property(event, ICAL_ATTENDEE_PROPERTY)) {
            // The owners' addresses are lower-case, so this one must be too; it also lets the
            // prefix test below match MAILTO: in capitals.
            std::string address = TextUnits::lowercased(text(libical().property_get_attendee(attendee)).value_or(""));
            if (address.starts_with("mailto:")) address.erase(0, 7);
            if (!m_owners.contains(address)) continue;
            icalparameter* status = libical().property_get_first_parameter(attendee, ICAL_PARTSTAT_PARAMETER);
            return status && libical().parameter_get_partstat(status) == ICAL_PARTSTAT_DECLINED;
        }
        return false;
    }

    CalendarEvent made(const Series& series, Date start, Date end) const
    {
        icalcomponent* event = series.component;
        CalendarEvent made;
        const auto summary = text(libical().component_get_summary(event));
        // Every occurrence of a series gets the same id, so the id alone does not tell them apart.
        // Without a UID, calendar "work" and summary "Lunch" give "work/Lunch".
        made.id = text(libical().component_get_uid(event)).value_or(m_calendarID + "/" + summary.value_or(""));
        made.title = summary && !summary->empty() ? *summary : L("Sem título");
        made.start = start;
        made.end = end;
        made.isAllDay = series.start.time.is_date;
        made.location = text(libical().component_get_location(event));
        made.notes = text(libical().component_get_description(event));
        if (icalproperty* url = libical().component_get_first_property(event, ICAL_URL_PROPERTY))
            made.url = text(libical().property_get_url(url));
        made.calendarID = m_calendarID;
        return made;
    }

    /// One occurrence, in each of these windows it overlaps, unless it is cancelled or declined. `counts`, when
    /// given, holds a rule's occurrences per window so far: a window that has its thousand takes no more.
    void place(const Series& series, Date start, const std::vector<std::size_t>& windows, std::vector<int>* counts)
    {
        if (m_outcome != Outcome::read) return;
        const Date end = endOf(series, start);
        std::optional<CalendarEvent> event;
        for (const std::size_t w : windows) {
            if ((counts && (*counts)[w] >= VdirEventStore::maxOccurrences) || !overlaps(m_windows[w], start, end))
                continue;
            // Built at the first window that takes the occurrence and copied for the others, so
            // starts outside the windows cost no reading of texts or attendees.
            if (!event) {
                icalcomponent* component = series.component;
                // Holds for the occurrence as a whole, hence a return rather than a move to the
                // next window.
                if (libical().component_get_status(component) == ICAL_STATUS_CANCELLED || declined(component)) return;
                event = made(series, start, end);
            }
            // Charged per window: an event in two windows counts twice, in number and in bytes.
            // The check comes before the copy is stored, so the 5000th occurrence is kept and the
            // 5001st ends the file.
            m_bytes += bytesOf(*event);
            if (++m_occurrences > VdirEventStore::maxFileOccurrences) m_outcome = Outcome::tooMany;
            else if (m_bytes > VdirEventStore::maxFileBytes) m_outcome = Outcome::tooLarge;
            if (m_outcome != Outcome::read) return;
            m_found[w].push_back(*event);
            if (counts) ++(*counts)[w];
        }
    }

    // Values that cannot be read are passed over. libical keeps the position of such a loop inside
    // the component, so the body must not start another one over the same event's properties.
    std::vector<Date> stamps(icalcomponent* event, icalcomponent* root, icalproperty_kind kind) const
    {
        std::vector<Date> found;
        for (icalproperty* p = libical().component_get_first_property(event, kind); p;
             p = libical().component_get_next_property(event, kind)) {
            const auto stamp = stampOf(p, root);
            if (!stamp) continue;
            if (const auto at = instantOf(stamp->time, stamp->zone, m_local)) found.push_back(*at);
        }
        return found;
    }

    void occurrences(const Series& master, icalcomponent* root, const std::vector<Series>& replaced)
    {
        // Compared as instants, not as written: an EXDATE of 12:00 UTC removes a start of 09:00 in
        // a zone three hours behind.
        std::vector<Date> skipped = stamps(master.component, root, ICAL_EXDATE_PROPERTY);
        // Each of these has a recurrence ID, since `file` puts only such series among the
        // overrides.
        for (const Series& one : replaced) skipped.push_back(*one.recurrenceID);
        const auto kept = [&](Date start) { return std::find(skipped.begin(), skipped.end(), start) == skipped.end(); };
        icalproperty* rule = libical().component_get_first_property(master.component, ICAL_RRULE_PROPERTY);
        if (!rule) {
            if (kept(master.firstStart)) place(master, master.firstStart, m_every, nullptr);
        } else if (const icalrecurrencetype recurrence = libical().property_get_rrule(rule); recurrence.count != 0) {
            // A rule with COUNT walks from its first start whatever the window: once, for them all.
            walk(master, recurrence, m_every, kept);
        } else {
            // One walk per window, so that each can jump close to its own: windows in 2000 and
            // 2030 take two short walks instead of thirty years of steps.
            for (const std::size_t w : m_every) walk(master, recurrence, {w}, kept);
        }
        // An RDATE that repeats the first start is passed over, as it would show that occurrence
        // twice. The others obey the same exceptions as the rule.
        for (Date extra : stamps(master.component, root, ICAL_RDATE_PROPERTY)) {
            if (extra != master.firstStart && kept(extra)) place(master, extra, m_every, nullptr);
        }
    }

    /// A step of a rule's walk; false once the file has taken all its steps or the read was stopped.
    bool step()
    {
        // The count runs on through all rules and windows of the file. `stop` is asked at steps
        // 1024, 2048 and so on, which spares the call on the steps between.
        if (++m_steps > VdirEventStore::maxFileSteps) m_outcome = Outcome::tooLong;
        else if (m_steps % 1024 == 0 && m_stop && m_stop()) m_outcome = Outcome::stopped;
        return m_outcome == Outcome::read;
    }

    /// The rule's occurrences in these windows, at most a thousand in each.
    template <typename Kept>
    void walk(const Series& master, icalrecurrencetype rule, const std::vector<std::size_t>& windows, const Kept& kept)
    {
        // `windows` must name at least one window. The walk covers the span from the earliest
        // start to the latest end, gaps included; `place` then tests each window.
        Date from = m_windows[windows.front()].start;
        Date to = m_windows[windows.front()].end;
        for (const std::size_t w : windows) {
            from = std::min(from, m_windows[w].start);
            to = std::max(to, m_windows[w].end);
        }
        icalrecur_iterator* steps = libical().recur_iterator_new(rule, master.start.time);
        // A rule that libical gives no iterator for adds no occurrences; the rest of the file is
        // still read.
        if (!steps) return;
        // How far before the window an occurrence may start and still reach into it, with a
        // margin. Three all-day days give 3 * 86400 + 86400 seconds, four days back, where the
        // spare day outweighs an hour added by a clock change; a one-hour event gives 3601
        // seconds.
        const double span = master.start.time.is_date ? master.days * 86400.0 + 86400 : master.length + 1;
        // A rule without COUNT can start its walk just before the window instead of at its first start.
        if (rule.count == 0 && from - span > master.firstStart)
            libical().recur_iterator_set_start(steps, wallTime(from - span, master.start, m_local));
        // Sized for all windows, even when walking one, because `place` uses the window's index in
        // the full list.
        std::vector<int> counts(m_windows.size());
        const auto full = [&] {
            return std::all_of(windows.begin(), windows.end(),
                               [&](std::size_t w) { return counts[w] >= VdirEventStore::maxOccurrences; });
        };
        // `full` is asked before `step`, so a walk that has filled its windows is not charged
        // another step. Running out of `maxSteps` ends this walk alone and keeps what it found,
        // while running out of the file's steps drops the file.
        for (int n = 0; n < maxSteps && !full() && step(); ++n) {
            const icaltimetype next = libical().recur_iterator_next(steps);
            if (libical().time_is_null_time(next)) break;
            // The rule steps in wall time and the zone is applied to each result, so a weekly
            // 09:00 stays at 09:00 across a clock change.
            const auto start = instantOf(next, master.start.zone, m_local);
            // Starts come in ascending order, so the first at or past the end closes the walk.
            // Those before the window are let through, for `place` to test by their end.
            if (!start || *start >= to) break;
            if (kept(*start)) place(master, *start, windows, &counts);
        }
        // The loop leaves by `break`, not by `return`, so that the iterator is freed here.
        libical().recur_iterator_free(steps);
    }

    // The windows, calendar, owners and `stop` are held by reference and must outlive the walk.
    const std::vector<VdirEventStore::Window>& m_windows;
    const Calendar& m_local;
    const std::set<std::string>& m_owners;
    std::string m_calendarID;
    const std::function<bool()>& m_stop;
    std::vector<std::vector<CalendarEvent>> m_found;
    std::vector<std::size_t> m_every;
    std::size_t m_occurrences = 0;
    std::size_t m_bytes = 0;
    std::size_t m_steps = 0;
    // No assignment sets it back to `read`, so one walk object serves one file.
    Outcome m_outcome = Outcome::read;
};

/// The bytes of a result, written and read in one order.
class Writer {
public:
    // Copies the value's own bytes in the machine's order, so writer and reader must share that
    // order.
    void number(std::uint64_t value) { m_out.append(reinterpret_cast<const char*>(&value), sizeof value); }
    void real(double value) { m_out.append(reinterpret_cast<const char*>(&value), sizeof value); }
    void text(const std::string& value)
    {
        // The length goes first, so a text may hold any byte, zero included: "abc" takes 8 + 3
        // bytes.
        number(value.size());
        m_out += value;
    }
    void optionalText(const std::optional<std::string>& value)
    {
        // A flag of 0 or 1 keeps a missing text apart from an empty one.
        number(value.has_value());
        if (value) text(*value);
    }
    std::string take() { return std::move(m_out); }

private:
    std::string m_out;
};

// Takes values off the front of a view, whose bytes must outlive it. After a first failure every
// read gives zero or an empty value, so a caller can read a whole structure and ask `whole` once
// at the end.
class Reader {
public:
    explicit Reader(std::string_view in) : m_in(in) {}
    // Bytes left over count as a failure too.
    bool whole() const { return m_ok && m_in.empty(); }
    std::uint64_t number() { return fixed<std::uint64_t>(); }
    double real() { return fixed<double>(); }
    std::string text()
    {
        const std::uint64_t size = number();
        // Checked before anything is allocated, so a false length cannot ask for more memory than
        // the input holds.
        if (!m_ok || size > m_in.size()) return fail<std::string>();
        std::string value(m_in.substr(0, std::size_t(size)));
        m_in.remove_prefix(std::size_t(size));
        return value;
    }
    std::optional<std::string> optionalText()
    {
        if (number() == 0) return std::nullopt;
        return text();
    }

private:
    template <typename T>
    T fixed()
    {
        T value{};
        if (!m_ok || m_in.size() < sizeof value) return fail<T>();
        // Copied rather than read through a cast pointer, since a number that follows a text may
        // lie at any alignment.
        std::memcpy(&value, m_in.data(), sizeof value);
        m_in.remove_prefix(sizeof value);
        return value;
    }
    template <typename T>
    T fail()
    {
        m_ok = false;
        return T{};
    }

    std::string_view m_in;
    bool m_ok = true;
};

}  // namespace

// The header is the outcome, the two counts and the number of windows; each window is then its
// number of events and the events themselves.
std::string VdirExpansion::Result::encoded() const
{
    Writer out;
    out.number(std::uint64_t(outcome));
    out.number(occurrences);
    out.number(bytes);
    out.number(found.size());
    for (const auto& window : found) {
        out.number(window.size());
        for (const CalendarEvent& event : window) {
            out.text(event.id);
            out.text(event.title);
            out.real(event.start.secondsSince1970);
            out.real(event.end.secondsSince1970);
            out.number(event.isAllDay);
            out.optionalText(event.location);
            out.optionalText(event.notes);
            out.optionalText(event.url);
            out.text(event.calendarID);
        }
    }
    return out.take();
}

// Gives nothing unless the bytes are exactly one result, with a list for each of the `windows`
// asked for when the file was read.
std::optional<VdirExpansion::Result> VdirExpansion::Result::decoded(std::string_view bytes, std::size_t windows)
{
    Reader in(bytes);
    Result result;
    const std::uint64_t outcome = in.number();
    // Checked before the cast, with `unstarted` as the highest value: an outcome added after it
    // would be refused here.
    if (outcome > std::uint64_t(Outcome::unstarted)) return std::nullopt;
    result.outcome = Outcome(outcome);
    result.occurrences = in.number();
    result.bytes = in.number();
    // Only a file read holds occurrences.
    const std::uint64_t lists = in.number();
    if (lists != (result.outcome == Outcome::read ? windows : 0)) return std::nullopt;
    result.found.resize(std::size_t(lists));
    for (auto& window : result.found) {
        const std::uint64_t count = in.number();
        // Each event takes more than one byte of the rest: a count past it is no count of ours.
        if (count > bytes.size()) return std::nullopt;
        // Input cut short does not end this loop: the remaining events come out empty, up to the
        // bounded count, and the final check on `whole` refuses them all.
        for (std::uint64_t i = 0; i < count; ++i) {
            CalendarEvent& event = window.emplace_back();
            event.id = in.text();
            event.title = in.text();
            event.start = Date{in.real()};
            event.end = Date{in.real()};
            event.isAllDay = in.number() != 0;
            event.location = in.optionalText();
            event.notes = in.optionalText();
            event.url = in.optionalText();
            event.calendarID = in.text();
        }
    }
    if (!in.whole()) return std::nullopt;
    return result;
}

// Looks for an RRULE on the root or its child events and stops at the first. An event that repeats
// through RDATE alone does not count, as it has no rule to walk.
bool VdirExpansion::repeats(icalcomponent* root)
{
    const auto ruled = [](icalcomponent* event) {
        return libical().component_get_first_property(event, ICAL_RRULE_PROPERTY) != nullptr;
    };
    if (libical().component_isa(root) == ICAL_VEVENT_COMPONENT && ruled(root)) return true;
    for (icalcomponent* event = libical().component_get_first_component(root, ICAL_VEVENT_COMPONENT); event;
         event = libical().component_get_next_component(root, ICAL_VEVENT_COMPONENT)) {
        if (ruled(event)) return true;
    }
    return false;
}

VdirExpansion::Result VdirExpansion::of(icalcomponent* root, const std::vector<VdirEventStore::Window>& windows,
                                        const Calendar& local, const std::set<std::string>& owners,
                                        const std::string& calendarID, const std::function<bool()>& stop)
{
    Walk walk(windows, local, owners, calendarID, stop);
    Result result{.outcome = walk.file(root), .found = {}, .occurrences = 0, .bytes = 0};
    // A file that passed a bound or was stopped gives no occurrences and zero counts, even if some
    // were found; `decoded` relies on the empty list.
    if (result.outcome != Outcome::read) return result;
    result.occurrences = walk.occurrences();
    result.bytes = walk.bytes();
    result.found = walk.take();
    return result;
}

}  // namespace skerrow
