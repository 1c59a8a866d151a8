/*
 * Loads the walkthrough's QML in a real window and works it by clicks, then compares what is drawn
 * with what the model says. Dots, footer buttons and tiles are found by object name; a click
 * changes the model, and the view answers by moving a new page in and the old one out. As that
 * move takes time, the tests wait for the change and then call `settle` before they look at the
 * page or click on. The harness supplies the preferences, hooks and display options that the
 * model, the theme and the tests share, so switching light or dark there reaches the open window.
 */
#include "Skerrow/Design/Theme.h"
#include "Skerrow/Features/Calendar/CalendarService.h"
#include "Skerrow/Platform/PlayerAutomation.h"
#include "Skerrow/Settings/OnboardingModel.h"

#include "tests/Skerrow/Settings/SettingsWindowHarness.h"
#include "tests/support/ContrastFaults.h"
#include "tests/support/LayoutFaults.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"

#include <QQuickView>

using namespace skerrow;
using namespace skerrow::test;

namespace {

// Answers inside `check` itself, so no check is ever left waiting and the tests need not move the
// scheduler.
class NoPlayers : public PlayerAutomation {
public:
    bool isRunning(MediaSource) const override { return false; }
    void check(bool, std::function<void(PermissionState)> done) override { done(PermissionState::unknown); }
};

class OnboardingViewTest : public testing::Test {
protected:
    // The model is handed over before the source is set, because initial properties are applied
    // while the root item is created. A QML file that fails to load leaves the view short of Ready
    // and ends the test here.
    void SetUp() override
    {
        view.setInitialProperties({{"model", QVariant::fromValue(&model)}});
        view.setSource(QUrl("qrc:/Skerrow/Settings/qml/OnboardingView.qml"));
        view.resize(420, 420);
        view.show();
        ASSERT_EQ(view.status(), QQuickView::Ready);
    }
    // A QML warning does not stop the view, so the ones gathered during the test are turned into
    // failures here.
    void TearDown() override
    {
        for (const QString& warning : SettingsWindowHarness::viewWarnings()) ADD_FAILURE() << warning.toStdString();
    }

    QQuickItem* find(const QString& name) { return findItem(view.contentItem(), name); }
    // The titles come in the order of the footer's children, so comparing the lists checks the
    // buttons' order too. Children whose names do not start with `button_` are left out.
    QStringList buttonTitles()
    {
        QStringList titles;
        for (QQuickItem* item : find("footer")->childItems()) {
            if (item->objectName().startsWith("button_")) titles << item->property("text").toString();
        }
        return titles;
    }
    QString text(const QString& name) { return find(name)->property("text").toString(); }
    /// The page change's move has ended: the page shown stands still and no other page is leaving.
    void settle()
    {
        // During a move the leaving page still sits under `exits`, so the window holds two pages
        // and a lookup by name could meet the old one. Position and opacity are checked as well
        // because the new page is in `stage` from the start of its move.
        ASSERT_TRUE(waitUntil([&] {
            const QList<QQuickItem*> shown = find("stage")->childItems();
            return shown.size() == 1 && shown.front()->x() == 0 && shown.front()->opacity() == 1 &&
                   find("exits")->childItems().isEmpty();
        }));
    }

    // `harness` comes first because the members below take its preferences and options. `view`
    // comes last, so it is destroyed first and its bindings do not outlive the model and the
    // theme.
    SettingsWindowHarness harness;
    ManualScheduler scheduler;
    CalendarService calendar{
        {.defaults = harness.preferences(), .scheduler = scheduler, .clock = [] { return Date{800000000}; }}};
    NoPlayers players;
    // The login item has no functions here, and its page still shows as not asked for. The tests
    // press Allow on the music page only.
    OnboardingModel model{{
        .calendar = calendar,
        .claudeHooks = harness.claudeHooks(),
        .defaults = harness.preferences(),
        .folders = UserFolders::fromEnvironment(),
        .scheduler = scheduler,
        .players = players,
        .loginItem = {},
    }};
    Theme theme{harness.preferences(), harness.displayOptions()};
    QQuickView view;
};

}  // namespace

TEST_F(OnboardingViewTest, everyPageShowsItsTextsBadgeAndFooter)
{
    struct Page {
        QString title;
        bool badge;
        QStringList buttons;
    };
    // The place in this list is both the dot's number and the step's index. Welcome and the
    // widgets ask for no permission, so they have no badge and no Allow button.
    const Page pages[] = {
        {"O Brimlet mora no topo da tela", false, {"Pular tudo", "Começar"}},
        {"O que aparece na ilha?", false, {"Continuar"}},
        {"Calendário", true, {"Pular", "Permitir"}},
        {"Música, Spotify e VLC", true, {"Pular", "Permitir"}},
        {"Claude Code", true, {"Pular", "Permitir"}},
        {"Iniciar com a sessão", true, {"Pular", "Permitir"}},
    };
    for (int index = 0; index < 6; ++index) {
        const Page& page = pages[index];
        SCOPED_TRACE(page.title.toStdString());
        click(find("dot" + QString::number(index)));
        // The title is awaited before `settle`, because a page that has not begun to change would
        // already count as settled.
        ASSERT_TRUE(waitUntil([&] { return text("title") == page.title; }));
        settle();
        EXPECT_EQ(find("badge")->isVisible(), page.badge);
        EXPECT_EQ(buttonTitles(), page.buttons);
        EXPECT_EQ(find("widgetGrid")->isVisible(), index == 1);
        EXPECT_EQ(find("reads")->isVisible(), index != 1);
    }
    // The loop ends on the last page, so these two lines are about the login item.
    EXPECT_TRUE(text("does").startsWith("O que faz: "));
    EXPECT_EQ(find("badge")->childItems().front()->property("text").toString(), "Não pedida");
}

TEST_F(OnboardingViewTest, theMusicPagesAllowGoesOnAndTheWidgetTilesSwitch)
{
    click(find("dot3"));
    click(find("button_" + QString::number(static_cast<int>(OnboardingButton::allow))));
    // No player needs consent here: the next page comes, as after any other step, with no note.
    ASSERT_TRUE(waitUntil([&] { return model.currentStep() == OnboardingStep::claudeCode; }));
    settle();
    // The note may not exist at all or may exist unseen; either is right, so the lookup is checked
    // before it is used.
    EXPECT_FALSE(find("note") && find("note")->isVisible());

    click(find("dot1"));
    ASSERT_TRUE(waitUntil([&] { return find("tile_notes") != nullptr; }));
    settle();
    // The tile is compared with its own earlier state, so the test does not depend on which
    // widgets are on at first.
    const bool wasOn = model.widgets().isOn(HomeWidget::notes);
    click(find("tile_notes"));
    EXPECT_EQ(model.widgets().isOn(HomeWidget::notes), !wasOn);

    click(find("button_" + QString::number(static_cast<int>(OnboardingButton::proceed))));
    ASSERT_TRUE(waitUntil([&] { return text("title") == "Calendário"; }));
}

TEST_F(OnboardingViewTest, aNewPageMovesInFromTheTrailingEdgeAsTheOldOneLeavesForIt)
{
    struct Case {
        bool reduceMotion;
        bool moves;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.reduceMotion ? "reduced motion" : "full motion");
        harness.displayOptions().setReduceMotion(c.reduceMotion);
        // Taken before the page changes, since the old page is moved out of `stage` as soon as the
        // new one comes.
        QQuickItem* old = find("stage")->childItems().front();
        // The first pass goes from welcome to the calendar and the second back to welcome. The
        // target must differ from the current page, or no new page would be made.
        model.goTo(model.currentStep() == OnboardingStep::welcome ? 2 : 0);

        // Both pages start from where their animations begin, before any frame is drawn.
        QQuickItem* shown = find("stage")->childItems().front();
        ASSERT_NE(shown, old);
        EXPECT_EQ(old->parentItem(), find("exits"));
        EXPECT_EQ(shown->x(), c.moves ? find("stage")->width() : 0);
        // The new page starts transparent in both cases: reduced motion drops the sideways move
        // and keeps the fade.
        EXPECT_EQ(shown->opacity(), 0);
        EXPECT_FALSE(old->isEnabled()) << "a leaving page takes no clicks";
        settle();
        EXPECT_EQ(shown->x(), 0);
    }
}

// The welcome window follows the desktop's light or dark preference while it is open, texts with it.
TEST_F(OnboardingViewTest, followsTheDesktopsLightOrDarkPreferenceWhileOpen)
{
    // Both lambdas look the value up at each call. `keep` may leave another page showing, so a
    // title item kept from before could be one that has already gone.
    const auto fill = [&] { return view.rootObject()->property("color").value<QColor>().lightnessF(); };
    const auto title = [&] { return find("title")->property("color").value<QColor>().lightnessF(); };
    // Pictures are saved only when this variable names a folder, under names such as
    // `onboarding-dot1-dark.png`. Otherwise `keep` returns at once and the test stays on the first
    // page.
    const QString shots = qEnvironmentVariable("BRIMLET_TEST_SHOTS");
    const auto keep = [&](const QString& scheme) {
        if (shots.isEmpty()) return;
        for (const char* dot : {"dot0", "dot1", "dot2"}) {
            click(find(dot));
            settle();
            view.grabWindow().save(shots + "/onboarding-" + dot + "-" + scheme + ".png");
        }
    };
    EXPECT_LT(fill(), 0.2);
    EXPECT_GT(title(), 0.8);
    keep("dark");
    harness.displayOptions().setPreferLight(true);
    // Read straight after the switch with no wait, so the colour has to change at once and not
    // fade over.
    EXPECT_GT(fill(), 0.85);
    EXPECT_LT(title(), 0.2);
    keep("light");
    harness.displayOptions().setPreferLight(false);
    EXPECT_LT(fill(), 0.2);
}

// Each page's texts fit the window: none wider than its box, cut short, broken inside a word or over another.
TEST_F(OnboardingViewTest, everyPagesTextsFitTheWindow)
{
    QStringList faults;
    for (int index = 0; index < 6; ++index) {
        click(find("dot" + QString::number(index)));
        // The model's index shows that the click arrived; `settle` then waits for the drawing, as
        // a page measured halfway through its move would be in the wrong place.
        ASSERT_TRUE(waitUntil([&] { return model.property("stepIndex").toInt() == index; }));
        settle();
        // Faults are gathered with the page's index in front, as in `3: ...`, so one run reports
        // the faults of all six pages.
        for (const QString& fault : layoutFaults(view.contentItem())) faults << QString::number(index) + ": " + fault;
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
}

// Each page reads in the desktop's dark and light schemes: every text and symbol stands out from what it is drawn
// on.
TEST_F(OnboardingViewTest, everyPageReadsInTheDarkAndTheLightScheme)
{
    QStringList faults;
    // The scheme is switched once and the six pages are then walked in it. The second round begins
    // with page 5 showing, so its first dot changes the page again.
    for (const bool light : {false, true}) {
        harness.displayOptions().setPreferLight(light);
        for (int index = 0; index < 6; ++index) {
            click(find("dot" + QString::number(index)));
            ASSERT_TRUE(waitUntil([&] { return model.property("stepIndex").toInt() == index; }));
            settle();
            for (const QString& fault : contrastFaults(view.contentItem()))
                faults << QString::number(index) + (light ? " light: " : " dark: ") + fault;
        }
    }
    // The index and the scheme are part of the text, so only repeats within one page and scheme
    // fall together; the same fault on two pages stays listed twice.
    faults.removeDuplicates();
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join("\n").toStdString();
}
