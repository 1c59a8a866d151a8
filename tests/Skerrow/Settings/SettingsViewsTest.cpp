/*
 * Drives the real preferences window through the harness and checks what a user would see: loading
 * without warnings, colours in both schemes, text that fits, search, and controls that write
 * preferences. A test opens the window with harness.open, reaches items by object name, acts
 * through the model, key presses, clicks or an emitted signal, and compares item properties with
 * the stores and services the harness holds. Items follow a change through the event loop, so
 * checks on them mostly poll with waitUntil, while stored preferences are read directly. After
 * each test, TearDown turns any view warning still held into a failure.
 */
#include "tests/Skerrow/Settings/SettingsWindowHarness.h"
#include "tests/support/ContrastFaults.h"
#include "tests/support/LayoutFaults.h"
#include "tests/support/ModelServerStub.h"
#include "tests/support/QtTestSupport.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// With statically linked QML modules nothing in the C++ refers to the plugins, so the linker may
// drop them. Each of these lines makes such a reference and registers the plugin at start-up;
// without it the matching QML import fails when the window loads.
Q_IMPORT_QML_PLUGIN(Skerrow_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Skerrow_IslandPlugin)
Q_IMPORT_QML_PLUGIN(Skerrow_HomePlugin)
Q_IMPORT_QML_PLUGIN(Skerrow_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Skerrow_TimerPlugin)
Q_IMPORT_QML_PLUGIN(Skerrow_ClipboardPlugin)

using namespace skerrow;
using namespace skerrow::test;
using Section = PreferencesView::Section;

namespace {

// googletest builds a new fixture object for each TEST_F, so each test starts from a newly built
// harness, and the window has to be opened by the test itself.
class SettingsViewsTest : public testing::Test {
protected:
    void TearDown() override
    {
        // This runs while the harness and its window still exist, since members are destroyed
        // after TearDown. ADD_FAILURE does not stop the loop, so each warning is listed on its
        // own.
        for (const QString& warning : SettingsWindowHarness::viewWarnings()) ADD_FAILURE() << warning.toStdString();
    }

    // Searches the whole window, sidebar included. It uses the window pointer without a check, so
    // harness.open must have run first. A null result means no item of that name was found, which
    // some tests expect.
    QQuickItem* find(const QString& name) { return findItem(harness.window().window()->contentItem(), name); }

    SettingsWindowHarness harness;
};

}  // namespace

TEST_F(SettingsViewsTest, everyPageLoadsWithoutAWarning)
{
    QQuickView& view = harness.open();
    EXPECT_EQ(view.title(), "Preferências");
    EXPECT_EQ(view.size(), QSize(760, 520));
    EXPECT_EQ(view.minimumSize(), QSize(720, 500));
    ASSERT_EQ(view.status(), QQuickView::Ready);
    PreferencesViewModel& model = harness.model();
    for (Section section : PreferencesView::allCases) {
        SCOPED_TRACE(std::string(PreferencesView::rawValue(section)));
        model.pick(section);
        // page() stays null until the new page has reached full opacity, so this wait also covers
        // the fade after pick.
        ASSERT_TRUE(waitUntil([&] { return harness.page() != nullptr; }));
        EXPECT_EQ(harness.page()->property("status").toInt(), 1) << "the Loader is ready";
        EXPECT_EQ(find("pageTitle")->property("text").toString(), model.pageTitle());
        EXPECT_EQ(find("preview")->isVisible(), model.previewShown());
        // Read inside the loop, so that a warning is reported under the section named by
        // SCOPED_TRACE and not only at the end of the test.
        const QStringList warnings = SettingsWindowHarness::viewWarnings();
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
    }
    // A page that is being left remains a child of pageHost for a while beside its successor.
    // Falling back to one child shows that the pages picked in the loop were removed and did not
    // pile up.
    ASSERT_TRUE(waitUntil([&] { return find("pageHost")->childItems().size() == 1; })) << "pages that left are gone";
}

// The window follows the desktop's light or dark preference while it is open; the island's preview in it stays
// black. Where BRIMLET_TEST_SHOTS names a folder, every page is kept in both schemes.
TEST_F(SettingsViewsTest, theWindowFollowsTheDesktopsLightOrDarkPreferenceWhileOpen)
{
    QQuickView& view = harness.open("tabs");
    // fx and fy are fractions of the item's size: 0.5 and 0.95 give a point in the middle of its
    // width, close to its lower edge. Each call grabs a new frame, so polling it follows a colour
    // change as it happens. The scene point is used directly as an image pixel, which assumes a
    // device pixel ratio of 1.
    const auto lightness = [&](const char* name, double fx, double fy) {
        QQuickItem* item = find(name);
        const QPointF point = item->mapToScene(QPointF(item->width() * fx, item->height() * fy));
        return view.grabWindow().pixelColor(point.toPoint()).lightnessF();
    };
    const QString shots = qEnvironmentVariable("BRIMLET_TEST_SHOTS");
    // Does nothing unless the folder is set. The ASSERTs inside leave this lambda, not the test
    // around it.
    const auto keepEveryPage = [&](const QString& scheme) {
        if (shots.isEmpty()) return;
        for (Section section : PreferencesView::allCases) {
            harness.model().pick(section);
            ASSERT_TRUE(waitUntil([&] { return harness.page() != nullptr; }));
            view.grabWindow().save(shots + "/settings-" +
                                   QString::fromStdString(std::string(PreferencesView::rawValue(section))) + "-" +
                                   scheme + ".png");
        }
        // The checks after this call read the title and the preview, so the window goes back to
        // the page it was opened on.
        harness.model().pick(Section::tabs);
        ASSERT_TRUE(waitUntil([&] { return harness.page() != nullptr; }));
    };
    EXPECT_LT(lightness("sidebar", 0.5, 0.95), 0.2);
    EXPECT_LT(lightness("detail", 0.5, 0.98), 0.2);
    keepEveryPage("dark");

    // The window is already open here, so the new colours have to arrive through the change
    // itself. The first check polls for them, and those after it read the window once it has
    // turned light.
    harness.displayOptions().setPreferLight(true);
    EXPECT_TRUE(waitUntil([&] { return lightness("detail", 0.5, 0.98) > 0.85; }));
    EXPECT_GT(lightness("sidebar", 0.5, 0.95), 0.8);
    EXPECT_LT(find("pageTitle")->property("color").value<QColor>().lightnessF(), 0.2) << "dark text on it";
    ASSERT_TRUE(find("preview")->isVisible());
    EXPECT_LT(lightness("preview", 0.5, 0.6), 0.2) << "the island keeps its black";
    keepEveryPage("light");

    harness.displayOptions().setPreferLight(false);
    EXPECT_TRUE(waitUntil([&] { return lightness("detail", 0.5, 0.98) < 0.2; }));
}

// Each page's texts fit the window at its first size, and at its smallest: none wider than its box, cut short,
// broken inside a word or drawn over another text or a control.
TEST_F(SettingsViewsTest, everyPagesTextsFitTheWindow)
{
    QQuickView& view = harness.open();
    QStringList faults;
    for (const QSize size : {QSize(760, 520), QSize(720, 500)}) {
        view.resize(size);
        for (Section section : PreferencesView::allCases) {
            // The prefix names page and width, as in "timer at 760: ", so the same fault at 760
            // and at 720 stays as two entries. removeDuplicates then merges just the repeats
            // within one page at one width.
            const QString where = QString::fromStdString(std::string(PreferencesView::rawValue(section))) +
                                  QStringLiteral(" at %1: ").arg(size.width());
            harness.model().pick(section);
            // The root item takes the new width some time after resize, so measuring waits for
            // both the page and the width. Otherwise the faults of the old size could be filed
            // under the new one.
            ASSERT_TRUE(
                waitUntil([&] { return harness.page() != nullptr && view.rootObject()->width() == size.width(); }));
            // Faults are gathered over the pages and sizes and judged once at the end, so a single
            // run gives the full list.
            for (const QString& fault : layoutFaults(view.contentItem())) faults << where + fault;
        }
    }
    faults.removeDuplicates();
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join("\n").toStdString();
}

// Each page reads in the desktop's dark and light schemes: every text and symbol stands out from what it is drawn
// on, and every field and drop-down from what is around it.
TEST_F(SettingsViewsTest, everyPageReadsInTheDarkAndTheLightScheme)
{
    // With reduced motion a new page only fades and does not slide, which leaves less to settle
    // before the colours are measured.
    harness.displayOptions().setReduceMotion(true);
    QQuickView& view = harness.open();
    // Tall enough for every row of the sidebar to show.
    view.resize(760, 900);
    QStringList faults;
    for (const bool light : {false, true}) {
        harness.displayOptions().setPreferLight(light);
        for (Section section : PreferencesView::allCases) {
            const QString where = QString::fromStdString(std::string(PreferencesView::rawValue(section))) +
                                  (light ? " light: " : " dark: ");
            harness.model().pick(section);
            // Contrast is read from what is drawn, so the page must be at rest: in its final
            // place, fully opaque, and with the previous page gone. A half-faded page, or an old
            // one still showing beneath it, would give mixed colours.
            ASSERT_TRUE(waitUntil([&] {
                QQuickItem* page = harness.page();
                return page && page->y() == 0 && page->opacity() == 1 && find("pageHost")->childItems().size() == 1;
            })) << where.toStdString();
            for (const QString& fault : contrastFaults(view.contentItem())) faults << where + fault;
        }
    }
    faults.removeDuplicates();
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join("\n").toStdString();
}

// Closing hides the view and does not destroy it, so the reference taken at the start stays good
// and a second open gives the same object, with the search and the section as they were.
TEST_F(SettingsViewsTest, theWindowIsOnlyHiddenAndKeepsItsSectionAndSearch)
{
    QQuickView& view = harness.open();
    SettingsWindow& window = harness.window();
    // The search is typed without the accent and still leads to the timer page, so setting a query
    // also moves the section.
    harness.model().setQuery("cronometro");
    EXPECT_EQ(harness.model().section(), "timer");
    view.close();
    ASSERT_TRUE(waitUntil([&] { return !view.isVisible(); }));
    window.open();
    EXPECT_EQ(window.window(), &view);
    EXPECT_TRUE(view.isVisible());
    EXPECT_EQ(harness.model().query(), "cronometro");
    EXPECT_EQ(harness.model().section(), "timer");

    window.openSection("agents");
    EXPECT_EQ(harness.model().section(), "agents") << "an open window takes the wish at once";
    view.close();
    ASSERT_TRUE(waitUntil([&] { return !view.isVisible(); }));
    // A section name the window does not know is ignored: "agents", chosen before the window was
    // closed, stays.
    window.openSection("nonsense");
    EXPECT_EQ(harness.model().section(), "agents");
}

TEST_F(SettingsViewsTest, typingInTheSearchFieldChoosesThePage)
{
    QQuickView& view = harness.open();
    QQuickItem* search = find("search");
    ASSERT_TRUE(search);
    // Key events sent to the window go to the item with active focus, so the field needs it before
    // any key is typed.
    search->forceActiveFocus();
    // Typed in capitals on purpose: the query keeps them as typed, and the match still finds the
    // "now" page.
    for (char key : std::string("FONES")) QTest::keyClick(&view, key);
    EXPECT_EQ(harness.model().query(), "FONES");
    EXPECT_EQ(harness.model().section(), "now");
    // Sidebar rows are named "section-" plus the section, and a row that does not match is absent,
    // not just hidden. That is why find is compared with null here.
    ASSERT_TRUE(waitUntil([&] { return find("section-now") != nullptr; }));
    EXPECT_EQ(find("section-general"), nullptr) << "the sidebar lists only what matches";
    EXPECT_FALSE(find("nothingFound")->isVisible());

    // No match: the sidebar says so rather than going blank, and the page stays.
    for (char key : std::string("XYZ")) QTest::keyClick(&view, key);
    // The keys were added to the text already there, so the query is now "FONESXYZ" and the "now"
    // row goes too.
    ASSERT_TRUE(waitUntil([&] { return find("section-now") == nullptr; }));
    EXPECT_TRUE(find("nothingFound")->isVisible());
    EXPECT_EQ(find("nothingFound")->property("text").toString(), "Nada encontrado");
    EXPECT_EQ(harness.model().section(), "now");
}

TEST_F(SettingsViewsTest, theTabsPageSwitchAndPickerWriteThePreferences)
{
    harness.open("tabs");
    Preferences& preferences = harness.preferences();
    // Turning one tab off writes two preferences: the hidden tab, and the complete order of tabs,
    // in which the hidden one keeps its place.
    click(findItem(harness.page(), "switch-tray"));
    EXPECT_EQ(preferences.string("hiddenTabs"), "tray");
    EXPECT_EQ(preferences.string("tabOrder"), "home,tray,clipboard,sessions,usage,timer,shortcuts");
    // The switch is looked up again on each poll, so the check does not depend on the same item
    // surviving the change.
    ASSERT_TRUE(waitUntil([&] { return !findItem(harness.page(), "switch-tray")->property("checked").toBool(); }));

    QQuickItem* picker = findItem(harness.page(), "openTab");
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->property("currentIndex").toInt(), 0);
    // Written straight to the store, past the picker, to show that the open page follows a
    // preference changed elsewhere: from index 0 to 1.
    preferences.set("openTabPreference", "lastUsed");
    ASSERT_TRUE(waitUntil([&] { return picker->property("currentIndex").toInt() == 1; }));
    preferences.set("openTabPreference", "sideways");
    ASSERT_TRUE(waitUntil([&] { return picker->property("currentIndex").toInt() == -1; }))
        << "a stored value that is no choice shows none";
}

TEST_F(SettingsViewsTest, theGeneralPageTellsOfAHiddenIslandAndItsButtonBringsItBack)
{
    IslandHideState& hide = harness.hideState();
    int shows = 0;
    // The button just calls onShow; the section goes once the state is published as not hidden.
    // The handler therefore publishes that itself, and counts its calls so that one click can be
    // shown to ask once.
    hide.onShow = [&] {
        ++shows;
        hide.publish(false, std::nullopt);
    };
    harness.open("general");
    QQuickItem* section = findItem(harness.page(), "hiddenIsland");
    ASSERT_TRUE(section);
    EXPECT_FALSE(section->isVisible());
    hide.publish(true, std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return section->isVisible(); }));
    // value(0) gives null for an empty list where an index would be out of range.
    EXPECT_EQ(section->parentItem()->childItems().value(0), section) << "first on the page";
    click(findItem(section, "showIsland"));
    EXPECT_EQ(shows, 1);
    ASSERT_TRUE(waitUntil([&] { return !section->isVisible(); })) << "gone with the hide";
}

TEST_F(SettingsViewsTest, theGeneralPagePointsTheAssistantAtAServerTestsItAndPicksItsModel)
{
    ModelServerStub stub(ModelDialect::ollama);
    stub.models = {"qwen2.5:3b", "llama3.2:latest"};
    ASSERT_TRUE(stub.start());
    QQuickView& view = harness.open("general");
    QQuickItem* field = findItem(findItem(harness.page(), "field-modelServer"), "field");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->property("text").toString(), "http://127.0.0.1:11434");
    // The text is set without pressing Return. The click on the test button is then enough to
    // store the address and to ask the server, as the preference checked below shows.
    field->setProperty("text", QString::fromStdString(stub.address()));
    click(findItem(harness.page(), "test-modelServer"));
    QQuickItem* report = findItem(harness.page(), "report-modelServer");
    const QString answered = QString("Ollama 0.5.7 respondeu em 127.0.0.1:%1, com 2 modelos. Vai usar qwen2.5:3b, o "
                                     "primeiro da lista.")
                                 .arg(stub.port());
    ASSERT_TRUE(waitUntil([&] { return report->property("text").toString() == answered; }))
        << report->property("text").toString().toStdString();
    EXPECT_EQ(harness.preferences().string("assistantServer"), stub.address());
    EXPECT_EQ(harness.modelServer().state(), TextAssist::ModelState::available);

    QQuickItem* picker = findItem(harness.page(), "picker-modelServer");
    EXPECT_EQ(picker->property("currentIndex").toInt(), 0);
    // Emits the signal a user's choice would, without opening the list. With no model stored the
    // picker is at 0, the automatic choice; the server's models follow, so 2 is the second of
    // them, "llama3.2:latest".
    QMetaObject::invokeMethod(picker, "activated", Q_ARG(int, 2));
    EXPECT_EQ(harness.preferences().string("assistantModel"), "llama3.2:latest");
    // Emitting the signal does not itself move the index, so reaching 2 shows that the choice went
    // into the preference and came back from there.
    ASSERT_TRUE(waitUntil([&] { return picker->property("currentIndex").toInt() == 2; }));
    const QString chosen =
        QString("Ollama 0.5.7 respondeu em 127.0.0.1:%1, com 2 modelos. Vai usar llama3.2:latest.").arg(stub.port());
    ASSERT_TRUE(waitUntil([&] { return report->property("text").toString() == chosen; }))
        << "the report still says " << report->property("text").toString().toStdString();
    EXPECT_FALSE(findItem(harness.page(), "switch-modelServerRemote")->isVisible());

    // An address that is no loopback one is refused until the switch that says the texts leave is on. Linux
    // takes 0.0.0.0 to this very machine, so the refusal is seen without any traffic off it.
    const std::string unspecified = "http://0.0.0.0:" + std::to_string(stub.port());
    field->forceActiveFocus();
    field->setProperty("text", QString::fromStdString(unspecified));
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(harness.preferences().string("assistantServer"), unspecified);
    QQuickItem* remote = findItem(harness.page(), "switch-modelServerRemote");
    ASSERT_TRUE(waitUntil([&] { return remote->isVisible(); }));
    // Counted after the new address is stored and before the test button is pressed. An equal
    // count afterwards shows that the refusal came before any request was sent.
    const int asked = static_cast<int>(stub.requests().size());
    click(findItem(harness.page(), "test-modelServer"));
    ASSERT_TRUE(waitUntil([&] { return report->property("text").toString().startsWith("Esse endereço é de outra"); }));
    EXPECT_EQ(harness.modelServer().state(), TextAssist::ModelState::appleIntelligenceOff);
    EXPECT_EQ(static_cast<int>(stub.requests().size()), asked);
    click(remote);
    EXPECT_EQ(harness.preferences().boolean("assistantRemoteServer"), true);
    // No second press of the test button is needed: allowing the remote server is enough for it to
    // be asked again.
    ASSERT_TRUE(waitUntil([&] { return harness.modelServer().state() == TextAssist::ModelState::available; }));
}

TEST_F(SettingsViewsTest, dictationsServerIsSetTestedAndAllowedOffThisComputerOnItsOwn)
{
    ModelServerStub stub(ModelDialect::openAI);
    // Two models are listed but the report below counts one, because for dictation "llama3.2" is
    // left out and "whisper-1" becomes the first of the list.
    stub.models = {"llama3.2", "whisper-1"};
    stub.version = "LocalAI";
    ASSERT_TRUE(stub.start());
    QQuickView& view = harness.open("general");
    QQuickItem* field = findItem(findItem(harness.page(), "field-speechServer"), "field");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->property("text").toString(), "http://127.0.0.1:8000");
    field->setProperty("text", QString::fromStdString(stub.address()));
    click(findItem(harness.page(), "test-speechServer"));
    QQuickItem* report = findItem(harness.page(), "report-speechServer");
    const QString answered =
        QString("Um servidor compatível com OpenAI (LocalAI) respondeu em 127.0.0.1:%1, com 1 modelo. Vai usar "
                "whisper-1, o primeiro da lista.")
            .arg(stub.port());
    ASSERT_TRUE(waitUntil([&] { return report->property("text").toString() == answered; }))
        << report->property("text").toString().toStdString();
    EXPECT_EQ(harness.preferences().string("speechServer"), stub.address());
    // object() gives nullopt for a preference that was never written, so this shows that setting
    // the dictation server left the assistant's address untouched. The remote switch is checked in
    // the same way below.
    EXPECT_EQ(harness.preferences().object("assistantServer"), std::nullopt);

    const std::string unspecified = "http://0.0.0.0:" + std::to_string(stub.port());
    field->forceActiveFocus();
    field->setProperty("text", QString::fromStdString(unspecified));
    QTest::keyClick(&view, Qt::Key_Return);
    QQuickItem* remote = findItem(harness.page(), "switch-speechServerRemote");
    ASSERT_TRUE(waitUntil([&] { return remote->isVisible(); }));
    EXPECT_EQ(remote->property("text"), "Enviar o áudio para fora deste computador");
    EXPECT_FALSE(findItem(harness.page(), "switch-modelServerRemote")->isVisible()) << "the assistant's stays";
    click(remote);
    EXPECT_EQ(harness.preferences().boolean("speechRemoteServer"), true);
    EXPECT_EQ(harness.preferences().object("assistantRemoteServer"), std::nullopt);
    if (const QString folder = qEnvironmentVariable("BRIMLET_TEST_SHOTS"); !folder.isEmpty()) {
        // Scrolls the switch into view first, since grabWindow captures just what the window
        // shows.
        reveal(remote);
        view.grabWindow().save(folder + "/settings-general-dictation.png");
    }
}

TEST_F(SettingsViewsTest, theTimerPagePreviewsTheChosenSoundAndSwitchesTheMeetingStopwatch)
{
    harness.open("timer");
    QQuickItem* picker = findItem(harness.page(), "timerSound");
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->property("currentIndex").toInt(), 0) << "the bell on a fresh install";
    EXPECT_TRUE(harness.played().empty()) << "opening the page plays nothing";
    // Choosing a sound both stores it and plays it once. The harness collects the sound data in a
    // list, so the count of plays can be checked without any audio device.
    QMetaObject::invokeMethod(picker, "activated", Q_ARG(int, 1));
    EXPECT_EQ(harness.preferences().string("timerSoundKind"), "soft");
    ASSERT_EQ(harness.played().size(), 1u);
    ASSERT_TRUE(waitUntil([&] { return picker->property("currentIndex").toInt() == 1; }));

    QQuickItem* stopwatch = findItem(harness.page(), "switch-meetingStopwatch");
    ASSERT_TRUE(stopwatch);
    EXPECT_FALSE(stopwatch->property("checked").toBool());
    click(stopwatch);
    EXPECT_EQ(harness.preferences().boolean("meetingStopwatch"), true);
    EXPECT_EQ(findItem(harness.page(), "switch-timerHaptic"), nullptr) << "no trackpad to vibrate";
}

TEST_F(SettingsViewsTest, aNewPageRisesOrFallsByTheWayTheSidebarWentAndOnlyFadesWithReducedMotion)
{
    harness.open("tabs");
    QQuickItem* host = find("pageHost");
    // The page just made, before its animation has moved it: where it starts from.
    const auto startOffset = [&] { return findItem(host->childItems().last(), "page")->y(); };
    struct Step {
        const char* section;
        bool reduced;
        qreal offset;
    };
    // The steps build on each other, starting from "tabs". A section further down the sidebar
    // starts its page 14 below and rises; "general", further up, starts 14 above and falls; with
    // reduced motion the offset is 0 either way.
    const Step steps[] = {
        {"now", false, 14}, {"about", false, 14}, {"general", false, -14}, {"agents", true, 0}, {"tabs", true, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.section);
        harness.displayOptions().setReduceMotion(step.reduced);
        harness.model().pick(QString(step.section));
        // Read directly after pick, with no event handling between them, because the animation
        // would already have moved the page by the time a wait returned.
        EXPECT_EQ(startOffset(), step.offset);
        // The page has to come to rest before the next step, so that each step starts from a
        // settled window.
        ASSERT_TRUE(waitUntil([&] { return harness.page() != nullptr && harness.page()->y() == 0; }));
    }
}
