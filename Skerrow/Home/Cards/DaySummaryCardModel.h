#pragma once

#include "SkerrowKit/Agents/AgentSession.h"
#include "SkerrowKit/Agents/DaySummary.h"
#include "SkerrowKit/Features/Calendar/Reminders.h"
#include "SkerrowKit/Support/Date.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <string>
#include <vector>

namespace skerrow {

class AgentInsightService;

/// The day summary card of the Home grid: what is left of today's agenda, the reminders due and the agents at
/// work, in a few sentences. The model's text when it wrote one for this very day (marked as such), else the
/// sentences written here; it asks for a new one only while the island is open.
class DaySummaryCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The composition root makes the day summary card model.")

    Q_PROPERTY(QString text READ text NOTIFY changed)
    /// The text is the on-device model's.
    Q_PROPERTY(bool generated READ generated NOTIFY changed)
    /// What assistive technologies read: "Resumo do dia. " and the text.
    Q_PROPERTY(QString accessibleText READ accessibleText NOTIFY changed)

public:
    struct Context {
        AgentInsightService& insight;
        std::function<Date()> now;
        std::string locale;
    };

    explicit DaySummaryCardModel(Context context, QObject* parent = nullptr);

    void setEvents(std::vector<CalendarEvent> events);
    void setReminders(const ReminderSections& sections);
    void setSessions(std::vector<AgentSession> sessions);
    void setOpen(bool open);
    /// Reads the insight service's latest text again.
    void refresh();

    QString text() const { return m_text; }
    bool generated() const { return m_generated; }
    QString accessibleText() const;

signals:
    void changed();

private:
    DaySummaryInput input() const;

    AgentInsightService& m_insight;
    std::function<Date()> m_now;
    std::string m_locale;
    std::vector<CalendarEvent> m_events;
    DaySummaryInput::Reminders m_reminders;
    std::vector<AgentSession> m_sessions;
    bool m_open = false;
    QString m_text;
    bool m_generated = false;
};

}  // namespace skerrow
