/*
 * Keeps the text of a day summary card in step with events, reminders, agent sessions and the
 * insight service. The data setters store what they need and call refresh, which asks the service
 * for a summary and shows its text, or the fallback sentences when it has none. Size is a separate
 * path: it only affects layout and lines, and has its own signal.
 */
#include "Skerrow/Home/Cards/DaySummaryCardModel.h"

#include "Skerrow/Features/Assistant/AgentInsightService.h"
#include "Skerrow/Platform/QtText.h"
#include "SkerrowKit/Features/Assistant/ModelPlace.h"
#include "SkerrowKit/Support/Calendar.h"
#include "SkerrowKit/Support/Localization.h"

#include <algorithm>

namespace skerrow {

// The insight service is held by reference, so it must outlive this model.
DaySummaryCardModel::DaySummaryCardModel(Context context, QObject* parent)
    : QObject(parent), m_insight(context.insight), m_now(std::move(context.now)), m_locale(std::move(context.locale))
{
    connect(&m_insight, &AgentInsightService::daySummaryChanged, this, &DaySummaryCardModel::refresh);
    // Passed straight on as changed, because generatedHelp depends on the model while refresh
    // stays silent when the text is the same.
    connect(&m_insight, &AgentInsightService::modelChanged, this, &DaySummaryCardModel::changed);
    refresh();
}

void DaySummaryCardModel::setEvents(std::vector<CalendarEvent> events)
{
    m_events = std::move(events);
    refresh();
}

void DaySummaryCardModel::setReminders(const ReminderSections& sections)
{
    m_reminders = {};
    for (const auto& item : sections.overdue) m_reminders.overdue.push_back(item.title);
    for (const auto& item : sections.today) m_reminders.today.push_back(item.title);
    refresh();
}

void DaySummaryCardModel::setSessions(const std::vector<AgentSession>& sessions)
{
    // The day reads only the local sessions' counts; the list comes with every event, so no copy is kept.
    m_working = 0;
    m_waiting = 0;
    for (const AgentSession& session : sessions) {
        if (session.isRemote()) continue;
        if (session.state == AgentState::working) ++m_working;
        if (session.state == AgentState::waiting) ++m_waiting;
    }
    refresh();
}

void DaySummaryCardModel::setOpen(bool open)
{
    if (open == m_open) return;
    m_open = open;
    refresh();
}

void DaySummaryCardModel::refresh()
{
    const Date now = m_now();
    const DaySummaryInput day = input();
    m_insight.requestDaySummary(day, m_open, now);
    const auto written = m_insight.daySummary(day, now);
    const QString text = qtext(written ? *written : DaySummary::fallback(day));
    // The origin is compared too: a written text equal to the fallback still has to update the
    // generated mark.
    if (text == m_text && written.has_value() == m_generated) return;
    m_text = text;
    m_generated = written.has_value();
    emit changed();
}

QString DaySummaryCardModel::accessibleText() const { return title() + QStringLiteral(". ") + m_text; }

QString DaySummaryCardModel::title() const { return qtext(L("Resumo do dia")); }

QString DaySummaryCardModel::generatedHelp() const
{
    return qtext(ModelPlace::daySummaryHelp(m_insight.modelRunsHere()));
}

void DaySummaryCardModel::setWidth(double width)
{
    if (width == m_width) return;
    m_width = width;
    emit sizeChanged();
}

void DaySummaryCardModel::setHeight(double height)
{
    if (height == m_height) return;
    m_height = height;
    emit sizeChanged();
}

QString DaySummaryCardModel::layout() const
{
    if (m_width < 160) return QStringLiteral("column");
    return m_height < 130 ? QStringLiteral("row") : QStringLiteral("header");
}

int DaySummaryCardModel::lines() const
{
    // The padding, and the tile or the header above the text unless they sit beside it; 15 points a line.
    const double room = m_height - 32 - (layout() == QLatin1String("row") ? 0 : 28);
    return std::max(2, int(room / 15));
}

DaySummaryInput DaySummaryCardModel::input() const
{
    DaySummaryInput day = DaySummaryInput::make(m_events, m_reminders, {}, m_now(), Calendar::current(), m_locale);
    // The session counts are not among the arguments of make, so they are filled in afterwards;
    // both the request and the fallback then see them.
    day.working = m_working;
    day.waiting = m_waiting;
    return day;
}

}  // namespace skerrow
