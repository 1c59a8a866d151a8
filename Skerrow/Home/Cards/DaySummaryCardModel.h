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
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString generatedHelp READ generatedHelp NOTIFY changed)

    // The card's size in the grid, set by the view.
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY sizeChanged)
    Q_PROPERTY(double height READ height WRITE setHeight NOTIFY sizeChanged)
    /// "row" for a wide, low card (the tile beside the text), "column" for a narrow one (the tile above it),
    /// else "header" (the title row above it).
    Q_PROPERTY(QString layout READ layout NOTIFY sizeChanged)
    /// How many lines of text the card has room for, two at least.
    Q_PROPERTY(int lines READ lines NOTIFY sizeChanged)

public:
    struct Context {
        AgentInsightService& insight;
        std::function<Date()> now;
        std::string locale;
    };

    explicit DaySummaryCardModel(Context context, QObject* parent = nullptr);

    void setEvents(std::vector<CalendarEvent> events);
    void setReminders(const ReminderSections& sections);
    /// Sessions of other machines are left out: the day is this one's.
    void setSessions(const std::vector<AgentSession>& sessions);
    /// The island is open and Home is not being edited: only then is a summary written.
    void setOpen(bool open);
    /// Reads the day and the insight service's latest text again; the view calls it as time passes.
    Q_INVOKABLE void refresh();

    QString text() const { return m_text; }
    bool generated() const { return m_generated; }
    QString accessibleText() const;
    QString title() const;
    QString generatedHelp() const;

    double width() const { return m_width; }
    void setWidth(double width);
    double height() const { return m_height; }
    void setHeight(double height);
    QString layout() const;
    int lines() const;

signals:
    void changed();
    void sizeChanged();

private:
    DaySummaryInput input() const;

    AgentInsightService& m_insight;
    std::function<Date()> m_now;
    std::string m_locale;
    std::vector<CalendarEvent> m_events;
    DaySummaryInput::Reminders m_reminders;
    /// This machine's sessions at work and waiting.
    int m_working = 0;
    int m_waiting = 0;
    bool m_open = false;
    double m_width = 0, m_height = 0;
    QString m_text;
    bool m_generated = false;
};

}  // namespace skerrow
