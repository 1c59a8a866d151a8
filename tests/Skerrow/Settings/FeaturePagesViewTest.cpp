/*
 * Opens pages of the settings window, works their controls through clicks, keys or a picker's
 * signal, and checks both the stored preferences and what the page then shows. Stored values are
 * compared right after the action, while changes on the page are mostly waited for, since the view
 * may follow later. Items are looked up by name inside the current page and have to be looked up
 * again once a page is rebuilt. Each test has its own harness, and warnings from the views fail it
 * at the end.
 */
#include "tests/Skerrow/Settings/SettingsWindowHarness.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <filesystem>

using namespace skerrow;
using namespace skerrow::test;

namespace {

class FeaturePagesViewTest : public testing::Test {
protected:
    // A QML warning does not stop a page from working, so it would pass unseen if it were not
    // turned into a failure here.
    void TearDown() override
    {
        for (const QString& warning : SettingsWindowHarness::viewWarnings()) ADD_FAILURE() << warning.toStdString();
    }

    // A missing item is recorded as a failure and comes back as null. The helpers below use the
    // result at once, so the name has to be on the open page.
    QQuickItem* item(const QString& name)
    {
        QQuickItem* found = findItem(harness.page(), name);
        EXPECT_TRUE(found) << name.toStdString();
        return found;
    }
    // Gives -1 when the stored value is none of the choices.
    int index(const QString& name) { return item(name)->property("currentIndex").toInt(); }
    bool shown(const QString& name) { return item(name)->isVisible(); }
    // Raises the picker's own signal with a position counted from 0, as a choice by the user
    // would, without opening its list.
    void choose(const QString& picker, int at) { QMetaObject::invokeMethod(item(picker), "activated", Q_ARG(int, at)); }

    SettingsWindowHarness harness;
    // Refers into the harness, so it has to be declared after it.
    Preferences& prefs = harness.preferences();
};

}  // namespace

TEST_F(FeaturePagesViewTest, theTrayPageShowsTheDefaultsAndStoresEachChoiceAsItsValue)
{
    harness.open("tray");
    struct Case {
        const char* control;
        int fresh;
    };
    // The position each control shows while nothing is stored.
    const Case fresh[] = {
        {"segments-trayKeepOnQuit", 0}, {"picker-trayLimit", 1},       {"picker-trayMaxAgeDays", 0},
        {"picker-compressFormat", 0},   {"picker-compressQuality", 2}, {"picker-compressMaxSide", 2},
    };
    for (const Case& c : fresh) EXPECT_EQ(index(c.control), c.fresh) << c.control;
    EXPECT_FALSE(item("switch-screenshotsEnabled")->property("checked").toBool());

    // Segment names repeat from control to control, so the search starts inside the one that is
    // meant.
    click(findItem(item("segments-trayKeepOnQuit"), "segment-1"));
    choose("picker-trayLimit", 0);
    choose("picker-trayMaxAgeDays", 1);
    choose("picker-compressFormat", 1);
    choose("picker-compressMaxSide", 3);
    click(item("switch-screenshotsEnabled"));
    // The page stores values and not positions: position 0 of the limit is 10, and position 3 of
    // the largest side is 4096.
    EXPECT_EQ(prefs.object("trayKeepOnQuit"), false);
    EXPECT_EQ(prefs.object("trayLimit"), 10);
    EXPECT_EQ(prefs.object("trayMaxAgeDays"), 1);
    EXPECT_EQ(prefs.object("compressFormat"), "heic");
    EXPECT_EQ(prefs.object("compressMaxSide"), 4096);
    EXPECT_EQ(prefs.object("screenshotsEnabled"), true) << "the Prints module's own switch";

    // A value that none of the choices offers: the picker marks nothing, and showing it does not
    // replace what is stored.
    prefs.set("compressQuality", 85);
    ASSERT_TRUE(waitUntil([&] { return index("picker-compressQuality") == -1; })) << "no choice marked";
    EXPECT_EQ(prefs.object("compressQuality"), 85);
}

TEST_F(FeaturePagesViewTest, theClosedIslandRowsFollowTheBarStyleAndTheGlanceSwitch)
{
    harness.open("closedIsland");
    EXPECT_TRUE(shown("picker-miniNotchSize"));
    EXPECT_TRUE(shown("picker-miniNotchBorder"));
    EXPECT_EQ(index("picker-miniNotchSize"), 1) << "medium";
    // Position 2 takes both rows away; position 1, further down, brings back the border alone.
    choose("picker-noNotchBarStyle", 2);
    EXPECT_EQ(prefs.object("noNotchBarStyle"), "activityOnly");
    ASSERT_TRUE(waitUntil([&] { return !shown("picker-miniNotchSize") && !shown("picker-miniNotchBorder"); }));
    choose("picker-noNotchBarStyle", 1);
    ASSERT_TRUE(waitUntil([&] { return shown("picker-miniNotchBorder") && !shown("picker-miniNotchSize"); }));

    EXPECT_TRUE(shown("glanceGroup"));
    EXPECT_EQ(index("segments-usageGlanceAlert"), 1) << "80 % while nothing is stored";
    // Segments count from 0, so this is the third one, stored as "barras".
    click(findItem(item("segments-usageGlanceStyle"), "segment-2"));
    EXPECT_EQ(prefs.object("usageGlanceStyle"), "barras");
    click(item("switch-usageGlance"));
    EXPECT_EQ(prefs.object("usageGlance"), false);
    ASSERT_TRUE(waitUntil([&] { return !shown("glanceGroup"); }));
    EXPECT_EQ(prefs.object("usageGlanceStyle"), "barras") << "kept while hidden";

    // The preference has three states, unset, "allowed" and "declined", and the switch shows the
    // first and the last alike. Turning it off stores "declined" and does not go back to unset.
    EXPECT_FALSE(item("switch-audioVisualizer")->property("checked").toBool()) << "undecided reads as off";
    click(item("switch-audioVisualizer"));
    EXPECT_EQ(prefs.object("audioVisualizer"), "allowed");
    click(item("switch-audioVisualizer"));
    EXPECT_EQ(prefs.object("audioVisualizer"), "declined");
}

// A column moves its rows at the window's next polish: a click right after rows above hide still lands on its
// target, however late that polish comes.
TEST_F(FeaturePagesViewTest, aClickRightAfterTheRowsAboveHideLandsOnItsTarget)
{
    harness.open("closedIsland");
    // Two rows above go, as a choice of the bar's style takes them away (each row holds its picker in the row of
    // its controls); the rows below move only later.
    for (const char* picker : {"picker-miniNotchSize", "picker-miniNotchBorder"}) {
        item(picker)->parentItem()->parentItem()->setVisible(false);
    }
    // Without a polish still to come the rows would be in their final place, and the click would
    // prove nothing.
    ASSERT_TRUE(QQuickTest::qIsPolishScheduled(harness.window().window())) << "the rows below have not moved yet";
    // The click has to find where the segment will be after the layout, not where it was drawn
    // last.
    click(findItem(item("segments-usageGlanceStyle"), "segment-2"));
    EXPECT_EQ(prefs.object("usageGlanceStyle"), "barras");
}

TEST_F(FeaturePagesViewTest, theAppearancePageShowsThePictureRowOnlyForAPicture)
{
    harness.open("appearance");
    EXPECT_FALSE(item("seasonStatus")->property("text").toString().isEmpty());
    EXPECT_EQ(item("islandBackground")->property("count").toInt(), 2);
    EXPECT_FALSE(shown("imageRow"));
    // The kind of background is stored before any picture is chosen, so the row appears with a
    // title saying there is none.
    choose("islandBackground", 1);
    EXPECT_EQ(prefs.object("islandBackground"), "image");
    ASSERT_TRUE(waitUntil([&] { return shown("imageRow"); }));
    EXPECT_EQ(item("imageRow")->property("title"), "Nenhuma imagem escolhida");
    click(findItem(item("season"), "segment-2"));
    EXPECT_EQ(prefs.object("season.choice"), "christmas");
    ASSERT_TRUE(waitUntil([&] { return shown("switch-season.closedSnow"); })) << "snow with the Christmas look";
}

TEST_F(FeaturePagesViewTest, theInicioPageEditsTheStackAndHidesWhatThisMachineHasNot)
{
    harness.open("now");
    EXPECT_EQ(index("picker-meetingLead"), 2) << "5 min";
    QQuickItem* agents = findItem(item("stack-agents"), "member");
    ASSERT_TRUE(agents);
    // The search finds hidden items too, so the arrow exists here and only its visibility changes.
    EXPECT_FALSE(findItem(item("stack-agents"), "up")->isVisible()) << "no arrows for a non-member";
    click(agents);
    // A new member goes to the end of the stack, after the three that are in it by default.
    EXPECT_EQ(prefs.object("stackMembers"), "music,calendar,timer,agents");
    ASSERT_TRUE(waitUntil([&] { return findItem(item("stack-agents"), "up")->isVisible(); }));
    EXPECT_FALSE(shown("calendars")) << "no calendar access";
    EXPECT_FALSE(shown("battery")) << "no battery here";

    EXPECT_FALSE(shown("city"));
    click(item("switch-weatherEnabled"));
    ASSERT_TRUE(waitUntil([&] { return shown("city"); }));
    QQuickItem* field = findItem(item("city"), "field");
    // Keys sent to the window go to the item that has the focus, so the field needs it before the
    // typing starts.
    field->forceActiveFocus();
    // The spaces around the name are typed on purpose: what is stored further down has none.
    for (char key : std::string("  Recife ")) QTest::keyClick(harness.window().window(), key);
    // The button is enabled while the text differs from the stored city and goes off again once
    // Return has stored it.
    EXPECT_TRUE(item("useCity")->isEnabled());
    QTest::keyClick(harness.window().window(), Qt::Key_Return);
    EXPECT_EQ(prefs.object("weatherCity"), "Recife");
    ASSERT_TRUE(waitUntil([&] { return !item("useCity")->isEnabled(); })) << "the stored city shown again";
}

TEST_F(FeaturePagesViewTest, theInicioPageListsTheReminderListsOnceAllowedAndSwitchesThem)
{
    // Each list is a subfolder with its name in displayname and one file for each reminder. It is
    // written before the page opens, so only the permission stands between the page and the list.
    const std::filesystem::path folder = harness.remindersFolder();
    writeFile(folder / "pessoal" / "displayname", "Pessoal\n");
    writeFile(folder / "pessoal" / "pao.ics", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTODO\r\nUID:pao\r\n"
                                              "SUMMARY:Comprar pão\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
    harness.open("now");
    EXPECT_TRUE(shown("allowReminders"));
    EXPECT_FALSE(shown("switch-remindersShowUndated"));
    click(item("allowReminders"));
    // The list appears only after the permission is given, so its row is waited for before
    // anything on it is read.
    ASSERT_TRUE(waitUntil([&] { return findItem(harness.page(), "reminderList-pessoal"); }));
    EXPECT_FALSE(shown("allowReminders"));
    EXPECT_TRUE(item("reminderList-pessoal")->property("checked").toBool());
    click(item("reminderList-pessoal"));
    // The preference holds the lists left out, by folder name and not by the name shown, so a list
    // that is not in it counts as switched on.
    EXPECT_EQ(prefs.object("reminderExcludedLists"), nlohmann::json::array({"pessoal"}));
    ASSERT_TRUE(waitUntil([&] { return !item("reminderList-pessoal")->property("checked").toBool(); }));

    EXPECT_TRUE(item("switch-remindersShowUndated")->property("checked").toBool());
    click(item("switch-remindersShowUndated"));
    EXPECT_EQ(prefs.object("remindersShowUndated"), false);
}

TEST_F(FeaturePagesViewTest, theSwitchesWithNothingBehindThemHereCannotBeTurnedOn)
{
    harness.open("privacy");
    // Disabled here, and the last check shows that nothing was stored for it by opening the page
    // or by using the other switch.
    EXPECT_FALSE(item("switch-hideInCapture")->isEnabled());
    EXPECT_FALSE(shown("allowedApps"));
    click(item("switch-hideInFullscreen"));
    ASSERT_TRUE(waitUntil([&] { return shown("allowedApps"); }));
    EXPECT_EQ(prefs.object("hideInCapture"), std::nullopt);
}

TEST_F(FeaturePagesViewTest, theGnoteSwitchSaysWhenGnoteIsMissingAndShowsTheLastFailureWhileOn)
{
    // Looked up at each use, because leaving the page and coming back builds a new row.
    const auto row = [&] { return item("row-mirrorToNotes"); };
    harness.open("general");
    EXPECT_TRUE(item("switch-mirrorToNotes")->isEnabled());
    EXPECT_TRUE(row()->property("help").toString().contains("Gnote se perdem"));
    // A stored error alone shows nothing; the row needs the mirror to be on as well.
    prefs.set("mirrorToNotesError", std::string("Não foi possível escrever no Gnote"));
    EXPECT_FALSE(shown("mirrorError")) << "an error of the mirror switched off";
    click(item("switch-mirrorToNotes"));
    EXPECT_EQ(prefs.object("mirrorToNotes"), true);
    ASSERT_TRUE(waitUntil([&] { return shown("mirrorError"); }));
    EXPECT_EQ(item("mirrorError")->property("text"), "Não foi possível escrever no Gnote");

    // Looked for again at the next visit.
    harness.gnoteInstalled = false;
    // Going to another page and back is what makes the page look for Gnote again; changing the
    // flag does not.
    harness.model().pick(QString("tabs"));
    harness.model().pick(QString("general"));
    // The page can be missing for a moment during the change, so it is tested before the search.
    ASSERT_TRUE(waitUntil([&] { return harness.page() && findItem(harness.page(), "row-mirrorToNotes"); }));
    EXPECT_TRUE(row()->property("help").toString().contains("não está instalado"));
    EXPECT_TRUE(item("switch-mirrorToNotes")->isEnabled()) << "still on: it can be turned off";
    click(item("switch-mirrorToNotes"));
    EXPECT_EQ(prefs.object("mirrorToNotes"), false);
    // With Gnote missing, the switch works only in the direction of off: once off, it is locked.
    EXPECT_FALSE(item("switch-mirrorToNotes")->isEnabled()) << "nothing to copy into";
}

TEST_F(FeaturePagesViewTest, theMirrorSwitchShowsTheOppositeOfHidden)
{
    harness.open("mirror");
    EXPECT_TRUE(item("switch-mirrorShown")->property("checked").toBool());
    EXPECT_EQ(index("segments-mirrorCountdownSeconds"), 1) << "3 s";
    EXPECT_EQ(item("photoFolder")->property("help"), "Imagens/Brimlet");
    EXPECT_FALSE(shown("defaultFolder"));
    // The switch says shown and the preference says hidden, so turning it off stores true.
    click(item("switch-mirrorShown"));
    EXPECT_EQ(prefs.object("mirrorHidden"), true);
}

TEST_F(FeaturePagesViewTest, theModulesPageListsTheApplicationsWhoseBadgesShowWhileTheirModuleIsOn)
{
    QQuickView& view = harness.open("modules");
    QQuickItem* block = item("badgeAppsBlock");
    ASSERT_TRUE(block);
    EXPECT_TRUE(block->isVisible());
    EXPECT_TRUE(findItem(block, "app-com.discordapp.Discord")) << "Discord while nothing is chosen";
    EXPECT_TRUE(findItem(block, "addApp")->isVisible());
    // Saves a picture of the block only when the variable names a folder; a normal run skips this.
    if (const QString folder = qEnvironmentVariable("BRIMLET_TEST_SHOTS"); !folder.isEmpty()) {
        reveal(block);
        view.grabWindow().save(folder + "/settings-modules-badge-apps.png");
    }

    // Nothing was stored until now. The first removal stores what is left of the default
    // applications as a list.
    click(findItem(findItem(block, "app-discord"), "remove"));
    EXPECT_EQ(prefs.string("appBadge.apps"), "com.discordapp.Discord,discord_discord");
    // Turning the module off hides the block but keeps it on the page, so the wait asks for an
    // item that exists and is not visible.
    prefs.set("module.appBadge", false);
    // The page draws its groups again on a change of the modules: the block is looked up afresh.
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem* now = findItem(harness.page(), "badgeAppsBlock");
        return now && !now->isVisible();
    }));
}

TEST_F(FeaturePagesViewTest, thePrivacyPageSendsToTheTextAboutOpens)
{
    harness.open("privacy");
    const QString footer = item("permissions")->property("footer").toString();
    EXPECT_TRUE(footer.contains("Detalhes em PRIVACY.md, que vem com o programa: Sobre › Privacidade o abre."))
        << footer.toStdString();

    // The copy the build puts beside the program, where an installed copy finds the one in share/doc/brimlet.
    harness.open("about");
    ASSERT_TRUE(harness.model().pane());
    QString privacy;
    // Each link is a map with a title and the path shown; only the one titled "Privacidade"
    // matters here.
    for (const QVariant& link : harness.model().pane()->property("links").toList()) {
        if (link.toMap().value("title") == "Privacidade") privacy = link.toMap().value("shown").toString();
    }
    ASSERT_FALSE(privacy.isEmpty()) << "About offers the privacy text";
    EXPECT_TRUE(privacy.endsWith("/share/doc/brimlet/PRIVACY.md")) << privacy.toStdString();
    // The path has to lead to a real file, not just end in the right way.
    EXPECT_TRUE(QFileInfo(privacy).isFile());
}

// With nothing on the machine that opens a Markdown file, the desktop's opener gives up: the row says so.
TEST_F(FeaturePagesViewTest, aboutSaysWhenNoProgramOpenedADocument)
{
    const QTemporaryDir folder;
    const std::filesystem::path xdgOpen = folder.filePath("xdg-open").toStdString();
    // Writes a small script in place of the desktop's opener that only ends with the given status.
    // It needs the right to execute, or the search through PATH would pass over it.
    const auto opener = [&](int status) {
        writeFile(xdgOpen, "#!/bin/sh\nexit " + std::to_string(status) + "\n");
        std::filesystem::permissions(xdgOpen, std::filesystem::perms::owner_all);
    };
    opener(3);  // xdg-open's "no method available for opening"
    const QByteArray path = qgetenv("PATH");
    // Put in front, so this folder's xdg-open is found before the system's own.
    qputenv("PATH", folder.path().toUtf8() + ":" + path);
    harness.open("about");
    QQuickItem* row = item("link-Leia-me");
    ASSERT_TRUE(row);
    const QString where = row->property("help").toString();
    ASSERT_TRUE(where.endsWith("README.md"));

    click(findItem(row, "open"));
    // The answer comes only when the opener has ended, so the row is waited for.
    EXPECT_TRUE(waitUntil([&] { return row->property("helpWarns").toBool(); }));
    EXPECT_EQ(row->property("help").toString(),
              "Nenhum programa deste computador abriu o README.md. O arquivo está em " + where + ".");

    // Opened: the row leads where it did.
    opener(0);
    click(findItem(row, "open"));
    EXPECT_TRUE(waitUntil([&] { return !row->property("helpWarns").toBool(); }));
    EXPECT_EQ(row->property("help").toString(), where);
    qputenv("PATH", path);
}
