#include "Skerrow/Platform/VdirEventStore.h"

#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/TextUnits.h"

#include "Skerrow/Platform/IcalLibrary.h"

#include <algorithm>
#include <cmath>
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
    if (libical().time_is_utc(time)) return libical().timezone_get_utc_timezone();
    icalparameter* parameter = libical().property_get_first_parameter(property, ICAL_TZID_PARAMETER);
    const char* tzid = parameter ? libical().parameter_get_tzid(parameter) : nullptr;
    if (!tzid || !*tzid) return nullptr;
    if (icaltimezone* own = root ? libical().component_get_timezone(root, tzid) : nullptr) return own;
    return libical().timezone_get_builtin_timezone(tzid);
}

std::optional<Stamp> stampOf(icalproperty* property, icalcomponent* root)
{
    if (!property) return std::nullopt;
    icalvalue* value = libical().property_get_value(property);
    if (!value) return std::nullopt;
    icaltimetype time = libical().time_null_time();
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

std::optional<Date> instantOf(const icaltimetype& time, icaltimezone* zone, const Calendar& local)
{
    if (time.is_date) return local.date(time.year, time.month, time.day);
    if (zone) return Date{double(libical().time_as_timet_with_zone(time, zone))};
    return local.date(Calendar::Components{time.year, time.month, time.day, time.hour, time.minute, time.second});
}

/// A moment as a wall time in the frame of a stamp, for starting a rule's walk.
icaltimetype wallTime(Date date, const Stamp& frame, const Calendar& local)
{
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
            series.days = last ? std::max(0, int(std::lround((*last - *first) / 86400.0))) : 1;
        } else if (duration) {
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
    const auto size = [](const std::optional<std::string>& text) { return text ? text->size() : 0; };
    return sizeof(CalendarEvent) + event.id.size() + event.title.size() + size(event.location) + size(event.notes) +
           size(event.url) + event.calendarID.size();
}

/// The occurrences of one file's events in every window of a read, within the file's bounds.
class Expansion {
public:
    enum class Outcome { read, tooMany, tooLarge, tooLong, stopped };

    Expansion(const std::vector<VdirEventStore::Window>& windows, const Calendar& local,
              const std::set<std::string>& owners, std::string calendarID, const std::function<bool()>& stop)
        : m_windows(windows),
          m_local(local),
          m_owners(owners),
          m_calendarID(std::move(calendarID)),
          m_stop(stop),
          m_found(windows.size()),
          m_every(windows.size())
    {
        std::iota(m_every.begin(), m_every.end(), std::size_t(0));
    }

    /// The occurrences of one file's events: each repeating event with its overrides, and loose overrides.
    Outcome file(icalcomponent* root)
    {
        std::vector<Series> masters;
        std::map<std::string, std::vector<Series>> overrides;
        const auto read = [&](icalcomponent* event) {
            auto series = seriesOf(event, root, m_local);
            if (!series) return;
            if (series->recurrenceID) overrides[uid(event)].push_back(std::move(*series));
            else masters.push_back(std::move(*series));
        };
        if (libical().component_isa(root) == ICAL_VEVENT_COMPONENT) read(root);
        for (icalcomponent* event = libical().component_get_first_component(root, ICAL_VEVENT_COMPONENT); event;
             event = libical().component_get_next_component(root, ICAL_VEVENT_COMPONENT)) {
            read(event);
        }
        for (const Series& master : masters) {
            if (m_outcome != Outcome::read) return m_outcome;
            auto own = overrides.extract(uid(master.component));
            const std::vector<Series> replaced = own.empty() ? std::vector<Series>{} : std::move(own.mapped());
            if (libical().component_get_status(master.component) == ICAL_STATUS_CANCELLED) continue;
            occurrences(master, root, replaced);
            for (const Series& one : replaced) place(one, one.firstStart, m_every, nullptr);
        }
        for (const auto& [id, loose] : overrides) {
            for (const Series& one : loose) place(one, one.firstStart, m_every, nullptr);
        }
        return m_outcome;
    }

    std::vector<std::vector<CalendarEvent>> take() { return std::move(m_found); }
    std::size_t occurrences() const { return m_occurrences; }
    std::size_t bytes() const { return m_bytes; }

private:
    static std::string uid(icalcomponent* event) { return text(libical().component_get_uid(event)).value_or(""); }

    Date endOf(const Series& series, Date start) const
    {
        if (!series.start.time.is_date) return start + series.length;
        return m_local.addingDays(start, series.days).value_or(start + series.days * 86400.0);
    }

    bool overlaps(const VdirEventStore::Window& window, Date start, Date end) const
    {
        if (end > start) return start < window.end && end > window.start;
        return start >= window.start && start < window.end;
    }

    bool declined(icalcomponent* event) const
    {
        if (m_owners.empty()) return false;
        for (icalproperty* attendee = libical().component_get_first_property(event, ICAL_ATTENDEE_PROPERTY); attendee;
             attendee = libical().component_get_next_property(event, ICAL_ATTENDEE_PROPERTY)) {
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
            if (!event) {
                icalcomponent* component = series.component;
                if (libical().component_get_status(component) == ICAL_STATUS_CANCELLED || declined(component)) return;
                event = made(series, start, end);
            }
            m_bytes += bytesOf(*event);
            if (++m_occurrences > VdirEventStore::maxFileOccurrences) m_outcome = Outcome::tooMany;
            else if (m_bytes > VdirEventStore::maxFileBytes) m_outcome = Outcome::tooLarge;
            if (m_outcome != Outcome::read) return;
            m_found[w].push_back(*event);
            if (counts) ++(*counts)[w];
        }
    }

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
        std::vector<Date> skipped = stamps(master.component, root, ICAL_EXDATE_PROPERTY);
        for (const Series& one : replaced) skipped.push_back(*one.recurrenceID);
        const auto kept = [&](Date start) { return std::find(skipped.begin(), skipped.end(), start) == skipped.end(); };
        icalproperty* rule = libical().component_get_first_property(master.component, ICAL_RRULE_PROPERTY);
        if (!rule) {
            if (kept(master.firstStart)) place(master, master.firstStart, m_every, nullptr);
        } else if (const icalrecurrencetype recurrence = libical().property_get_rrule(rule); recurrence.count != 0) {
            // A rule with COUNT walks from its first start whatever the window: once, for them all.
            walk(master, recurrence, m_every, kept);
        } else {
            for (const std::size_t w : m_every) walk(master, recurrence, {w}, kept);
        }
        for (Date extra : stamps(master.component, root, ICAL_RDATE_PROPERTY)) {
            if (extra != master.firstStart && kept(extra)) place(master, extra, m_every, nullptr);
        }
    }

    /// A step of a rule's walk; false once the file has taken all its steps or the read was stopped.
    bool step()
    {
        if (++m_steps > VdirEventStore::maxFileSteps) m_outcome = Outcome::tooLong;
        else if (m_steps % 1024 == 0 && m_stop && m_stop()) m_outcome = Outcome::stopped;
        return m_outcome == Outcome::read;
    }

    /// The rule's occurrences in these windows, at most a thousand in each.
    template <typename Kept>
    void walk(const Series& master, icalrecurrencetype rule, const std::vector<std::size_t>& windows, const Kept& kept)
    {
        Date from = m_windows[windows.front()].start;
        Date to = m_windows[windows.front()].end;
        for (const std::size_t w : windows) {
            from = std::min(from, m_windows[w].start);
            to = std::max(to, m_windows[w].end);
        }
        icalrecur_iterator* steps = libical().recur_iterator_new(rule, master.start.time);
        if (!steps) return;
        const double span = master.start.time.is_date ? master.days * 86400.0 + 86400 : master.length + 1;
        // A rule without COUNT can start its walk just before the window instead of at its first start.
        if (rule.count == 0 && from - span > master.firstStart)
            libical().recur_iterator_set_start(steps, wallTime(from - span, master.start, m_local));
        std::vector<int> counts(m_windows.size());
        const auto full = [&] {
            return std::all_of(windows.begin(), windows.end(),
                               [&](std::size_t w) { return counts[w] >= VdirEventStore::maxOccurrences; });
        };
        for (int n = 0; n < maxSteps && !full() && step(); ++n) {
            const icaltimetype next = libical().recur_iterator_next(steps);
            if (libical().time_is_null_time(next)) break;
            const auto start = instantOf(next, master.start.zone, m_local);
            if (!start || *start >= to) break;
            if (kept(*start)) place(master, *start, windows, &counts);
        }
        libical().recur_iterator_free(steps);
    }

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
    Outcome m_outcome = Outcome::read;
};

/// Why a file was left out of a read, the same text at every read.
std::string leftOut(const std::string& path, Expansion::Outcome outcome)
{
    switch (outcome) {
    case Expansion::Outcome::tooMany:
        return path + ": mais de " + std::to_string(VdirEventStore::maxFileOccurrences) +
               " ocorrências numa leitura; deixado de fora";
    case Expansion::Outcome::tooLarge:
        return path + ": ocorrências com mais de " + std::to_string(VdirEventStore::maxFileBytes >> 20) +
               " MiB numa leitura; deixado de fora";
    case Expansion::Outcome::tooLong:
        return path + ": repetições que levam mais de " + std::to_string(VdirEventStore::maxFileSteps) +
               " passos para ler; deixado de fora";
    case Expansion::Outcome::read:
    case Expansion::Outcome::stopped: break;
    }
    return path + ": a agenda passaria de " + std::to_string(VdirEventStore::maxReadOccurrences) + " ocorrências ou " +
           std::to_string(VdirEventStore::maxReadBytes >> 20) + " MiB; deixado de fora";
}

}  // namespace

bool VdirEventStore::refresh(const std::string& root, const std::function<bool()>& stop)
{
    m_skipped.clear();
    m_collections = VdirFolder::scan(root, &m_skipped);
    return m_files.update(m_collections, stop);
}

std::vector<std::string> VdirEventStore::problems() const
{
    std::vector<std::string> all = m_skipped;
    all.insert(all.end(), m_files.problems().begin(), m_files.problems().end());
    return all;
}

void VdirEventStore::reset()
{
    m_collections.clear();
    m_skipped.clear();
    m_files.clear();
}

std::optional<VdirCollection> VdirEventStore::collectionForNewEvents(const std::optional<std::string>& preferred) const
{
    const auto holdsEvent = [this](const VdirCollection& collection) {
        return std::any_of(collection.files.begin(), collection.files.end(), [this](const VdirFile& file) {
            icalcomponent* root = m_files.root(file.path);
            return root && (libical().component_isa(root) == ICAL_VEVENT_COMPONENT ||
                            libical().component_get_first_component(root, ICAL_VEVENT_COMPONENT));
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

VdirEventStore::Read VdirEventStore::read(const std::vector<Window>& windows,
                                          const std::set<std::string>& collectionIDs, const Calendar& calendar,
                                          const std::function<bool()>& stop) const
{
    struct Found {
        CalendarEvent event;
        const std::string* path;
    };
    /// One file's part of the read.
    struct Share {
        const VdirFile* file;
        const std::string* calendarID;
        icalcomponent* root;
        std::size_t occurrences, bytes;
        bool stored;
    };
    Read read;
    if (windows.empty()) return read;
    std::vector<std::vector<Found>> all(windows.size());
    std::size_t occurrences = 0, bytes = 0;
    const auto fits = [&](const Share& share) {
        return occurrences + share.occurrences <= maxReadOccurrences && bytes + share.bytes <= maxReadBytes;
    };
    const auto store = [&](Expansion& expansion, Share& share) {
        occurrences += share.occurrences;
        bytes += share.bytes;
        share.stored = true;
        auto found = expansion.take();
        for (std::size_t w = 0; w < windows.size(); ++w) {
            for (CalendarEvent& event : found[w]) all[w].push_back({std::move(event), &share.file->path});
        }
    };
    std::vector<Share> shares;
    bool crowded = false;
    for (const VdirCollection& collection : m_collections) {
        if (!collectionIDs.contains(collection.id)) continue;
        for (const VdirFile& file : collection.files) {
            icalcomponent* root = m_files.root(file.path);
            if (!root) continue;
            Expansion expansion(windows, calendar, m_owners, collection.id, stop);
            const Expansion::Outcome outcome = (stop && stop()) ? Expansion::Outcome::stopped : expansion.file(root);
            if (outcome == Expansion::Outcome::stopped) return Read{{}, {}, true};
            if (outcome != Expansion::Outcome::read) {
                read.problems.push_back(leftOut(file.path, outcome));
                continue;
            }
            Share& share = shares.emplace_back(
                Share{&file, &collection.id, root, expansion.occurrences(), expansion.bytes(), false});
            if (fits(share)) store(expansion, share);
            else crowded = true;
        }
    }
    if (crowded) {
        // More than one read holds: the smallest files go in, so that a few huge ones cannot crowd out the rest.
        std::vector<Share*> bySize;
        for (Share& share : shares) bySize.push_back(&share);
        std::stable_sort(bySize.begin(), bySize.end(), [](const Share* a, const Share* b) {
            return std::pair(a->occurrences, a->bytes) < std::pair(b->occurrences, b->bytes);
        });
        occurrences = bytes = 0;
        std::set<const std::string*> dropped;
        std::vector<Share*> chosen;
        for (Share* share : bySize) {
            if (fits(*share)) {
                occurrences += share->occurrences;
                bytes += share->bytes;
                if (!share->stored) chosen.push_back(share);
            } else {
                read.problems.push_back(leftOut(share->file->path, Expansion::Outcome::read));
                if (share->stored) dropped.insert(&share->file->path);
            }
        }
        for (auto& window : all)
            std::erase_if(window, [&](const Found& found) { return dropped.contains(found.path); });
        for (Share* share : chosen) {
            Expansion expansion(windows, calendar, m_owners, *share->calendarID, stop);
            if (expansion.file(share->root) != Expansion::Outcome::read) return Read{{}, {}, true};
            store(expansion, *share);
        }
    }
    for (auto& window : all) {
        std::stable_sort(window.begin(), window.end(), [](const Found& a, const Found& b) {
            if (a.event.start != b.event.start) return a.event.start < b.event.start;
            return *a.path < *b.path;
        });
        std::vector<CalendarEvent>& events = read.windows.emplace_back();
        events.reserve(window.size());
        for (Found& found : window) events.push_back(std::move(found.event));
    }
    return read;
}

std::vector<CalendarEvent> VdirEventStore::events(Date start, Date end, const std::set<std::string>& collectionIDs,
                                                  const Calendar& calendar) const
{
    return std::move(read({{start, end}}, collectionIDs, calendar).windows.front());
}

}  // namespace skerrow
