#pragma once

#include "SkerrowKit/Features/Calendar/CalendarEvent.h"
#include "SkerrowKit/Features/Calendar/UpcomingDays.h"
#include "SkerrowKit/Support/Calendar.h"
#include "SkerrowKit/Support/Date.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace skerrow {

/// The calendar card of the Home grid: the date, today's agenda (or the next day that has one), the strip of seven
/// days and one day's detail while browsing, or the invitation to give access. Every text is computed here; the
/// view only lays it out for the layout its size picks.
class CalendarCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The composition root makes the calendar card model.")

    // Set by the view.
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY changed)
    Q_PROPERTY(double height READ height WRITE setHeight NOTIFY changed)
    /// The card holds the field that adds a reminder (reminders granted); `fieldShown` says where it has room.
    Q_PROPERTY(bool withField READ withField WRITE setWithField NOTIFY changed)
    Q_PROPERTY(bool fieldShown READ fieldShown NOTIFY changed)

    Q_PROPERTY(bool granted READ granted NOTIFY changed)
    /// "date" under 160 points wide, "compact" under 140 high, else "full".
    Q_PROPERTY(QString layout READ layout NOTIFY changed)
    /// The invitation's small form: under 300 wide or 150 high.
    Q_PROPERTY(bool compactInvitation READ compactInvitation NOTIFY changed)
    Q_PROPERTY(bool browsing READ browsing NOTIFY changed)
    Q_PROPERTY(QString weekday READ weekday NOTIFY changed)
    Q_PROPERTY(QString dayNumber READ dayNumber NOTIFY changed)
    /// Seven maps: initial, day, today, selected, marked.
    Q_PROPERTY(QVariantList strip READ strip NOTIFY changed)
    /// The agenda's first line when nothing is left ("Nada mais hoje"), then the next day's header.
    Q_PROPERTY(QString agendaHeader READ agendaHeader NOTIFY changed)
    Q_PROPERTY(QString nextHeader READ nextHeader NOTIFY changed)
    /// Maps: title, subtitle, color (transparent for the accent).
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QString moreText READ moreText NOTIFY changed)
    /// A picked or browsed day's detail instead of the agenda.
    Q_PROPERTY(bool showsDetail READ showsDetail NOTIFY changed)
    Q_PROPERTY(QString detailEmpty READ detailEmpty NOTIFY changed)
    /// Maps: title, subtitle, color, joinable.
    Q_PROPERTY(QVariantList detailRows READ detailRows NOTIFY changed)
    /// The "Hoje" button floating in the corner (small cards while browsing).
    Q_PROPERTY(bool floatingToday READ floatingToday NOTIFY changed)

    Q_PROPERTY(QString noAccessTitle READ noAccessTitle CONSTANT)
    Q_PROPERTY(QString noAccessMessage READ noAccessMessage CONSTANT)
    Q_PROPERTY(QString allowTitle READ allowTitle CONSTANT)
    Q_PROPERTY(QString switchTitle READ switchTitle CONSTANT)
    Q_PROPERTY(QString todayTitle READ todayTitle CONSTANT)
    Q_PROPERTY(QString todayHelp READ todayHelp CONSTANT)
    Q_PROPERTY(QString joinTitle READ joinTitle CONSTANT)
    Q_PROPERTY(QString openHelp READ openHelp CONSTANT)
    /// Said on the card when a click found no calendar application to open; empty otherwise.
    Q_PROPERTY(QString openFailure READ openFailure NOTIFY changed)
    /// What a screen reader calls the card, and its named actions: open the calendar, the next day, the day
    /// before.
    Q_PROPERTY(QString cardName READ cardName CONSTANT)
    Q_PROPERTY(QStringList accessibleActions READ accessibleActions CONSTANT)

public:
    struct Actions {
        std::function<void()> allow;
        std::function<void()> openGallery;
        /// False when no calendar application could be started.
        std::function<bool()> openCalendarApp;
        std::function<void(int offset)> setBrowseOffset;
        std::function<void(const std::string& link)> openLink;
    };

    CalendarCardModel(Actions actions, std::function<Date()> clock, std::string locale, QObject* parent = nullptr);

    /// What the calendar service publishes.
    void setCalendar(bool granted, std::vector<CalendarEvent> ahead, std::vector<CalendarEvent> browsed,
                     int browseOffset, std::map<std::string, std::uint32_t> colors);
    /// The dated reminders, which join the agenda.
    void setReminders(std::vector<UpcomingItem> dated);
    /// The island opened or closed: closing brings the card back to today.
    void setOpen(bool open);
    /// The calendar whose days the card counts; the user's own unless a test sets one.
    void setLocalCalendar(Calendar calendar);

    double width() const { return m_width; }
    void setWidth(double width);
    double height() const { return m_height; }
    void setHeight(double height);
    bool withField() const { return m_withField; }
    void setWithField(bool withField);
    bool fieldShown() const { return m_fieldShown; }

    bool granted() const { return m_granted; }
    QString layout() const;
    bool compactInvitation() const { return m_width < 300 || m_height < 150; }
    bool browsing() const { return m_browseOffset != 0; }
    QString weekday() const { return m_weekday; }
    QString dayNumber() const { return m_dayNumber; }
    QVariantList strip() const { return m_strip; }
    QString agendaHeader() const { return m_agendaHeader; }
    QString nextHeader() const { return m_nextHeader; }
    QVariantList rows() const { return m_rows; }
    QString moreText() const { return m_more; }
    bool showsDetail() const;
    QString detailEmpty() const { return m_detailEmpty; }
    QVariantList detailRows() const { return m_detailRows; }
    bool floatingToday() const;
    QString noAccessTitle() const;
    QString noAccessMessage() const;
    QString allowTitle() const;
    QString switchTitle() const;
    QString todayTitle() const;
    QString todayHelp() const;
    QString joinTitle() const;
    QString openHelp() const;
    QString openFailure() const { return m_openFailed ? noCalendarApp() : QString(); }
    QString cardName() const;
    QStringList accessibleActions() const;

    Q_INVOKABLE void allow();
    Q_INVOKABLE void openGallery();
    /// Opens the desktop's calendar, or says on the card that there is none (until the island closes).
    Q_INVOKABLE void openCalendarApp();
    /// Moves the browsed day, within a year either way; "Hoje" moves it back by the offset.
    Q_INVOKABLE void browse(int days);
    Q_INVOKABLE void backToToday() { browse(-m_browseOffset); }
    /// A click on the strip's cell.
    Q_INVOKABLE void pick(int cell);
    Q_INVOKABLE void join(int detailRow);
    /// Runs the named action at that place in `accessibleActions`.
    Q_INVOKABLE void accessibleAction(int index);
    /// The view's minute clock and its leaving the grid.
    Q_INVOKABLE void tick();
    Q_INVOKABLE void left();

signals:
    void changed();

private:
    void recompute();
    QVariantMap detailRow(const CalendarEvent& event) const;
    /// "Dia inteiro" or "Lembrete" by the item's kind, else its time, after the day's word when not today.
    QString subtitle(const UpcomingItem& item, Date now) const;
    QColor colorOf(const std::string& calendarID) const;
    static QString noCalendarApp();

    Actions m_actions;
    std::function<Date()> m_clock;
    std::string m_locale;
    Calendar m_calendar = Calendar::current();
    bool m_granted = false;
    std::vector<CalendarEvent> m_ahead, m_browsed;
    std::vector<UpcomingItem> m_reminders;
    int m_browseOffset = 0;
    std::map<std::string, std::uint32_t> m_colors;
    std::optional<Date> m_picked;
    std::optional<Date> m_today;
    double m_width = 0, m_height = 0;
    bool m_withField = false, m_fieldShown = false;
    bool m_openFailed = false;

    QString m_weekday, m_dayNumber, m_agendaHeader, m_nextHeader, m_more, m_detailEmpty;
    QVariantList m_strip, m_rows, m_detailRows;
    std::vector<std::string> m_detailLinks;
};

}  // namespace skerrow
