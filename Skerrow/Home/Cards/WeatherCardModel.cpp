/*
 * Answers the card's QML properties straight from the weather service, with no copy of the report
 * in the model. The getters for current conditions ask shown() for the state at the clock's
 * present time and give an empty string when there is none. Freshness therefore depends on
 * signals: the service's change and a new width emit both, while a new hour room and tick emit
 * only hoursChanged.
 */
#include "Skerrow/Home/Cards/WeatherCardModel.h"

#include "Skerrow/Features/Calendar/WeatherService.h"
#include "Skerrow/Platform/QtText.h"
#include "SkerrowKit/Features/Calendar/UpcomingFormat.h"
#include "SkerrowKit/Features/Calendar/WeatherDisplay.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <QVariantMap>

#include <algorithm>

namespace skerrow {
namespace {

// The one test for whether there is something to show: a switched-off feature yields nothing even
// if the service still holds a report, and otherwise WeatherDisplay judges the report against
// `now`.
std::optional<WeatherDisplay::State> shown(const WeatherService& weather, Date now)
{
    if (!weather.enabled()) return std::nullopt;
    return WeatherDisplay::state(weather.report(), now);
}

}  // namespace

// The service is held by reference, so it must outlive the model. `clock` and `open` are called
// without a test, so both must be set; an empty std::function throws when called.
WeatherCardModel::WeatherCardModel(Context context, QObject* parent) : QObject(parent), m_context(std::move(context))
{
    connect(&m_context.weather, &WeatherService::changed, this, &WeatherCardModel::changed);
    connect(&m_context.weather, &WeatherService::changed, this, &WeatherCardModel::hoursChanged);
}

void WeatherCardModel::setWidth(double width)
{
    if (width == m_width) return;
    m_width = width;
    // Going from 189 to 190 turns showsHours on, which changes both the flag and the list, and
    // they have separate signals.
    emit changed();
    emit hoursChanged();
}

void WeatherCardModel::setHourRoom(int room)
{
    if (room == m_hourRoom) return;
    m_hourRoom = room;
    emit hoursChanged();
}

bool WeatherCardModel::enabled() const { return m_context.weather.enabled(); }

bool WeatherCardModel::showsReport() const { return shown(m_context.weather, m_context.clock()).has_value(); }

QString WeatherCardModel::symbol() const
{
    const auto state = shown(m_context.weather, m_context.clock());
    return state ? qtext(state->report.symbol()) : QString();
}

QString WeatherCardModel::temperature() const
{
    const auto state = shown(m_context.weather, m_context.clock());
    return state ? qtext(WeatherReport::degrees(state->report.temperature)) : QString();
}

QString WeatherCardModel::place() const
{
    const auto state = shown(m_context.weather, m_context.clock());
    return state ? qtext(state->report.place) : QString();
}

QString WeatherCardModel::secondLine() const
{
    const auto state = shown(m_context.weather, m_context.clock());
    if (!state) return {};
    if (state->staleSince) {
        const std::string time = UpcomingFormat::fromTemplate(*state->staleSince, "jmm", Calendar::current(),
                                                              m_context.locale);
        return qtext(L("Lido às %@", time));
    }
    return qtext(WeatherReport::degrees(state->report.low) + " \u00B7 " + WeatherReport::degrees(state->report.high));
}

bool WeatherCardModel::stale() const
{
    const auto state = shown(m_context.weather, m_context.clock());
    return state && state->staleSince;
}

QString WeatherCardModel::summary() const
{
    const auto state = shown(m_context.weather, m_context.clock());
    if (!state) return {};
    const WeatherReport& r = state->report;
    return qtext(L("%@, %@, mínima %@, máxima %@", WeatherReport::degrees(r.temperature),
                   WeatherConditions::label(r.condition()), WeatherReport::degrees(r.low),
                   WeatherReport::degrees(r.high)));
}

QVariantList WeatherCardModel::hours() const
{
    QVariantList cells;
    // Read once, so that the report's age and the hours still ahead are judged at the same moment.
    const Date now = m_context.clock();
    const auto state = shown(m_context.weather, now);
    if (!state || !showsHours()) return cells;
    // With room for 4 cells, 4 hours are asked for; with room for 9 the limit stays 6.
    for (const WeatherHour& hour : state->report.nextHours(std::min(6, m_hourRoom), now)) {
        const QString label = qtext(hour.label(m_context.locale));
        const QString degrees = qtext(WeatherReport::degrees(hour.temperature));
        const QString condition = qtext(WeatherConditions::label(WeatherConditions::of(hour.code)));
        cells.append(QVariantMap{{"label", label},
                                 {"symbol", qtext(hour.symbol())},
                                 {"temperature", degrees},
                                 {"name", label + ", " + condition + ", " + degrees}});
    }
    return cells;
}

QString WeatherCardModel::header() const { return qtext(TextUnits::uppercased(L("Clima"), "pt_BR")); }

QString WeatherCardModel::emptyText() const
{
    // With the feature on, only data is missing; with it off, the text sends the user to the
    // preferences.
    return qtext(L(enabled() ? "Sem dados do clima ainda" : "Ligue o Clima e escolha a cidade nas Preferências"));
}

QString WeatherCardModel::openTitle() const { return qtext(L("Abrir Preferências")); }
QString WeatherCardModel::shortOpenTitle() const { return qtext(L("Ajustes")); }

// Stores nothing: bindings on `hours` call it again, and it reads the clock anew.
void WeatherCardModel::tick() { emit hoursChanged(); }

void WeatherCardModel::openSettings() { m_context.open(); }

}  // namespace skerrow
