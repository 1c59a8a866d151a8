/*
 * Drives the calendar card through Qt's accessibility interface, as a screen reader would, and
 * checks the effect on the card and on its callbacks. The model is built with a fixed clock and
 * lambdas that record what the card asks for; the browse lambda also feeds the new offset back
 * into the model, so a step really changes the day shown. The same model is then shown at a small
 * size, where the card becomes a single button, and finally loses calendar access. The
 * accessibility bus has to be active before the harness builds items.
 */
#include "Skerrow/Home/Cards/CalendarCardModel.h"
#include "tests/Skerrow/Design/DesignHarness.h"
#include "tests/support/AccessibilityBus.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QAccessible>
#include <QQmlContext>

#include <gtest/gtest.h>

using namespace skerrow;
using namespace skerrow::test;

namespace {

const Calendar newYork = *Calendar::inTimeZone("America/New_York");

// Adds the hours as seconds to the New York date in March 2026: at(16, 9) is that date plus 32,400
// seconds.
Date at(int day, double hours) { return *newYork.date(2026, 3, day) + hours * 3600; }

CalendarEvent event(std::string id, Date start, Date end)
{
    CalendarEvent made;
    made.id = id;
    made.title = "Evento " + id;
    made.start = start;
    made.end = end;
    made.calendarID = "trabalho";
    return made;
}

}  // namespace

TEST(AccessibleCard, aScreenReaderStepsTheCalendarsDayThroughItsNamedActions)
{
    // Qt Quick's items declare themselves to screen readers only while one listens: the desktop's bridge, on an
    // accessibility bus of the test's own.
    TempHome home;
    AccessibilityBus screenReader(home.path());
    ASSERT_TRUE(screenReader.isOn());
    ASSERT_TRUE(waitUntil([] { return QAccessible::isActive(); }));
    DesignHarness harness;
    // The browse callback needs the model that is still being constructed with it, so it goes
    // through this pointer, which is set right after construction and before anything can step the
    // day.
    CalendarCardModel* shown = nullptr;
    std::vector<int> offsets;
    int opened = 0;
    CalendarCardModel card(
        {.allow = [] {},
         .openGallery = [] {},
         .openCalendarApp =
             [&opened] {
                 ++opened;
                 return true;
             },
         .setBrowseOffset =
             [&](int offset) {
                 offsets.push_back(offset);
                 // Plays the part of the calendar's owner: without this answer the model would
                 // keep its old offset and the day number would not move.
                 shown->setCalendar(true, {}, {}, offset, {});
             },
         .openLink = [](const std::string&) {}},
        [] { return at(16, 9); }, "pt_BR");
    shown = &card;
    card.setLocalCalendar(newYork);
    card.setCalendar(true, {event("a", at(16, 10), at(16, 11))}, {}, 0, {});
    // Set before the source is loaded, since its binding looks up cardModel by name.
    harness.engine().rootContext()->setContextProperty("cardModel", &card);
    const QByteArray source = "import QtQuick\nimport Skerrow.Home.Cards\nCalendarCard { model: cardModel }\n";
    QQuickItem* root = harness.show(source, 400, 330);
    ASSERT_TRUE(root);
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(findItem(root, "calendarAccess"));
    ASSERT_TRUE(element && element->actionInterface());
    EXPECT_EQ(element->role(), QAccessible::Grouping);
    EXPECT_EQ(element->text(QAccessible::Name), "Calendário");
    EXPECT_EQ(element->text(QAccessible::Description), "Abre o Calendário");
    QAccessibleActionInterface* actions = element->actionInterface();
    EXPECT_EQ(actions->actionNames(), (QStringList{"Abrir o Calendário", "Próximo dia", "Dia anterior"}));

    // The card's own parts stay separate elements, each one's parent the card.
    ASSERT_GT(element->childCount(), 0);
    for (int i = 0; i < element->childCount(); ++i) {
        QAccessibleInterface* child = element->child(i);
        ASSERT_TRUE(child);
        EXPECT_EQ(child->parent(), element) << child->text(QAccessible::Name).toStdString();
        EXPECT_EQ(element->indexOfChild(child), i);
    }
    EXPECT_TRUE(element->parent()) << "the card sits in the window's tree";

    QQuickItem* day = findItem(root, "calendarDayNumber");
    actions->doAction("Próximo dia");
    EXPECT_EQ(day->property("text").toString(), "17");
    actions->doAction("Dia anterior");
    actions->doAction("Dia anterior");
    EXPECT_EQ(day->property("text").toString(), "15");
    // Day 16 is offset 0. One step forward gives 1 and day 17; two steps back give 0 and then -1,
    // which is day 15.
    EXPECT_EQ(offsets, (std::vector<int>{1, 0, -1}));
    actions->doAction("Abrir o Calendário");
    EXPECT_EQ(opened, 1);

    // A year ahead is the bound: the next day changes nothing.
    card.setCalendar(true, {}, {}, 365, {});
    offsets.clear();
    actions->doAction("Próximo dia");
    EXPECT_TRUE(offsets.empty());
    // Back to today, so that the step taken on the small card below starts from offset 0.
    card.setCalendar(true, {}, {}, 0, {});

    // Too small for its parts: one button that reads them and opens the calendar when pressed.
    root = harness.show(source, 150, 150);
    // Looked up again because the second show gives a new root with its own item.
    element = QAccessible::queryAccessibleInterface(findItem(root, "calendarAccess"));
    ASSERT_TRUE(element && element->actionInterface());
    EXPECT_EQ(element->role(), QAccessible::Button);
    EXPECT_EQ(element->childCount(), 0);
    EXPECT_TRUE(element->text(QAccessible::Name).contains("16"))
        << "read: " << element->text(QAccessible::Name).toStdString();
    // value(0) gives an empty string for an empty list, so a missing action fails the comparison
    // instead of reading out of range.
    EXPECT_EQ(element->actionInterface()->actionNames().value(0), QAccessibleActionInterface::pressAction());
    element->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(opened, 2);
    // The day step still works by name on the small button; offsets was cleared above, so it holds
    // just this one step.
    element->actionInterface()->doAction("Próximo dia");
    EXPECT_EQ(offsets, std::vector<int>{1});

    // Without access the card offers nothing to run.
    card.setCalendar(false, {}, {}, 0, {});
    EXPECT_TRUE(element->actionInterface()->actionNames().isEmpty());
}
