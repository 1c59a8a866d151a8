/*
 * Checks a card that shows one of several widgets at a time, first through its model and then
 * drawn in QML with wheel events. The model picks the member from what is relevant, such as
 * playing music, a running timer or a near meeting, and a step or a tapped dot overrides that
 * until relevance moves to another member. The members are kept in the stackMembers preference as
 * a comma-separated list, with music, calendar and timer as the default. The view tests reuse the
 * model fixture, which opens the stack at a fixed time.
 */
#include "Skerrow/Home/Cards/StackCardModel.h"
#include "SkerrowKit/Support/Preferences.h"
#include "tests/Skerrow/Design/DesignHarness.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

using namespace skerrow;
using namespace skerrow::test;

namespace {

const Date now{1'800'000'000};

CalendarEvent meetingIn(TimeInterval seconds)
{
    CalendarEvent event;
    event.id = "m";
    event.title = "Reunião";
    event.start = now + seconds;
    event.end = event.start + 1800;
    return event;
}

QStringList names(const QVariantList& rows, const char* field = "widget")
{
    QStringList list;
    for (const QVariant& row : rows) list << row.toMap()[field].toString();
    return list;
}

class StackCardTest : public testing::Test {
protected:
    MemoryPreferences preferences;
    StackCardModel model{preferences};

    void SetUp() override
    {
        model.setNow(now);
        model.setOpen(true);
    }
};

}  // namespace

TEST_F(StackCardTest, relevanceTurnsTheStackAndForgetsTheUsersChoice)
{
    EXPECT_EQ(model.shown(), "music") << "nothing relevant: the first member";
    EXPECT_EQ(model.shownContent(), "MusicContent");

    model.setTimerRunning(true);
    EXPECT_EQ(model.shown(), "timer");
    model.scrollStep(1);
    EXPECT_EQ(model.shown(), "music") << "forward from the last member wraps to the first";
    EXPECT_TRUE(model.forward());

    // Music starts while the user has chosen another member: the stack follows it and forgets the choice.
    model.tapDot("calendar");
    EXPECT_EQ(model.shown(), "calendar");
    // The choice of the calendar is dropped here, not just covered: when the music stops, the
    // stack goes to the timer and not back to the calendar.
    model.setMusicPlaying(true);
    EXPECT_EQ(model.shown(), "music");
    model.setMusicPlaying(false);
    EXPECT_EQ(model.shown(), "timer") << "the timer is still relevant";

    // A choice made while something else stays relevant holds until relevance moves to a member.
    model.tapDot("music");
    EXPECT_FALSE(model.forward()) << "the first dot from the third goes back";
    model.setTimerRunning(false);
    EXPECT_EQ(model.shown(), "music") << "relevance ending leaves the choice";
    // The start is 3700 seconds off, just over an hour. Moving the clock by 200 leaves 3500, which
    // brings up the calendar and replaces the user's choice of music.
    model.setEvents({meetingIn(3700)});
    EXPECT_EQ(model.shown(), "music");
    model.setNow(now + 200);
    EXPECT_EQ(model.shown(), "calendar") << "the meeting entered its hour";
}

TEST_F(StackCardTest, stepsAndDotsActOnlyWhileOpenAndNotEdited)
{
    EXPECT_TRUE(model.scrollActive());
    EXPECT_TRUE(model.showsDots());
    model.setEditing(true);
    EXPECT_FALSE(model.scrollActive());
    // Were these not ignored, the step would reach the calendar and the dot the timer. The music
    // staying shows that neither took effect.
    model.scrollStep(1);
    model.tapDot("timer");
    EXPECT_EQ(model.shown(), "music");
    model.setEditing(false);
    model.setOpen(false);
    EXPECT_FALSE(model.scrollActive());
    model.setOpen(true);

    // Direction follows the positions of the dots, not the shorter way round: from the first to
    // the third is one step back by wrapping, yet it counts as forward.
    model.tapDot("timer");
    EXPECT_EQ(model.shown(), "timer");
    EXPECT_TRUE(model.forward()) << "the third dot from the first goes forward";
    EXPECT_EQ(names(model.dots()), (QStringList{"music", "calendar", "timer"}));
    EXPECT_TRUE(model.dots()[2].toMap()["shown"].toBool());
}

TEST_F(StackCardTest, theMenusWriteTheMembersThroughTheRules)
{
    EXPECT_EQ(names(model.orderRows()), (QStringList{"music", "calendar", "timer"}));
    const QVariantList widgets = model.widgetRows();
    ASSERT_EQ(widgets.size(), 14);
    EXPECT_EQ(names(widgets).mid(0, 4), (QStringList{"music", "calendar", "timer", "agents"}));
    EXPECT_FALSE(names(widgets).contains("stack"));
    EXPECT_TRUE(widgets[0].toMap()["canToggle"].toBool()) << "three members: any may leave";

    // The stack keeps at least two members. Removing the calendar leaves two, so toggling music
    // after it changes nothing, while weather can still join at the end.
    model.toggle("calendar");
    EXPECT_EQ(preferences.string("stackMembers"), "music,timer");
    EXPECT_FALSE(model.widgetRows()[0].toMap()["canToggle"].toBool()) << "two members: neither may leave";
    model.toggle("music");
    EXPECT_EQ(preferences.string("stackMembers"), "music,timer");
    model.toggle("weather");
    EXPECT_EQ(preferences.string("stackMembers"), "music,timer,weather");

    model.move("timer", -1);
    EXPECT_EQ(preferences.string("stackMembers"), "timer,music,weather");
    const QVariantList order = model.orderRows();
    EXPECT_TRUE(order[0].toMap()["first"].toBool());
    EXPECT_TRUE(order[2].toMap()["last"].toBool());

    // An edit from outside is read back; one with too few known widgets gives the default list.
    preferences.set("stackMembers", "Music,foo");
    model.preferencesChanged();
    EXPECT_EQ(names(model.orderRows()), (QStringList{"music", "calendar", "timer"}));
}

TEST_F(StackCardTest, aChosenMemberThatLeavesTheStackIsForgotten)
{
    // Nothing is relevant here, so once the chosen calendar is gone the first remaining member,
    // music, is shown.
    model.tapDot("calendar");
    model.toggle("calendar");
    EXPECT_EQ(model.shown(), "music");
}

namespace {

// The harness belongs to this class and the model to its base, so the QML is destroyed before the
// model it is bound to.
class StackCardViewTest : public StackCardTest {
protected:
    DesignHarness harness;
    QTemporaryDir contents;

    /// Members drawn as plain rectangles.
    QQuickItem* show()
    {
        for (const char* name : {"MusicContent", "CalendarContent", "TimerContent"}) {
            writeFile(contents.filePath(QString(name) + ".qml").toStdString(), "import QtQuick\nRectangle {}\n");
        }
        harness.engine().rootContext()->setContextProperty("cardModel", &model);
        // The trailing slash makes the URL a folder: without it, a relative file name would
        // replace the last part of the path.
        harness.engine().rootContext()->setContextProperty("contents", QUrl::fromLocalFile(contents.path() + "/"));
        return harness.show("import QtQuick\nimport Skerrow.Home.Cards\n"
                            "StackCard { anchors.fill: parent; model: cardModel; contentFolder: contents }\n",
                            320, 160);
    }

    // Angles are in eighths of a degree, so 120 is one notch of a usual mouse wheel, and the
    // defaults of no pixels and no phase fit such a wheel. sendEvent delivers before it returns,
    // so the model can be checked right after the call.
    void wheel(QQuickItem* root, QPoint angle, QPoint pixels = {}, Qt::ScrollPhase phase = Qt::NoScrollPhase)
    {
        const QPointF at = root->mapToScene(QPointF(root->width() / 2, root->height() / 2));
        QWheelEvent event(at, harness.window().mapToGlobal(at), pixels, angle, Qt::NoButton, Qt::NoModifier, phase,
                          false);
        QCoreApplication::sendEvent(&harness.window(), &event);
    }
};

}  // namespace

TEST_F(StackCardViewTest, theWheelStepsOneMemberPerNotchAndOnlyWhileActive)
{
    QQuickItem* root = show();
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->property("active").toBool());
    EXPECT_TRUE(findItem(root, "stackDots")->isVisible());
    wheel(root, {0, -120});
    EXPECT_EQ(model.shown(), "calendar");
    // The first notch up goes back to the music and the second wraps past it to the timer, the
    // last member.
    wheel(root, {0, 120});
    wheel(root, {0, 120});
    EXPECT_EQ(model.shown(), "timer");

    model.setEditing(true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(root->property("active").toBool());
    wheel(root, {0, -120});
    EXPECT_EQ(model.shown(), "timer");
}

TEST_F(StackCardViewTest, aTouchpadGestureStepsOnceHoweverFarItGoes)
{
    QQuickItem* root = show();
    ASSERT_TRUE(root);
    // Together the angles come to 960, eight notches' worth, which stepped one by one would end on
    // the timer. The gesture gives a single step, and the momentum after its end adds none.
    wheel(root, {0, -80}, {0, -10}, Qt::ScrollBegin);
    wheel(root, {0, -80}, {0, -10}, Qt::ScrollUpdate);
    wheel(root, {0, -400}, {0, -50}, Qt::ScrollUpdate);
    wheel(root, {0, 0}, {0, 0}, Qt::ScrollEnd);
    wheel(root, {0, -400}, {0, -50}, Qt::ScrollMomentum);
    EXPECT_EQ(model.shown(), "calendar");
}

// The plain Controls import takes whichever style the engine met first, which the island's order of loading
// decides: under load the menu came up with another style's row heights, and a click meant for one row landed
// on the next.
TEST_F(StackCardViewTest, theMembersMenuIsOfTheIslandsOwnStyleWhateverLoadedFirst)
{
    QQuickItem* root = show();
    ASSERT_TRUE(root);
    QObject* menu = root->findChild<QObject*>("stackMembersMenu");
    ASSERT_TRUE(menu);
    QObject* toggle = nullptr;
    for (int i = 0; i < menu->property("count").toInt() && !toggle; ++i) {
        QQuickItem* item = nullptr;
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, i));
        if (item && item->objectName() == "stackToggle_music") toggle = item;
    }
    ASSERT_TRUE(toggle);

    // The reference row is made by the same engine and names the Basic style in its import. QML
    // generates the class name, so it is read from an instance instead of being written here.
    QQmlComponent basic(&harness.engine());
    basic.setData("import QtQuick.Controls.Basic\nMenuItem {}\n", QUrl());
    std::unique_ptr<QObject> reference(basic.create());
    ASSERT_TRUE(reference) << basic.errorString().toStdString();
    const QByteArray style = reference->metaObject()->className();
    bool ofStyle = false;
    // A row may be of a type derived from the style's MenuItem, so its whole chain of base classes
    // is searched for that name.
    for (const QMetaObject* type = toggle->metaObject(); type && !ofStyle; type = type->superClass()) {
        ofStyle = style == type->className();
    }
    EXPECT_TRUE(ofStyle) << "the rows are " << toggle->metaObject()->superClass()->className() << ", not "
                         << style.constData();
}
