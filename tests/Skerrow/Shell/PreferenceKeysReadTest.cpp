#include "Skerrow/Design/Theme.h"
#include "Skerrow/Features/Camera/CameraService.h"
#include "Skerrow/Features/Camera/TeleprompterService.h"
#include "Skerrow/Features/Clipboard/ClipboardPageModel.h"
#include "Skerrow/Home/Cards/StackCardModel.h"
#include "Skerrow/Island/IslandFace.h"
#include "Skerrow/Platform/AppNotifications.h"
#include "Skerrow/Platform/DisplayOptions.h"
#include "Skerrow/Platform/MainScheduler.h"
#include "Skerrow/Platform/WallClock.h"
#include "Skerrow/Shell/ServiceGraph.h"
#include "SkerrowKit/Config/PreferenceKeys.h"
#include "SkerrowKit/Features/Calendar/Weather.h"
#include "SkerrowKit/Features/Camera/PhotoCountdown.h"
#include "SkerrowKit/Features/Camera/PhotoFolder.h"
#include "SkerrowKit/Features/Camera/TeleprompterSettings.h"
#include "SkerrowKit/Features/Clipboard/Clipboard.h"
#include "SkerrowKit/Island/SmartStack.h"
#include "SkerrowKit/Support/Preferences.h"

#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace skerrow;

namespace {

/// The preferences of a test, noting every key that is read.
class RecordingPreferences : public MemoryPreferences {
public:
    std::optional<nlohmann::json> object(std::string_view key) const override
    {
        read.insert(std::string(key));
        return MemoryPreferences::object(key);
    }
    mutable std::set<std::string> read;
};

}  // namespace

TEST(PreferenceKeysRead, everyKeyTheServicesReadIsInTheTable)
{
    test::TempHome home;
    RecordingPreferences preferences;
    AppNotifications notifications;
    std::set<std::string> everRead;
    {
        ServiceGraph graph({.defaults = preferences,
                            .folders = UserFolders::fromEnvironment(),
                            .notifications = notifications,
                            .scheduler = std::make_shared<MainScheduler>(),
                            .arguments = {"brimlet"},
                            .now = wallClock});
        graph.startServices();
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
        // The windows' readers beside the graph: the theme and the closed island's face.
        DisplayOptions options;
        Theme theme(preferences, options);
        IslandFace face(preferences, &theme);
        everRead.insert(preferences.read.begin(), preferences.read.end());
        test::takeWarnings();
    }
    ASSERT_FALSE(everRead.empty());
    for (const std::string& key : everRead) {
        EXPECT_TRUE(PreferenceKeys::find(key)) << "read but not in the table: " << key;
    }
}

TEST(PreferenceKeysRead, aChangeReachesTheReadersOfItsKeysAndNoOthers)
{
    test::TempHome home;
    MemoryPreferences preferences;
    AppNotifications notifications;
    ServiceGraph graph({.defaults = preferences,
                        .folders = UserFolders::fromEnvironment(),
                        .notifications = notifications,
                        .scheduler = std::make_shared<MainScheduler>(),
                        .arguments = {"brimlet"},
                        .now = wallClock});
    QSignalSpy prompter(&graph.prompter(), &TeleprompterService::settingsChanged);
    QSignalSpy camera(&graph.camera(), &CameraService::settingsChanged);
    QSignalSpy clipboard(&graph.clipboardPage(), &ClipboardPageModel::enabledChanged);
    QSignalSpy stack(&graph.stackCard(), &StackCardModel::changed);
    const struct {
        std::string_view key;
        QSignalSpy* told;
    } cases[] = {
        {TeleprompterSettings::speedKey, &prompter}, {TeleprompterSettings::sizeKey, &prompter},
        {PhotoCountdown::secondsKey, &camera},       {MirrorPhoto::mirroredKey, &camera},
        {Clipboard::enabledKey, &clipboard},         {SmartStack::key, &stack},
    };
    for (const auto& change : cases) {
        SCOPED_TRACE(std::string(change.key));
        for (QSignalSpy* spy : {&prompter, &camera, &clipboard, &stack}) spy->clear();
        graph.applyPreferences({std::string(change.key)});
        for (QSignalSpy* spy : {&prompter, &camera, &clipboard, &stack})
            EXPECT_EQ(spy->count(), spy == change.told ? 1 : 0);
    }
    for (QSignalSpy* spy : {&prompter, &camera, &clipboard, &stack}) spy->clear();
    graph.applyPreferences({std::string(Weather::cityKey)});
    for (QSignalSpy* spy : {&prompter, &camera, &clipboard, &stack}) EXPECT_EQ(spy->count(), 0);
    test::takeWarnings();
}
