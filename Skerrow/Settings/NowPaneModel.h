#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace skerrow {

class CalendarService;
class PreferencesStore;
class RemindersService;

/// The "Início" page: the smart stack's members, the calendars and reminder lists of the agenda, the weather's
/// city and whether the machine has a battery to give notices of. The plain switches and pickers bind their keys
/// directly.
class NowPaneModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the settings window makes it")
    /// Every widget that can join the stack, members first in stack order: [{widget, title, member, canToggle,
    /// first, last}], `first` and `last` among the members.
    Q_PROPERTY(QVariantList stackRows READ stackRows NOTIFY preferencesChanged)
    /// The calendars, only with access and at least one: [{id, title, source, on}].
    Q_PROPERTY(QVariantList calendars READ calendars NOTIFY calendarsChanged)
    /// The reminders' access: "notDetermined", "granted" or "denied"; empty without a reminders service.
    Q_PROPERTY(QString remindersAccess READ remindersAccess NOTIFY remindersChanged)
    /// The reminder lists, only with access: [{id, title, source, on}].
    Q_PROPERTY(QVariantList reminderLists READ reminderLists NOTIFY remindersChanged)
    Q_PROPERTY(QString city READ city NOTIFY preferencesChanged)
    Q_PROPERTY(bool hasBattery READ hasBattery CONSTANT)

public:
    struct Context {
        PreferencesStore& store;
        /// May be null: then no calendar is listed.
        CalendarService* calendar = nullptr;
        /// May be null: then the reminders' section is left out.
        RemindersService* reminders = nullptr;
        /// Read when the page is made.
        bool hasBattery = false;
    };

    explicit NowPaneModel(Context context, QObject* parent = nullptr);

    QVariantList stackRows() const;
    QVariantList calendars() const;
    QString remindersAccess() const;
    QVariantList reminderLists() const;
    QString city() const;
    bool hasBattery() const { return m_context.hasBattery; }

    Q_INVOKABLE void toggleMember(const QString& widget);
    Q_INVOKABLE void moveMember(const QString& widget, int offset);
    Q_INVOKABLE void setCalendar(const QString& id, bool on);
    /// Asks for the reminders' folder.
    Q_INVOKABLE void allowReminders();
    /// Asks again for a folder that was refused, and watches the access until it changes.
    Q_INVOKABLE void openRemindersSettings();
    Q_INVOKABLE void setReminderList(const QString& id, bool on);
    /// Stores the typed city trimmed and cut to its length, or no city for an empty one.
    Q_INVOKABLE void commitCity(const QString& typed);

signals:
    void preferencesChanged();
    void calendarsChanged();
    void remindersChanged();

private:
    Context m_context;
    QPointer<CalendarService> m_calendar;
    QPointer<RemindersService> m_reminders;
};

}  // namespace skerrow
