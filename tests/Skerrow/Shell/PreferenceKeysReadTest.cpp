/*
 * Holds the preference readers to two lists: the table of known keys and the routing that carries
 * a changed key to its readers. The first test runs the service graph, then the theme and the
 * face, over preferences that note what is asked of them, and checks the noted keys against the
 * routing and the table. The second goes the other way: it hands a graph one changed key at a time
 * and counts the signals of eight readers, so that a key reaching too few or too many of them
 * fails.
 */
#include "Skerrow/Design/Theme.h"
#include "Skerrow/Features/Camera/CameraService.h"
#include "Skerrow/Features/Camera/TeleprompterService.h"
#include "Skerrow/Features/Clipboard/ClipboardPageModel.h"
#include "Skerrow/Home/Cards/StackCardModel.h"
#include "Skerrow/Home/HomeModel.h"
#include "Skerrow/Island/IslandFace.h"
#include "Skerrow/Island/IslandPreviewModel.h"
#include "Skerrow/Platform/AppNotifications.h"
#include "Skerrow/Platform/DisplayOptions.h"
#include "Skerrow/Platform/MainScheduler.h"
#include "Skerrow/Platform/PreferencesStore.h"
#include "Skerrow/Platform/WallClock.h"
#include "Skerrow/Shell/ServiceGraph.h"
#include "SkerrowKit/Config/PreferenceKeys.h"
#include "SkerrowKit/Design/SeasonLook.h"
#include "SkerrowKit/Design/ViceLook.h"
#include "SkerrowKit/Features/Calendar/Weather.h"
#include "SkerrowKit/Features/Camera/PhotoCountdown.h"
#include "SkerrowKit/Features/Camera/PhotoFolder.h"
#include "SkerrowKit/Features/Camera/TeleprompterSettings.h"
#include "SkerrowKit/Features/Clipboard/Clipboard.h"
#include "SkerrowKit/Features/Home/HomeLayout.h"
#include "SkerrowKit/Island/MiniNotch.h"
#include "SkerrowKit/Island/NoNotchBarStyle.h"
#include "SkerrowKit/Island/SmartStack.h"
#include "SkerrowKit/Island/TabLayout.h"
#include "SkerrowKit/Support/Preferences.h"

#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace skerrow;

namespace {

/// The preferences of a test, noting every key that is read.
class RecordingPreferences : public MemoryPreferences {
public:
    // The key is noted before the lookup, so a key with no stored value counts as read too. Only
    // reads that come through this override are seen.
    std::optional<nlohmann::json> object(std::string_view key) const override
    {
        read.insert(std::string(key));
        return MemoryPreferences::object(key);
    }
    // Mutable because object() is const. The tests clear it between phases to tell what was read
    // at the start from what is read again later.
    mutable std::set<std::string> read;
};

}  // namespace

TEST(PreferenceKeysRead, everyKeyTheServicesReadIsInTheTable)
{
    test::TempHome home;
    RecordingPreferences preferences;
    AppNotifications notifications;
    // Declared outside both blocks, since it gathers the reads of the graph and of the windows'
    // readers for the table check at the end.
    std::set<std::string> everRead;
    {
        ServiceGraph graph({.defaults = preferences,
                            .folders = UserFolders::fromEnvironment(),
                            .notifications = notifications,
                            .scheduler = std::make_shared<MainScheduler>(),
                            .arguments = {"brimlet"},
                            .now = wallClock});
        graph.startServices();
        // Reads made while building and starting are saved before the record is cleared. They are
        // held to the table only, whereas the routing check below covers just what
        // applyPreferences() reads again.
        everRead.insert(preferences.read.begin(), preferences.read.end());
        preferences.read.clear();
        graph.applyPreferences();
        // What the readers re-read reaches them when it changes.
        for (const std::string& key : preferences.read)
            EXPECT_TRUE(graph.routes(key)) << "read but not routed: " << key;
        everRead.insert(preferences.read.begin(), preferences.read.end());
        test::takeWarnings();
    }
    {
        // The windows' readers beside the graph: the theme and the closed island's face. What each re-reads is
        // among the keys it is put on the route for.
        DisplayOptions options;
        // The face is given the theme's address, so the theme is declared first and destroyed
        // after it.
        Theme theme(preferences, options);
        IslandFace face(preferences, &theme);
        // The record still holds the graph's last reads here, which does no harm: everRead is a
        // set and has them already.
        everRead.insert(preferences.read.begin(), preferences.read.end());
        const auto rereads = [&](const char* reader, const std::vector<std::string>& keys,
                                 const std::function<void()>& read) {
            // Clearing first leaves only the keys this one call reads. The check runs one way: a
            // re-read key absent from the list fails, while a listed key that is not re-read
            // passes.
            preferences.read.clear();
            read();
            for (const std::string& key : preferences.read) {
                EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end())
                    << reader << " re-reads a key it is not routed: " << key;
            }
            everRead.insert(preferences.read.begin(), preferences.read.end());
        };
        rereads("the theme", Theme::preferenceKeys, [&] { theme.refresh(); });
        rereads("the face", IslandFace::preferenceKeys, [&] { face.readPreferences(); });
        test::takeWarnings();
    }
    // With nothing recorded the loop below would pass without checking anything.
    ASSERT_FALSE(everRead.empty());
    for (const std::string& key : everRead) {
        EXPECT_TRUE(PreferenceKeys::find(key)) << "read but not in the table: " << key;
    }
}

TEST(PreferenceKeysRead, aChangeReachesTheReadersOfItsKeysAndNoOthers)
{
    // Declared before the store, whose file lies in this folder, so the folder outlives it.
    test::TempHome home;
    // The preview reads the store itself; the graph reads the same preferences.
    PreferencesStore store{(home.configFolder() / "preferences.json").string()};
    Preferences& preferences = store.preferences();
    AppNotifications notifications;
    ServiceGraph graph({.defaults = preferences,
                        .folders = UserFolders::fromEnvironment(),
                        .notifications = notifications,
                        .scheduler = std::make_shared<MainScheduler>(),
                        .arguments = {"brimlet"},
                        .now = wallClock});
    // The readers the delegate makes for the windows, on the route as it puts them there. The face has no theme
    // here, so that a new look does not reach it through the theme.
    DisplayOptions options;
    Theme theme(preferences, options);
    IslandFace face(preferences, nullptr);
    IslandPreviewModel preview(store, std::make_shared<MainScheduler>(), {1920, 1080}, [] { return false; });
    graph.follow(theme);
    graph.follow(face);
    graph.follow(preview);

    QSignalSpy prompter(&graph.prompter(), &TeleprompterService::settingsChanged);
    QSignalSpy camera(&graph.camera(), &CameraService::settingsChanged);
    QSignalSpy clipboard(&graph.clipboardPage(), &ClipboardPageModel::enabledChanged);
    QSignalSpy stack(&graph.stackCard(), &StackCardModel::changed);
    QSignalSpy homeLayout(&graph.home(), &HomeModel::changed);
    QSignalSpy look(&theme, &Theme::lookChanged);
    QSignalSpy faceRead(&face, &IslandFace::changed);
    QSignalSpy previewTabs(&preview, &IslandPreviewModel::tabLayoutChanged);
    // The order gives the index a failure prints: "reader 3" is the stack card, "reader 7" the
    // preview's tabs.
    const std::vector<QSignalSpy*> spies{&prompter,   &camera, &clipboard, &stack,
                                         &homeLayout, &look,   &faceRead,  &previewTabs};
    // A null value means that nothing is written and the key is only announced as changed.
    const struct {
        std::string_view key;
        std::set<QSignalSpy*> told;
        // Written first where the reader tells only of a change.
        nlohmann::json value = nullptr;
    } cases[] = {
        {TeleprompterSettings::speedKey, {&prompter}},
        {TeleprompterSettings::sizeKey, {&prompter}},
        {PhotoCountdown::secondsKey, {&camera}},
        {MirrorPhoto::mirroredKey, {&camera}},
        {Clipboard::enabledKey, {&clipboard}},
        {SmartStack::key, {&stack, &homeLayout}},
        {HomeWidgets::key, {&homeLayout}},
        {HomeLayout::mirrorHiddenKey, {&homeLayout}},
        {SeasonLooks::choiceKey, {&look, &faceRead}, "vice"},
        {ViceLook::themeKey, {&look}, false},
        {NoNotchBarStyles::storageKey, {&faceRead}},
        {MiniNotchSizes::storageKey, {&faceRead}},
        {MiniNotchBorders::storageKey, {&faceRead}},
        {TabLayout::hiddenKey, {&previewTabs}, "tray"},
    };
    for (const auto& change : cases) {
        SCOPED_TRACE(std::string(change.key));
        // Nothing is reset between cases, so a written value stays for the later ones: the "vice"
        // choice is still stored when ViceLook::themeKey is set to false.
        if (!change.value.is_null()) preferences.set(change.key, change.value);
        // Cleared after the write, so that only signals sent during applyPreferences() are
        // counted.
        for (QSignalSpy* spy : spies) spy->clear();
        graph.applyPreferences({std::string(change.key)});
        // The count must be exact. For SmartStack::key, readers 3 and 4 must signal once and the
        // other six not at all; a reader told twice fails as well.
        for (std::size_t i = 0; i < spies.size(); ++i)
            EXPECT_EQ(spies[i]->count(), change.told.count(spies[i]) ? 1 : 0) << "reader " << i;
    }
    // The last case leaves a signal counted on the preview's tabs, which would fail the check for
    // zero below. The city key stands for a change that concerns none of the eight.
    for (QSignalSpy* spy : spies) spy->clear();
    graph.applyPreferences({std::string(Weather::cityKey)});
    for (QSignalSpy* spy : spies) EXPECT_EQ(spy->count(), 0);
    test::takeWarnings();
}
