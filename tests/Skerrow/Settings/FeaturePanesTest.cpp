/*
 * Runs the settings page models against a temporary home folder and checks what each one shows and
 * what it writes back. In most tests a value goes straight into the preferences, the model built
 * on the same store is asked what it displays, then an edit through the model is compared with the
 * stored text. File, folder and application choosers are replaced by lambdas that answer at once
 * from a local variable, so a test sets that variable before it triggers the choice, and an empty
 * optional plays the cancelled dialog. Clocks are lambdas too, which keeps results independent of
 * the day of the run. Where a change may arrive later through a signal, the test attaches its spy
 * or condition first and waits for it.
 */
#include "Skerrow/Features/Calendar/RemindersService.h"
#include "Skerrow/Features/Shortcuts/ShortcutsService.h"
#include "Skerrow/Island/BackgroundService.h"
#include "Skerrow/Platform/DiskFiles.h"
#include "Skerrow/Platform/FileBookmarks.h"
#include "Skerrow/Platform/PreferencesStore.h"
#include "Skerrow/Settings/AppIdentifierList.h"
#include "Skerrow/Settings/AppearancePaneModel.h"
#include "Skerrow/Settings/ClosedIslandPaneModel.h"
#include "Skerrow/Settings/MirrorSectionModel.h"
#include "Skerrow/Settings/ModulesPaneModel.h"
#include "Skerrow/Settings/NowPaneModel.h"
#include "Skerrow/Settings/PreferenceValue.h"
#include "Skerrow/Settings/PreferencesViewModel.h"
#include "Skerrow/Settings/PrivacyPaneModel.h"
#include "Skerrow/Settings/ShortcutsPaneModel.h"
#include "SkerrowKit/Features/Notifications/AppBadge.h"
#include "SkerrowKit/Support/Calendar.h"

#include "tests/Skerrow/Features/Calendar/CalendarFolder.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QSignalSpy>

using namespace skerrow;
using namespace skerrow::test;
namespace fs = std::filesystem;

namespace {

// Gives each test its own home, applications folder and preference store, so nothing stored or
// installed by one test reaches another.
class FeaturePanesTest : public testing::Test {
protected:
    /// A desktop entry in the test's applications folder.
    std::string application(const std::string& id, const std::string& name, const std::string& windowClass = "")
    {
        // The file name without its suffix is the desktop id, so the id passed here is what the
        // lists store when the entry has no window class.
        const fs::path path = applications / (id + ".desktop");
        std::string entry = "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=true\n";
        // The class line is left out entirely when empty, which lets a test cover applications
        // that declare none.
        if (!windowClass.empty()) entry += "StartupWMClass=" + windowClass + "\n";
        writeFile(path, entry);
        return path.string();
    }

    // Reads the identifiers in display order, so comparisons check the sorting of the list as well
    // as its content.
    QStringList ids(const AppIdentifierList& list)
    {
        QStringList out;
        for (const QVariant& row : list.rows()) out << row.toMap().value("id").toString();
        return out;
    }

    // Members are initialised in declaration order: applications and store are built from home,
    // and prefs refers into store, so these four must keep this order.
    TempHome home;
    const fs::path applications = home.path() / "data" / "applications";
    PreferencesStore store{(home.configFolder() / "preferences.json").string()};
    Preferences& prefs = store.preferences();
};

}  // namespace

// Covers values whose JSON type differs from the one the key expects, such as text where a number
// belongs. The display falls back, but the stored value has to survive being looked at.
TEST_F(FeaturePanesTest, aValueOfAnotherTypeShowsTheDefaultAndIsNotWrittenBack)
{
    SettingsPreferences settings(store);
    struct Case {
        const char* key;
        nlohmann::json stored;
        QVariant missing;
        QVariant shown;
    };
    // The text "many" under trayLimit shows 30, the number 1 does not count as true, and true does
    // not count as a number. For noNotchBarStyle the fallback comes from the missing column: the
    // number 3 gives "handle", while the text "bar" has the right type and is shown although it is
    // no offered choice.
    const Case cases[] = {
        {"trayLimit", "many", {}, qlonglong(30)},
        {"clipboardEnabled", 1, {}, false},
        {"compressQuality", true, {}, qlonglong(80)},
        {"noNotchBarStyle", 3, QString("handle"), QString("handle")},
        {"noNotchBarStyle", "bar", QString("handle"), QString("bar")},
        {"mirrorPhotoMirrored", "yes", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Stored before the PreferenceValue exists, so its first reading already meets the
        // mismatched value.
        prefs.set(c.key, c.stored);
        PreferenceValue value;
        value.setStore(&settings);
        value.setKey(c.key);
        value.setShownWhenMissing(c.missing);
        EXPECT_EQ(value.value(), c.shown);
        EXPECT_EQ(prefs.object(c.key), c.stored) << "showing writes nothing";
    }
}

// Checks which rows stay visible for each bar style, then the choices and titles the pickers
// offer.
TEST_F(FeaturePanesTest, theBarStyleLeavesTheMiniNotchRowsItAppliesTo)
{
    ClosedIslandPaneModel pane({.store = store, .clock = [] { return Date{1.8e9}; }});
    struct Case {
        std::optional<std::string> stored;
        bool size, border;
    };
    // The comparison is exact, so "Handle" counts as an unknown style. The size row shows for a
    // missing value or "handle" alone, while the border row disappears only for "activityOnly"; an
    // unknown style therefore gives the same answer as "alwaysVisible".
    const Case cases[] = {
        {std::nullopt, true, true},     {"handle", true, true},  {"alwaysVisible", false, true},
        {"activityOnly", false, false}, {"Handle", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or("missing"));
        // A missing key is a case of its own, so it has to be removed rather than set to empty
        // text.
        if (c.stored) prefs.set("noNotchBarStyle", *c.stored);
        else prefs.remove("noNotchBarStyle");
        EXPECT_EQ(pane.showsMiniSize(), c.size);
        EXPECT_EQ(pane.showsMiniBorder(), c.border);
    }
    EXPECT_EQ(pane.choicesOf("noNotchBarStyle"), (QVariantList{"handle", "alwaysVisible", "activityOnly"}));
    // The titles are Portuguese interface text, whereas the choices are the identifiers that get
    // stored; the two lists run in parallel and must keep the same order.
    EXPECT_EQ(pane.titlesOf("usageGlanceAlert"), (QVariantList{"Nunca", "80 %", "95 %"}));
    EXPECT_EQ(pane.choicesOf("usageGlanceWindows"), (QVariantList{"ambas", "cincoHoras", "semana", "auto"}));
}

TEST_F(FeaturePanesTest, theVisualizerSwitchIsOnOnlyWhenAllowedAndWritesAnAnswer)
{
    ClosedIslandPaneModel pane({.store = store, .clock = [] { return Date{1.8e9}; }});
    EXPECT_FALSE(pane.visualizerOn()) << "undecided while nothing is stored";
    // Only the exact text "allowed" turns the switch on. The three other states, including
    // "Allowed" with a capital, all read as off, so a switch showing off does not reveal which
    // text is stored.
    for (const auto& [stored, on] : std::vector<std::pair<std::string, bool>>{
             {"allowed", true}, {"declined", false}, {"undecided", false}, {"Allowed", false}}) {
        prefs.set("audioVisualizer", stored);
        EXPECT_EQ(pane.visualizerOn(), on) << stored;
    }
    pane.setVisualizerOn(true);
    EXPECT_EQ(prefs.object("audioVisualizer"), "allowed");
    pane.setVisualizerOn(false);
    EXPECT_EQ(prefs.object("audioVisualizer"), "declined") << "off is an answer, not undecided";
}

// The sample is recomputed from the preferences on each call, so one pane can be checked through
// several picker changes.
TEST_F(FeaturePanesTest, theGlanceSampleIsDrawnInTheLookThePickersChoose)
{
    ClosedIslandPaneModel pane({.store = store, .clock = [] { return Date{1.8e9}; }});
    const auto sample = [&] { return pane.glanceSample(); };
    const auto texts = [&] {
        QStringList out;
        // Kept in a named variable because, before C++23, looping directly over sample().entries
        // would destroy the temporary face before its entries were read.
        const UsageGlanceFace drawn = sample();
        for (const UsageGlanceEntry& entry : drawn.entries) out << entry.text;
        return out;
    };
    EXPECT_EQ(sample().style, "aneis");
    EXPECT_EQ(texts(), (QStringList{"62", "35"}));
    // Three preferences change together: the week window leaves one entry of the two, and the
    // "restante" display turns its 35 into what is left, 100 - 35 = 65.
    prefs.set("usageGlanceStyle", "barras");
    prefs.set("usageGlanceDisplay", "restante");
    prefs.set("usageGlanceWindows", "semana");
    EXPECT_EQ(sample().style, "barras");
    EXPECT_EQ(texts(), (QStringList{"65"}));
    // The style was "barras" just before, so getting "aneis" shows that an unknown text falls back
    // to the first style and does not keep the previous one.
    prefs.set("usageGlanceStyle", "rings");
    EXPECT_EQ(sample().style, "aneis") << "an unknown style draws as the first";
}

// Each picker turns stored text into an index, with 0 for missing or unknown text, and writes text
// only when the user chooses.
TEST_F(FeaturePanesTest, theAppearancePickersReadTheStoredTextAsTheIslandDoes)
{
    int chosen = 0;
    AppearancePaneModel pane({.store = store, .clock = [] { return Date{1.8e9}; }, .chooseImage = [&] { ++chosen; }});
    EXPECT_EQ(pane.backgroundTitles(), (QStringList{"Preto", "Imagem"})) << "no glass here";
    struct Case {
        const char* key;
        std::optional<std::string> stored;
        // A pointer to the getter lets one table drive all three pickers.
        int (AppearancePaneModel::*index)() const;
        int shown;
    };
    // Unknown texts such as "summer" and "huge" land on index 0. "glass" does too, because the
    // titles here offer only black and image; image is therefore index 1.
    const Case cases[] = {
        {"season.choice", std::nullopt, &AppearancePaneModel::seasonIndex, 0},
        {"season.choice", "christmas", &AppearancePaneModel::seasonIndex, 2},
        {"season.choice", "summer", &AppearancePaneModel::seasonIndex, 0},
        {"islandSize", "half", &AppearancePaneModel::sizeIndex, 2},
        {"islandSize", "huge", &AppearancePaneModel::sizeIndex, 0},
        {"islandBackground", std::nullopt, &AppearancePaneModel::backgroundIndex, 0},
        {"islandBackground", "glass", &AppearancePaneModel::backgroundIndex, 0},
        {"islandBackground", "image", &AppearancePaneModel::backgroundIndex, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.stored.value_or("missing"));
        if (c.stored) prefs.set(c.key, *c.stored);
        else prefs.remove(c.key);
        EXPECT_EQ((pane.*c.index)(), c.shown);
        EXPECT_EQ(prefs.string(c.key), c.stored) << "reading writes nothing";
    }
    // The indexes map back to text: 3 becomes "off" and 1 becomes "large". Background 0 is chosen
    // before the out-of-range 7, so "black" still being stored afterwards shows that 7 was
    // ignored.
    pane.chooseSeason(3);
    pane.chooseSize(1);
    pane.chooseBackground(0);
    pane.chooseBackground(7);
    EXPECT_EQ(prefs.string("season.choice"), "off");
    EXPECT_EQ(prefs.string("islandSize"), "large");
    EXPECT_EQ(prefs.string("islandBackground"), "black");
    EXPECT_FALSE(pane.showsImage());
    pane.chooseBackground(1);
    EXPECT_TRUE(pane.showsImage());
    // The image background is selected but no picture is stored yet, so the caption has to say so.
    EXPECT_EQ(pane.imageCaption(), "Nenhuma imagem escolhida");
    pane.chooseImage();
    EXPECT_EQ(chosen, 1);
}

// Joins the pane to the real BackgroundService and fakes only the dialog, so the path runs from
// the button to the stored image and back to the caption.
TEST_F(FeaturePanesTest, aChosenPictureBecomesTheBackgroundAndItsCaptionSaysSo)
{
    const fs::path picture = home.path() / "sky.png";
    writeFile(picture, "png");
    // Captured by reference, so the same pane first sees a cancelled dialog and later a picked
    // file.
    std::optional<std::string> answer;
    AppearancePaneModel pane(
        {.store = store,
         .clock = [] { return Date{1.8e9}; },
         .chooseImage = [&] { BackgroundService::chooseImage(prefs, [&](auto done) { done(answer); }); }});
    // The background style is set separately from the picture: choosing the picture fills
    // islandBackgroundImage, and this key decides that an image is used.
    prefs.set("islandBackground", "image");
    pane.chooseImage();
    EXPECT_EQ(prefs.object("islandBackgroundImage"), std::nullopt) << "cancelled: nothing changes";
    answer = picture.string();
    pane.chooseImage();
    EXPECT_TRUE(prefs.data("islandBackgroundImage"));
    EXPECT_EQ(pane.imageCaption(), "Imagem escolhida; escurecida o bastante para o texto ler bem.");
}

// The clock lambda reads now by reference, so moving now forward changes the season without
// building another pane.
TEST_F(FeaturePanesTest, theSeasonLineAndTheSnowFollowTheChoice)
{
    const Calendar calendar = Calendar::current();
    // Noon keeps the moment well away from midnight, where a shift of an hour or so could change
    // the calendar day.
    Date now = *calendar.date(2026, 3, 10) + 12 * 3600.0;
    AppearancePaneModel pane({.store = store, .clock = [&] { return now; }});
    EXPECT_EQ(pane.seasonStatus(), "Agora: Vice · troca para Natal em 1 de dez. de 2026");
    EXPECT_FALSE(pane.showsSnow());
    prefs.set("season.choice", "christmas");
    // A fixed choice has no next change, so the line drops the part that names the coming season
    // and its date.
    EXPECT_EQ(pane.seasonStatus(), "Agora: Natal");
    EXPECT_TRUE(pane.showsSnow());
    // The explicit choice has to go first: with "christmas" still stored, snow would show on any
    // date and the December check would prove nothing.
    prefs.remove("season.choice");
    now = *calendar.date(2026, 12, 24) + 12 * 3600.0;
    EXPECT_TRUE(pane.showsSnow()) << "automatic in December";
}

// The rules at work: a stack keeps at least two members, the order is the order of the stored
// text, and a stored list with fewer than two usable members is replaced by the default.
TEST_F(FeaturePanesTest, theStackSectionEditsTheMembersByTheStacksRules)
{
    NowPaneModel pane({.store = store});
    // Returns the rows twice, as an ordered list of names and as a map by name, so that position
    // and flags can be checked apart.
    const auto rows = [&] {
        std::map<QString, QVariantMap> byWidget;
        QStringList order;
        for (const QVariant& row : pane.stackRows()) {
            order << row.toMap().value("widget").toString();
            byWidget[order.back()] = row.toMap();
        }
        return std::pair(order, byWidget);
    };
    auto [order, row] = rows();
    // Members come first in their stack order and the other widgets follow, so the first three
    // rows are the default members while nothing is stored.
    EXPECT_EQ(order.mid(0, 3), (QStringList{"music", "calendar", "timer"}));
    EXPECT_FALSE(order.contains("stack"));
    EXPECT_TRUE(row["music"]["first"].toBool());
    EXPECT_TRUE(row["timer"]["last"].toBool());
    EXPECT_TRUE(row["music"]["canToggle"].toBool()) << "three members: one may leave";
    EXPECT_FALSE(row["agents"]["member"].toBool());

    // The first edit writes out the whole resulting list, which turns the implied default of three
    // into the stored "music,calendar".
    pane.toggleMember("timer");
    EXPECT_EQ(prefs.string("stackMembers"), "music,calendar");
    std::tie(order, row) = rows();
    EXPECT_FALSE(row["music"]["canToggle"].toBool()) << "two members: neither may leave";
    // With two members left the request is refused without touching the stored text, so the rule
    // does not depend on the page disabling the switch.
    pane.toggleMember("music");
    EXPECT_EQ(prefs.string("stackMembers"), "music,calendar");
    // A new member joins at the end, giving "music,calendar,agents"; moving it by -1 then swaps it
    // with calendar.
    pane.toggleMember("agents");
    pane.moveMember("agents", -1);
    EXPECT_EQ(prefs.string("stackMembers"), "music,agents,calendar");
    pane.moveMember("music", -1);
    EXPECT_EQ(prefs.string("stackMembers"), "music,agents,calendar") << "the first stays first";

    // "nothing" is no known widget, which leaves music alone, one short of the minimum, so the
    // rows show the default three.
    prefs.set("stackMembers", "nothing,music");
    std::tie(order, row) = rows();
    EXPECT_EQ(order.mid(0, 3), (QStringList{"music", "calendar", "timer"})) << "fewer than two: the default list";
}

// Spaces around the text are cut, the rest is limited to 80 characters, and text made only of
// spaces is stored as an empty string.
TEST_F(FeaturePanesTest, aTypedCityIsStoredTrimmedAndAnEmptyOneAsNoCity)
{
    NowPaneModel pane({.store = store});
    pane.commitCity("  São Paulo ");
    EXPECT_EQ(prefs.string("weatherCity"), "São Paulo");
    EXPECT_EQ(pane.city(), "São Paulo");
    // Of the 100 characters typed, the first 80 are kept.
    pane.commitCity(QString(100, 'x'));
    EXPECT_EQ(prefs.string("weatherCity"), std::string(80, 'x'));
    pane.commitCity("   ");
    EXPECT_EQ(prefs.string("weatherCity"), "");
}

// The stored text is a set joined by commas. Edits read it, clean it, sort it and write it back,
// while names come from the installed desktop entries.
TEST_F(FeaturePanesTest, theIgnoredAppsAreTheStoredSetByNameAndEditedAsOne)
{
    application("org.keepassxc.KeePassXC", "KeePassXC");
    const std::string vlc = application("vlc", "VLC media player", "vlc");
    // A valid desktop file outside the applications folder, used below to show that a pick counts
    // only if it is an installed application.
    writeFile(home.path() / "elsewhere.desktop", "[Desktop Entry]\nName=Elsewhere\n");
    std::optional<std::string> picked;
    AppIdentifierList list({.store = store,
                            .key = "clipboardIgnoredApps",
                            .missing = "com.apple.Passwords,com.apple.keychainaccess",
                            .applications = DesktopEntries({applications.string()}),
                            .choose = [&](auto done) { done(picked); }});
    // Attached before any edit so that no change signal is missed; it is read only at the end.
    QSignalSpy changes(&list, &AppIdentifierList::rowsChanged);
    // Sorting goes by character code, where "P" comes before "k".
    EXPECT_EQ(ids(list), (QStringList{"com.apple.Passwords", "com.apple.keychainaccess"})) << "upper case first";
    EXPECT_EQ(list.rows().front().toMap().value("name"), "com.apple.Passwords") << "not installed: its identifier";

    picked = vlc;
    // Adding to a list that was never stored writes the defaults as well as the new entry;
    // otherwise the first pick would drop them.
    list.choose();
    EXPECT_EQ(prefs.string("clipboardIgnoredApps"), "com.apple.Passwords,com.apple.keychainaccess,vlc");
    // The same application again leaves the text as it was, since the list holds each identifier
    // once.
    list.choose();
    EXPECT_EQ(prefs.string("clipboardIgnoredApps"), "com.apple.Passwords,com.apple.keychainaccess,vlc");
    picked = (home.path() / "elsewhere.desktop").string();
    list.choose();
    // The list is split at commas: such a name would be stored as two other applications.
    picked = application("odd,name", "Odd");
    list.choose();
    picked = std::nullopt;
    list.choose();
    EXPECT_EQ(ids(list).size(), 3) << "no installed application, or none picked: unchanged";

    // A stray space and an empty item between commas are tolerated on reading and disappear with
    // the next write.
    prefs.set("clipboardIgnoredApps", " org.keepassxc.KeePassXC ,,vlc");
    EXPECT_EQ(list.rows().front().toMap().value("name"), "KeePassXC");
    list.remove("vlc");
    EXPECT_EQ(prefs.string("clipboardIgnoredApps"), "org.keepassxc.KeePassXC") << "cleaned as it is written";
    // Removing the last entry stores an empty text rather than deleting the key. A missing key
    // would bring the defaults back.
    list.remove("org.keepassxc.KeePassXC");
    EXPECT_EQ(prefs.string("clipboardIgnoredApps"), "") << "the defaults do not come back";
    EXPECT_TRUE(ids(list).isEmpty());
    EXPECT_TRUE(waitUntil([&] { return changes.count() > 0; }));
}

// Applications are stored by window class here, with the desktop id used when the entry names no
// class.
TEST_F(FeaturePanesTest, theAppsAllowedInFullScreenAreKnownByTheirWindowsClass)
{
    const std::string vlc = application("vlc", "VLC media player", "vlc");
    const std::string editor = application("org.example.Editor", "Editor");
    std::optional<std::string> picked;
    PrivacyPaneModel pane({.store = store,
                           .applications = DesktopEntries({applications.string()}),
                           .chooseApp = [&](auto done) { done(picked); }});
    // This application is not installed in the test, yet its identifier must survive edits made
    // for others.
    prefs.set("fullscreenAllowedApps", "com.spotify.client");
    picked = vlc;
    pane.allowed()->choose();
    EXPECT_EQ(prefs.string("fullscreenAllowedApps"), "com.spotify.client,vlc");
    // Added last but stored in the middle, because the set is sorted on writing: "com", then
    // "org", then "vlc".
    picked = editor;
    pane.allowed()->choose();
    EXPECT_EQ(prefs.string("fullscreenAllowedApps"), "com.spotify.client,org.example.Editor,vlc")
        << "no class of its own: its desktop id";
    EXPECT_EQ(pane.allowed()->rows().last().toMap().value("name"), "VLC media player");
}

// Follows the badge list from its defaults through an added and two removed applications, then
// checks that its block disappears with the module.
TEST_F(FeaturePanesTest, theModulesPageChoosesTheApplicationsWhoseBadgesShow)
{
    // Installing this entry gives the first default row its name; the other two defaults have no
    // entry and show their identifiers.
    const std::string discord = application("com.discordapp.Discord", "Discord");
    const std::string chat = application("org.example.Chat", "Chat");
    std::optional<std::string> picked;
    ModulesPaneModel pane(store, DesktopEntries({applications.string()}), [&](auto done) { done(picked); });
    // Finds the header of the group that carries the badge block, or an empty string when no group
    // does.
    const auto block = [&] {
        for (const QVariant& group : pane.groups())
            if (group.toMap().value("block") == "appBadge") return group.toMap().value("header").toString();
        return QString();
    };
    EXPECT_EQ(block(), "Recursos da ilha") << "under the group of its module";
    EXPECT_TRUE(pane.appBadgeOn());

    // Nothing chosen yet: Discord, by each of its desktop ids, named where installed.
    const auto names = [&] {
        std::vector<QString> out;
        for (const QVariant& row : pane.badgeApps()->rows()) out.push_back(row.toMap().value("name").toString());
        return out;
    };
    EXPECT_EQ(names(), (std::vector<QString>{"Discord", "discord", "discord_discord"}));

    picked = chat;
    pane.badgeApps()->choose();
    EXPECT_EQ(prefs.string("appBadge.apps"), "com.discordapp.Discord,discord,discord_discord,org.example.Chat");
    pane.badgeApps()->remove("discord");
    pane.badgeApps()->remove("discord_discord");
    // Reads the stored text back through AppBadge itself, so the list the page writes is checked
    // with the parser of the feature.
    EXPECT_EQ(AppBadge::watchedApps(prefs.string("appBadge.apps")),
              (std::vector<std::string>{"com.discordapp.Discord", "org.example.Chat"}));

    prefs.set("module.appBadge", false);
    ASSERT_TRUE(waitUntil([&] { return !pane.appBadgeOn(); })) << "its block goes with the module";
    (void)discord;
}

TEST_F(FeaturePanesTest, thePermissionRowsTellEachStateWithoutASettingsPage)
{
    // Keyed by title, so the checks do not depend on the order of the rows.
    const auto statuses = [](const PrivacyPaneModel& pane) {
        std::map<QString, QString> out;
        for (const QVariant& row : pane.permissions())
            out[row.toMap().value("title").toString()] = row.toMap().value("status").toString();
        return out;
    };
    PrivacyPaneModel none({.store = store});
    auto shown = statuses(none);
    EXPECT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown["Calendário"], "Não pedida");
    EXPECT_EQ(shown["Câmera"], "Não pedida");
    EXPECT_EQ(shown["Captura de áudio"], "Não usado");
    EXPECT_EQ(shown["Players de música"], "—");
    EXPECT_EQ(shown["Login do Claude Code"], "Não usado");
    EXPECT_EQ(shown["Hooks do Claude Code"], "Desligado");

    // Two kinds of source feed the rows: these preferences, and the camera access passed in when
    // the model is built. A second model is needed for the latter.
    prefs.set("planUsageEnabled", true);
    prefs.set("audioVisualizer", "allowed");
    PrivacyPaneModel camera({.store = store, .camera = VideoDevices::Access::denied});
    shown = statuses(camera);
    EXPECT_EQ(shown["Login do Claude Code"], "Em uso");
    EXPECT_EQ(shown["Captura de áudio"], "Em uso");
    EXPECT_EQ(shown["Câmera"], "Negada");
    // Checked in both directions for every row: "Em uso" must be marked good, and refused or
    // unasked rows must not be.
    for (const QVariant& row : camera.permissions()) {
        EXPECT_EQ(row.toMap().value("good").toBool(), row.toMap().value("status") == "Em uso")
            << row.toMap().value("title").toString().toStdString();
    }
}

// Without a chosen folder the label depends on which default folder exists on disk; a chosen one
// is kept as a bookmark and shown by its own name.
TEST_F(FeaturePanesTest, thePhotoFolderIsTheChosenOneByNameElseTheDefaultsLabel)
{
    const fs::path pictures = home.path() / "Pictures";
    std::optional<std::string> answer;
    MirrorSectionModel pane(
        {.store = store, .pictures = pictures.string(), .chooseFolder = [&](auto, auto done) { done(answer); }});
    EXPECT_EQ(pane.folderName(), "Imagens/Brimlet");
    EXPECT_FALSE(pane.folderChosen());
    fs::create_directories(pictures / "Skerrow");
    // The folder appeared on disk without any preference changing, so the model is told to look
    // again.
    pane.refresh();
    EXPECT_EQ(pane.folderName(), "Imagens/Skerrow") << "only the older folder there";

    const fs::path chosen = home.path() / "Fotos da câmera";
    fs::create_directories(chosen);
    pane.chooseFolder();
    EXPECT_FALSE(pane.folderChosen()) << "cancelled";
    answer = chosen.string();
    pane.chooseFolder();
    EXPECT_EQ(pane.folderName(), "Fotos da câmera");
    EXPECT_EQ(FileBookmarks::resolve(prefs.data("mirrorFolderBookmark")), chosen.string());

    // The bookmark now points nowhere. The label falls back, but the choice itself is kept until
    // defaultFolder removes the key.
    fs::remove_all(chosen);
    pane.refresh();
    EXPECT_EQ(pane.folderName(), "Imagens/Skerrow") << "a folder gone shows the default";
    EXPECT_TRUE(pane.folderChosen()) << "its bookmark stays until another choice";
    pane.defaultFolder();
    EXPECT_EQ(prefs.object("mirrorFolderBookmark"), std::nullopt);
    EXPECT_FALSE(pane.folderChosen());
}

// Drives the page through a real ShortcutsService, which keeps its items in its own
// MemoryPreferences and not in the fixture's store.
TEST_F(FeaturePanesTest, theShortcutsPageMovesRemovesAndAddsTheTabsItems)
{
    MemoryPreferences defaults;
    ManualScheduler scheduler;
    DiskFiles files;
    ShortcutsService service({.defaults = defaults,
                              .scheduler = scheduler,
                              .applications = DesktopEntries({applications.string()}),
                              .files = files,
                              .open = [](const std::string&) { return true; },
                              .launch = [](const std::string&) { return true; }});
    std::vector<std::string> answer;
    // The flag passed to the chooser is ignored, so both buttons receive whatever answer holds at
    // that moment.
    ShortcutsPaneModel pane({.shortcuts = service, .choose = [&](bool, auto done) { done(answer); }});
    const auto names = [&] {
        QStringList out;
        for (const QVariant& row : pane.rows()) out << row.toMap().value("name").toString();
        return out;
    };
    for (const char* name : {"a", "b", "c"}) fs::create_directories(home.path() / name);
    answer = {(home.path() / "a").string(), (home.path() / "b").string()};
    pane.chooseFolder();
    answer = {(home.path() / "c").string()};
    pane.chooseFiles();
    EXPECT_EQ(names(), (QStringList{"a", "b", "c"}));
    // The id follows the item and not its position, which is why the same value still removes "a"
    // after it has moved to second place.
    const QString first = pane.rows().front().toMap().value("id").toString();
    pane.move(first, -1);
    EXPECT_EQ(names(), (QStringList{"a", "b", "c"})) << "the first row stays";
    pane.move(first, 1);
    EXPECT_EQ(names(), (QStringList{"b", "a", "c"}));
    pane.remove(first);
    EXPECT_EQ(names(), (QStringList{"b", "c"}));
    EXPECT_TRUE(defaults.object("shortcutItems")) << "stored at once";

    // A missing target marks the row as broken but does not drop it, so it goes on taking up a
    // place.
    fs::remove_all(home.path() / "c");
    EXPECT_TRUE(pane.rows().last().toMap().value("broken").toBool());
    // Two rows remain, "b" and the broken "c", and twelve more make 14, exactly the limit.
    for (int i = 0; i < 12; ++i) {
        const fs::path folder = home.path() / ("f" + std::to_string(i));
        fs::create_directories(folder);
        answer = {folder.string()};
        pane.chooseFolder();
    }
    EXPECT_EQ(pane.rows().size(), 14);
    EXPECT_TRUE(pane.full());
    EXPECT_EQ(pane.footer(), "Itens da aba Atalhos (até 14).");
    pane.remove(pane.rows().front().toMap().value("id").toString());
    EXPECT_FALSE(pane.full());
}

// Each term must lead to the page that holds the matching row. The terms vary in case and accent,
// as in "LUGAR" and "ate".
TEST_F(FeaturePanesTest, theSearchFindsEachPageByTheLabelsOfItsRows)
{
    SettingsPreferences settings(store);
    PreferencesViewModel model(settings, nullptr);
    const std::pair<const char*, const char*> cases[] = {
        {"limite de itens", "tray"},     {"guardar ate", "clipboard"}, {"no topo da tela", "closedIsland"},
        {"fundo da ilha", "appearance"}, {"avisos de bateria", "now"}, {"adicionar app", "shortcuts"},
        {"pasta das fotos", "mirror"},   {"tela cheia", "privacy"},    {"LUGAR", "general"},
    };
    for (const auto& [term, section] : cases) {
        SCOPED_TRACE(term);
        // Returns to a known page before each search, so the section left by the previous term
        // cannot pass for a result.
        model.pick("general");
        model.setQuery(term);
        EXPECT_EQ(model.section(), section);
    }
}

// Both pages share one calendar service, so granting access once must change the list on one and
// the status on the other.
TEST_F(FeaturePanesTest, theCalendarsOfTheFolderAreListedOnlyWithAccessAndSwitchedThroughTheService)
{
    CalendarFolder folder(Date{1.8e9});
    folder.add("a", timed("a1", "Reunião", "20270115T120000Z", "20270115T130000Z"));
    NowPaneModel now({.store = store, .calendar = &folder.service});
    PrivacyPaneModel privacy({.store = store, .calendar = &folder.service});
    const auto calendarStatus = [&] { return privacy.permissions().front().toMap().value("status").toString(); };
    EXPECT_TRUE(now.calendars().isEmpty()) << "no folder chosen yet";
    EXPECT_EQ(calendarStatus(), "Não pedida");

    folder.grant();
    ASSERT_EQ(now.calendars().size(), 1);
    const QVariantMap row = now.calendars().front().toMap();
    EXPECT_EQ(row.value("title"), "Trabalho");
    EXPECT_TRUE(row.value("on").toBool());
    EXPECT_EQ(calendarStatus(), "Concedida");

    // The spy has to exist before the switch is turned, or a signal sent during the call would be
    // lost.
    QSignalSpy changed(&now, &NowPaneModel::calendarsChanged);
    now.setCalendar(row.value("id").toString(), false);
    ASSERT_TRUE(waitUntil([&] { return changed.count() > 0; })) << "the page hears of the read that follows";
    EXPECT_FALSE(now.calendars().front().toMap().value("on").toBool());
    // The service stores the calendars that are switched off, not those that are on, and in its
    // own defaults rather than in the fixture's store.
    EXPECT_EQ(folder.defaults.object("excludedCalendarIDs"),
              nlohmann::json::array({row.value("id").toString().toStdString()}));
}

// Goes through the whole life of the access: not asked, granted, lists switched, folder gone, and
// asked again.
TEST_F(FeaturePanesTest, theReminderListsAreTheListsWithToDosShownOnlyWithAccess)
{
    const fs::path root = home.path() / "calendars";
    // The folder name becomes the id of the list and this file its title, with the final line
    // break removed.
    writeFile(root / "pessoal" / "displayname", "Pessoal\n");
    writeFile(root / "pessoal" / "pao.ics", "BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nUID:pao\r\nSUMMARY:Comprar pão\r\n"
                                            "END:VTODO\r\nEND:VCALENDAR\r\n");
    // Holds an event and no to-do, so this folder must not turn up among the reminder lists.
    writeFile(root / "trabalho" / "reuniao.ics", "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:r\r\n"
                                                 "DTSTART:20261216T120000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    MemoryPreferences defaults;
    ManualScheduler scheduler;
    int asked = 0;
    std::optional<std::string> answer = root.string();
    RemindersService reminders({
        .defaults = defaults,
        .scheduler = scheduler,
        .clock = [] { return Date{1.8e9}; },
        .chooseFolder =
            [&](const std::optional<std::string>&, std::function<void(std::optional<std::string>)> done) {
                ++asked;
                done(answer);
            },
        .suggestedFolder = "",
        .worker = nullptr,
    });
    reminders.setActive(true);
    NowPaneModel now({.store = store, .reminders = &reminders});
    EXPECT_EQ(NowPaneModel({.store = store}).remindersAccess(), "") << "no section without the service";
    EXPECT_EQ(now.remindersAccess(), "notDetermined");
    EXPECT_TRUE(now.reminderLists().isEmpty());

    // Set up before access is granted, because the read that follows may finish at any point after
    // the call.
    QSignalSpy read(&reminders, &RemindersService::reloaded);
    now.allowReminders();
    ASSERT_TRUE(waitUntil([&] { return read.count() > 0; }));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(now.remindersAccess(), "granted");
    ASSERT_EQ(now.reminderLists().size(), 1) << "the calendar of events only is no list";
    const QVariantMap row = now.reminderLists().front().toMap();
    EXPECT_EQ(row.value("id"), "pessoal");
    EXPECT_EQ(row.value("title"), "Pessoal");
    EXPECT_TRUE(row.value("on").toBool());

    QSignalSpy changed(&now, &NowPaneModel::remindersChanged);
    now.setReminderList("pessoal", false);
    // Checked without waiting: the page must have announced the change by the time setReminderList
    // returns.
    EXPECT_GT(changed.count(), 0);
    EXPECT_FALSE(now.reminderLists().front().toMap().value("on").toBool());
    EXPECT_EQ(defaults.object("reminderExcludedLists"), nlohmann::json::array({"pessoal"}));

    // The folder gone, access is refused and the lists leave; the button asks for a folder again.
    fs::remove_all(root);
    reminders.reload();
    EXPECT_EQ(now.remindersAccess(), "denied");
    EXPECT_TRUE(now.reminderLists().isEmpty());
    // An empty answer cancels the dialog; only the number of times it was opened matters here.
    answer.reset();
    now.openRemindersSettings();
    EXPECT_EQ(asked, 2);
}
