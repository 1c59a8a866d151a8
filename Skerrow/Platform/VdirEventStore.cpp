#include "Skerrow/Platform/VdirEventStore.h"

#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <libical/ical.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace skerrow {
namespace {

/// Steps of one recurrence rule in one query: bounds a rule that cannot skip ahead (one with COUNT).
constexpr int maxSteps = 50000;

/// A date or date-time as written, with the zone it is read in; no zone for a date or a floating time.
struct Stamp {
    icaltimetype time = icaltime_null_time();
    icaltimezone* zone = nullptr;
};

/// The zone a TZID names: the file's own definition first, then the system's zone of that name; nothing makes
/// the time floating (read in the user's zone).
icaltimezone* zoneOf(icalproperty* property, icalcomponent* root, const icaltimetype& time)
{
    if (icaltime_is_utc(time)) return icaltimezone_get_utc_timezone();
    icalparameter* parameter = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    const char* tzid = parameter ? icalparameter_get_tzid(parameter) : nullptr;
    if (!tzid || !*tzid) return nullptr;
    if (icaltimezone* own = root ? icalcomponent_get_timezone(root, tzid) : nullptr) return own;
    return icaltimezone_get_builtin_timezone(tzid);
}

std::optional<Stamp> stampOf(icalproperty* property, icalcomponent* root)
{
    if (!property) return std::nullopt;
    icalvalue* value = icalproperty_get_value(property);
    if (!value) return std::nullopt;
    icaltimetype time = icaltime_null_time();
    if (icalvalue_isa(value) == ICAL_DATETIMEPERIOD_VALUE) {
        const icaldatetimeperiodtype both = icalvalue_get_datetimeperiod(value);
        time = icaltime_is_null_time(both.time) ? both.period.start : both.time;
    } else if (icalvalue_isa(value) == ICAL_DATE_VALUE || icalvalue_isa(value) == ICAL_DATETIME_VALUE) {
        time = icalvalue_get_datetime(value);
    } else {
        return std::nullopt;
    }
    if (icaltime_is_null_time(time) || !icaltime_is_valid_time(time)) return std::nullopt;
    return Stamp{time, time.is_date ? nullptr : zoneOf(property, root, time)};
}

std::optional<Date> instantOf(const icaltimetype& time, icaltimezone* zone, const Calendar& local)
{
    if (time.is_date) return local.date(time.year, time.month, time.day);
    if (zone) return Date{double(icaltime_as_timet_with_zone(time, zone))};
    return local.date(Calendar::Components{time.year, time.month, time.day, time.hour, time.minute, time.second});
}

/// A moment as a wall time in the frame of a stamp, for starting a rule's walk.
icaltimetype wallTime(Date date, const Stamp& frame, const Calendar& local)
{
    const auto seconds = time_t(std::floor(date.secondsSince1970));
    if (frame.zone) return icaltime_from_timet_with_zone(seconds, frame.time.is_date, frame.zone);
    const auto parts = local.components(date);
    icaltimetype wall = icaltime_null_time();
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

std::optional<std::string> text(const char* value)
{
    if (!value) return std::nullopt;
    return std::string(value);
}

/// One VEVENT read into what every occurrence shares.
struct Series {
    icalcomponent* component = nullptr;
    Stamp start;
    Date firstStart;
    /// Seconds for a timed event, whole days for an all-day one.
    double length = 0;
    int days = 0;
    std::optional<Date> recurrenceID;
};

std::optional<Series> seriesOf(icalcomponent* event, icalcomponent* root, const Calendar& local)
{
    const auto start = stampOf(icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY), root);
    if (!start) return std::nullopt;
    const auto first = instantOf(start->time, start->zone, local);
    if (!first) return std::nullopt;
    Series series{event, *start, *first};
    const auto end = stampOf(icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY), root);
    icalproperty* duration = icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY);
    if (start->time.is_date) {
        series.days = 1;
        if (end && end->time.is_date) {
            const auto last = instantOf(end->time, nullptr, local);
            series.days = last ? std::max(0, int(std::lround((*last - *first) / 86400.0))) : 1;
        } else if (duration) {
            series.days = std::max(0, icaldurationtype_as_int(icalproperty_get_duration(duration)) / 86400);
        }
    } else if (end) {
        if (const auto last = instantOf(end->time, end->zone, local)) series.length = std::max(0.0, *last - *first);
    } else if (duration) {
        series.length = std::max(0, icaldurationtype_as_int(icalproperty_get_duration(duration)));
    }
    if (const auto recurrence = stampOf(icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY), root))
        series.recurrenceID = instantOf(recurrence->time, recurrence->zone, local);
    return series;
}

class Expansion {
public:
    Expansion(Date from, Date to, const Calendar& local, const std::set<std::string>& owners, std::string calendarID)
        : m_from(from), m_to(to), m_local(local), m_owners(owners), m_calendarID(std::move(calendarID))
    {
    }

    /// The occurrences of one file's events: each repeating event with its overrides, and loose overrides.
    void file(icalcomponent* root)
    {
        std::vector<Series> masters;
        std::map<std::string, std::vector<Series>> overrides;
        const auto read = [&](icalcomponent* event) {
            auto series = seriesOf(event, root, m_local);
            if (!series) return;
            if (series->recurrenceID) overrides[uid(event)].push_back(std::move(*series));
            else masters.push_back(std::move(*series));
        };
        if (icalcomponent_isa(root) == ICAL_VEVENT_COMPONENT) read(root);
        for (icalcomponent* event = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); event;
             event = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT)) {
            read(event);
        }
        for (const Series& master : masters) {
            auto own = overrides.extract(uid(master.component));
            const std::vector<Series> replaced = own.empty() ? std::vector<Series>{} : std::move(own.mapped());
            if (icalcomponent_get_status(master.component) == ICAL_STATUS_CANCELLED) continue;
            occurrences(master, root, replaced);
            for (const Series& one : replaced) single(one, one.firstStart);
        }
        for (const auto& [id, loose] : overrides) {
            for (const Series& one : loose) single(one, one.firstStart);
        }
    }

    std::vector<CalendarEvent> take() { return std::move(m_found); }

private:
    static std::string uid(icalcomponent* event) { return text(icalcomponent_get_uid(event)).value_or(""); }

    Date endOf(const Series& series, Date start) const
    {
        if (!series.start.time.is_date) return start + series.length;
        return m_local.addingDays(start, series.days).value_or(start + series.days * 86400.0);
    }

    bool overlaps(Date start, Date end) const
    {
        if (end > start) return start < m_to && end > m_from;
        return start >= m_from && start < m_to;
    }

    bool declined(icalcomponent* event) const
    {
        if (m_owners.empty()) return false;
        for (icalproperty* attendee = icalcomponent_get_first_property(event, ICAL_ATTENDEE_PROPERTY); attendee;
             attendee = icalcomponent_get_next_property(event, ICAL_ATTENDEE_PROPERTY)) {
            std::string address = TextUnits::lowercased(text(icalproperty_get_attendee(attendee)).value_or(""));
            if (address.starts_with("mailto:")) address.erase(0, 7);
            if (!m_owners.contains(address)) continue;
            icalparameter* status = icalproperty_get_first_parameter(attendee, ICAL_PARTSTAT_PARAMETER);
            return status && icalparameter_get_partstat(status) == ICAL_PARTSTAT_DECLINED;
        }
        return false;
    }

    /// One occurrence, when it overlaps the window and is neither cancelled nor declined.
    void single(const Series& series, Date start)
    {
        const Date end = endOf(series, start);
        if (!overlaps(start, end)) return;
        icalcomponent* event = series.component;
        if (icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED || declined(event)) return;
        CalendarEvent made;
        const auto summary = text(icalcomponent_get_summary(event));
        made.id = text(icalcomponent_get_uid(event)).value_or(m_calendarID + "/" + summary.value_or(""));
        made.title = summary && !summary->empty() ? *summary : L("Sem título");
        made.start = start;
        made.end = end;
        made.isAllDay = series.start.time.is_date;
        made.location = text(icalcomponent_get_location(event));
        made.notes = text(icalcomponent_get_description(event));
        if (icalproperty* url = icalcomponent_get_first_property(event, ICAL_URL_PROPERTY))
            made.url = text(icalproperty_get_url(url));
        made.calendarID = m_calendarID;
        m_found.push_back(std::move(made));
    }

    std::vector<Date> stamps(icalcomponent* event, icalcomponent* root, icalproperty_kind kind) const
    {
        std::vector<Date> found;
        for (icalproperty* p = icalcomponent_get_first_property(event, kind); p;
             p = icalcomponent_get_next_property(event, kind)) {
            const auto stamp = stampOf(p, root);
            if (!stamp) continue;
            if (const auto at = instantOf(stamp->time, stamp->zone, m_local)) found.push_back(*at);
        }
        return found;
    }

    void occurrences(const Series& master, icalcomponent* root, const std::vector<Series>& replaced)
    {
        std::vector<Date> skipped = stamps(master.component, root, ICAL_EXDATE_PROPERTY);
        for (const Series& one : replaced) skipped.push_back(*one.recurrenceID);
        const auto keep = [&](Date start) {
            if (std::find(skipped.begin(), skipped.end(), start) == skipped.end()) single(master, start);
        };
        icalproperty* rule = icalcomponent_get_first_property(master.component, ICAL_RRULE_PROPERTY);
        if (!rule) keep(master.firstStart);
        else walk(master, icalproperty_get_rrule(rule), keep);
        for (Date extra : stamps(master.component, root, ICAL_RDATE_PROPERTY)) {
            if (extra != master.firstStart) keep(extra);
        }
    }

    template <typename Keep>
    void walk(const Series& master, icalrecurrencetype rule, const Keep& keep)
    {
        icalrecur_iterator* steps = icalrecur_iterator_new(rule, master.start.time);
        if (!steps) return;
        const double span = master.start.time.is_date ? master.days * 86400.0 + 86400 : master.length + 1;
        // A rule without COUNT can start its walk just before the window instead of at its first start.
        const Date from = m_from - span;
        if (rule.count == 0 && from > master.firstStart)
            icalrecur_iterator_set_start(steps, wallTime(from, master.start, m_local));
        const std::size_t before = m_found.size();
        for (int step = 0; step < maxSteps && m_found.size() - before < std::size_t(VdirEventStore::maxOccurrences);
             ++step) {
            const icaltimetype next = icalrecur_iterator_next(steps);
            if (icaltime_is_null_time(next)) break;
            const auto start = instantOf(next, master.start.zone, m_local);
            if (!start || *start >= m_to) break;
            keep(*start);
        }
        icalrecur_iterator_free(steps);
    }

    Date m_from, m_to;
    const Calendar& m_local;
    const std::set<std::string>& m_owners;
    std::string m_calendarID;
    std::vector<CalendarEvent> m_found;
};

}  // namespace

void VdirEventStore::refresh(const std::string& root)
{
    m_collections = VdirFolder::scan(root);
    m_files.update(m_collections);
}

void VdirEventStore::reset()
{
    m_collections.clear();
    m_files.clear();
}

std::optional<VdirCollection> VdirEventStore::collectionForNewEvents(const std::optional<std::string>& preferred) const
{
    const auto holdsEvent = [this](const VdirCollection& collection) {
        return std::any_of(collection.files.begin(), collection.files.end(), [this](const VdirFile& file) {
            icalcomponent* root = m_files.root(file.path);
            return root && (icalcomponent_isa(root) == ICAL_VEVENT_COMPONENT ||
                            icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT));
        });
    };
    const auto named = std::find_if(m_collections.begin(), m_collections.end(),
                                    [&](const VdirCollection& c) { return preferred && c.id == *preferred; });
    if (named != m_collections.end()) return *named;
    const auto withEvents = std::find_if(m_collections.begin(), m_collections.end(), holdsEvent);
    if (withEvents != m_collections.end()) return *withEvents;
    if (m_collections.empty()) return std::nullopt;
    return m_collections.front();
}

std::vector<CalendarEvent> VdirEventStore::events(Date start, Date end, const std::set<std::string>& collectionIDs,
                                                  const Calendar& calendar) const
{
    struct Found {
        CalendarEvent event;
        const std::string* path;
    };
    std::vector<Found> all;
    for (const VdirCollection& collection : m_collections) {
        if (!collectionIDs.contains(collection.id)) continue;
        for (const VdirFile& file : collection.files) {
            icalcomponent* root = m_files.root(file.path);
            if (!root) continue;
            Expansion expansion(start, end, calendar, m_owners, collection.id);
            expansion.file(root);
            for (CalendarEvent& event : expansion.take()) all.push_back({std::move(event), &file.path});
        }
    }
    std::stable_sort(all.begin(), all.end(), [](const Found& a, const Found& b) {
        if (a.event.start != b.event.start) return a.event.start < b.event.start;
        return *a.path < *b.path;
    });
    std::vector<CalendarEvent> events;
    events.reserve(all.size());
    for (Found& found : all) events.push_back(std::move(found.event));
    return events;
}

}  // namespace skerrow
