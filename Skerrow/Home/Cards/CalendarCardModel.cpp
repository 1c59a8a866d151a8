/*
 * Turns calendar events, dated reminders, the clock and the card's size into the texts and rows a
 * Home card shows. The setters store their input and call recompute, which rebuilds the derived
 * strings and lists and then emits changed. Browsing takes a detour: browse, tick, left and
 * setOpen only ask for an offset through m_actions, and m_browseOffset moves when setCalendar
 * brings the new one in. A picked day is instead kept here, in m_picked, and is counted from the
 * browsed day.
 */
#include "Skerrow/Home/Cards/CalendarCardModel.h"

#include "SkerrowKit/Features/Calendar/AgendaSummary.h"
#include "SkerrowKit/Features/Calendar/DayBrowse.h"
#include "SkerrowKit/Features/Calendar/MeetingAlert.h"
#include "SkerrowKit/Features/Calendar/MeetingLink.h"
#include "SkerrowKit/Features/Calendar/UpcomingDays.h"
#include "SkerrowKit/Features/Calendar/UpcomingFormat.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <QColor>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace skerrow {
namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

const std::string separator = " \xC2\xB7 ";

/// The heights of the full layout as the card stacks them: its margins, the day strip with its gap, the reminder
/// field with its gap and the line under it that reads back what is typed, an agenda row, the gap between rows,
/// the "Mais" line, the two headers of a day with nothing left and a detail row with its gap.
namespace Full {
// Summed, strip is 64, field 49, header 27, nextHeader 26 and detailRow 36. The row limits in
// recompute rest on these numbers alone, so a size changed in the view has to be changed here too.
constexpr double margins = 32, strip = 52 + 12, field = 12 + 20 + 2 + 15, row = 36, gap = 8, more = 15,
                 header = 4 + 15 + 8, nextHeader = 6 + 12 + 8, detailRow = 32 + 4;
}

/// The most agenda lines, up to `most`, whose rows (the last giving way to "Mais" when more are left) stand in
/// `room`; one when even two do not.
int agendaLimit(double room, int count, int most)
{
    int limit = 1;
    for (int lines = 2; lines <= most; ++lines) {
        const auto [shown, more] = AgendaOverflow::split(count, lines);
        const double height = shown * (Full::row + Full::gap) - Full::gap + (more > 0 ? Full::gap + Full::more : 0);
        if (height > room) break;
        limit = lines;
    }
    return limit;
}

}  // namespace

CalendarCardModel::CalendarCardModel(Actions actions, std::function<Date()> clock, std::string locale, QObject* parent)
    : QObject(parent), m_actions(std::move(actions)), m_clock(std::move(clock)), m_locale(std::move(locale))
{
    m_today = m_calendar.startOfDay(m_clock());
    recompute();
}

// The offset and the browsed events arrive together and are stored before the one recompute, so
// the card does not pair one day's date with another day's events. This is the only place that
// writes m_browseOffset.
void CalendarCardModel::setCalendar(bool granted, std::vector<CalendarEvent> ahead, std::vector<CalendarEvent> browsed,
                                    int browseOffset, std::map<std::string, std::uint32_t> colors)
{
    m_granted = granted;
    m_ahead = std::move(ahead);
    m_browsed = std::move(browsed);
    m_browseOffset = browseOffset;
    m_colors = std::move(colors);
    recompute();
}

void CalendarCardModel::setReminders(std::vector<UpcomingItem> dated)
{
    m_reminders = std::move(dated);
    recompute();
}

void CalendarCardModel::setOpen(bool open)
{
    // Opening changes nothing; the rest undoes what the user left behind. The pick is cleared
    // before the offset is asked back to 0, so a setCalendar called from within that action
    // already recomputes without it.
    if (open) return;
    m_openFailed = false;
    m_picked.reset();
    if (m_browseOffset != 0) m_actions.setBrowseOffset(0);
    recompute();
}

void CalendarCardModel::setLocalCalendar(Calendar calendar)
{
    m_calendar = std::move(calendar);
    // The start of the day depends on the calendar. With the old value kept, the next tick could
    // take the difference for a new day and end the browsing.
    m_today = m_calendar.startOfDay(m_clock());
    recompute();
}

void CalendarCardModel::setWidth(double width)
{
    if (width == m_width) return;
    m_width = width;
    recompute();
}

void CalendarCardModel::setHeight(double height)
{
    if (height == m_height) return;
    m_height = height;
    recompute();
}

void CalendarCardModel::setWithField(bool withField)
{
    if (withField == m_withField) return;
    m_withField = withField;
    recompute();
}

QString CalendarCardModel::layout() const
{
    // Width is tested first, so a card 150 wide and 300 high is "date", while one 300 wide and 139
    // high is "compact".
    if (m_width < 160) return QStringLiteral("date");
    if (m_height < 140) return QStringLiteral("compact");
    return QStringLiteral("full");
}

bool CalendarCardModel::showsDetail() const { return layout() == QLatin1String("full") && (browsing() || m_picked); }
bool CalendarCardModel::floatingToday() const { return browsing() && (m_width < 160 || m_height < 140); }
QString CalendarCardModel::noAccessTitle() const { return qs(L("Agenda sem acesso")); }
QString CalendarCardModel::noAccessMessage() const { return qs(L("Permita para ver seus eventos e lembretes aqui.")); }
QString CalendarCardModel::allowTitle() const { return qs(L("Permitir")); }
QString CalendarCardModel::switchTitle() const { return qs(L("Trocar")); }
QString CalendarCardModel::todayTitle() const { return qs(L("Hoje")); }
QString CalendarCardModel::todayHelp() const { return qs(L("Volta a agenda para hoje")); }
QString CalendarCardModel::joinTitle() const { return qs(L("Entrar")); }
QString CalendarCardModel::openHelp() const { return qs(L("Abre o Calendário")); }
QString CalendarCardModel::cardName() const { return qs(L("Calendário")); }

QStringList CalendarCardModel::accessibleActions() const
{
    return {qs(L("Abrir o Calendário")), qs(L("Próximo dia")), qs(L("Dia anterior"))};
}

void CalendarCardModel::accessibleAction(int index)
{
    // The numbers are positions in the list accessibleActions returns, so the two must change
    // together; an unknown index does nothing.
    switch (index) {
    case 0: openCalendarApp(); break;
    case 1: browse(1); break;
    case 2: browse(-1); break;
    default: break;
    }
}

void CalendarCardModel::allow() { m_actions.allow(); }
void CalendarCardModel::openGallery() { m_actions.openGallery(); }
void CalendarCardModel::openCalendarApp()
{
    const bool failed = !m_actions.openCalendarApp();
    // Emits only when the outcome differs from the last one. A later success therefore clears the
    // message, and a repeated failure leaves it standing without another signal.
    if (failed == m_openFailed) return;
    m_openFailed = failed;
    emit changed();
}

QString CalendarCardModel::noCalendarApp() { return qs(L("Nenhum app de calendário instalado para abrir.")); }

void CalendarCardModel::browse(int days)
{
    const int next = DayBrowse::step(m_browseOffset, days);
    // A step that leads nowhere keeps the pick. Otherwise the pick goes first, since its day
    // belonged to the old strip, and the card shows the new day once setCalendar delivers the
    // offset.
    if (next == m_browseOffset) return;
    m_picked.reset();
    m_actions.setBrowseOffset(next);
}

void CalendarCardModel::pick(int cell)
{
    // Cells count from the browsed day, not from today: with an offset of 3, cell 2 is five days
    // ahead.
    const Date focus = DayBrowse::day(m_browseOffset, m_clock(), m_calendar);
    const Date day = m_calendar.addingDays(focus, cell).value_or(focus);
    const auto sameDay = [this](Date a, Date b) { return m_calendar.startOfDay(a) == m_calendar.startOfDay(b); };
    // A second click on the picked day, or a click on the first cell, drops the pick. Days are
    // compared by their start, so two clicks made at different times of day still match.
    const bool back = m_picked ? (sameDay(day, *m_picked) || cell == 0) : cell == 0;
    if (back) m_picked.reset();
    else m_picked = day;
    recompute();
}

void CalendarCardModel::join(int detailRow)
{
    // An index with no row, or a row whose event has no link (stored as an empty string), is
    // ignored.
    if (detailRow < 0 || detailRow >= int(m_detailLinks.size()) || m_detailLinks[detailRow].empty()) return;
    m_actions.openLink(m_detailLinks[detailRow]);
}

void CalendarCardModel::tick()
{
    const auto today = m_calendar.startOfDay(m_clock());
    // When the date turns, an offset would count from the new day, so browsing is sent back to
    // today. The recompute below runs on every tick, because countdowns and the entries left today
    // depend on the time.
    if (today != m_today) {
        m_today = today;
        if (m_browseOffset != 0) m_actions.setBrowseOffset(0);
    }
    recompute();
}

void CalendarCardModel::left()
{
    if (m_browseOffset != 0) m_actions.setBrowseOffset(0);
}

QColor CalendarCardModel::colorOf(const std::string& calendarID) const
{
    const auto found = m_colors.find(calendarID);
    // QColor built from a QRgb ignores the alpha bits, so a known calendar's color is opaque. An
    // unknown ID gives transparent, which the view reads as the accent.
    return found == m_colors.end() ? QColor(Qt::transparent) : QColor(QRgb(found->second));
}

// A day word takes precedence over the countdown, so an entry that has one shows no countdown even
// when it starts within the hour. Without a day word, a start 900 seconds ahead gets the time and
// the countdown; one exactly 3600 ahead, or already begun, gets the time alone.
QString CalendarCardModel::subtitle(const UpcomingItem& item, Date now) const
{
    const Date start = item.start;
    const auto relative = UpcomingFormat::relativeDay(start, now, m_calendar, m_locale);
    if (item.isAllDay) {
        const std::string word = L(item.kind == UpcomingItem::Kind::reminder ? "Lembrete" : "Dia inteiro");
        return qs(relative ? *relative + separator + word : word);
    }
    const std::string time = UpcomingFormat::time(start, m_calendar, m_locale);
    if (relative) return qs(*relative + separator + time);
    const double ahead = start - now;
    if (ahead > 0 && ahead < 3600) return qs(time + separator + MeetingAlert::countdown(start, now));
    return qs(time);
}

QVariantMap CalendarCardModel::detailRow(const CalendarEvent& event) const
{
    QVariantMap made{{"title", qs(event.title)}, {"color", colorOf(event.calendarID)}};
    made["subtitle"] = qs(event.isAllDay ? L("Dia inteiro") : UpcomingFormat::time(event.start, m_calendar, m_locale));
    made["joinable"] = MeetingLink::of(event).has_value();
    return made;
}

void CalendarCardModel::recompute()
{
    const Date now = m_clock();
    const Date focus = DayBrowse::day(m_browseOffset, now, m_calendar);
    const Date today = m_calendar.startOfDay(now).value_or(now);
    // The strip's marks and the detail follow the browsed events, while the agenda below is built
    // from m_ahead even while browsing; the compact layout makes its own exception.
    const std::vector<CalendarEvent>& source = browsing() ? m_browsed : m_ahead;
    const AgendaSummary summary = AgendaSummary::make(source, now, m_calendar);

    m_weekday = qs(TextUnits::prefixCharacters(UpcomingFormat::weekday(focus, m_calendar, m_locale), 3));
    m_dayNumber = qs(UpcomingFormat::dayNumber(focus, m_calendar));
    m_strip.clear();
    for (int i = 0; i < DayBrowse::stripDays; ++i) {
        const Date day = m_calendar.addingDays(focus, i).value_or(focus);
        const auto start = m_calendar.startOfDay(day);
        m_strip.push_back(QVariantMap{
            {"initial", qs(TextUnits::prefixCharacters(UpcomingFormat::weekday(day, m_calendar, m_locale), 1))},
            {"day", qs(UpcomingFormat::dayNumber(day, m_calendar))},
            {"today", start == today},
            {"selected", m_picked ? start == m_calendar.startOfDay(*m_picked) : i == 0},
            {"marked", start && summary.daysWithEvents.contains(*start)},
        });
    }

    // The agenda: today's entries, or the next day that has some.
    std::vector<UpcomingItem> items;
    for (const CalendarEvent& event : m_ahead) items.push_back(UpcomingItem::of(event));
    items.insert(items.end(), m_reminders.begin(), m_reminders.end());
    const UpcomingDays days = UpcomingDays::make(items, now, m_calendar, UpcomingDays::maxDays, UpcomingDays::maxLines,
                                                 0);
    const bool compact = layout() == QLatin1String("compact");
    // Under the strip, the field where it leaves room for a row, and the agenda in what is left.
    const double room = m_height - Full::margins - Full::strip;
    // The field needs 32 + 64 + 49 + 36 = 181 points of height, so that one row still fits under
    // it. At 250 the room is 154, and 105 with the field shown.
    m_fieldShown = m_withField && layout() == QLatin1String("full") && room - Full::field >= Full::row;
    double agendaRoom = room - (m_fieldShown ? Full::field : 0);
    // The lines a card of this height is given, fewer where the field or the headers leave no room for them.
    const int most = std::clamp(int(std::floor((m_height - 120) / 42)), 2, 5);
    std::vector<UpcomingItem> lines;
    m_agendaHeader.clear();
    m_nextHeader.clear();
    if (compact && browsing()) {
        // The browsed day's events, then its dated reminders.
        for (const CalendarEvent& e : AgendaSummary::events(focus, source, m_calendar))
            lines.push_back(UpcomingItem::of(e));
        const auto focusStart = m_calendar.startOfDay(focus);
        for (const UpcomingItem& reminder : m_reminders)
            if (focusStart && m_calendar.startOfDay(reminder.start) == focusStart) lines.push_back(reminder);
    } else {
        lines = days.today;
    }
    int limit = 1;
    if (lines.empty()) {
        m_agendaHeader = qs(L(browsing() ? "Nada neste dia" : "Nada mais hoje"));
        agendaRoom -= Full::header;
        // A compact card that is browsing stays on its day and does not borrow the next one's
        // entries.
        const bool withNext = !(compact && browsing()) && !days.days.empty();
        if (withNext) {
            for (const UpcomingRow& r : days.days.front().rows) {
                if (r.item) lines.push_back(*r.item);
            }
        }
        const int count = int(lines.size());
        // The next day's header appears only if a limit of two lines still fits after its 26
        // points. At height 250 with the field, 105 - 27 - 26 = 52 points remain: enough for a
        // lone row of 36, but not for a row with "Mais", which takes 59.
        if (withNext && !compact && agendaLimit(agendaRoom - Full::nextHeader, count, most) >= 2) {
            m_nextHeader = qs(UpcomingFormat::dayHeader(days.days.front().date, m_calendar, m_locale));
            agendaRoom -= Full::nextHeader;
        }
    }
    // The compact layout keeps the limit of one line set above.
    if (!compact) limit = agendaLimit(agendaRoom, int(lines.size()), most);
    const auto [shown, more] = AgendaOverflow::split(int(lines.size()), limit);
    m_rows.clear();
    for (int i = 0; i < shown; ++i) {
        m_rows.push_back(QVariantMap{{"title", qs(lines[i].title)},
                                     {"subtitle", subtitle(lines[i], now)},
                                     {"color", colorOf(lines[i].calendarID)}});
    }
    m_more = more > 0 ? qs(L("Mais %lld", static_cast<long long>(more))) : QString();

    // One day's detail: the picked day, else the browsed one.
    m_detailRows.clear();
    m_detailLinks.clear();
    const Date detailDay = m_picked.value_or(focus);
    const auto dayEvents = AgendaSummary::events(detailDay, source, m_calendar);
    m_detailEmpty = dayEvents.empty() ? qs(L("Nada neste dia")) : QString();
    // The last row needs no gap after it, hence the 4 added back: three rows take 3 * 36 - 4 = 104
    // points. At least one row is allowed however low the card is.
    const auto detailLimit = std::size_t(
        std::clamp(int(std::floor((room - (m_fieldShown ? Full::field : 0) + 4) / Full::detailRow)), 1, 3));
    for (std::size_t i = 0; i < std::min(detailLimit, dayEvents.size()); ++i) {
        m_detailRows.push_back(detailRow(dayEvents[i]));
        const auto link = MeetingLink::of(dayEvents[i]);
        // An empty string stands in for a missing link, so that indexes here match m_detailRows,
        // which join relies on.
        m_detailLinks.push_back(link ? link->url : "");
    }
    emit changed();
}

}  // namespace skerrow
