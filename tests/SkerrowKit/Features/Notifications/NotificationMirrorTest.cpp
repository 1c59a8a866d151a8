/*
 * Takes a notification through its whole path without a database: stored property lists or desktop
 * notifications become one common record, a filter decides by application and text, a feed hands
 * on only records above its mark, and the result becomes the item and card that are shown. Stored
 * settings with the wrong type fall back to defaults. The feed is the only part tested here that
 * keeps state between calls, so the order of its calls matters.
 */
#include "SkerrowKit/Features/Notifications/NotificationMirror.h"
#include "SkerrowKit/Features/Notifications/DesktopNotification.h"
#include "SkerrowKit/Features/Notifications/NotificationFeed.h"
#include "SkerrowKit/Features/Notifications/NotificationFilter.h"
#include "tests/SkerrowKit/Features/Notifications/PlistBlob.h"

#include <gtest/gtest.h>

using namespace skerrow;
using skerrow::test::notificationBlob;

namespace {

const Date now{1800000000};

// The defaults form a record that matches the usual application and has a title only, so a test
// spells out just the fields it is about.
MirroredNotification note(std::int64_t id, std::string app = "com.hnc.Discord", std::string title = "Título",
                          std::string subtitle = "", std::string body = "")
{
    return {.recID = id,
            .bundleID = std::move(app),
            .title = std::move(title),
            .subtitle = std::move(subtitle),
            .body = std::move(body),
            .date = now};
}

std::vector<std::int64_t> ids(const std::vector<MirroredNotification>& records)
{
    std::vector<std::int64_t> result;
    for (const auto& record : records) result.push_back(record.recID);
    return result;
}

}  // namespace

TEST(NotificationMirrorModel, decodesRecordsInEitherEncodingAndRefusesTheRest)
{
    const std::vector<std::uint8_t> notPlist = {'h', 'e', 'l', 'l', 'o'};
    // An array is a valid property list, but its root is not a dictionary, so it checks a later
    // refusal than the plain text above does.
    plist_t array = plist_new_array();
    char* bytes = nullptr;
    std::uint32_t length = 0;
    // The library allocates this buffer. It is copied into the vector first and then released, as
    // is the array node.
    plist_to_bin(array, &bytes, &length);
    const std::vector<std::uint8_t> arrayBlob(bytes, bytes + length);
    std::free(bytes);
    plist_free(array);

    EXPECT_EQ(NotificationMirror::parse(notPlist, 1, now, "x"), std::nullopt);
    EXPECT_EQ(NotificationMirror::parse(arrayBlob, 1, now, "x"), std::nullopt);
    EXPECT_EQ(NotificationMirror::parse({}, 1, now, "x"), std::nullopt);

    // Covers the binary and the XML form. The identifier inside the blob wins over the one passed
    // in, so other.app must not show up.
    for (const bool binary : {true, false}) {
        const auto decoded = NotificationMirror::parse(
            notificationBlob("com.hnc.Discord", {{"titl", "A"}, {"subt", "S"}, {"body", "B"}}, binary), 7, now,
            "other.app");
        ASSERT_TRUE(decoded) << binary;
        EXPECT_EQ(*decoded, note(7, "com.hnc.Discord", "A", "S", "B"));
    }
    // The application table's identifier stands in for a missing "app"; with neither there is no notification.
    EXPECT_EQ(NotificationMirror::parse(notificationBlob(std::nullopt, {{"titl", "A"}}), 1, now, "app.table")->bundleID,
              "app.table");
    EXPECT_EQ(NotificationMirror::parse(notificationBlob(std::nullopt, {{"titl", "A"}}), 1, now, std::nullopt),
              std::nullopt);
    // An empty identifier counts as missing in both places, so nothing is left to attribute the
    // record to.
    EXPECT_EQ(NotificationMirror::parse(notificationBlob("", {{"titl", "A"}}), 1, now, ""), std::nullopt);
    // A known application is not enough: a record without any text is refused as well.
    EXPECT_EQ(NotificationMirror::parse(notificationBlob("a", {}), 1, now, std::nullopt), std::nullopt);
    // Key names come out sorted, so body precedes titl although it was added second.
    EXPECT_EQ(NotificationMirror::keys(notificationBlob("a", {{"titl", "x"}, {"body", "y"}})),
              "app date req{body,titl}");
    EXPECT_EQ(NotificationMirror::keys(notPlist), "não-plist");
    EXPECT_EQ(NotificationMirror::keys(arrayBlob), "Array");
}

TEST(NotificationMirrorModel, buildsTheIslandItemAndItsCard)
{
    struct Row {
        MirroredNotification notification;
        std::string title;
        std::string detail;
        NotificationCard card;
    };
    // The short title holds 14 characters, ellipsis included: the first row keeps 13 and adds one,
    // while the second is exactly 14 and stays whole. Leading blank lines are passed over and only
    // the first line with text is used. The detail and the card keep the full text.
    const Row rows[] = {
        {note(1, "a", "Mensagem importante do time"),
         "Mensagem impo…",
         "Mensagem importante do time",
         {"Mensagem importante do time", ""}},
        {note(1, "a", "Quatorze chars"), "Quatorze chars", "Quatorze chars", {"Quatorze chars", ""}},
        {note(1, "a", "\nOlá\nmundo"), "Olá", "\nOlá\nmundo", {"\nOlá\nmundo", ""}},
        {note(1, "a", "A", "", "B"), "A", "A · B", {"A", "B"}},
        {note(1, "a", "A", "S", "B"), "A", "A · S · B", {"A · S", "B"}},
        {note(1, "a", "", "", "Só corpo"), "Só corpo", "Só corpo", {"Só corpo", ""}},
    };
    for (const Row& row : rows) {
        const ActivityItem item = NotificationMirror::activity(row.notification, now);
        EXPECT_EQ(item.id, "notification");
        EXPECT_EQ(item.kind, ActivityKind::notification);
        EXPECT_EQ(item.title, row.title);
        EXPECT_EQ(item.detail, row.detail);
        EXPECT_EQ(item.card, row.card) << row.title;
        EXPECT_EQ(item.symbol, "a");
        EXPECT_EQ(NotificationMirror::bundleID(item), "a");
        EXPECT_EQ(item.expires, now + 6);
        EXPECT_EQ(item.tone, ActivityTone::accent);
    }
    // A body without a title moves up into the card's title, so no lines must be reserved for a
    // body.
    EXPECT_EQ(NotificationMirror::activity(note(1, "a", "", "", "Só corpo"), now).card->bodyLines(), 0);
}

TEST(NotificationMirrorModel, readsTheStoredAppsAndFilter)
{
    const std::vector<std::string> defaults = {"com.hnc.Discord", "net.whatsapp.WhatsApp", "com.tinyspeck.slackmacgap",
                                               "ru.keepcoder.Telegram", "com.microsoft.teams2"};
    EXPECT_EQ(NotificationMirror::allowedApps(std::nullopt), defaults);
    // An empty list is a choice and is kept: no application is mirrored. Only a missing or
    // malformed value brings the defaults back.
    EXPECT_EQ(NotificationMirror::allowedApps(nlohmann::json::array()), std::vector<std::string>());
    EXPECT_EQ(NotificationMirror::allowedApps(nlohmann::json{"Firefox", "b"}),
              (std::vector<std::string>{"Firefox", "b"}));
    // One entry that is not a string discards the whole list, not just that entry.
    EXPECT_EQ(NotificationMirror::allowedApps(nlohmann::json{"a", 3}), defaults);
    EXPECT_EQ(NotificationMirror::allowedApps(nlohmann::json("a")), defaults);
    EXPECT_EQ(NotificationMirror::filterText(std::nullopt), "");
    EXPECT_EQ(NotificationMirror::filterText(nlohmann::json(4)), "");
    EXPECT_EQ(NotificationMirror::filterText(nlohmann::json("reunião")), "reunião");
}

TEST(NotificationFilter, matchesChosenAppsAndTheTextInOneField)
{
    struct Row {
        NotificationFilter filter;
        MirroredNotification notification;
        bool matches;
    };
    // Applications match without regard to case, and an empty list matches nothing. The text is
    // trimmed and ignores case and accents, so reuniao finds Reunião, and blank text accepts
    // everything. It has to lie within one field: the joined form with the dot fails even though
    // the title and body hold both halves.
    const Row rows[] = {
        {{{"com.hnc.Discord"}, ""}, note(1), true},
        {{{"COM.HNC.DISCORD"}, ""}, note(1), true},
        {{{}, ""}, note(1), false},
        {{{"other"}, ""}, note(1), false},
        {{{"com.hnc.Discord"}, "  reuniao "}, note(1, "com.hnc.Discord", "x", "", "Amanhã: Reunião"), true},
        {{{"com.hnc.Discord"}, " \n "}, note(1), true},
        {{{"com.hnc.Discord"}, "SUB"}, note(1, "com.hnc.Discord", "t", "o sub", "b"), true},
        {{{"com.hnc.Discord"}, "t · b"}, note(1, "com.hnc.Discord", "t", "", "b"), false},
        {{{"com.hnc.Discord"}, "gato"}, note(1, "com.hnc.Discord", "t", "", "b"), false},
    };
    for (const Row& row : rows) EXPECT_EQ(row.filter.matches(row.notification), row.matches) << row.filter.text;
}

TEST(NotificationFeed, marksTheFirstReadAndHandsOnOnlyNewerRecords)
{
    NotificationFeed feed;
    // The first call only sets the mark to the latest id. Record 400 is older than that start and
    // is not handed on.
    EXPECT_TRUE(feed.ingest({note(400)}, 500).empty());
    EXPECT_EQ(feed.lastRecID, 500);
    // Record 499 lies below the mark and is dropped; the others come out in ascending order
    // although they arrived the other way round.
    EXPECT_EQ(ids(feed.ingest({note(503), note(499), note(501)}, 503)), (std::vector<std::int64_t>{501, 503}));
    EXPECT_EQ(feed.lastRecID, 503);
    // The latest id is 510 but nothing was delivered, so moving the mark would lose records 504 to
    // 510.
    EXPECT_TRUE(feed.ingest({}, 510).empty());
    EXPECT_EQ(feed.lastRecID, 503) << "no record, no move";
    EXPECT_TRUE(feed.ingest({note(30)}, 20).empty());
    EXPECT_EQ(feed.lastRecID, 20) << "an emptied store moves the mark down";
    // After a reset the next call is a first read again. An empty store then sets the mark to 0,
    // so whatever arrives later counts as new.
    feed.reset();
    EXPECT_TRUE(feed.ingest({note(30)}, std::nullopt).empty());
    EXPECT_EQ(feed.lastRecID, 0);
}

TEST(NotificationFeed, movesPastRecordsThatDidNotDecode)
{
    // Fifty undecodable records after the mark would otherwise be read again on every poll.
    NotificationFeed feed{.lastRecID = 100};
    // The third argument is the highest id that was looked at, and it moves the mark although no
    // record came with it.
    EXPECT_TRUE(feed.ingest({}, 300, 150).empty());
    EXPECT_EQ(feed.lastRecID, 150);
    // The mark goes to 200, not to 160, because records 161 to 200 were looked at as well.
    EXPECT_EQ(ids(feed.ingest({note(160)}, 300, 200)), (std::vector<std::int64_t>{160}));
    EXPECT_EQ(feed.lastRecID, 200);
    // 400 is higher than the latest id of 300 and is ignored altogether; the mark is not even
    // raised to 300.
    EXPECT_TRUE(feed.ingest({}, 300, 400).empty());
    EXPECT_EQ(feed.lastRecID, 200) << "never beyond the latest record";
}

TEST(DesktopNotification, showsUntrustedTextAsPlainText)
{
    struct Row {
        std::string text;
        std::string plain;
    };
    // Known markup is removed, while unknown tags and a lone less-than sign stay as typed.
    // Entities are decoded after the tags are gone, so an escaped tag survives as visible
    // characters. Line breaks and tabs stay, other control characters go, which leaves [31m from a
    // colour sequence. Invisible direction marks are dropped because they could show a file name
    // in a misleading order.
    const Row rows[] = {
        {"<b>Oi</b> <i>você</i>", "Oi você"},
        {"<a href=\"https://x.example/\">link</a>", "link"},
        {"<img src=\"file:///etc/passwd\"/>foto", "foto"},
        {"a &lt;b&gt; &amp; &quot;c&quot;", "a <b> & \"c\""},
        {"2 < 3 e <script>x</script>", "2 < 3 e <script>x</script>"},
        {"linha\num\tdois\x07\x1b[31m", "linha\num\tdois[31m"},
        {"abc\u202Egpj.exe\u2066x\u2069\u200F", "abcgpj.exex"},
    };
    for (const Row& row : rows) EXPECT_EQ(DesktopNotification::plainText(row.text), row.plain) << row.text;
    // Ten mebibytes must come back cut to the limit, so one sender cannot make later steps carry
    // its whole text.
    const std::string huge(10 * 1024 * 1024, 'x');
    EXPECT_EQ(DesktopNotification::plainText(huge).size(), DesktopNotification::textLimit);
}

TEST(DesktopNotification, takesTheIdentifierTheUserChose)
{
    const DesktopNotification sent{.appName = "Firefox", .desktopEntry = "firefox-esr", .summary = "T", .body = "C"};
    // The choice matches without regard to case, and the result keeps the sender's spelling, here
    // the application name.
    EXPECT_EQ(sent.mirrored(1, now, {"firefox"})->bundleID, "Firefox");
    // The desktop entry is used only because it is the chosen one; with no choice, as below, the
    // application name is taken.
    EXPECT_EQ(sent.mirrored(1, now, {"FIREFOX-ESR"})->bundleID, "firefox-esr");
    EXPECT_EQ(sent.mirrored(1, now, {})->bundleID, "Firefox");
    const auto mirrored = sent.mirrored(9, now, {});
    EXPECT_EQ(*mirrored,
              (MirroredNotification{.recID = 9, .bundleID = "Firefox", .title = "T", .body = "C", .date = now}));
    EXPECT_EQ((DesktopNotification{.summary = "T"}).mirrored(1, now, {}), std::nullopt) << "no application";
    // The body is not empty as sent but is once its tags are removed, so there is nothing to show.
    EXPECT_EQ((DesktopNotification{.appName = "a", .body = "<b></b>"}).mirrored(1, now, {}), std::nullopt);
}
