/*
 * Checks how SkerrowConfig turns text and stored preferences into settings and back, without
 * writing a configuration file. Bytes go through parse, preferences through a constructor, and
 * single command-line values through setting; encoded and userDefaultsValues lead the other way.
 * The strictness differs by source: a bad value in a file or on the command line raises a
 * ConfigError with an exact message, while a bad stored preference gives way to the default.
 * Larger expectations, such as the fault table and the schema text, are read from fixtures.
 */
#include "SkerrowKit/Config/SkerrowConfig.h"

#include "SkerrowKit/Support/Json.h"
#include "SkerrowKit/Support/Preferences.h"
#include "tests/support/TestSupport.h"

#include <nlohmann/json.hpp>

using namespace skerrow;
using T = IslandTab;
using W = HomeWidget;

namespace {

// Catches ConfigError alone, so another kind of exception escapes and fails the test instead of
// passing for a described fault.
std::string faultOf(std::string_view bytes)
{
    try {
        SkerrowConfig::parse(bytes);
    } catch (const ConfigError& error) {
        return error.message;
    }
    return "(no fault)";
}

}  // namespace

TEST(SkerrowConfig, everyFaultOfAFileGivesItsOneMessage)
{
    const auto cases = nlohmann::json::parse(test::readFixture("config/faults.json"));
    // An empty table would let the loop below pass without checking anything.
    ASSERT_FALSE(cases.empty());
    for (const auto& row : cases) {
        SCOPED_TRACE(row.at("case").get<std::string>());
        EXPECT_EQ(faultOf(row.at("bytes").get<std::string>()), row.at("message").get<std::string>());
    }
    // Bytes that are no UTF-8 are no JSON either.
    EXPECT_EQ(faultOf("{\"version\": 1, \"openTab\": \"\xff\"}"),
              "O arquivo precisa ser um objeto JSON, como {\"version\": 1}.");
}

TEST(SkerrowConfig, nestingPastTheReadersLimitIsAnInvalidFile)
{
    // Too much nesting gets the same message as text that is no JSON object, whether it sits
    // inside a field or is the whole file. The file's own braces are one level, which is why the
    // readable case further down nests maxJSONNesting - 1 more.
    const std::string notAnObject = "O arquivo precisa ser um objeto JSON, como {\"version\": 1}.";
    EXPECT_EQ(faultOf(R"({"version": 1, "openTab": )" + test::nestedJSON(30000) + "}"), notAnObject);
    EXPECT_EQ(faultOf(test::nestedJSON(30000)), notAnObject);
    // Up to the limit the file reads, and only the field's value is wrong.
    EXPECT_NE(faultOf(R"({"version": 1, "openTab": )" + test::nestedJSON(maxJSONNesting - 1) + "}"), notAnObject);
}

TEST(SkerrowConfig, aHandEditedFileReadsWithItsLooseForms)
{
    const SkerrowConfig config = SkerrowConfig::parse(test::readFixture("config/hand-edited.json"));
    EXPECT_EQ(config.openTab, OpenTabPreference::lastUsed);
    // Missing tabs follow in default order; "agenda" is taken as it stands.
    EXPECT_EQ(config.tabOrder,
              (std::vector{T::usage, T::agenda, T::home, T::tray, T::clipboard, T::sessions, T::timer, T::shortcuts}));
    // An empty list is a value of its own and is not filled up with the five default widgets,
    // unlike tabOrder, which is completed.
    EXPECT_TRUE(config.homeWidgets.empty());
    EXPECT_EQ(config.usageGlance.alert, UsageGlanceAlert::noventaECinco);
    EXPECT_EQ(config.usageGlance.windows, UsageGlanceWindows::auto_);
    EXPECT_EQ(config.usageGlance.source, UsageGlanceSource::codex);
    EXPECT_EQ(config.usageGlance.style, UsageGlanceStyle::aneis);
}

TEST(SkerrowConfig, fieldEdgesThatAreAccepted)
{
    EXPECT_EQ(SkerrowConfig::parse(R"({"version": 1})"), SkerrowConfig());
    // The alert may be written as text or as a number: "80" here, a bare 95 in a test of the file
    // writes.
    EXPECT_EQ(SkerrowConfig::parse(R"({"version": 1, "usageAlert": "80"})").usageGlance.alert,
              UsageGlanceAlert::oitenta);
    // The named tab leads and the other six follow in default order. "agenda" is kept in an order
    // that names it, but it is not among the tabs that get added.
    EXPECT_EQ(SkerrowConfig::parse(R"({"version": 1, "tabOrder": ["usage"]})").tabOrder,
              (std::vector{T::usage, T::home, T::tray, T::clipboard, T::sessions, T::timer, T::shortcuts}));
    // Six of the seven tabs is the most that can be hidden; hiding the seventh as well is refused,
    // as the last check of the command-line test shows.
    const auto sixHidden = SkerrowConfig::parse(
        R"({"version": 1, "hiddenTabs": ["tray", "clipboard", "sessions", "usage", "timer", "shortcuts"]})");
    EXPECT_EQ(sixHidden.hiddenTabs.size(), 6u);
    // A key repeated inside a nested value is no duplicate of the file's fields.
    EXPECT_EQ(faultOf(R"({"version": 1, "openTab": {"a": 1, "a": 2}})"),
              "Campo \"openTab\" inválido: {\"a\":2}. Valores válidos: home, lastUsed.");
}

TEST(SkerrowConfig, aMessageQuotesOnlyTheStartOfAHugeValue)
{
    const std::string huge(1 << 20, 'a');
    // For a string the limit counts the text between the quotes: 80 bytes, then the ellipsis and
    // the closing quote.
    EXPECT_EQ(faultOf(R"({"version": 1, "openTab": ")" + huge + "\"}"),
              "Campo \"openTab\" inválido: \"" + std::string(80, 'a') + "…\". Valores válidos: home, lastUsed.");
    // For other values the limit counts their JSON text. The bracket and the quote take 2 of the
    // 80 bytes, which leaves 78 for the letters, and nothing is closed after the ellipsis.
    EXPECT_EQ(faultOf(R"({"version": 1, "openTab": [")" + huge + "\"]}"),
              "Campo \"openTab\" inválido: [\"" + std::string(78, 'a') + "…. Valores válidos: home, lastUsed.");
    // Cut at the start of a character, never inside one.
    std::string accents;
    // Each "é" is two bytes in UTF-8, so the 80 bytes quoted below are 40 whole characters out of
    // 100.
    for (int i = 0; i < 100; ++i) accents += "é";
    EXPECT_EQ(faultOf(R"({"version": 1, "openTab": ")" + accents + "\"}"),
              "Campo \"openTab\" inválido: \"" + accents.substr(0, 80) + "…\". Valores válidos: home, lastUsed.");
}

TEST(SkerrowConfig, theDuplicateScanReadsOnlyTopLevelKeysAsTheReaderDoes)
{
    // Repeats inside a nested object, or across the objects of an array, are not repeats of a
    // top-level key.
    EXPECT_EQ(SkerrowConfig::duplicateTopLevelKey(R"({"a": {"b": 1, "b": 2}, "c": [{"d": 1}, {"d": 2}]})"),
              std::nullopt);
    // Neither the colon inside a string value nor the "a" in the array counts as a key, and a
    // space before the colon does not hide the real repeat.
    EXPECT_EQ(SkerrowConfig::duplicateTopLevelKey(R"({"a": "x:", "b": ["a"], "a" : 2})"), "a");
    EXPECT_EQ(SkerrowConfig::duplicateTopLevelKey(R"({"q\"k": 1, "q\"k": 2})"), R"(q"k)");
    // The text ends inside its second key, so there is no complete key to compare and the scan
    // reports nothing.
    EXPECT_EQ(SkerrowConfig::duplicateTopLevelKey(R"({"a": 1, "a)"), std::nullopt);
    // Two spellings of one key are one key: the reader would keep the last value and drop the first unseen.
    struct Case {
        const char* file;
        std::optional<std::string> duplicate;
    };
    for (const Case& c : std::vector<Case>{
             {R"({"a": 1, "\u0061": 2})", "a"},
             {R"({"openTab": "home", "open\u0054ab": "lastUsed"})", "openTab"},
             {R"({"open\u0054ab": "home", "openTab": "lastUsed"})", "openTab"},
             {R"({"\u00e9": 1, "é": 2})", "é"},
             {R"({"a\/b": 1, "a/b": 2})", "a/b"},
             {R"({"\ud83d\ude00": 1, "😀": 2})", "😀"},
             {R"({"openTab": 1, "open\\u0054ab": 2})", std::nullopt},
             {R"({"a": {"\u0061": 1}, "b": 2})", std::nullopt},
         }) {
        EXPECT_EQ(SkerrowConfig::duplicateTopLevelKey(c.file), c.duplicate) << c.file;
    }
}

TEST(SkerrowConfig, theFileFormIsPrettySortedAndReadsBack)
{
    SkerrowConfig config;
    config.hiddenTabs = {T::tray};
    config.usageGlance.alert = UsageGlanceAlert::nunca;
    const std::string bytes = config.encoded();
    // Compared byte for byte, so a change in indentation, key order or the final line shows up
    // here even if the file still parses.
    EXPECT_EQ(bytes, test::readFixture("config/defaults-with-tray-hidden.json"));
    EXPECT_EQ(SkerrowConfig::parse(bytes), config);
}

TEST(SkerrowConfig, fromThePreferences)
{
    EXPECT_EQ(SkerrowConfig(MemoryPreferences()), SkerrowConfig());
    const auto widgetsFor = [](nlohmann::json stored) {
        return SkerrowConfig(MemoryPreferences(std::move(stored))).homeWidgets;
    };
    // With no stored widget list, the list is derived from older-looking keys: a large island adds
    // system and awake to the five defaults.
    EXPECT_EQ(widgetsFor({{"islandSize", "large"}}),
              (std::vector{W::music, W::calendar, W::timer, W::agents, W::usage, W::system, W::awake}));
    // A homeGrid gives a list with mirror and without timer, but only while homeCustomized is not
    // set; with it, the defaults apply.
    EXPECT_EQ(widgetsFor({{"homeGrid", "{}"}}), (std::vector{W::music, W::calendar, W::agents, W::usage, W::mirror}));
    EXPECT_EQ(widgetsFor({{"homeGrid", "{}"}, {"homeCustomized", true}}),
              (std::vector{W::music, W::calendar, W::timer, W::agents, W::usage}));
    // A stored homeWidgets wins over homeGrid even when it is empty, because an empty text means
    // that no widgets were chosen.
    EXPECT_EQ(widgetsFor({{"homeWidgets", ""}, {"homeGrid", "{}"}}), std::vector<HomeWidget>{});

    const SkerrowConfig read(MemoryPreferences({
        {"openTabPreference", "lastUsed"},
        {"tabOrder", "usage,agenda,tray"},
        {"hiddenTabs", "timer,tray"},
        {"usageGlanceAlert", "95"},
        {"usageGlanceStyle", "Barras"},
        {"usageGlanceColor", 3},
    }));
    EXPECT_EQ(read.openTab, OpenTabPreference::lastUsed);
    // "usage,agenda,tray" becomes usage, home, tray: agenda is read as home, and the four tabs not
    // named follow in default order.
    EXPECT_EQ(read.tabOrder,
              (std::vector{T::usage, T::home, T::tray, T::clipboard, T::sessions, T::timer, T::shortcuts}));
    // Hidden tabs come out in default order, not in the stored one, "timer,tray".
    EXPECT_EQ(read.hiddenTabs, (std::vector{T::tray, T::timer}));
    EXPECT_EQ(read.usageGlance.alert, UsageGlanceAlert::noventaECinco);
    // "Barras" and the number 3 are not accepted values, so style and color keep their defaults
    // and nothing is thrown.
    EXPECT_EQ(read.usageGlance.style, UsageGlanceStyle::aneis);
    EXPECT_EQ(read.usageGlance.color, UsageGlanceColor::faixa);
}

TEST(SkerrowConfig, toThePreferencesNormalisedOnTheWay)
{
    const std::map<std::string, std::string> defaults = {
        {"openTabPreference", "home"},
        {"tabOrder", "home,tray,clipboard,sessions,usage,timer,shortcuts"},
        {"hiddenTabs", ""},
        {"homeWidgets", "music,calendar,timer,agents,usage"},
        {"usageGlanceStyle", "aneis"},
        {"usageGlanceDisplay", "usado"},
        {"usageGlanceWindows", "ambas"},
        {"usageGlanceSource", "auto"},
        {"usageGlanceRenewal", "oculta"},
        {"usageGlanceColor", "faixa"},
        {"usageGlanceAlert", "80"},
    };
    // The whole map is compared, so an added, lost or renamed key fails as well as a changed
    // value.
    EXPECT_EQ(SkerrowConfig().userDefaultsValues(), defaults);

    const auto values =
        SkerrowConfig::parse(
            R"({"version": 1, "tabOrder": ["agenda", "usage"], "hiddenTabs": ["agenda", "timer"], "homeWidgets": []})")
            .userDefaultsValues();
    // The list ["agenda", "usage"] parses as it stands, and agenda turns into home only here, on
    // the way out.
    EXPECT_EQ(values.at("tabOrder"), "home,usage,tray,clipboard,sessions,timer,shortcuts");
    // In the hidden list agenda is dropped, not turned into home, so the home tab stays visible.
    EXPECT_EQ(values.at("hiddenTabs"), "timer");
    EXPECT_EQ(values.at("homeWidgets"), "");
}

TEST(SkerrowConfig, validListsAndTheSchema)
{
    EXPECT_EQ(SkerrowConfig::validList("usageAlert"), "nunca, 80, 95");
    EXPECT_EQ(SkerrowConfig::validList("tabOrder"), "home, tray, clipboard, sessions, usage, timer, shortcuts");
    // A field without a fixed choice of values gives an empty text, not an error.
    EXPECT_EQ(SkerrowConfig::validList("version"), "");
    EXPECT_EQ(SkerrowConfig::describe(), test::readFixture("config/schema.txt"));
}

TEST(SkerrowConfig, settingOneValueFromTheCommandLine)
{
    const SkerrowConfig defaults;
    EXPECT_EQ(defaults.setting("tabOrder", "usage").tabOrder,
              (std::vector{T::usage, T::home, T::tray, T::clipboard, T::sessions, T::timer, T::shortcuts}));
    EXPECT_EQ(defaults.setting("hiddenTabs", " ").hiddenTabs, std::vector<IslandTab>{});
    EXPECT_EQ(defaults.setting("homeWidgets", "[]").homeWidgets, std::vector<HomeWidget>{});
    // The outer spaces go before the split at commas. Otherwise the last piece would be a lone
    // space, and a piece of only spaces is refused further down, while a piece with nothing in it
    // is skipped.
    EXPECT_EQ(defaults.setting("homeWidgets", " board ,\tmusic,, ").homeWidgets, (std::vector{W::board, W::music}));
    EXPECT_EQ(defaults.setting("homeWidgets", R"(["notes","weather"])").homeWidgets,
              (std::vector{W::notes, W::weather}));
    EXPECT_EQ(defaults.setting("usageAlert", "\t95 ").usageGlance.alert, UsageGlanceAlert::noventaECinco);

    const auto faultOfSetting = [&](std::string_view key, std::string_view value) {
        try {
            defaults.setting(key, value);
        } catch (const ConfigError& error) {
            return error.message;
        }
        // The explicit std::string is needed because both returns must deduce the same type for
        // the lambda; a bare literal would not compile.
        return std::string("(no fault)");
    };
    const std::string changeable = "openTab, tabOrder, hiddenTabs, homeWidgets, usageStyle, usageDisplay, "
                                   "usageWindows, usageSource, usageRenewal, usageColor, usageAlert";
    // "version" is a real field but cannot be set, so it gets the same answer as a key that does
    // not exist.
    EXPECT_EQ(faultOfSetting("version", "2"), "Chave inválida: version. Chaves que se alteram: " + changeable + ".");
    EXPECT_EQ(faultOfSetting("cor", "azul"), "Chave inválida: cor. Chaves que se alteram: " + changeable + ".");
    EXPECT_EQ(faultOfSetting("usageAlert", "85"),
              "Campo \"usageAlert\" inválido: \"85\". Valores válidos: nunca, 80, 95.");
    // A piece of only spaces becomes an empty item.
    EXPECT_EQ(faultOfSetting("homeWidgets", "music,  ,calendar"),
              "Campo \"homeWidgets\" tem item inválido: \"\". Valores válidos: music, calendar, agents, usage, "
              "mirror, system, notes, timer, reminders, stack, awake, daySummary, downloads, board, weather.");
    // A JSON array is the value whatever the field's kind.
    EXPECT_EQ(faultOfSetting("openTab", R"(["home"])"),
              "Campo \"openTab\" inválido: [\"home\"]. Valores válidos: home, lastUsed.");
    // A text that only looks like an array is split like any other list.
    EXPECT_EQ(faultOfSetting("hiddenTabs", "[tray"),
              "Campo \"hiddenTabs\" tem item inválido: \"[tray\". Valores válidos: home, tray, clipboard, sessions, "
              "usage, timer, shortcuts.");
    EXPECT_EQ(faultOfSetting("hiddenTabs", "home,tray,clipboard,sessions,usage,timer,shortcuts"),
              "Campo \"hiddenTabs\" esconde todas as abas. Deixe ao menos uma visível.");
}
