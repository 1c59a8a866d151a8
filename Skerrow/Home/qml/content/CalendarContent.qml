import QtQuick
import Skerrow.Home
import Skerrow.Home.Cards

// The calendar card of the Home grid; the grid sizes and clips it.
CalendarCard {
    property HomeCardSlot cardSlot
    property HomeModel home: null

    model: home ? home.calendarCard : null
    reminderField: home ? home.reminderField : null
    reminders: home ? home.remindersCard : null
}
