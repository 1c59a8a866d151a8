/*
 * Covers how a login code gets from a message to the screen: the text is taken from the plain
 * column or an archived body, the digits nearest a keyword are picked, and a tracker keeps the
 * newest code until it expires. The tracker also remembers the date of the newest message it has
 * handled, which stops repeated reads from showing a code twice. A separate check skips the read
 * while the store's modification time stands still. The times are passed in, so no test waits.
 */
#include "SkerrowKit/Features/Notifications/OneTimeCode.h"
#include "SkerrowKit/Features/Notifications/MessagesPoll.h"
#include "SkerrowKit/Features/Notifications/OneTimeCodeTracker.h"

#include <gtest/gtest.h>

using namespace skerrow;

namespace {

// Builds an archived body with adjustable faults. The second argument is the distance from the end
// of the marker to the plus sign, so 10 puts nine filler bytes between them. A third argument of 0
// or more replaces the length byte as it stands, even if it does not fit the text.
std::vector<std::uint8_t> archivedBody(std::string_view text, std::size_t plusAfterMarker = 1, int lengthMarker = -1)
{
    std::vector<std::uint8_t> body = {0x04, 0x0B, 's', 't', 'r', 'e', 'a', 'm', 't', 'y', 'p', 'e', 'd', 0x81};
    for (const char c : std::string_view("NSString")) body.push_back(static_cast<std::uint8_t>(c));
    for (std::size_t i = 1; i < plusAfterMarker; ++i) body.push_back(0x01);
    body.push_back(0x2B);
    if (lengthMarker >= 0) {
        body.push_back(static_cast<std::uint8_t>(lengthMarker));
    } else if (text.size() < 0x80) {
        body.push_back(static_cast<std::uint8_t>(text.size()));
    } else {
        // Longer texts use a tag followed by a two-byte length, low byte first: 200 becomes C8 00.
        body.push_back(0x81);
        body.push_back(static_cast<std::uint8_t>(text.size() & 0xFF));
        body.push_back(static_cast<std::uint8_t>(text.size() >> 8));
    }
    body.insert(body.end(), text.begin(), text.end());
    body.push_back(0x86);
    return body;
}

}  // namespace

TEST(OneTimeCode, findsTheCodeNearestAKeyword)
{
    struct Row {
        std::string text;
        std::optional<std::string> code;
    };
    // A code has 4 to 8 digits, or two groups of three joined by one space or hyphen. Keywords
    // must be whole words, which is why pinpoint and codes fail. Money, percentages, phone
    // numbers, dates and digits inside a word are refused even next to a keyword. A code may be 40
    // characters away but not 41. The nearest number wins, and on a tie the earlier one: in "1111
    // otp 2222" both are one space away.
    const Row rows[] = {
        {"Seu código é 482 913", "482913"},
        {"Seu código de verificação é 482 913.", "482913"},
        {"code: 123456", "123456"},
        {"Code 482-913", "482913"},
        {"codigo 482  913", std::nullopt},
        {"codigo 111 222 333", "111222"},
        {"pin 123", std::nullopt},
        {"pin 123456789", std::nullopt},
        {"pin 1234", "1234"},
        {"pin 12345678", "12345678"},
        {"código R$1234", std::nullopt},
        {"código R$ 1234", std::nullopt},
        {"senha 1234 reais", std::nullopt},
        {"senha 1234 Dólar", std::nullopt},
        {"senha 1234%", std::nullopt},
        {"senha +5511", std::nullopt},
        {"senha (1199", std::nullopt},
        {"senha 12/2024", std::nullopt},
        {"senha 11-98765", std::nullopt},
        {"senha AB1234CD", std::nullopt},
        {"Seu pedido 482913 chegou", std::nullopt},
        {"pinpoint 4829", std::nullopt},
        {"codes 4829", std::nullopt},
        {"CÓDIGO 4829", "4829"},
        {"Verificação 4829", "4829"},
        {"Use 2FA 4829", "4829"},
        {"otp 1111 ou 2222", "1111"},
        {"1111 otp 2222", "1111"},
        {"9999 xxxxxxxxx 1234 code", "1234"},
        {"code" + std::string(40, ' ') + "1234", "1234"},
        {"code" + std::string(41, ' ') + "1234", std::nullopt},
        {"code 1234²", std::nullopt},
        // A digit that carries a mark is no digit of a code.
        {"código 1234\u093E", std::nullopt},
        {"código 666\u0489", std::nullopt},
        {"código 7\u093E\u093E", std::nullopt},
        {"código 12345\u093E ou 6789", "6789"},
    };
    // A number spoiled by a combining mark is refused as a whole and not shortened to its unmarked
    // digits, but the search goes on, so 6789 is still found in the last row.
    for (const Row& row : rows) EXPECT_EQ(OneTimeCode::code(row.text), row.code) << row.text;

    // The ten leading characters and 1990 fillers make 2000, the longest text accepted. One more
    // character rejects it outright, although the code stands at the start.
    const std::string within = "code 1234 " + std::string(1990, 'x');
    ASSERT_EQ(within.size(), 2000u);
    EXPECT_EQ(OneTimeCode::code(within), "1234");
    EXPECT_EQ(OneTimeCode::code(within + "x"), std::nullopt);
}

TEST(OneTimeCode, readsTheStringOfAnArchivedBody)
{
    EXPECT_EQ(OneTimeCode::text(archivedBody("Olá!")), "Olá!");
    const std::string shortBody = "NSString+\x01a";
    EXPECT_EQ(OneTimeCode::text(std::vector<std::uint8_t>(shortBody.begin(), shortBody.end())), std::nullopt);
    EXPECT_EQ(OneTimeCode::text(archivedBody("hello")), "hello");
    // The plus sign may follow within ten bytes of the marker; at eleven the body is refused.
    EXPECT_EQ(OneTimeCode::text(archivedBody("hello", 10)), "hello");
    EXPECT_EQ(OneTimeCode::text(archivedBody("hello", 11)), std::nullopt);
    const std::string longText(200, 'a');
    EXPECT_EQ(OneTimeCode::text(archivedBody(longText)), longText);
    EXPECT_EQ(OneTimeCode::text(archivedBody(std::string(4001, 'a'))), std::nullopt);
    // 0x90 is neither a short length nor the tag for a two-byte one, so it must not be read as
    // 144.
    EXPECT_EQ(OneTimeCode::text(archivedBody("hello", 1, 0x90)), std::nullopt);
    EXPECT_EQ(OneTimeCode::text(archivedBody("hello", 1, 100)), std::nullopt) << "runs past the end";
    // These bytes are not valid UTF-8, so no string comes back instead of a damaged one.
    EXPECT_EQ(OneTimeCode::text(archivedBody("\xff\xfe bad")), std::nullopt);
    EXPECT_EQ(OneTimeCode::text(std::vector<std::uint8_t>(20, 'x')), std::nullopt);

    const auto body = archivedBody("Seu código é 482913");
    EXPECT_EQ(OneTimeCode::code(std::string(), std::span<const std::uint8_t>(body)), "482913");
    EXPECT_EQ(OneTimeCode::code(std::nullopt, std::span<const std::uint8_t>(body)), "482913");
    // A plain text that is not empty settles the matter: the archived body is not searched even
    // though it holds a code.
    EXPECT_EQ(OneTimeCode::code(std::string("ok"), std::span<const std::uint8_t>(body)), std::nullopt);
    EXPECT_EQ(OneTimeCode::code(std::nullopt, std::nullopt), std::nullopt);
}

TEST(OneTimeCode, buildsItsActivityAndReadsItsSwitch)
{
    const ActivityItem item = OneTimeCode::activity({"482913", Date{1000}});
    EXPECT_EQ(item.id, "otp");
    EXPECT_EQ(item.kind, ActivityKind::otp);
    EXPECT_EQ(item.title, "482913");
    EXPECT_EQ(item.detail, "Código de verificação");
    EXPECT_EQ(item.symbol, "key.fill");
    EXPECT_EQ(item.expires, Date{1000});
    EXPECT_TRUE(item.wide);
    EXPECT_FALSE(OneTimeCode::isEnabled(std::nullopt));
    // The switch is off by default and only a real boolean turns it on; the number 1 does not.
    EXPECT_FALSE(OneTimeCode::isEnabled(nlohmann::json(1)));
    EXPECT_TRUE(OneTimeCode::isEnabled(nlohmann::json(true)));
}

TEST(OneTimeCodeTracker, showsTheNewestFreshCodeOnce)
{
    const Date now{1800000000};
    OneTimeCodeTracker tracker;
    const std::vector<OneTimeCodeTracker::Message> messages = {{"222222", now - 10}, {"111111", now - 50}};
    EXPECT_TRUE(tracker.ingest(messages, now));
    // The lifetime runs from the message's date, not from the read: a message 10 seconds old
    // leaves 110 of its 120 seconds.
    EXPECT_EQ(tracker.entry, (OneTimeCode::Entry{"222222", now - 10 + 120}));
    EXPECT_EQ(tracker.lastHandled, now - 10);
    // The same messages again are not newer than the last one handled, so nothing changes.
    EXPECT_FALSE(tracker.ingest(messages, now));

    // A newer message without a code keeps the code; an older one arriving later is never shown.
    EXPECT_FALSE(tracker.ingest({{std::nullopt, now - 5}, {"333333", now - 20}}, now));
    EXPECT_EQ(tracker.lastHandled, now - 5);
    EXPECT_EQ(tracker.entry->code, "222222");

    // Clearing removes the code but keeps the date of the last handled message, so the next read
    // cannot bring it back.
    tracker.clear();
    EXPECT_FALSE(tracker.ingest(messages, now)) << "a dismissed code stays dismissed";

    OneTimeCodeTracker fresh;
    // At exactly 120 seconds a message is already too old; half a second less is still shown.
    EXPECT_FALSE(fresh.ingest({{"1", now - 120}}, now));
    EXPECT_TRUE(fresh.ingest({{"2", now - 119.5}}, now));
    OneTimeCodeTracker future;
    // A date in the future is treated as now, so the code expires at now + 120 and not 5 seconds
    // later.
    EXPECT_TRUE(future.ingest({{"3", now + 5}}, now));
    EXPECT_EQ(future.entry->expiresAt, now + 120);
    EXPECT_FALSE(future.expire(now + 119.5));
    EXPECT_TRUE(future.expire(now + 120));
    EXPECT_FALSE(future.entry);

    OneTimeCodeTracker expiring;
    expiring.ingest({{"4", now}}, now);
    // Returns true with no messages at all, because removing the expired code is itself a change.
    EXPECT_TRUE(expiring.ingest({}, now + 120)) << "an expired code goes on the next read too";
}

TEST(MessagesPoll, readsOnlyAChangedStore)
{
    const Date a{1}, b{2};
    // The first argument is the time seen at the last read, the second the time now. Without a
    // current time there is nothing to read, whatever was seen before.
    EXPECT_FALSE(MessagesPoll::shouldRead(std::nullopt, std::nullopt));
    EXPECT_FALSE(MessagesPoll::shouldRead(a, std::nullopt));
    // No earlier time means that nothing has been read yet, so any existing store is read once.
    EXPECT_TRUE(MessagesPoll::shouldRead(std::nullopt, a));
    EXPECT_TRUE(MessagesPoll::shouldRead(a, b));
    EXPECT_FALSE(MessagesPoll::shouldRead(a, a));
}
