/*
 * Feeds literal text to the static functions for addresses, Mac shortcut lists and ready-made
 * actions, and compares the results with exact values. The test for who can open a scheme and the
 * current time are both passed in, so neither installed apps nor the clock affect a result. Typed
 * text goes through parse and comes out as a URL or nothing, while suggestedName starts from a
 * finished URL. The action tests set an action against a StayAwakeMode at one fixed moment.
 */
#include "SkerrowKit/Features/Shortcuts/ShortcutAddress.h"

#include <gtest/gtest.h>

using namespace skerrow;

TEST(ShortcutAddress, parsesTypedText)
{
    // Stands in for the system's answer: only this exact lower-case scheme has an opener, which is
    // why the slack row below yields nothing.
    const auto opensZoom = [](std::string_view scheme) { return scheme == "zoommtg"; };
    struct Row {
        std::string text;
        std::optional<std::string> url;
    };
    const Row rows[] = {
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"exemplo.com /a", std::nullopt},
        {"  exemplo.com\n", "https://exemplo.com"},
        {"exemplo.com:8080", "https://exemplo.com:8080"},
        {"HTTPS://Exemplo.COM", "HTTPS://Exemplo.COM"},
        {"mailto:", std::nullopt},
        {"mailto:a", "mailto:a"},
        {"https://", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
        {"JavaScript:alert(1)", std::nullopt},
        {"file:///usr/bin/xterm", std::nullopt},
        {"data:text/html,x", std::nullopt},
        {"zoommtg://zoom.us/join", "zoommtg://zoom.us/join"},
        {"slack://open", std::nullopt},
        {"ex_ample://x", "https://ex_ample://x"},
        {"exemplo.com/\x01", std::nullopt},
    };
    for (const auto& row : rows) EXPECT_EQ(ShortcutAddress::parse(row.text, opensZoom), row.url) << row.text;
    // Blocked whatever opens it.
    EXPECT_EQ(ShortcutAddress::parse("file:///etc", [](auto) { return true; }), std::nullopt);
    EXPECT_EQ(ShortcutAddress::parse("zoommtg://x", [](auto) { return false; }), std::nullopt);
}

TEST(ShortcutAddress, suggestsNames)
{
    EXPECT_EQ(ShortcutAddress::suggestedName("https://www.exemplo.com/a"), "exemplo.com");
    EXPECT_EQ(ShortcutAddress::suggestedName("https://WWW.exemplo.com"), "WWW.exemplo.com");
    EXPECT_EQ(ShortcutAddress::suggestedName("mailto:eu@exemplo.com?subject=oi"), "eu@exemplo.com?subject=oi");
    EXPECT_EQ(ShortcutAddress::suggestedName("zoommtg:join"), "zoommtg");
}

TEST(MacShortcuts, readsTheList)
{
    // Lines are trimmed, blank ones dropped and repeats removed with the first kept; the bytes E2
    // 80 A8 are U+2028, which also ends a line.
    EXPECT_EQ(MacShortcuts::parseList("Foco\n\n  Casa \r\nFoco\xE2\x80\xA8Rádio\r"),
              (std::vector<std::string>{"Foco", "Casa", "Rádio"}));
    EXPECT_TRUE(MacShortcuts::parseList("").empty());
    EXPECT_EQ(MacShortcuts::runArguments("Foco"), (std::vector<std::string>{"run", "Foco"}));
}

TEST(ShortcutAction, switchesStayAwake)
{
    using enum ShortcutAction;
    const Date now{1700000000};
    // The end is exclusive: an end equal to now is already over, one second later is still active.
    EXPECT_FALSE(ShortcutActions::isActive(keepAwakeHour, StayAwakeMode::until(now, 1), now));
    EXPECT_TRUE(ShortcutActions::isActive(keepAwakeHour, StayAwakeMode::until(now + 1, 1), now));
    EXPECT_EQ(ShortcutActions::toggled(keepAwakeForever, StayAwakeMode::forever_(), now), StayAwakeMode::off());
    EXPECT_EQ(ShortcutActions::toggled(keepAwakeForever, StayAwakeMode::whileAgent(), now), StayAwakeMode::forever_());
    // A two-hour mode does not count as the one-hour action being on, so toggling starts a full
    // hour instead of switching off.
    EXPECT_EQ(ShortcutActions::toggled(keepAwakeHour, StayAwakeMode::until(now + 60, 2), now),
              StayAwakeMode::until(now + 3600, 1));
    EXPECT_EQ(ShortcutActions::toggled(siri, StayAwakeMode::off(), now), std::nullopt);
    EXPECT_FALSE(ShortcutActions::isActive(keepAwakeHour, StayAwakeMode::until(now + 60, 0), now));
    // Raw values must survive the round trip, because an action is looked up again by that text.
    for (const auto action : ShortcutActions::allCases) {
        EXPECT_EQ(ShortcutActions::fromRaw(ShortcutActions::rawValue(action)), action);
    }
    EXPECT_EQ(ShortcutActions::fromRaw("teleport"), std::nullopt);
    EXPECT_EQ(ShortcutActions::title(keepAwakeTwoHours), "Acordado 2 h");
}
