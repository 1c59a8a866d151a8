#include "Skerrow/Island/IslandPreviewModel.h"
#include "Skerrow/Platform/AppNotifications.h"
#include "Skerrow/Platform/MainScheduler.h"
#include "Skerrow/Platform/PreferencesStore.h"
#include "Skerrow/Settings/AboutPaneModel.h"
#include "Skerrow/Settings/PreferenceValue.h"
#include "Skerrow/Settings/PreferencesViewModel.h"
#include "Skerrow/Settings/TabsPaneModel.h"
#include "SkerrowKit/Config/DiagnosticsCollector.h"
#include "SkerrowKit/Config/Support.h"

#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>

using namespace skerrow;
using Section = PreferencesView::Section;

namespace {

class SettingsModelsTest : public testing::Test {
protected:
    /// Waits for the store's queued announcement of the last write.
    void settle()
    {
        QSignalSpy spy(&store, &PreferencesStore::changed);
        ASSERT_TRUE(spy.wait(2000) || spy.count() > 0);
    }

    test::TempHome home;
    PreferencesStore store{(home.configFolder() / "preferences.json").string()};
    Preferences& prefs = store.preferences();
    SettingsPreferences settingsPrefs{store};
};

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
    EXPECT_TRUE(model.forward());
    EXPECT_EQ(model.pageTitle(), "Timer");

    model.setQuery("claude");
    EXPECT_EQ(model.section(), "timer") << "two sections match: the selection stays";
    QStringList listed;
    for (const QVariant& group : model.groups()) {
        for (const QVariant& section : group.toMap().value("sections").toList()) listed << section.toMap().value("id").toString();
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
    model.setQuery("espelho");
    EXPECT_EQ(model.section(), "general") << "an unchanged text does not search again";
    EXPECT_EQ(changes.count(), 3);
}

TEST_F(SettingsModelsTest, eachChangeOfSectionMakesAFreshPageModel)
{
    IslandPreviewModel preview(store, std::make_shared<MainScheduler>(), {1920, 1080}, [] { return false; });
    PreferencesViewModel model(settingsPrefs, &preview);
    int made = 0;
    model.setPaneFactory(Section::tabs, [&](QObject* parent) {
        ++made;
        return new QObject(parent);
    });
    EXPECT_EQ(model.pane(), nullptr);
    EXPECT_FALSE(model.previewShown());

    model.pick("tabs");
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
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()) << "gone at the next change";

    for (const char* shown : {"now", "tabs", "appearance"}) {
        model.pick(shown);
        EXPECT_TRUE(model.previewShown()) << shown;
    }
    model.pick("bogus");
    EXPECT_EQ(model.section(), "appearance");
}

TEST_F(SettingsModelsTest, everySectionHasItsPageFile)
{
    for (Section section : PreferencesView::allCases) {
        const QString source = PreferencesViewModel::pageSource(section);
        EXPECT_TRUE(QFile::exists(source.mid(3))) << source.toStdString();
    }
    EXPECT_EQ(PreferencesViewModel::pageSource(Section::closedIsland), "qrc:/Skerrow/Settings/qml/ClosedIslandPane.qml");
}

TEST_F(SettingsModelsTest, aWishedSectionIsTakenOnceAndDroppedWhenTheWindowHides)
{
    PreferencesViewModel model(settingsPrefs, nullptr);
    model.takePending();
    EXPECT_EQ(model.section(), "general");
    model.request(Section::modules);
    model.takePending();
    EXPECT_EQ(model.section(), "modules");
    model.pick("about");
    model.takePending();
    EXPECT_EQ(model.section(), "about") << "taken at most once";

    model.request(Section::agents);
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
    EXPECT_EQ(test::takeWarnings(), QStringList{"no preference key \"unlisted\""});
    EXPECT_FALSE(unlisted.value().isValid()) << "a key the table lacks shows nothing";
    unlisted.set(false);
    EXPECT_EQ(prefs.boolean("unlisted"), true) << "and writes nothing";

    PreferenceValue interval;
    interval.setStore(&settingsPrefs);
    interval.setKey("usageRefreshInterval");
    interval.setChoices({0, 60, 120, 300, 900, 1800});
    EXPECT_EQ(interval.index(), 3);
    QSignalSpy changed(&interval, &PreferenceValue::valueChanged);
    interval.choose(4);
    EXPECT_EQ(prefs.object("usageRefreshInterval"), nlohmann::json(900));
    EXPECT_TRUE(prefs.object("usageRefreshInterval")->is_number_integer()) << "a whole number stays whole";
    ASSERT_TRUE(changed.wait(2000));
    EXPECT_EQ(interval.index(), 4);
    prefs.set("usageRefreshInterval", 45);
    EXPECT_EQ(interval.index(), -1) << "no choice shows no selection";
    interval.choose(6);
    EXPECT_EQ(prefs.object("usageRefreshInterval"), nlohmann::json(45)) << "no such choice";

    PreferenceValue turn;
    turn.setStore(&settingsPrefs);
    turn.setKey("alertMinimumTurn");
    turn.set(30);
    EXPECT_TRUE(prefs.object("alertMinimumTurn")->is_number_float());
}

TEST_F(SettingsModelsTest, theTabsPageWritesBothTextsAndFollowsTheModules)
{
    TabsPaneModel pane(store);
    EXPECT_EQ(pane.rows().size(), 7);
    EXPECT_EQ(pane.openChoices(), (QStringList{"home", "lastUsed"}));
    EXPECT_EQ(pane.openTitles(), (QStringList{"Sempre no Início", "Na última aba usada"}));

    pane.move(6, 0);
    EXPECT_EQ(prefs.string("tabOrder"), "shortcuts,home,tray,clipboard,sessions,usage,timer");
    EXPECT_EQ(prefs.string("hiddenTabs"), "") << "rewritten though nothing was hidden";
    pane.move(0, 7);
    EXPECT_EQ(prefs.string("tabOrder"), "home,tray,clipboard,sessions,usage,timer,shortcuts");
    pane.move(3, 9);
    pane.move(-1, 0);
    EXPECT_EQ(prefs.string("tabOrder"), "home,tray,clipboard,sessions,usage,timer,shortcuts") << "offsets out of range";

    for (const char* tab : {"home", "tray", "clipboard", "sessions", "usage", "shortcuts"}) pane.setVisible(tab, false);
    EXPECT_EQ(prefs.string("hiddenTabs"), "home,tray,clipboard,sessions,usage,shortcuts");
    EXPECT_FALSE(rowOf(pane, "timer").value("switchEnabled").toBool()) << "the last visible tab";
    prefs.set("tabOrder", "timer,bogus,timer");
    pane.setVisible("timer", false);
    EXPECT_EQ(prefs.string("tabOrder"), "timer,home,tray,clipboard,sessions,usage,shortcuts")
        << "refused, and still both written in normal form";
    EXPECT_TRUE(rowOf(pane, "timer").value("on").toBool());
    pane.setVisible("usage", true);
    EXPECT_TRUE(rowOf(pane, "timer").value("switchEnabled").toBool());

    QSignalSpy rows(&pane, &TabsPaneModel::rowsChanged);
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
    auto makePane = [&](std::string id) {
        return std::make_unique<AboutPaneModel>(AboutPaneModel::Context{
            .defaults = prefs,
            .home = home.path().string(),
            .notifications = notifications,
            .scheduler = scheduler,
            .openURL = [&](const QUrl& url) { opened.push_back(url); },
            .appID = std::move(id),
            .islandState = [&] { return "cwd=" + home.path().string() + "/x"; }});
    };
    const auto about = makePane("com.vardel.brimlet.dev");
    EXPECT_EQ(about->name(), "Brimlet Dev");
    EXPECT_EQ(makePane("com.vardel.brimlet")->name(), "Brimlet");
    EXPECT_EQ(makePane("com.vardel.brimlet.devx")->name(), "Brimlet");
    EXPECT_EQ(about->versionLine(),
              QString::fromStdString("Versão " + std::string(DiagnosticsCollector::appVersion()) + " · Linux"));
    EXPECT_EQ(about->updatesHelp().toStdString(),
              "Esta cópia não tem atualização automática. Baixe a versão nova em " + Support::websiteDomain() + ".");

    QGuiApplication::clipboard()->setText("antes");
    about->copyDiagnostics();
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.contains("cwd=~/x"));
    EXPECT_FALSE(copied.contains(QString::fromStdString(home.path().string())));
    EXPECT_TRUE(about->copied());
    scheduler.advance(1.5);
    about->copyDiagnostics();
    scheduler.advance(1.9);
    EXPECT_TRUE(about->copied()) << "a second copy starts the two seconds again";
    scheduler.advance(0.2);
    EXPECT_FALSE(about->copied());

    QSignalSpy onboarding(&notifications, &AppNotifications::showOnboarding);
    about->showOnboarding();
    EXPECT_EQ(onboarding.count(), 1);

    about->openCoffee();
    for (const char* bad : {"", "não é endereço", "javascript:alert(1)", "file:///etc/passwd", "https://"}) about->openLink(bad);
    about->openLink(about->links().at(2).toMap().value("url").toString());
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].toString().toStdString(), Support::coffeeURL());
    EXPECT_EQ(opened[1].toString().toStdString(), Support::issuesURL());
    EXPECT_EQ(about->links().at(0).toMap().value("title"), "Site");
}
