/*
 * Checks the table of preference names, their types and their fallbacks. find() answers for three
 * sources: the listed keys, the module switches taken from the module rows, and the hotkey names.
 * The tests keep these sources apart and make sure that the keys used as signs of prior use can be
 * found.
 */
#include "SkerrowKit/Config/PreferenceKeys.h"
#include "SkerrowKit/Config/PriorUse.h"
#include "SkerrowKit/Island/AppModuleRow.h"
#include "SkerrowKit/Island/HotkeyAction.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace skerrow;
using T = PreferenceType;

TEST(PreferenceKeys, eachKeyIsListedOnceWithAFallbackOfItsOwnType)
{
    std::set<std::string_view> names;
    for (const PreferenceKey& key : PreferenceKeys::listed()) {
        SCOPED_TRACE(std::string(key.name));
        EXPECT_TRUE(names.insert(key.name).second) << "listed twice";
        // A fallback must hold the type its key declares. Whole numbers are also kept as double,
        // so a double fits two types.
        if (std::holds_alternative<bool>(key.fallback)) EXPECT_EQ(key.type, T::boolean);
        if (std::holds_alternative<double>(key.fallback))
            EXPECT_TRUE(key.type == T::number || key.type == T::wholeNumber);
        if (std::holds_alternative<std::string_view>(key.fallback)) EXPECT_EQ(key.type, T::text);
    }
    // A switch listed here as well would have two definitions that could drift apart.
    for (const AppModuleRow& row : AppModules::rows) {
        EXPECT_FALSE(names.count(AppModules::storageKey(row.module))) << "a module's switch comes from its row";
    }
}

TEST(PreferenceKeys, findsListedKeysModuleSwitchesAndHotkeysOnly)
{
    struct Case {
        std::string name;
        std::optional<T> type;
        std::variant<std::monostate, bool, double, std::string_view> fallback = {};
    };
    // Names match exactly and in full: weatherEnabled is a module switch while module.weather is
    // not, and openonhover fails on case. A hotkey has a type but no fallback, so its row leaves
    // the field at monostate.
    const Case cases[] = {
        {"openOnHover", T::boolean, true},
        {"usageRefreshInterval", T::wholeNumber, 300.0},
        {"alertMinimumTurn", T::number, 10.0},
        {"openTabPreference", T::text, std::string_view("home")},
        {"module.media", T::boolean, true},
        {"weatherEnabled", T::boolean, false},
        {"hotkey.toggleIsland", T::text},
        {"module.weather", std::nullopt},
        {"hotkey.bogus", std::nullopt},
        {"openonhover", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = PreferenceKeys::find(c.name);
        ASSERT_EQ(found.has_value(), c.type.has_value());
        // Rows that expect no key end here, before found is dereferenced.
        if (!found) continue;
        EXPECT_EQ(found->type, *c.type);
        EXPECT_EQ(found->fallback, c.fallback);
    }
}

TEST(PreferenceKeys, theSignsOfPriorUseAreKeysOfTheTable)
{
    for (const std::string_view key : PriorUse::keys) EXPECT_TRUE(PreferenceKeys::find(key)) << key;
    for (const std::string_view key : PriorUse::legacyKeys) EXPECT_TRUE(PreferenceKeys::find(key)) << key;
}
