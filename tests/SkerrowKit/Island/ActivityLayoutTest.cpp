/*
 * Checks how a queue of activity items is laid out on the island's two wings and how wide the
 * wings ask to be. The queue cases build their items with the helpers, ask for a layout at a fixed
 * time with a given room and star count, then read back which item sits where and what width
 * follows. Arrival order matters, because the queue numbers items as they are upserted and the
 * newest wins between equals. The last case covers separate width arithmetic that needs no queue.
 */
#include "SkerrowKit/Island/ActivityQueue.h"
#include "SkerrowKit/Island/WingFit.h"

#include <gtest/gtest.h>

using namespace skerrow;
using K = ActivityKind;

namespace {
const Date now{5000};

// No expiry is given, so these items stay live at whatever time a case asks about. The privacy
// cases get their number of dots from the symbol.
ActivityItem item(std::string id, K kind, std::optional<std::string> symbol = std::nullopt)
{
    return ActivityItem(std::move(id), kind, "t", std::nullopt, std::move(symbol));
}

ActivityItem cardItem(std::string id, std::string body, bool vice = false)
{
    ActivityItem i = item(std::move(id), K::notification, "com.example.chat");
    i.card = NotificationCard{"Ana", std::move(body)};
    i.vice = vice;
    return i;
}

// Upserts in list order, so a later entry counts as a newer arrival. Ids must differ within one
// list, because an upsert with a known id replaces the item instead of adding one.
ActivityQueue queueOf(std::vector<ActivityItem> items)
{
    ActivityQueue queue;
    for (auto& i : items) queue.upsert(std::move(i));
    return queue;
}

// Reduces an optional item to its id, so a place can be compared with a plain string and an
// unfilled place equals std::nullopt.
std::optional<std::string> idOf(const std::optional<ActivityItem>& i)
{
    return i ? std::optional(i->id) : std::nullopt;
}
}  // namespace

TEST(ActivityLayout, theMostImportantKindWinsTheRightWingAndTheNewestWithinAKind)
{
    // Both items are of the same kind, so arrival decides: d2 came second and takes the wing.
    EXPECT_EQ(idOf(queueOf({item("d1", K::device), item("d2", K::device)}).layout(now, 150, 0).right), "d2");
    // However old the permission is, a newer agent alert does not displace it.
    EXPECT_EQ(idOf(queueOf({item("p", K::permission), item("a", K::agentAlert)}).layout(now, 150, 0).right), "p");
    // The same pair in the opposite order gives the same winner, so the kind is weighed before the
    // arrival.
    EXPECT_EQ(idOf(queueOf({item("a", K::agentAlert), item("p", K::permission)}).layout(now, 150, 0).right), "p");

    // Media, usage and presence never take the right wing.
    const auto layout = queueOf(
                            {item("m", K::media), item("u", K::usage), item("f", K::presence), item("w", K::weather)})
                            .layout(now, 150, 0);
    EXPECT_EQ(idOf(layout.right), "w");
    EXPECT_EQ(idOf(layout.left), "m");
    EXPECT_EQ(idOf(layout.usage), "u");
    EXPECT_EQ(idOf(layout.face), "f");
}

TEST(ActivityLayout, itemsThatAreNoLongerLiveAreSkipped)
{
    ActivityQueue queue;
    // An expiry equal to the asked time already counts as over, so this permission loses to lesser
    // kinds. At now + 1 the same happens to "soon", and the weather is left.
    queue.upsert(ActivityItem("old", K::permission, "t", std::nullopt, std::nullopt, ActivityTone::neutral, now));
    queue.upsert(ActivityItem("soon", K::otp, "t", std::nullopt, std::nullopt, ActivityTone::neutral, now + 1));
    queue.upsert(item("weather", K::weather));
    EXPECT_EQ(idOf(queue.layout(now, 150, 0).right), "soon");
    EXPECT_EQ(idOf(queue.layout(now + 1, 150, 0).right), "weather");
    EXPECT_TRUE(ActivityQueue().layout(now, 150, 0).isEmpty());
}

TEST(ActivityLayout, mediaAndUsageFitTheRoom)
{
    const ActivityQueue queue = queueOf({item("usage", K::usage), item("media", K::media)});
    struct Case {
        double room;
        bool usageKept;
        bool hidesBars;
        double leftNeed;
        double wing;
    };
    // A track with a usage glance needs 148 in full. Below that the bars go first, saving 26
    // (122), and below 122 the glance goes too, leaving 52. The bounds are inclusive: room 148
    // keeps the bars and 147 does not, room 122 keeps the glance and 121 does not. The wing has a
    // floor of 72, so a need of 52 still gives 72.
    const Case cases[] = {
        {150, true, false, 148, 148}, {148, true, false, 148, 148}, {147, true, true, 122, 122},
        {130, true, true, 122, 122},  {122, true, true, 122, 122},  {121, false, true, 52, 72},
        {100, false, true, 52, 72},   {40, false, true, 52, 72},  // the room is never below a narrow wing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "room " << c.room);
        // Three stars are asked for and none may appear, because the track occupies the left wing.
        const ActivityLayout layout = queue.layout(now, c.room, 3);
        EXPECT_EQ(idOf(layout.left), "media");
        EXPECT_EQ(layout.usage.has_value(), c.usageKept);
        EXPECT_FALSE(layout.right.has_value());
        EXPECT_EQ(layout.hidesBars, c.hidesBars);
        EXPECT_EQ(layout.leftNeed(), c.leftNeed);
        EXPECT_EQ(layout.wing(), c.wing);
        EXPECT_EQ(layout.stars, 0);
        EXPECT_EQ(idOf(layout.clicked()), "media");
    }

    // The glance alone keeps its place however short the room: only a track makes it go.
    const ActivityLayout glance = queueOf({item("usage", K::usage)}).layout(now, 72, 0);
    EXPECT_EQ(idOf(glance.usage), "usage");
    EXPECT_EQ(glance.leftNeed(), 92);
    EXPECT_EQ(glance.wing(), 92);
    EXPECT_EQ(idOf(glance.clicked()), "usage");
}

TEST(ActivityLayout, wantedStarsOnlyInAnEmptyLeftWing)
{
    const ActivityQueue empty;
    // Seven wanted stars are cut to five, and a negative count becomes none. The need is 84 for
    // two stars as well as for five, so the width does not follow the count here.
    EXPECT_EQ(empty.layout(now, 150, 7).stars, 5);
    EXPECT_EQ(empty.layout(now, 150, 7).leftNeed(), 84);
    EXPECT_FALSE(empty.layout(now, 150, 7).isEmpty());
    EXPECT_EQ(empty.layout(now, 72, 2).wing(), 84);  // stars are never dropped
    EXPECT_EQ(empty.layout(now, 150, -1).stars, 0);
    EXPECT_TRUE(empty.layout(now, 150, -1).isEmpty());
    EXPECT_EQ(queueOf({item("m", K::media)}).layout(now, 150, 4).stars, 0);
    EXPECT_EQ(queueOf({item("u", K::usage)}).layout(now, 150, 4).stars, 0);
    EXPECT_EQ(queueOf({item("w", K::weather)}).layout(now, 150, 4).stars, 4);
}

TEST(ActivityLayout, rightNeedAndFace)
{
    struct Case {
        const char* name;
        std::vector<ActivityItem> items;
        double room;
        std::optional<std::string> face;
        bool narrows;
        // The flag narrows is expected when the item by itself, without a face, wants more than
        // the room.
        double rightNeed;
    };
    ActivityItem wideWeather = item("w", K::weather);
    wideWeather.wide = true;
    // A plain item needs 72, a face beside it adds 24 (96), and a second privacy dot adds 10 (82,
    // or 106 with a face). A wide item takes 150, and a face adds nothing to that. In a room of
    // 90, weather with a face would need 96, so the face is dropped and 72 fits without narrowing
    // the item. A meeting in a room of 100 falls to 72, whereas two dots in a room of 72 keep
    // their 82.
    const Case cases[] = {
        {"agents keep the face away", {item("f", K::presence), item("a", K::agents)}, 150, std::nullopt, false, 72},
        {"weather beside a face", {item("f", K::presence), item("w", K::weather)}, 150, "f", false, 96},
        {"a face alone", {item("f", K::presence)}, 150, "f", false, 72},
        {"a card keeps the face away", {item("f", K::presence), cardItem("n", "Oi")}, 150, std::nullopt, false, 72},
        {"a notification without a card", {item("f", K::presence), item("n", K::notification)}, 150, "f", false, 96},
        {"a wide kind", {item("m", K::meeting)}, 150, std::nullopt, false, 150},
        {"a wide kind in a short room", {item("m", K::meeting)}, 100, std::nullopt, true, 72},
        {"a wide kind with a face", {item("f", K::presence), item("m", K::meeting)}, 150, "f", false, 150},
        {"the face goes before the item narrows",
         {item("f", K::presence), item("w", K::weather)},
         90,
         std::nullopt,
         false,
         72},
        {"a narrow kind asking to be wide", {wideWeather}, 150, std::nullopt, false, 150},
        {"two privacy dots", {item("p", K::privacy, "mic.fill video.fill")}, 150, std::nullopt, false, 82},
        {"two privacy dots and a face",
         {item("p", K::privacy, "video.fill+mic.fill"), item("f", K::presence)},
         150,
         "f",
         false,
         106},
        {"two privacy dots never narrow", {item("p", K::privacy, "mic.fill,video.fill")}, 72, std::nullopt, true, 82},
        {"one privacy dot", {item("p", K::privacy, "mic.fill")}, 150, std::nullopt, false, 72},
        {"no privacy dot", {item("p", K::privacy)}, 150, std::nullopt, false, 72},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ActivityLayout layout = queueOf(c.items).layout(now, c.room, 0);
        EXPECT_EQ(idOf(layout.face), c.face);
        EXPECT_EQ(layout.narrowsRight, c.narrows);
        EXPECT_EQ(layout.rightNeed(), c.rightNeed);
        // The left wing is empty in these cases, so the common width is the right need with 72 as
        // its floor.
        EXPECT_EQ(layout.wing(), std::max(72.0, c.rightNeed));
    }
}

TEST(ActivityLayout, everyWideKindTakesTheWideWing)
{
    for (const auto kind : ActivityKinds::allCases) {
        // Left out because their width or place does not follow from wideWing alone: media and
        // usage go left, presence becomes the face, and privacy is measured by its dots.
        if (kind == K::media || kind == K::usage || kind == K::presence || kind == K::privacy) continue;
        SCOPED_TRACE(ActivityKinds::rawValue(kind));
        const double need = queueOf({item("x", kind)}).layout(now, 150, 0).rightNeed();
        EXPECT_EQ(need, ActivityKinds::wideWing(kind) ? 150 : 72);
    }
}

TEST(ActivityLayout, notificationCard)
{
    const ActivityLayout plain = queueOf({item("n", K::notification)}).layout(now, 150, 0);
    EXPECT_EQ(plain.cardItem(), std::nullopt);
    EXPECT_EQ(plain.cardShape(), std::nullopt);

    const ActivityLayout underPermission = queueOf({cardItem("n", "Oi"), item("p", K::permission)}).layout(now, 150, 0);
    // The permission outranks the notification and takes the right wing. A card is offered just
    // for the item shown there, so it stays away and a click goes to the permission.
    EXPECT_EQ(underPermission.cardItem(), std::nullopt);
    EXPECT_EQ(idOf(underPermission.clicked()), "p");

    const ActivityLayout card = queueOf({cardItem("n", std::string(50, 'x'))}).layout(now, 150, 0);
    EXPECT_EQ(idOf(card.cardItem()), "n");
    EXPECT_EQ(card.cardShape(), (ActivityLayout::CardShape{false, 2}));

    const ActivityLayout vice = queueOf({cardItem("v", "", true)}).layout(now, 150, 0);
    EXPECT_EQ(vice.cardShape(), (ActivityLayout::CardShape{true, 0}));
}

TEST(ActivityLayout, shownCardIsJudgedInTheWidestRoom)
{
    ActivityItem card = cardItem("notification", "Oi");
    card.expires = now + 6;
    ActivityQueue queue = queueOf({item("m", K::media), card});
    // The card counts as shown while its item is live and holds the right wing. It is lost at its
    // expiry, now + 6, and also once the otp item arrives and outranks the notification.
    EXPECT_TRUE(queue.isShownCard("notification", now));
    EXPECT_FALSE(queue.isShownCard("notification", now + 6));
    EXPECT_FALSE(queue.isShownCard("m", now));
    queue.upsert(item("otp", K::otp));
    EXPECT_FALSE(queue.isShownCard("notification", now));
    EXPECT_FALSE(ActivityQueue().isShownCard("", now));
}

TEST(WingFit, roomWidthsAndDecision)
{
    // The room is the wing less 22 and less the second argument: 150 - 22 - 30 = 98. A negative
    // second argument counts as 0, and a result below 0 is raised to 0, as with 20 - 22 - 5.
    EXPECT_EQ(WingFits::room(150, 0), 128);
    EXPECT_EQ(WingFits::room(150, 30), 98);
    EXPECT_EQ(WingFits::room(150, -30), 128);
    EXPECT_EQ(WingFits::room(20, 5), 0);

    // The first width adds all parts with a gap of 4 between them, 40 + 4 + 12 + 4 + 16 = 76, and
    // the second leaves out the leading part, 12 + 4 + 16 = 32. A middle part of 0 brings no gap
    // (60 and 16). A leading part of 0 still brings one (20), unlike an absent one.
    EXPECT_EQ(WingFits::widths(40, 12, 16, 4), (WingFits::Widths{76, 32}));
    EXPECT_EQ(WingFits::widths(std::nullopt, 12, 16, 4), (WingFits::Widths{32, 32}));
    EXPECT_EQ(WingFits::widths(40, 0, 16, 4), (WingFits::Widths{60, 16}));
    EXPECT_EQ(WingFits::widths(0, 0, 16, 4), (WingFits::Widths{20, 16}));

    EXPECT_EQ(WingFits::roomAfterCup(50, 20, 4), 26);
    EXPECT_EQ(WingFits::roomAfterCup(10, 20, 4), 0);

    // Both bounds are inclusive: a room of 60 holds the full 60, a room of 50 holds the compact
    // 50, and 49 leaves just the icon.
    EXPECT_EQ(WingFits::decide(50, 60, 50), WingFit::compact);
    EXPECT_EQ(WingFits::decide(60, 60, 50), WingFit::full);
    EXPECT_EQ(WingFits::decide(49, 60, 50), WingFit::iconOnly);
}
