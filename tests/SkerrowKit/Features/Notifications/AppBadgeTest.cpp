/*
 * Follows a badge from raw text to the item shown: a label is cut out of program output or built
 * from an announced count, kept per watched application, and worded into one line for all badges.
 * A label stays a string, and one that is not a positive number still stands for something unread.
 * The state object returns whether a call changed anything, so an identical update gives false.
 */
#include "SkerrowKit/Features/Notifications/AppBadge.h"
#include "SkerrowKit/Features/Notifications/AppBadgeState.h"

#include <gtest/gtest.h>

using namespace skerrow;

TEST(AppBadge, readsTheStatusLabelAndItsCount)
{
    struct Row {
        std::string output;
        std::optional<std::string> label;
    };
    // The first status entry decides: its empty label means no badge although a later entry says
    // 9. An unclosed quote must not borrow the label on the next line, and a label placed before
    // the marker does not count.
    const Row rows[] = {
        {"\"StatusLabel\"={ \"label\"=\"5\" }", "5"},
        {"x\n\"StatusLabel\"={ \"label\"=\" 7 \" }\n", "7"},
        {"\"StatusLabel\"={ \"label\"=\"\" }\n\"StatusLabel\"={ \"label\"=\"9\" }", std::nullopt},
        {"\"StatusLabel\"={ \"label\"=\"5 }\n\"label\"=\"3\"", std::nullopt},
        {"\"label\"=\"3\" \"StatusLabel\"", std::nullopt},
        {"", std::nullopt},
    };
    for (const Row& row : rows) EXPECT_EQ(AppBadge::parseLabel(row.output), row.label) << row.output;

    EXPECT_EQ(AppBadge::count("12"), 12);
    EXPECT_EQ(AppBadge::count("0"), 0);
    // Only bare digits make a number. The last label, twenty nines, exceeds 64 bits and must give
    // no count instead of a wrapped one.
    for (const std::string_view label : {"•", "99+", "+5", " 5", "", "99999999999999999999"}) {
        EXPECT_EQ(AppBadge::count(label), std::nullopt) << label;
    }
    EXPECT_EQ(AppBadge::spoken("A", "1"), "A: 1 menção");
    EXPECT_EQ(AppBadge::spoken("A", "3"), "A: 3 menções");
    EXPECT_EQ(AppBadge::spoken("A", "0"), "A: mensagens não lidas");
    EXPECT_EQ(AppBadge::spoken("A", "•"), "A: mensagens não lidas");
    EXPECT_TRUE(AppBadge::isEnabled(std::nullopt));
    EXPECT_TRUE(AppBadge::isEnabled(nlohmann::json("no")));
    EXPECT_FALSE(AppBadge::isEnabled(nlohmann::json(false)));
}

TEST(AppBadge, watchesTheChosenDesktopEntriesOrDiscordWhileNoneIsChosen)
{
    const struct {
        std::optional<std::string> stored;
        std::vector<std::string> watched;
    } cases[] = {
        {std::nullopt, {"com.discordapp.Discord", "discord", "discord_discord"}},
        {"", {}},
        {"org.telegram.desktop, slack", {"org.telegram.desktop", "slack"}},
    };
    // Nothing stored and an empty stored text differ: the first falls back to the defaults, the
    // second watches nothing.
    for (const auto& c : cases) EXPECT_EQ(AppBadge::watchedApps(c.stored), c.watched) << c.stored.value_or("none");
    EXPECT_EQ(AppBadge::defaultAppsText(), "com.discordapp.Discord,discord,discord_discord");
}

TEST(AppBadge, boundsTheCountAnyProgramMayAnnounce)
{
    EXPECT_EQ(AppBadge::launcherLabel(5, true), "5");
    EXPECT_EQ(AppBadge::launcherLabel(5, false), std::nullopt);
    EXPECT_EQ(AppBadge::launcherLabel(5, std::nullopt), std::nullopt);
    EXPECT_EQ(AppBadge::launcherLabel(0, true), std::nullopt);
    EXPECT_EQ(AppBadge::launcherLabel(-4, true), std::nullopt);
    // A count too large to print becomes a bullet, which still marks something unread.
    EXPECT_EQ(AppBadge::launcherLabel(INT64_MAX, true), "•");
    EXPECT_EQ(AppBadge::launcherLabel(std::nullopt, true), std::nullopt);
}

TEST(AppBadgeState, keepsWatchedBadgesAndNamesThem)
{
    AppBadgeState state({"a", "b"});
    EXPECT_FALSE(state.update("c", "C", "4")) << "not watched";
    EXPECT_FALSE(state.activity());
    EXPECT_TRUE(state.update("a", "A", "•"));
    EXPECT_TRUE(state.update("b", "B", "3"));
    EXPECT_FALSE(state.update("b", "B", "3"));
    EXPECT_TRUE(state.update("b", "Bê", "3")) << "a new name alone is a change";
    const auto item = state.activity();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->id, "appBadge");
    EXPECT_EQ(item->kind, ActivityKind::appBadge);
    EXPECT_EQ(item->title, "");
    EXPECT_EQ(item->symbol, "a");
    EXPECT_EQ(item->detail, "A: mensagens não lidas. Bê: 3 menções");
    EXPECT_EQ(item->tone, ActivityTone::danger);
    EXPECT_FALSE(item->expires);

    // An update without a name clears the badge and keeps the known name. Only the 3 of b is left,
    // so the title can now be that number; with the bullet present it was empty.
    EXPECT_TRUE(state.update("a", std::nullopt, std::nullopt));
    EXPECT_EQ(state.names.at("a"), "A");
    EXPECT_EQ(state.activity()->title, "3");
    // Order is part of the list, so the same two names turned round are a change.
    EXPECT_TRUE(state.setWatched({"b", "a"}));
    EXPECT_FALSE(state.setWatched({"b", "a"}));
    // Dropping b from the list removes its badge but not its name.
    EXPECT_TRUE(state.setWatched({"a"}));
    EXPECT_TRUE(state.badges.empty());
    EXPECT_EQ(state.names.count("b"), 1u);
    AppBadgeState unnamed({"x.y"});
    unnamed.update("x.y", std::nullopt, "1");
    EXPECT_EQ(unnamed.activity()->detail, "x.y: 1 menção");
}
