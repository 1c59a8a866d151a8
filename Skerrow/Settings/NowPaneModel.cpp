/*
 * Builds the page's rows out of the stored preferences and two optional services, and writes each
 * action of the page back to the same place. Nothing read is kept here: every getter asks its
 * source again, so a change signal only has to tell the page to read once more. The methods that
 * write emit nothing themselves and count on the `changed` signals connected in the constructor to
 * bring the result back.
 */
#include "Skerrow/Settings/NowPaneModel.h"

#include "Skerrow/Features/Calendar/CalendarService.h"
#include "Skerrow/Features/Calendar/RemindersService.h"
#include "Skerrow/Platform/PreferencesStore.h"
#include "SkerrowKit/Features/Calendar/Weather.h"
#include "SkerrowKit/Features/Home/HomeWidget.h"
#include "SkerrowKit/Island/SmartStack.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace skerrow {
namespace {

QString text(std::string_view value) { return QString::fromUtf8(value.data(), qsizetype(value.size())); }

// The set holds what is switched off, so an id it has never seen counts as on: with "b" excluded,
// calendars "a" and "b" give on = true and on = false.
QVariantList rows(const std::vector<CalendarInfo>& infos, const std::set<std::string>& excluded)
{
    QVariantList rows;
    for (const CalendarInfo& info : infos) {
        rows.append(QVariantMap{
            {"id", QString::fromStdString(info.id)},
            {"title", QString::fromStdString(info.title)},
            {"source", QString::fromStdString(info.sourceTitle)},
            {"on", !excluded.count(info.id)},
        });
    }
    return rows;
}

}  // namespace

// `context` is moved from first, so the two pointers are taken from m_context. That works because
// m_context is declared before them in the class.
NowPaneModel::NowPaneModel(Context context, QObject* parent)
    : QObject(parent), m_context(std::move(context)), m_calendar(m_context.calendar), m_reminders(m_context.reminders)
{
    connect(&m_context.store, &PreferencesStore::changed, this, &NowPaneModel::preferencesChanged);
    if (m_calendar) connect(m_calendar, &CalendarService::changed, this, &NowPaneModel::calendarsChanged);
    if (m_reminders) connect(m_reminders, &RemindersService::changed, this, &NowPaneModel::remindersChanged);
}

QVariantList NowPaneModel::stackRows() const
{
    const SmartStack::Members members = SmartStack::members(m_context.store.preferences().string(SmartStack::key));
    QVariantList rows;
    for (const HomeWidget widget : SmartStack::ordered(members)) {
        const bool member = std::find(members.begin(), members.end(), widget) != members.end();
        // `member` is tested before front() and back(), which must not be called on an empty list;
        // with no members, every row has first and last false.
        rows.append(QVariantMap{
            {"widget", text(HomeWidgetInfo::rawValue(widget))},
            {"title", QString::fromStdString(HomeWidgetInfo::title(widget))},
            {"member", member},
            {"canToggle", SmartStack::canToggle(widget, members)},
            {"first", member && widget == members.front()},
            {"last", member && widget == members.back()},
        });
    }
    return rows;
}

QVariantList NowPaneModel::calendars() const
{
    // The pointer is a QPointer, so this test also covers a service destroyed after the page was
    // made.
    if (!m_calendar || m_calendar->access() != EventAccess::granted) return {};
    return rows(m_calendar->calendars(), m_calendar->excludedIDs());
}

QString NowPaneModel::remindersAccess() const
{
    if (!m_reminders) return {};
    switch (m_reminders->access()) {
    case EventAccess::notDetermined: return "notDetermined";
    case EventAccess::granted: return "granted";
    case EventAccess::denied: return "denied";
    }
    return {};
}

QVariantList NowPaneModel::reminderLists() const
{
    if (!m_reminders || m_reminders->access() != EventAccess::granted) return {};
    return rows(m_reminders->lists(), m_reminders->excludedIDs());
}

QString NowPaneModel::city() const
{
    return QString::fromStdString(m_context.store.preferences().string(Weather::cityKey).value_or(std::string()));
}

void NowPaneModel::toggleMember(const QString& widget)
{
    const auto known = HomeWidgetInfo::fromRawValue(widget.toStdString());
    if (!known) return;
    Preferences& preferences = m_context.store.preferences();
    // The members are parsed from the store at each change, not taken from the rows on screen, so
    // a change made elsewhere in the meantime is kept.
    const SmartStack::Members members = SmartStack::members(preferences.string(SmartStack::key));
    preferences.set(SmartStack::key, SmartStack::stored(SmartStack::toggled(members, *known)));
}

void NowPaneModel::moveMember(const QString& widget, int offset)
{
    const auto known = HomeWidgetInfo::fromRawValue(widget.toStdString());
    if (!known) return;
    Preferences& preferences = m_context.store.preferences();
    const SmartStack::Members members = SmartStack::members(preferences.string(SmartStack::key));
    preferences.set(SmartStack::key, SmartStack::stored(SmartStack::moved(members, *known, offset)));
}

void NowPaneModel::setCalendar(const QString& id, bool on)
{
    if (m_calendar) m_calendar->setCalendar(id.toStdString(), on);
}

void NowPaneModel::allowReminders()
{
    if (m_reminders) m_reminders->allow();
}

void NowPaneModel::openRemindersSettings()
{
    if (m_reminders) m_reminders->openSettings();
}

void NowPaneModel::setReminderList(const QString& id, bool on)
{
    if (m_reminders) m_reminders->setList(id.toStdString(), on);
}

void NowPaneModel::commitCity(const QString& typed)
{
    // A text that normalizes to nothing is stored as an empty string, and the key is not removed.
    // city() reads a missing key as empty too, so the page shows both alike.
    const std::string city = Weather::normalizedCity(typed.toStdString()).value_or(std::string());
    m_context.store.preferences().set(Weather::cityKey, city);
}

}  // namespace skerrow
