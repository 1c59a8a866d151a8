/*
 * Checks the models behind the settings pages without loading their pages, over a real preferences
 * file in a temporary home. Most tests follow one pattern: act on a model and read the stored key,
 * or write the key as another writer would and see the model follow. Writes can be read back from
 * the store at once, but the store's change signal is queued, so checks that depend on it wait for
 * a signal or poll. Everything outside the models, such as the scheduler, key grabs, folder
 * picker, link opener and sound player, is replaced by fakes or lambdas that record the call and
 * let the test choose the answer.
 */
#include "Skerrow/Island/IslandHideState.h"
#include "Skerrow/Island/IslandPreviewModel.h"
#include "Skerrow/Keys/HotkeyService.h"
#include "Skerrow/Platform/AppNotifications.h"
#include "Skerrow/Platform/MainScheduler.h"
#include "Skerrow/Platform/PreferencesStore.h"
#include "Skerrow/Settings/AboutPaneModel.h"
#include "Skerrow/Settings/GeneralPaneModel.h"
#include "Skerrow/Settings/HotkeysSectionModel.h"
#include "Skerrow/Settings/ModulesPaneModel.h"
#include "Skerrow/Settings/PreferenceValue.h"
#include "Skerrow/Settings/PreferencesViewModel.h"
#include "Skerrow/Settings/TabsPaneModel.h"
#include "Skerrow/Settings/TimerPaneModel.h"
#include "SkerrowKit/Config/DiagnosticsCollector.h"
#include "SkerrowKit/Config/Support.h"
#include "SkerrowKit/Island/AppModule.h"
#include "SkerrowKit/Island/AppModuleRow.h"
#include "SkerrowKit/Island/HotkeyValidation.h"

#include "tests/support/FakeKeyGrabs.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QClipboard>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>

#include <algorithm>

using namespace skerrow;
using Section = PreferencesView::Section;
namespace fs = std::filesystem;

namespace {

// Gives each test its own home and store, so a key that a test has not written is absent and reads
// as on a fresh install.
class SettingsModelsTest : public testing::Test {
protected:
    /// Waits for the store's queued announcement of the last write.
    void settle()
    {
        // The spy is made after the write and still catches its announcement because that is
        // queued. Call this straight after the write: once the event loop has run in between, the
        // signal is gone and the wait fails after two seconds.
        QSignalSpy spy(&store, &PreferencesStore::changed);
        ASSERT_TRUE(spy.wait(2000) || spy.count() > 0);
    }

    /// Starting at login from that program, with the autostart folder under `home`'s "config".
    std::unique_ptr<LoginItemService> loginItem(const std::string& executable = "")
    {
        // An empty executable, the default, stands for a program whose path is unknown; the login
        // switch is then unavailable. The folder is inside the temporary home, so no test touches
        // the real autostart entries.
        return std::make_unique<LoginItemService>(
            prefs, AutostartEntry((home.path() / "config" / "autostart").string(), executable), executable,
            home.path().string());
    }

    // The order of these members matters: the store needs the home's folder, the reference points
    // into the store, and the settings wrapper is built over it. They are destroyed in reverse, so
    // the folder goes last.
    test::TempHome home;
    PreferencesStore store{(home.configFolder() / "preferences.json").string()};
    Preferences& prefs = store.preferences();
    SettingsPreferences settingsPrefs{store};
};

// Looks a row up by its tab and not by its position, since the tests move the rows. A missing tab
// is recorded as a failure and gives an empty map, so the test continues instead of crashing.
QVariantMap rowOf(const TabsPaneModel& pane, const QString& tab)
{
    for (const QVariant& row : pane.rows()) {
        if (row.toMap().value("tab") == tab) return row.toMap();
    }
    ADD_FAILURE() << "no row " << tab.toStdString();
    return {};
}

}  // namespace

TEST_F(SettingsModelsTest, typingSelectsTheOnlySectionThatMatches)
{
    PreferencesViewModel model(settingsPrefs, nullptr);
    QSignalSpy changes(&model, &PreferencesViewModel::sectionChanged);
    EXPECT_EQ(model.section(), "general");

    model.setQuery("cronometro");
    EXPECT_EQ(model.section(), "timer");
    // The direction belongs to the last change of section: true going from general to timer, false
    // further down when going from mirror back to general.
    EXPECT_TRUE(model.forward());
    EXPECT_EQ(model.pageTitle(), "Timer");

    model.setQuery("claude");
    EXPECT_EQ(model.section(), "timer") << "two sections match: the selection stays";
    // The groups hold their sections as nested lists, so they are flattened to compare the ids in
    // the order the sidebar shows them.
    QStringList listed;
    for (const QVariant& group : model.groups()) {
        for (const QVariant& section : group.toMap().value("sections").toList())
            listed << section.toMap().value("id").toString();
    }
    EXPECT_EQ(listed, (QStringList{"agents", "privacy"}));

    model.setQuery("zzz");
    EXPECT_TRUE(model.groups().isEmpty());
    EXPECT_EQ(model.section(), "timer") << "the page stays while the sidebar is empty";

    model.setQuery("");
    EXPECT_EQ(model.groups().size(), 4);
    model.setQuery("espelho");
    EXPECT_EQ(model.section(), "mirror");
    model.pick("general");
    EXPECT_FALSE(model.forward());
    // Picking general by hand left the query at "espelho", so this sets the text it already has.
    // If it searched again, the lone match would pull the user back to mirror.
    model.setQuery("espelho");
    EXPECT_EQ(model.section(), "general") << "an unchanged text does not search again";
    // The three are general to timer, timer to mirror and mirror to general. The queries that
    // matched two sections, none or all of them added no signal.
    EXPECT_EQ(changes.count(), 3);
}

TEST_F(SettingsModelsTest, eachChangeOfSectionMakesAFreshPageModel)
{
    // The tests that pass a null preview don't look at previewShown(); this one needs a real
    // preview model to see which sections show it.
    IslandPreviewModel preview(store, std::make_shared<MainScheduler>(), {1920, 1080}, [] { return false; });
    PreferencesViewModel model(settingsPrefs, &preview);
    int made = 0;
    // The factory makes a plain object and counts its calls. Only tabs gets one, so every other
    // section in this test has a null page.
    model.setPaneFactory(Section::tabs, [&](QObject* parent) {
        ++made;
        return new QObject(parent);
    });
    EXPECT_EQ(model.pane(), nullptr);
    EXPECT_FALSE(model.previewShown());

    model.pick("tabs");
    // A QPointer turns null when its object is destroyed, so the test can watch the old page go
    // without owning it or reading freed memory.
    QPointer<QObject> first = model.pane();
    ASSERT_TRUE(first);
    EXPECT_TRUE(model.previewShown());
    model.pick("tabs");
    EXPECT_EQ(model.pane(), first) << "the same section keeps its page";

    model.pick("about");
    EXPECT_EQ(model.pane(), nullptr);
    EXPECT_FALSE(model.previewShown());
    EXPECT_TRUE(first) << "kept while its page fades out";
    model.pick("tabs");
    EXPECT_EQ(made, 2);
    EXPECT_NE(model.pane(), first);
    // Qt holds deferred deletions back until an event loop handles them, and none runs here, so
    // they are delivered by hand. Without this the first page would still exist at the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()) << "gone at the next change";

    for (const char* shown : {"now", "tabs", "appearance"}) {
        model.pick(shown);
        EXPECT_TRUE(model.previewShown()) << shown;
    }
    // An unknown id is ignored, so the section stays at the last one picked in the loop above.
    model.pick("bogus");
    EXPECT_EQ(model.section(), "appearance");
}

TEST_F(SettingsModelsTest, everySectionHasItsPageFile)
{
    for (Section section : PreferencesView::allCases) {
        // Cutting three characters turns "qrc:/Skerrow/..." into ":/Skerrow/...", the form in
        // which QFile opens a resource; QFile does not understand the qrc URL itself.
        const QString source = PreferencesViewModel::pageSource(section);
        EXPECT_TRUE(QFile::exists(source.mid(3))) << source.toStdString();
    }
    EXPECT_EQ(PreferencesViewModel::pageSource(Section::closedIsland),
              "qrc:/Skerrow/Settings/qml/ClosedIslandPane.qml");
}

TEST_F(SettingsModelsTest, aWishedSectionIsTakenOnceAndDroppedWhenTheWindowHides)
{
    PreferencesViewModel model(settingsPrefs, nullptr);
    // With no wish pending this changes nothing, so a window opened without one stays on its
    // current section.
    model.takePending();
    EXPECT_EQ(model.section(), "general");
    // A request just notes the wish; the section changes when takePending is called.
    model.request(Section::modules);
    model.takePending();
    EXPECT_EQ(model.section(), "modules");
    model.pick("about");
    model.takePending();
    EXPECT_EQ(model.section(), "about") << "taken at most once";

    model.request(Section::agents);
    // Dropping the wish keeps a section asked for earlier from appearing the next time the window
    // opens.
    model.dropPending();
    model.takePending();
    EXPECT_EQ(model.section(), "about");
}

TEST_F(SettingsModelsTest, preferenceValuesShowTheFallbackForAnotherKindAndWriteTheirOwn)
{
    // Each key's type and fallback come from the table of preference keys.
    struct Case {
        const char* key;
        nlohmann::json stored;
        QVariant shown;
        // Whether the stored value is of the key's own kind, not whether the key exists: "yes"
        // under a Bool key is there in the store and still gives false here, with the fallback
        // shown.
        bool isStored;
    };
    const Case cases[] = {
        {"phonePushEnabled", true, true, true},  // a Bool, false when absent
        {"alertFinished", "yes", true, false},  // a Bool, true when absent
        {"alertMinimumTurn", 45, 45.0, true},  // a number, 10.0 when absent
        {"usageRefreshInterval", 300, 300, true},  // a whole number, 300 when absent
        {"trayLimit", 12.5, 12.5, true},  // a whole number, 30 when absent
        {"openTabPreference", false, "home", false},  // a text, "home" when absent
        {"vpsBridgeHost", "lastUsed", "lastUsed", true},  // a text, empty when absent
    };
    // All values are written before the first one is read, which works because no key appears
    // twice in the table.
    for (const Case& c : cases) prefs.set(c.key, c.stored);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        PreferenceValue value;
        value.setStore(&settingsPrefs);
        value.setKey(c.key);
        EXPECT_EQ(value.value(), c.shown);
        EXPECT_EQ(value.stored(), c.isStored);
    }

    prefs.set("unlisted", true);
    PreferenceValue unlisted;
    unlisted.setStore(&settingsPrefs);
    unlisted.setKey("unlisted");
    // Taken before value() is called, so the warning has to come from giving the model the key and
    // not from reading it.
    EXPECT_EQ(test::takeWarnings(), QStringList{"no preference key \"unlisted\""});
    EXPECT_FALSE(unlisted.value().isValid()) << "a key the table lacks shows nothing";
    unlisted.set(false);
    EXPECT_EQ(prefs.boolean("unlisted"), true) << "and writes nothing";

    PreferenceValue interval;
    interval.setStore(&settingsPrefs);
    interval.setKey("usageRefreshInterval");
    // The position in this list is what the page's control works with: 300 is at index 3, and
    // choosing index 4 writes 900.
    interval.setChoices({0, 60, 120, 300, 900, 1800});
    EXPECT_EQ(interval.index(), 3);
    QSignalSpy changed(&interval, &PreferenceValue::valueChanged);
    interval.choose(4);
    EXPECT_EQ(prefs.object("usageRefreshInterval"), nlohmann::json(900));
    // The equality above can't tell 900 from 900.0, because nlohmann::json compares numbers of
    // different kinds by value. The stored kind has to be asked for separately.
    EXPECT_TRUE(prefs.object("usageRefreshInterval")->is_number_integer()) << "a whole number stays whole";
    ASSERT_TRUE(changed.wait(2000));
    EXPECT_EQ(interval.index(), 4);
    prefs.set("usageRefreshInterval", 45);
    EXPECT_EQ(interval.index(), -1) << "no choice shows no selection";
    // Six choices have the indexes 0 to 5, so 6 is one past the end and the 45 written from
    // outside survives.
    interval.choose(6);
    EXPECT_EQ(prefs.object("usageRefreshInterval"), nlohmann::json(45)) << "no such choice";

    PreferenceValue turn;
    turn.setStore(&settingsPrefs);
    turn.setKey("alertMinimumTurn");
    // An int goes in and a float is stored: the key's kind decides how a number is written, not
    // the type the caller happened to pass.
    turn.set(30);
    EXPECT_TRUE(prefs.object("alertMinimumTurn")->is_number_float());
}

TEST_F(SettingsModelsTest, theTabsPageWritesBothTextsAndFollowsTheModules)
{
    TabsPaneModel pane(store);
    EXPECT_EQ(pane.rows().size(), 7);
    EXPECT_EQ(pane.openChoices(), (QStringList{"home", "lastUsed"}));
    EXPECT_EQ(pane.openTitles(), (QStringList{"Sempre no Início", "Na última aba usada"}));

    // Takes the last of the seven rows to the front. Each move writes the order and the hidden
    // list together, which is why hiddenTabs exists afterwards as an empty text.
    pane.move(6, 0);
    EXPECT_EQ(prefs.string("tabOrder"), "shortcuts,home,tray,clipboard,sessions,usage,timer");
    EXPECT_EQ(prefs.string("hiddenTabs"), "") << "rewritten though nothing was hidden";
    // The target is an offset between rows, counted before the row is taken out. With seven rows,
    // 7 is the end of the list and still valid, while the 9 below is not.
    pane.move(0, 7);
    EXPECT_EQ(prefs.string("tabOrder"), "home,tray,clipboard,sessions,usage,timer,shortcuts");
    pane.move(3, 9);
    pane.move(-1, 0);
    EXPECT_EQ(prefs.string("tabOrder"), "home,tray,clipboard,sessions,usage,timer,shortcuts") << "offsets out of range";

    // Hides six of the seven tabs, which leaves timer as the one that must stay visible.
    for (const char* tab : {"home", "tray", "clipboard", "sessions", "usage", "shortcuts"}) pane.setVisible(tab, false);
    EXPECT_EQ(prefs.string("hiddenTabs"), "home,tray,clipboard,sessions,usage,shortcuts");
    EXPECT_FALSE(rowOf(pane, "timer").value("switchEnabled").toBool()) << "the last visible tab";
    // Normal form drops the unknown name and the repeated one, then appends the missing tabs in
    // their default order: "timer,bogus,timer" becomes timer followed by the other six.
    prefs.set("tabOrder", "timer,bogus,timer");
    pane.setVisible("timer", false);
    EXPECT_EQ(prefs.string("tabOrder"), "timer,home,tray,clipboard,sessions,usage,shortcuts")
        << "refused, and still both written in normal form";
    EXPECT_TRUE(rowOf(pane, "timer").value("on").toBool());
    // With usage back, two tabs are visible, so timer may be hidden again and its switch is
    // enabled.
    pane.setVisible("usage", true);
    EXPECT_TRUE(rowOf(pane, "timer").value("switchEnabled").toBool());

    QSignalSpy rows(&pane, &TabsPaneModel::rowsChanged);
    // The write bypasses the page, so the rows are read after the store's announcement has reached
    // it. The order at this point is timer, home, tray, clipboard, hence index 3 in the last
    // check.
    prefs.set("module.clipboard", false);
    ASSERT_TRUE(rows.wait(2000));
    const QVariantMap clipboard = rowOf(pane, "clipboard");
    EXPECT_TRUE(clipboard.value("unavailable").toBool());
    EXPECT_FALSE(clipboard.value("switchEnabled").toBool());
    EXPECT_EQ(clipboard.value("help"), "Desligada em Módulos.");
    EXPECT_EQ(pane.rows().at(3).toMap().value("tab"), "clipboard") << "it keeps its place";
}

TEST_F(SettingsModelsTest, aboutCopiesAFreshReportAndSaysSoForTwoSeconds)
{
    AppNotifications notifications;
    test::ManualScheduler scheduler;
    std::vector<QUrl> opened;
    // Makes panes that differ only in the app id, from which the name is taken.
    auto makePane = [&](std::string id) {
        return std::make_unique<AboutPaneModel>(
            AboutPaneModel::Context{.defaults = prefs,
                                    .home = home.path().string(),
                                    .notifications = notifications,
                                    .scheduler = scheduler,
                                    .openURL = [&](const QUrl& url, auto) { opened.push_back(url); },
                                    .appID = std::move(id),
                                    .islandState = [&] { return "cwd=" + home.path().string() + "/x"; }});
    };
    const auto about = makePane("com.vardel.brimlet.dev");
    EXPECT_EQ(about->name(), "Brimlet Dev");
    EXPECT_EQ(makePane("com.vardel.brimlet")->name(), "Brimlet");
    // The id has to end in exactly ".dev" to give the development name; a longer last part such as
    // "devx" gives the plain one.
    EXPECT_EQ(makePane("com.vardel.brimlet.devx")->name(), "Brimlet");
    EXPECT_EQ(about->versionLine(),
              QString::fromStdString("Versão " + std::string(DiagnosticsCollector::appVersion()) + " · Linux"));

    // Puts a known other text on the clipboard first, so a copy that did nothing could not pass
    // with a report left there earlier.
    QGuiApplication::clipboard()->setText("antes");
    about->copyDiagnostics();
    const QString copied = QGuiApplication::clipboard()->text();
    // The island state was given the full home path. In the report it is shortened to "~", and the
    // full path must not remain anywhere else in the text either.
    EXPECT_TRUE(copied.contains("cwd=~/x"));
    EXPECT_FALSE(copied.contains(QString::fromStdString(home.path().string())));
    EXPECT_TRUE(about->copied());
    // The first copy is at 0 s and the second at 1.5 s, so the note lasts until 3.5 s: still there
    // at 3.4 s, gone at 3.6 s. If the first countdown were left running, it would clear the note
    // at 2 s.
    scheduler.advance(1.5);
    about->copyDiagnostics();
    scheduler.advance(1.9);
    EXPECT_TRUE(about->copied()) << "a second copy starts the two seconds again";
    scheduler.advance(0.2);
    EXPECT_FALSE(about->copied());

    QSignalSpy onboarding(&notifications, &AppNotifications::showOnboarding);
    about->showOnboarding();
    EXPECT_EQ(onboarding.count(), 1);
}

TEST_F(SettingsModelsTest, aboutOffersOnlyLinksThatLeadSomewhere)
{
    AppNotifications notifications;
    test::ManualScheduler scheduler;
    std::vector<QUrl> opened;
    // Keeps the callback handed to the opener, so the test decides later whether the link was
    // opened, as a real opener answers after the call has returned.
    std::function<void(bool)> end;
    const std::string readme = (home.path() / "README.md").string();
    test::writeFile(readme, "# Brimlet\n");
    AboutPaneModel about({.defaults = prefs,
                          .home = home.path().string(),
                          .notifications = notifications,
                          .scheduler = scheduler,
                          .openURL =
                              [&](const QUrl& url, std::function<void(bool)> ended) {
                                  opened.push_back(url);
                                  end = std::move(ended);
                              },
                          .appID = "com.vardel.brimlet",
                          .document =
                              [&](std::string_view name) {
                                  // One document exists and any other name gives nothing, so the
                                  // page must leave the missing one out of its links.
                                  return name == "README.md" ? std::optional<std::string>(readme) : std::nullopt;
                              }});

    // The website's links, the donation and the updates text name the website only when the build has a real one;
    // a document is offered only when it is there (here the README, not the privacy text).
    const auto website = Support::websiteDomain();
    QStringList titles;
    for (const QVariant& link : about.links()) {
        const QVariantMap row = link.toMap();
        titles << row.value("title").toString();
        EXPECT_FALSE(row.value("url").toString().contains(".example")) << row.value("url").toString().toStdString();
    }
    EXPECT_EQ(titles, website ? QStringList({"Site", "Leia-me", "Relatar problema"}) : QStringList({"Leia-me"}));
    // The website's link comes first when the build has a website, which moves the README from
    // index 0 to index 1.
    const QVariantMap readmeRow = about.links().at(website ? 1 : 0).toMap();
    EXPECT_EQ(readmeRow.value("url"), QUrl::fromLocalFile(QString::fromStdString(readme)).toString());
    EXPECT_EQ(readmeRow.value("shown"), QString::fromStdString(readme));
    EXPECT_EQ(about.offersCoffee(), Support::coffeeURL().has_value());
    EXPECT_EQ(about.updatesHelp().toStdString(),
              website ? "Esta cópia não tem atualização automática. Baixe a versão nova em " + *website + "."
                      : "Esta cópia não tem atualização automática: instale a versão nova do mesmo jeito que instalou "
                        "esta.");

    // Only an offered link opens.
    for (const char* other : {"", "não é endereço", "javascript:alert(1)", "file:///etc/passwd", "https://",
                              "https://brimlet.example/codigo"})
        about.openLink(other);
    // Well-formed addresses are refused as well: a link opens because it is in the page's list,
    // not because of how it looks.
    EXPECT_TRUE(opened.empty());
    about.openLink(readmeRow.value("url").toString());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(QString::fromStdString(readme)));
    EXPECT_TRUE(about.unopened().isEmpty()) << "nothing said until the opener gives up";

    // No program opened it: the pane says which and where it is; the next try starts afresh.
    QSignalSpy told(&about, &AboutPaneModel::unopenedChanged);
    // True means some program took the link, so nothing is announced. The same callback is then
    // called with false to play the other outcome without opening again.
    end(true);
    EXPECT_EQ(told.count(), 0);
    end(false);
    EXPECT_EQ(told.count(), 1);
    EXPECT_EQ(about.unopened(), readmeRow.value("url").toString());
    EXPECT_EQ(about.unopenedText().toStdString(),
              "Nenhum programa deste computador abriu o README.md. O arquivo está em " + readme + ".");
    about.openLink(readmeRow.value("url").toString());
    // The old message is cleared as soon as the link is tried again, before the opener has
    // answered.
    EXPECT_TRUE(about.unopened().isEmpty());

    about.openCoffee();
    // The README was opened twice by now; the donation adds a third entry only in a build that has
    // an address for it.
    EXPECT_EQ(opened.size(), Support::coffeeURL() ? 3u : 2u);
}

// The opener holds its callback longer than the page lives, so the callback must not touch the
// destroyed model. There are no checks: the test passes by reaching its end without a crash.
TEST_F(SettingsModelsTest, aboutsOpenerMayGiveUpAfterThePaneIsGone)
{
    AppNotifications notifications;
    test::ManualScheduler scheduler;
    std::function<void(bool)> end;
    const std::string readme = (home.path() / "README.md").string();
    test::writeFile(readme, "# Brimlet\n");
    auto about = std::make_unique<AboutPaneModel>(AboutPaneModel::Context{
        .defaults = prefs,
        .home = home.path().string(),
        .notifications = notifications,
        .scheduler = scheduler,
        .openURL = [&](const QUrl&, std::function<void(bool)> ended) { end = std::move(ended); },
        .appID = "com.vardel.brimlet",
        .document = [&](std::string_view) { return std::optional<std::string>(readme); }});
    // The document lookup answers for any name, so there is at least one link to open. It has to
    // reach the opener, because calling an empty std::function below would throw.
    about->openLink(about->links().front().toMap().value("url").toString());
    about.reset();
    end(false);  // the page was left meanwhile: nothing to tell
}

namespace {

// Searches every group, as the tests don't care which one a module is in. Unlike rowOf it records
// no failure: a module not on the page gives an empty map, whose values read as empty or false.
QVariantMap moduleRow(const ModulesPaneModel& pane, const QString& module)
{
    for (const QVariant& group : pane.groups()) {
        for (const QVariant& row : group.toMap().value("rows").toList()) {
            if (row.toMap().value("module") == module) return row.toMap();
        }
    }
    return {};
}

}  // namespace

TEST_F(SettingsModelsTest, theModulesPageCountsWritesInBulkAndFollowsEveryChange)
{
    // The counts come from the module table: all of them, those on by default, those no permission holds back.
    const auto count = [](auto keep) { return std::count_if(AppModules::rows.begin(), AppModules::rows.end(), keep); };
    // Cast to a signed type so that it compares with the counts below, which are signed as well,
    // without a sign warning.
    const auto all = static_cast<long>(AppModules::rows.size());
    const auto byDefault = count([](const AppModuleRow& row) { return row.defaultOn; });
    const auto unasked = count([](const AppModuleRow& row) { return !row.needsPermission; });
    const auto tally = [all](long on) { return QStringLiteral("%1 de %2 ligados").arg(on).arg(all); };
    ModulesPaneModel pane(store);
    // Nothing is stored yet, so the tally comes wholly from the defaults in the module table.
    EXPECT_EQ(pane.tally(), tally(byDefault));
    EXPECT_EQ(pane.groups().size(), 4);
    EXPECT_EQ(moduleRow(pane, "clipboard").value("cost"), "Nada em repouso; acorda a cada cópia");
    EXPECT_TRUE(pane.asksFirst("notifications"));
    EXPECT_TRUE(pane.asksFirst("messagesCode"));
    EXPECT_FALSE(pane.asksFirst("clipboard"));

    pane.allOn();
    // Counts the keys that have a value apart from those that are true, because an absent key and
    // a stored false would both look like off.
    long stored = 0, on = 0;
    for (const AppModule module : AppModules::allCases) {
        const auto value = prefs.boolean(AppModules::storageKey(module));
        stored += value.has_value();
        on += value.value_or(false);
    }
    EXPECT_EQ(stored, all) << "every module gets its value";
    EXPECT_EQ(on, byDefault) << "a fresh install changes nothing visible";

    QSignalSpy changes(&pane, &ModulesPaneModel::modulesChanged);
    pane.allOff();
    ASSERT_TRUE(changes.wait(2000));
    EXPECT_EQ(pane.tally(), tally(0));
    // Starting from all off, the bulk switch reaches the modules that need no permission and
    // leaves the rest off. The tally to expect is therefore that of the unasked modules, not the
    // total.
    pane.allOn();
    // The page recounts when the store announces the writes, so the tally is polled instead of
    // read straight after the call.
    ASSERT_TRUE(test::waitUntil([&] { return pane.tally() == tally(unasked); })) << pane.tally().toStdString();
    EXPECT_TRUE(moduleRow(pane, "timer").value("on").toBool());
    EXPECT_FALSE(moduleRow(pane, "notifications").value("on").toBool()) << "never switched on in bulk";
    EXPECT_EQ(moduleRow(pane, "screenshots").value("detail"), "Prints recentes na ilha");
    EXPECT_EQ(moduleRow(pane, "github").value("detail"), "Precisa de Agentes ligado.");

    // An edit from outside shows at once.
    prefs.set("module.notifications", true);
    ASSERT_TRUE(test::waitUntil([&] { return pane.notificationsOn(); }));
    // The access text belongs to a module that is on: it appears here and is empty again once the
    // module is switched off below.
    EXPECT_EQ(pane.notificationAccess(), "Banco de notificações não encontrado ou em formato desconhecido");
    pane.set("notifications", false);
    EXPECT_EQ(prefs.boolean("module.notifications"), false);
    ASSERT_TRUE(test::waitUntil([&] { return pane.notificationAccess().isEmpty(); }));

    // The query filters the groups too: one is left, and those without a matching row are gone.
    pane.setQuery("selo");
    ASSERT_EQ(pane.groups().size(), 1);
    EXPECT_EQ(pane.groups()[0].toMap().value("header"), "Recursos da ilha");
}

TEST_F(SettingsModelsTest, theMirroredAppsAreWrittenFromTheStoredListNotAStaleCopy)
{
    ModulesPaneModel pane(store);
    EXPECT_EQ(pane.mirroredApps().size(), 5);
    // Switching an app off and on again removes it and then appends it, so it ends up last in the
    // stored list.
    pane.setMirrored("com.hnc.Discord", false);
    pane.setMirrored("com.hnc.Discord", true);
    EXPECT_EQ(prefs.object("notifications.apps"),
              (nlohmann::json{"net.whatsapp.WhatsApp", "com.tinyspeck.slackmacgap", "ru.keepcoder.Telegram",
                              "com.microsoft.teams2", "com.hnc.Discord"}));

    // Another writer keeps an app the page does not offer; the page's next switch keeps it too.
    prefs.set("notifications.apps", nlohmann::json{"org.example.Other"});
    // Written at once after the outside change, before the page has heard of it. A switch based on
    // the page's own copy would bring the former apps back and lose the other writer's.
    pane.setMirrored("ru.keepcoder.Telegram", true);
    EXPECT_EQ(prefs.object("notifications.apps"), (nlohmann::json{"org.example.Other", "ru.keepcoder.Telegram"}));
    // The first app is no longer in the stored list, so its row turns off once the announcement
    // reaches the page.
    ASSERT_TRUE(test::waitUntil([&] { return !pane.mirroredApps()[0].toMap().value("on").toBool(); }));

    pane.setMirrorFilter("");
    // The getter returns an optional, so this tells a stored empty text from a missing key, which
    // would not equal "".
    EXPECT_EQ(prefs.string("notifications.filter"), "") << "the empty text is stored too";
    prefs.set("notifications.filter", "urgente");
    ASSERT_TRUE(test::waitUntil([&] { return pane.mirrorFilter() == "urgente"; }));
}

namespace {

/// The section over real grabs in memory, with the island's side of the recording played as the island plays it:
/// every grab let go while recording, and the stored combinations grabbed again after.
struct HotkeysFixture {
    // The connection answers both recording signals during the emit, so the grabs have already
    // changed when a call on the section returns.
    explicit HotkeysFixture(PreferencesStore& store)
        : grabs(std::make_shared<test::FakeKeyGrabs>()), service(grabs), section(store, notifications, &service)
    {
        QObject::connect(&notifications, &AppNotifications::hotkeyRecording, [this, &store](bool recording) {
            posted.push_back(recording);
            // All grabs are let go so that a combination already in use can reach the recorder
            // instead of setting off its action.
            if (recording) return service.apply({}, {});
            std::map<HotkeyAction, std::optional<std::string>> stored;
            for (const HotkeyAction action : HotkeyActions::allCases) {
                // A missing key stays nullopt and an empty text stays empty. The two differ: the
                // first gives the action its factory setting, the second turns it off.
                stored[action] = store.preferences().string(HotkeyActions::storageKey(action));
            }
            const auto table = HotkeyValidation::effective(stored);
            std::set<HotkeyAction> all(HotkeyActions::allCases.begin(), HotkeyActions::allCases.end());
            service.apply(table, all);
        });
    }

    QStringList labels() const
    {
        QStringList labels;
        for (const QVariant& row : section.rows()) labels << row.toMap().value("label").toString();
        return labels;
    }

    // Declared in the order they depend on each other: the service is built on the grabs, and the
    // section on the notifications and the service.
    AppNotifications notifications;
    std::shared_ptr<test::FakeKeyGrabs> grabs;
    HotkeyService service;
    HotkeysSectionModel section;
    // The recording signals in the order they came, true for a start and false for an end. Moving
    // a recording from one row to another adds false and then true.
    std::vector<bool> posted;
};

using Mod = KeyCombo::Modifier;

}  // namespace

TEST_F(SettingsModelsTest, theHotkeysSectionRecordsChecksAndStoresACombination)
{
    HotkeysFixture keys(store);
    // There are twelve actions: the first three have a combination on a fresh install and the
    // other nine are off.
    const QStringList fresh = keys.labels();
    EXPECT_EQ(fresh.mid(0, 3), (QStringList{"Ctrl+Alt+Espaço", "Alt+Y", "Alt+N"}));
    EXPECT_EQ(fresh.mid(3).count("Desligado"), 9);
    EXPECT_EQ(keys.section.rows()[0].toMap().value("menuTitle"), "Voltar ao padrão (Ctrl+Alt+Espaço)");
    EXPECT_EQ(keys.section.rows()[3].toMap().value("menuTitle"), "Ligar (Alt+V)");

    keys.section.start("approve");
    EXPECT_EQ(keys.posted, std::vector<bool>{true});
    EXPECT_TRUE(keys.section.rows()[1].toMap().value("recording").toBool());
    struct Press {
        std::uint32_t code;
        std::set<Mod> modifiers;
        const char* problem;
    };
    // Each press is refused for its own reason: no modifier, Shift alone, a combination the system
    // uses, and one that belongs to another action. Shift alone does not count, because it is part
    // of ordinary typing.
    const Press refused[] = {
        {16, {}, "Use Super, Alt ou Ctrl junto (sem eles, o atalho pegaria o que você digita)."},
        {16, {Mod::shift}, "Use Super, Alt ou Ctrl junto (sem eles, o atalho pegaria o que você digita)."},
        {49, {Mod::command}, "Esse atalho já é do sistema (busca do sistema)."},
        {49, {Mod::control, Mod::option}, "Já usado em \"Abrir e fechar a ilha\"."},
    };
    for (const Press& press : refused) {
        SCOPED_TRACE(press.problem);
        keys.section.keyPressed(press.code, press.modifiers);
        EXPECT_EQ(keys.section.problem(), press.problem);
        EXPECT_EQ(keys.section.recording(), "approve") << "still recording";
    }
    // Asks for the object and not the text, so a value of any kind stored by a refused press would
    // show up.
    EXPECT_FALSE(prefs.object("hotkey.approve")) << "nothing stored after a refusal";

    // The same key as in the first refused press, now with Alt. It is stored as the modifiers
    // followed by the key code, and shown to the user as Alt+Shift+Y.
    keys.section.keyPressed(16, {Mod::option, Mod::shift});
    EXPECT_EQ(prefs.string("hotkey.approve"), "option+shift+16");
    EXPECT_EQ(keys.section.recording(), "");
    EXPECT_EQ(keys.section.problem(), "");
    EXPECT_EQ(keys.posted, (std::vector<bool>{true, false}));
    EXPECT_EQ(keys.labels()[1], "Alt+Shift+Y");
    EXPECT_TRUE(keys.grabs->held.contains("option+shift+16")) << "grabbed again once the recording ended";

    // Escape stores nothing and leaves a refusal on screen; another row's button moves the recording.
    keys.section.start("dictate");
    // A bare key is refused, so dictate is still recording with a message up when the next row
    // starts. That start ends this recording first, which is where the last false and true in the
    // list come from.
    keys.section.keyPressed(9, {});
    keys.section.start("hideIsland");
    EXPECT_EQ(keys.posted, (std::vector<bool>{true, false, true, false, true}));
    // Escape ends the recording even with a modifier held; it is not taken as a combination, so no
    // key is stored for this action.
    keys.section.keyPressed(53, {Mod::option});
    EXPECT_EQ(keys.section.problem(), "") << "a new recording clears the message";
    keys.section.start("hideIsland");
    keys.section.keyPressed(4, {});
    keys.section.keyPressed(53, {});
    EXPECT_FALSE(keys.section.problem().isEmpty()) << "Escape leaves the message";
    EXPECT_FALSE(prefs.object("hotkey.hideIsland"));
    keys.section.stop();
    // Five signals were posted up to the move to hideIsland. Escape with Alt adds a false, the new
    // start a true and the last Escape a false, which makes eight; stop() then has nothing left to
    // end.
    EXPECT_EQ(keys.posted.size(), 8u) << "a stop with nothing recording posts nothing";
}

TEST_F(SettingsModelsTest, theHotkeysMenuTurnsActionsOnAndOffAndAHeldCombinationIsGivenBack)
{
    HotkeysFixture keys(store);
    keys.section.turnOff("toggleIsland");
    // Off is stored as an empty text, since removing the key would bring the factory combination
    // back.
    EXPECT_EQ(prefs.string("hotkey.toggleIsland"), "");
    EXPECT_EQ(keys.labels()[0], "Desligado");
    keys.section.useDefault("toggleIsland");
    EXPECT_FALSE(prefs.object("hotkey.toggleIsland")) << "the factory combination is the missing key";
    EXPECT_EQ(keys.labels()[0], "Ctrl+Alt+Espaço");

    // Gives another action the combination that dictate has as its default, so turning dictate on
    // must be refused as a duplicate.
    prefs.set("hotkey.tabHome", "option+9");
    keys.section.useDefault("dictate");
    EXPECT_EQ(keys.section.problem(), "Já usado em \"Abrir a aba Início\".");
    EXPECT_FALSE(prefs.object("hotkey.dictate"));
    keys.section.useDefault("tabTray");
    // For this action the default is written out in full, while for toggleIsland above going back
    // to the default meant removing the key.
    EXPECT_EQ(prefs.string("hotkey.tabTray"), "option+command+19");
    EXPECT_EQ(keys.section.problem(), "");

    // Another program holds Ctrl+Alt+B: the recording ends, and the action keeps what it had.
    keys.grabs->heldByOthers.insert("control+option+11");
    keys.section.start("toggleIsland");
    // The combination passes the section's own checks, and its clash is found when it is grabbed.
    // Unlike a refused press in the test above, this ends the recording, and nothing is stored.
    keys.section.keyPressed(11, {Mod::control, Mod::option});
    EXPECT_FALSE(prefs.object("hotkey.toggleIsland"));
    EXPECT_EQ(keys.section.problem(), "Já usado em \"outro programa\".");
    EXPECT_EQ(keys.section.recording(), "");
    EXPECT_EQ(keys.labels()[0], "Ctrl+Alt+Espaço");
    EXPECT_EQ(test::takeWarnings().size(), 1) << "the refused grab is logged";
}

TEST_F(SettingsModelsTest, theGeneralPageReadsAndWritesWhatIsNoPlainPreference)
{
    AppNotifications notifications;
    std::optional<std::string> startedIn;
    // Keeps the picker's callback, so the test can look at the state between opening the picker
    // and choosing a folder.
    std::function<void(std::optional<std::string>)> chosen;
    const std::string executable = (home.path() / "bin" / "brimlet").string();
    const auto login = loginItem(executable);
    GeneralPaneModel pane({.store = store,
                           .notifications = notifications,
                           .loginItem = *login,
                           .chooseFolder =
                               [&](const std::optional<std::string>& start, auto done) {
                                   startedIn = start;
                                   chosen = std::move(done);
                               },
                           .quit = {}});
    EXPECT_EQ(pane.touchIndex(), 0);
    prefs.set("touch.mode", "sideways");
    // An unknown text shows as index 0 without being rewritten; choosing index 0 then stores
    // "automatic" explicitly.
    EXPECT_EQ(pane.touchIndex(), 0) << "anything else reads as automatic";
    pane.chooseTouch(0);
    EXPECT_EQ(prefs.string("touch.mode"), "automatic");
    pane.chooseTouch(2);
    EXPECT_EQ(prefs.string("touch.mode"), "off");

    EXPECT_EQ(pane.closeDelayTitles(), (QStringList{"0,1 s", "0,2 s", "0,3 s", "0,5 s", "1,0 s", "2,0 s"}));
    EXPECT_EQ(pane.openDelayTitles(), (QStringList{"Na hora", "90 ms", "200 ms", "400 ms", "800 ms"}));

    EXPECT_EQ(pane.screenModeIndex(), 0);
    prefs.set("screenName", "HDMI-1");
    // No mode is stored at this point, just a name. An explicit mode wins over it afterwards, and
    // the name is kept for a later return to a chosen screen.
    EXPECT_EQ(pane.screenModeIndex(), 2) << "a stored name alone reads as chosen";
    pane.chooseScreenMode(1);
    EXPECT_EQ(prefs.string("screenMode"), "main");
    EXPECT_EQ(prefs.string("screenName"), "HDMI-1") << "the name stays";
    EXPECT_EQ(pane.screenTitles().value(0), "Automático");
    EXPECT_EQ(pane.screenChoices().value(0), "");

    const fs::path entry = home.path() / "config" / "autostart" / "brimlet.desktop";
    EXPECT_TRUE(pane.loginAvailable());
    EXPECT_FALSE(pane.loginOn());
    EXPECT_EQ(pane.loginHelp(), "Abre o Brimlet ao entrar na sessão.");
    // Switching on writes the desktop entry and also records the wish in the preferences. The path
    // is quoted in the entry, which keeps a folder name with spaces in one piece.
    pane.setLogin(true);
    ASSERT_TRUE(fs::exists(entry));
    EXPECT_NE(test::readFile(entry).find("Exec=\"" + executable + "\""), std::string::npos);
    EXPECT_TRUE(pane.loginOn());
    EXPECT_EQ(prefs.boolean("loginItem.wanted"), true);
    pane.setLogin(false);
    EXPECT_FALSE(fs::exists(entry));
    EXPECT_FALSE(pane.loginOn());

    EXPECT_FALSE(pane.downloadsChosen());
    EXPECT_FALSE(pane.downloadsShown().isEmpty());
    pane.chooseDownloads();
    ASSERT_TRUE(chosen);
    // The picker has been opened but not answered, so the preference is still unset and the start
    // folder is the default one.
    EXPECT_EQ(startedIn, pane.downloadsFolder()) << "the picker starts in the folder in use";
    chosen((home.path() / "Baixados").string());
    EXPECT_EQ(prefs.string("downloadsFolder"), (home.path() / "Baixados").string()) << "a plain path";
    EXPECT_EQ(pane.downloadsShown(), "Baixados");
    EXPECT_TRUE(pane.downloadsChosen());
    pane.defaultDownloads();
    // The default is stored as an empty text and not by removing the key; the page treats it as no
    // folder chosen.
    EXPECT_EQ(prefs.string("downloadsFolder"), "");
    EXPECT_FALSE(pane.downloadsChosen());

    QSignalSpy firstOpen(&notifications, &AppNotifications::showFirstOpen);
    pane.showFirstOpen();
    EXPECT_EQ(firstOpen.count(), 1);
    EXPECT_FALSE(pane.canUndo()) << "no sync, no undo";
}

TEST_F(SettingsModelsTest, aLoginProgramOfUnknownPathLeavesTheSwitchDisabled)
{
    AppNotifications notifications;
    // Called without an executable, so there is no program an autostart entry could start.
    const auto login = loginItem();
    GeneralPaneModel pane({.store = store, .notifications = notifications, .loginItem = *login});
    EXPECT_FALSE(pane.loginAvailable());
    EXPECT_EQ(pane.loginHelp(), "O sistema não permitiu configurar o início automático agora.");
}

TEST_F(SettingsModelsTest, theGeneralPageFollowsTheIslandsHideAndAsksTheShellToShowIt)
{
    AppNotifications notifications;
    IslandHideState hide;
    int shows = 0;
    // Plays the shell's part: it counts the request and publishes the shown state before
    // returning, so the pane can be checked right after showIsland().
    hide.onShow = [&] {
        ++shows;
        hide.publish(false, std::nullopt);
    };
    const auto login = loginItem();
    GeneralPaneModel pane({.store = store, .notifications = notifications, .loginItem = *login, .hideState = &hide});
    QSignalSpy changed(&pane, &GeneralPaneModel::hideChanged);
    EXPECT_FALSE(pane.islandHidden());

    // Built from local time and turned into seconds since the epoch, so that it reads 15:30 again
    // when formatted locally, whatever time zone the machine is in.
    const QDateTime halfPastThree(QDate(2027, 3, 4), QTime(15, 30));
    const Date until{double(halfPastThree.toSecsSinceEpoch())};
    struct Case {
        bool hidden;
        std::optional<Date> until;
        QString help;
    };
    const Case cases[] = {
        {true, std::nullopt, "Fica escondida até você mostrar."},
        // In the app's language whatever the process's: under "C" the time read "15:30:00".
        {true, until, "Volta às 15:30."},
        {false, std::nullopt, "Fica escondida até você mostrar."},
    };
    for (const Case& c : cases) {
        hide.publish(c.hidden, c.until);
        EXPECT_EQ(pane.islandHidden(), c.hidden);
        EXPECT_EQ(pane.hiddenHelp(), c.help);
    }
    // Each of the three publishes changed something: hidden, then hidden with an end, then shown.
    EXPECT_EQ(changed.count(), 3);
    // The state is already shown, and an end means nothing without a hide, so this counts as the
    // same state and no signal is sent.
    hide.publish(false, until);
    EXPECT_EQ(changed.count(), 3) << "a shown island has no end";

    hide.publish(true, std::nullopt);
    pane.showIsland();
    EXPECT_EQ(shows, 1);
    EXPECT_FALSE(pane.islandHidden());

    // The state object is still there but nobody answers the request, so the island must stay
    // hidden rather than the page pretending it was shown.
    hide.onShow = nullptr;
    hide.publish(true, std::nullopt);
    pane.showIsland();
    EXPECT_TRUE(pane.islandHidden()) << "no shell, nothing to ask";
    // Built without a hide state at all: it reads as shown, and asking it to show the island must
    // do nothing instead of reaching through a null pointer.
    GeneralPaneModel alone({.store = store, .notifications = notifications, .loginItem = *login});
    EXPECT_FALSE(alone.islandHidden());
    alone.showIsland();
}

TEST_F(SettingsModelsTest, theTimerPageShowsTheSoundTheTimerPlaysAndPlaysEachNewChoiceOnce)
{
    struct Case {
        const char* name;
        // Writes the keys of this case. It runs before the pane is made, so the case checks what a
        // newly opened page reads.
        std::function<void()> store;
        // The index in the list of sounds: 0 is the bell, 1 the soft one, 2 none. -1 means nothing
        // is selected, for a stored name that is not in the list.
        int shown;
    };
    const Case cases[] = {
        {"fresh", [] {}, 0},
        {"older switch off", [&] { prefs.set("timerSound", false); }, 2},
        {"older switch of another kind", [&] { prefs.set("timerSound", "nao"); }, 0},
        {"a choice beats the older switch",
         [&] {
             prefs.set("timerSound", false);
             prefs.set("timerSoundKind", "soft");
         },
         1},
        {"no choice of ours", [&] { prefs.set("timerSoundKind", "gong"); }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both keys are cleared first, because the cases share one store and the order of the
        // table would otherwise affect the result.
        prefs.remove("timerSound");
        prefs.remove("timerSoundKind");
        c.store();
        // No player is given, which is enough here because the loop just reads the selection and
        // chooses nothing.
        TimerPaneModel pane({.store = store, .playSound = {}});
        EXPECT_EQ(pane.soundIndex(), c.shown);
    }

    prefs.remove("timerSound");
    prefs.remove("timerSoundKind");
    std::vector<std::vector<std::uint8_t>> played;
    TimerPaneModel pane({.store = store, .playSound = [&](std::vector<std::uint8_t> wav) { played.push_back(wav); }});
    EXPECT_EQ(pane.soundTitles(), (QStringList{"Sino", "Suave", "Nenhum"}));
    EXPECT_TRUE(played.empty()) << "opening the page plays nothing";
    pane.chooseSound(1);
    EXPECT_EQ(prefs.string("timerSoundKind"), "soft");
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played.back(), TimerSounds::wavData(TimerSound::soft));
    pane.chooseSound(1);
    // The sound plays on a change of choice, so choosing soft a second time leaves the count at
    // one.
    EXPECT_EQ(played.size(), 1u) << "the same choice again is no change";
    pane.chooseSound(2);
    EXPECT_EQ(prefs.string("timerSoundKind"), "none");
    EXPECT_EQ(played.size(), 1u) << "none plays nothing";
    pane.chooseSound(0);
    EXPECT_EQ(prefs.string("timerSoundKind"), "bell");
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played.back(), TimerSounds::wavData(TimerSound::bell));
    // Three sounds have the indexes 0 to 2. An index past them is ignored, so the bell chosen
    // before stays stored.
    pane.chooseSound(7);
    EXPECT_EQ(prefs.string("timerSoundKind"), "bell");
    QSignalSpy changed(&pane, &TimerPaneModel::soundChanged);
    prefs.set("timerSoundKind", "soft");
    settle();
    // At least one signal is asked for and not exactly one, since announcements of the earlier
    // choices may still be queued when the spy is made.
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(pane.soundIndex(), 1) << "a value written elsewhere shows at once";
}
