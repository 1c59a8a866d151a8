/*
 * Checks the form fields for three phone push services and the label of the alert delay. Fields
 * hold raw typed text; current() trims and validates those of the chosen provider and returns
 * credentials, or nothing when no request could be made from them. load() goes the other way, from
 * stored credentials to fields. The samples are shared by the tests, so changing the length of one
 * affects several cases.
 */
#include "SkerrowKit/Config/PhonePushFields.h"

#include <gtest/gtest.h>

using namespace skerrow;
using Credentials = PhonePush::Credentials;

namespace {

// Exactly 16 characters, the shortest length shown to pass: the table below cuts one off and
// expects a refusal.
const std::string topic16 = "kqAbcdefghijkmnp";
const std::string key30 = "abcdefghijklmnopqrstuvwxyz0123";
const std::string botToken = "123456:ABCDEFGHIJKLMNOPQRSTUVWXYZabcd";

}  // namespace

TEST(PhonePushFields, onlyWhatGivesARequestIsCurrent)
{
    struct Case {
        const char* name;
        PhonePushFields fields;
        std::optional<Credentials> current;
    };
    const auto ntfy = [](std::string server, std::string topic, std::string token) {
        PhonePushFields f;
        f.server = std::move(server);
        f.topic = std::move(topic);
        f.ntfyToken = std::move(token);
        return f;
    };
    PhonePushFields pushover;
    pushover.provider = PhonePushFields::pushover;
    pushover.pushoverUser = " " + key30 + "\n";
    pushover.pushoverToken = key30;
    PhonePushFields telegram;
    // A provider number other than the ones for ntfy and Pushover is read as Telegram, so an odd
    // stored value still selects a service.
    telegram.provider = 7;
    telegram.botToken = botToken;
    telegram.chat = "-100200";
    PhonePushFields badChat = telegram;
    badChat.chat = "12a";

    // Spaces, tabs and newlines around a value are cut, and a token that is then empty becomes
    // nullopt rather than an empty text. The topic with $(...) has 21 characters, so its
    // characters are refused, not its length. The local server uses https, so there it is the host
    // that fails.
    const Case cases[] = {
        {"ntfy, no token", ntfy("https://ntfy.sh", topic16, ""),
         Credentials{Credentials::Ntfy{"https://ntfy.sh", topic16, std::nullopt}}},
        {"token of spaces is none", ntfy(" https://ntfy.sh ", "\t" + topic16, "   \n"),
         Credentials{Credentials::Ntfy{"https://ntfy.sh", topic16, std::nullopt}}},
        {"token kept", ntfy("https://ntfy.sh", topic16, "tk_1.2"),
         Credentials{Credentials::Ntfy{"https://ntfy.sh", topic16, std::string("tk_1.2")}}},
        {"15-character topic", ntfy("https://ntfy.sh", topic16.substr(0, 15), ""), std::nullopt},
        {"topic with $(...)", ntfy("https://ntfy.sh", "kq$(rm -rf ~)abcdefgh", ""), std::nullopt},
        {"plain http server", ntfy("http://ntfy.sh", topic16, ""), std::nullopt},
        {"local server", ntfy("https://printer.local", topic16, ""), std::nullopt},
        {"token with a quote", ntfy("https://ntfy.sh", topic16, "a'b"), std::nullopt},
        {"10,000 characters", ntfy("https://ntfy.sh", std::string(10000, 'a'), ""), std::nullopt},
        {"pushover trimmed", pushover, Credentials{Credentials::Pushover{key30, key30}}},
        {"telegram for any other number", telegram, Credentials{Credentials::Telegram{botToken, "-100200"}}},
        {"telegram chat with a letter", badChat, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.fields.current(), c.current);
    }
}

TEST(PhonePushFields, loadingFillsTheStoredServiceAndKeepsTheOthers)
{
    PhonePushFields fields;
    fields.provider = PhonePushFields::telegram;
    fields.botToken = "typed";
    fields.load(Credentials{Credentials::Ntfy{"https://push.example.com", topic16, std::nullopt}});
    EXPECT_EQ(fields.provider, PhonePushFields::ntfy);
    EXPECT_EQ(fields.server, "https://push.example.com");
    EXPECT_EQ(fields.topic, topic16);
    EXPECT_EQ(fields.ntfyToken, "");
    EXPECT_EQ(fields.botToken, "typed") << "another service's typing stays";

    // The token differs from the user key in its first letter, so a load that mixed up the two
    // fields would be noticed.
    fields.load(Credentials{Credentials::Pushover{key30, "t" + key30.substr(1)}});
    EXPECT_EQ(fields.provider, PhonePushFields::pushover);
    EXPECT_EQ(fields.pushoverToken, "t" + key30.substr(1));
    EXPECT_EQ(fields.topic, topic16);

    // Loading nothing clears the six fields listed below but leaves the provider and the server as
    // they were.
    fields.load(std::nullopt);
    EXPECT_EQ(fields.provider, PhonePushFields::pushover) << "the service and server stay";
    EXPECT_EQ(fields.server, "https://push.example.com");
    for (const std::string* secret : {&fields.topic, &fields.ntfyToken, &fields.pushoverUser, &fields.pushoverToken,
                                      &fields.botToken, &fields.chat}) {
        EXPECT_EQ(*secret, "");
    }
}

TEST(PhonePushFields, aGeneratedTopicIsAlwaysValid)
{
    // Topics are random, so one draw could pass by luck. Only the topic is set, which means the
    // default provider and server must already be valid.
    for (int i = 0; i < 50; ++i) {
        PhonePushFields fields;
        fields.topic = PhonePush::randomTopic();
        EXPECT_TRUE(fields.current()) << fields.topic;
    }
}

TEST(PhonePushFields, theDelayLabelShowsTheStoredDelayKeptInRange)
{
    // The delay is held between 15 and 90 seconds and the fraction is dropped, not rounded: 44.9
    // shows 44, 200 shows 90, and 0 and -5 show 15.
    const std::pair<double, const char*> cases[] = {
        {30, "Avisar depois de 30 s parado"},  {0, "Avisar depois de 15 s parado"},
        {200, "Avisar depois de 90 s parado"}, {44.9, "Avisar depois de 44 s parado"},
        {-5, "Avisar depois de 15 s parado"},
    };
    for (const auto& [delay, label] : cases) EXPECT_EQ(phonePushDelayLabel(delay), label) << delay;
}
