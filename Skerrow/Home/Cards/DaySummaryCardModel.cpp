#include "Skerrow/Home/Cards/DaySummaryCardModel.h"

#include "Skerrow/Features/Assistant/AgentInsightService.h"
#include "Skerrow/Platform/QtText.h"
#include "SkerrowKit/Support/Calendar.h"
#include "SkerrowKit/Support/Localization.h"

namespace skerrow {

DaySummaryCardModel::DaySummaryCardModel(Context context, QObject* parent)
    : QObject(parent), m_insight(context.insight), m_now(std::move(context.now)), m_locale(std::move(context.locale))
{
    connect(&m_insight, &AgentInsightService::daySummaryChanged, this, &DaySummaryCardModel::refresh);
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

void DaySummaryCardModel::setSessions(std::vector<AgentSession> sessions)
{
    m_sessions = std::move(sessions);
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
    if (text == m_text && written.has_value() == m_generated) return;
    m_text = text;
    m_generated = written.has_value();
    emit changed();
}

QString DaySummaryCardModel::accessibleText() const
{
    return qtext(L("Resumo do dia")) + QStringLiteral(". ") + m_text;
}

DaySummaryInput DaySummaryCardModel::input() const
{
    return DaySummaryInput::make(m_events, m_reminders, m_sessions, m_now(), Calendar::current(), m_locale);
}

}  // namespace skerrow
