#include "Skerrow/Platform/PreferencesStore.h"

#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QSignalSpy>

using namespace skerrow;

class PreferencesStoreTest : public testing::Test {
protected:
    test::TempHome home;
    std::string path = (home.configFolder() / "preferences.json").string();
};

TEST_F(PreferencesStoreTest, ownWritesAreAnnouncedLaterNotInsideTheWrite)
{
    PreferencesStore store(path);
    QSignalSpy spy(&store, &PreferencesStore::changed);
    store.preferences().apply({{"module.agents", false}, {"openDelay", 0.2}});
    EXPECT_EQ(spy.count(), 0);  // queued
    ASSERT_TRUE(test::waitUntil([&] { return spy.count() == 1; }));
    EXPECT_EQ(spy.at(0).at(0).toStringList(), (QStringList{"module.agents", "openDelay"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.count(), 1);  // our own file event changes nothing
}

TEST_F(PreferencesStoreTest, anOutsideEditOfTheFileIsNoticed)
{
    PreferencesStore store(path);
    store.preferences().set("module.agents", true);
    QSignalSpy spy(&store, &PreferencesStore::changed);
    ASSERT_TRUE(test::waitUntil([&] { return spy.count() == 1; }));

    // Another process replaces the file the way editors and our own writer do: a new file renamed over it.
    test::writeFile(path + ".new", R"({"module.agents": false})");
    std::filesystem::rename(path + ".new", path);
    ASSERT_TRUE(test::waitUntil([&] { return spy.count() == 2; }));
    EXPECT_EQ(spy.at(1).at(0).toStringList(), QStringList{"module.agents"});
    EXPECT_EQ(store.preferences().boolean("module.agents"), false);

    // And a second time: the watch survives the replacement.
    test::writeFile(path, R"({"module.agents": true})");
    ASSERT_TRUE(test::waitUntil([&] { return spy.count() == 3; }));
    EXPECT_EQ(store.preferences().boolean("module.agents"), true);
}

TEST_F(PreferencesStoreTest, aCorruptFileIsKeptAsideAndLogged)
{
    test::writeFile(path, "{oops");
    PreferencesStore store(path);
    const QStringList warnings = test::takeWarnings();
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.first().contains(".corrupt-"));
    EXPECT_TRUE(store.preferences().keys().empty());
}
