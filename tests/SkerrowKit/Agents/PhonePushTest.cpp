/*
 * Covers the path from a provider's credentials to the HTTP request that announces a waiting
 * permission request. Credentials are read from and written to JSON, each field has its own
 * validator, and `request` gives nothing when a field fails its rule. The tests compare the
 * finished request for ntfy, Pushover and Telegram without sending it. The texts shown for a
 * failed send are checked at the end.
 */
#include "SkerrowKit/Agents/PhonePush.h"

#include "tests/support/TestSupport.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <set>

using namespace skerrow;
using namespace skerrow::test;
using PhonePush::Credentials;

namespace {

const std::string topic = "kqTopicDoCelular_01";
// Exactly at the required length, so dropping or adding one character makes it invalid in the
// tests below.
const std::string pushoverKey = "u1234567890abcdefghijABCDEFGHI";  // 30 letters and digits
const std::string botToken = "123456789:AAbbCCddEEffGGhhIIjjKKllMMnn_-0";

// Without a third argument the token is absent, which differs from an empty token: the first gives
// a request with no `Authorization` header, the second gives no request.
Credentials ntfy(std::string server, std::string topicName = topic, std::optional<std::string> token = {})
{
    return {Credentials::Ntfy{std::move(server), std::move(topicName), std::move(token)}};
}

// Matches the name with exact case and returns the first hit. The fallback text lets a test assert
// that a header is absent with a plain string comparison.
std::string header(const HttpRequest& request, std::string_view name)
{
    for (const auto& [key, value] : request.headers) {
        if (key == name) return value;
    }
    return "(none)";
}

// `text` does not own its characters. Rows built with `c_str()` on a temporary string are valid
// only until the end of the full expression, which here is the whole `expectAll` call, so such a
// list must not be stored in a variable first.
struct Case {
    const char* text;
    bool valid;
};

// The quotes around the text in the failure message make empty input and stray blanks visible. The
// validator receives a view that ends at the first NUL, so a row cannot test an embedded one.
void expectAll(bool (*validator)(std::string_view), std::initializer_list<Case> cases)
{
    for (const auto& [text, valid] : cases) EXPECT_EQ(validator(text), valid) << '"' << text << '"';
}

}  // namespace

TEST(PhonePushCredentials, storedFormHasOneMemberPerProvider)
{
    struct Row {
        Credentials credentials;
        const char* stored;
    };
    // The single outer member names the provider and selects which kind of credentials is decoded.
    // An absent ntfy token leaves its member out instead of writing null. Pushover takes the user
    // first and the token second, as the row with `uk` and `ak` shows.
    const Row rows[] = {
        {ntfy("https://ntfy.sh", topic, "tk_1"),
         R"({"ntfy":{"server":"https://ntfy.sh","topic":"kqTopicDoCelular_01","token":"tk_1"}})"},
        {ntfy("https://ntfy.sh"), R"({"ntfy":{"server":"https://ntfy.sh","topic":"kqTopicDoCelular_01"}})"},
        {{Credentials::Pushover{"uk", "ak"}}, R"({"pushover":{"token":"ak","user":"uk"}})"},
        {{Credentials::Telegram{"1:x", "-100"}}, R"({"telegram":{"chat":"-100","token":"1:x"}})"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stored);
        EXPECT_THAT(row.credentials.encoded(), EqualsJSON(row.stored));
        // Decoding the gate's own output and decoding the literal are both needed: the first
        // proves the round trip, the second that already stored text stays readable.
        EXPECT_EQ(Credentials::decode(row.credentials.encoded()), row.credentials);
        EXPECT_EQ(Credentials::decode(row.stored), row.credentials);
    }
    // Members that name no provider are ignored.
    EXPECT_EQ(Credentials::decode(R"({"telegram":{"token":"1:x","chat":"7"},"extra":1})"),
              (Credentials{Credentials::Telegram{"1:x", "7"}}));
}

TEST(PhonePushCredentials, storedFormsThatDoNotReadBackNeverQuoteTheirBytes)
{
    struct Row {
        const char* stored;
        const char* error;
    };
    // Exactly one provider must be present, so none and two give the same error. The other
    // messages name at most the key and the expected type, so the `SECRET` values, even in
    // truncated JSON, cannot reach a log through `what()`.
    const Row rows[] = {
        {R"({})", "Invalid number of keys found, expected one."},
        {R"({"ntfy":{"server":"s","topic":"t"},"pushover":{"user":"u","token":"t"}})",
         "Invalid number of keys found, expected one."},
        {R"({"ntfy":{"server":"https://ntfy.sh"}})", "No value associated with key \"topic\"."},
        {R"({"pushover":{"user":"uSECRET"}})", "No value associated with key \"token\"."},
        {R"({"telegram":{"token":7,"chat":"1"}})", "Expected to decode String for key \"token\"."},
        {R"({"telegram":"tSECRET"})", "Expected to decode Dictionary but found another value instead."},
        {R"(["tSECRET"])", "Expected to decode Dictionary but found another value instead."},
        {R"({"ntfy":{"server":"tSECRET)", "The given data was not valid JSON."},
        {"", "The given data was not valid JSON."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stored);
        // `decode` reports failure by throwing, so reaching the line after the call is itself a
        // failure. An exception of another type is not caught here and fails the test through
        // GoogleTest.
        try {
            Credentials::decode(row.stored);
            ADD_FAILURE() << "decoded";
        } catch (const Credentials::DecodingError& error) {
            EXPECT_STREQ(error.what(), row.error);
        }
    }
}

TEST(PhonePushValidation, topicsPushoverKeysAndTelegramChats)
{
    // Topics take 16 to 64 ASCII letters, digits, `_` and `-`. The last three rows are long
    // enough, so it is the dot, the blank and the accented letter that get them refused.
    expectAll(PhonePush::isValidTopic, {{"abcdefghijklmno", false},  // 15
                                        {"abcdefghijklmnop", true},  // 16
                                        {std::string(64, 'a').c_str(), true},
                                        {std::string(65, 'a').c_str(), false},
                                        {"kq_topic-do-celular", true},
                                        {"kq.topic.do.celular", false},
                                        {"kq topic do celular", false},
                                        {"kqtópicodocelular", false}});
    expectAll(PhonePush::isValidPushoverKey, {{pushoverKey.c_str(), true},
                                              {pushoverKey.substr(1).c_str(), false},
                                              {(pushoverKey + "x").c_str(), false},
                                              {("_" + pushoverKey.substr(1)).c_str(), false},
                                              {"", false}});
    // A chat is an optional single minus followed by 1 to 20 ASCII digits. The accepted 20-digit
    // value is larger than a signed 64-bit integer can hold, so the id has to be treated as text.
    // Digits of other scripts are refused.
    expectAll(PhonePush::isValidTelegramChat, {{"-1001234567890", true},
                                               {"12345678901234567890", true},
                                               {"123456789012345678901", false},
                                               {"", false},
                                               {"-", false},
                                               {"--1", false},
                                               {"12a", false},
                                               {"١٢٣", false}});
}

TEST(PhonePushValidation, telegramTokens)
{
    // Thirty characters is the shortest accepted part after the colon, so `substr(1)` leaves 29
    // and fails. The last two rows exceed that length and fail only because of a second colon and
    // a dot. The part before the colon must be non-empty and all digits.
    const std::string secret(30, 'A');
    expectAll(PhonePush::isValidTelegramToken, {{botToken.c_str(), true},
                                                {("1:" + secret).c_str(), true},
                                                {("1:" + secret.substr(1)).c_str(), false},
                                                {("1" + secret).c_str(), false},
                                                {(":" + secret).c_str(), false},
                                                {("1a:" + secret).c_str(), false},
                                                {("1:" + secret + ":x").c_str(), false},
                                                {("1:" + secret + ".").c_str(), false}});
}

TEST(PhonePushValidation, ntfyServersArePublicHTTPSNames)
{
    // The scheme must be lowercase `https`, while the host may use capitals and a numeric port.
    // Only a single trailing slash may follow, with no path, query, fragment or user part. IP
    // addresses are refused in each spelling tried: 3232235530 is the dotted address of the row
    // above as one integer (192 * 2^24 + 168 * 2^16 + 10). A hexadecimal-looking first label is
    // fine when the name ends in an ordinary one, as in the `0x1f` row. Names without a dot and
    // local suffixes are refused too.
    expectAll(PhonePush::isValidNtfyServer, {
                                                {"https://ntfy.sh", true},
                                                {"https://ntfy.sh/", true},
                                                {"https://Push.Example.COM:8443/", true},
                                                {"https://0x1f.example", true},
                                                {"https://a-b.example.org", true},
                                                {"http://ntfy.sh", false},
                                                {"HTTPS://ntfy.sh", false},
                                                {"ntfy.sh", false},
                                                {"https://", false},
                                                {"https:///", false},
                                                {"https://localhost", false},
                                                {"https://ntfy.localhost", false},
                                                {"https://printer.local", false},
                                                {"https://corp.internal", false},
                                                {"https://intranet", false},
                                                {"https://192.168.0.10", false},
                                                {"https://3232235530", false},
                                                {"https://0x7f.0x0.0x1", false},
                                                {"https://[::1]/", false},
                                                {"https://ntfy.sh./", false},
                                                {"https://me@ntfy.sh", false},
                                                {"https://me:pw@ntfy.sh", false},
                                                {"https://ntfy.sh/?x=1", false},
                                                {"https://ntfy.sh/#top", false},
                                                {"https://ntfy.sh/topic", false},
                                                {"https://ntfy.sh//", false},
                                                {"https://nt_fy.sh", false},
                                                {"https://ntfy.sh:abc", false},
                                                {"https://ntfy .sh", false},
                                                {"https://ñtfy.sh", false},
                                            });
}

TEST(PhonePushValidation, randomTopicsAreFreshValidTopics)
{
    // Leaves out `l`, `o`, `I`, `O`, `0` and `1`, which gives 24 + 24 + 8 = 56 characters.
    const std::string alphabet = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        const std::string topicName = PhonePush::randomTopic();
        ASSERT_EQ(topicName.size(), 24u);
        EXPECT_TRUE(topicName.starts_with("kq"));
        // The search starts at index 2, after the fixed prefix, and so covers the 22 random
        // characters. With 56 choices each, a repeat among 50 topics is practically impossible
        // unless the generator is broken.
        EXPECT_EQ(topicName.find_first_not_of(alphabet, 2), std::string::npos) << topicName;
        EXPECT_TRUE(PhonePush::isValidTopic(topicName));
        seen.insert(topicName);
    }
    EXPECT_EQ(seen.size(), 50u);
}

TEST(PhonePushRequest, ntfyPublishesToTheTopicWithAnOptionalBearer)
{
    // Both spellings must give the same URL: the trailing slash is not doubled, and the capitals
    // in the host are kept as typed.
    for (const char* server : {"https://Push.Example.com/", "https://Push.Example.com"}) {
        SCOPED_TRACE(server);
        const auto request = PhonePush::request(ntfy(server, topic, "tk_abc.DEF-1"));
        ASSERT_TRUE(request);
        EXPECT_EQ(request->method, "POST");
        EXPECT_EQ(request->url, "https://Push.Example.com/" + topic);
        EXPECT_EQ(request->body, "Brimlet: um pedido de permissão espera você no computador.");
        EXPECT_EQ(request->timeout, 10);
        // Comparing the whole vector also fixes the order of the headers and proves that there are
        // no others.
        EXPECT_EQ(request->headers,
                  (std::vector<std::pair<std::string, std::string>>{{"Content-Type", "text/plain; charset=utf-8"},
                                                                    {"Authorization", "Bearer tk_abc.DEF-1"}}));
    }
    const auto withoutToken = PhonePush::request(ntfy("https://ntfy.sh"));
    ASSERT_TRUE(withoutToken);
    EXPECT_EQ(header(*withoutToken, "Authorization"), "(none)");
}

TEST(PhonePushRequest, pushoverAndTelegramSendSortedJSON)
{
    const auto pushover = PhonePush::request({Credentials::Pushover{pushoverKey, std::string(30, 'T')}});
    ASSERT_TRUE(pushover);
    EXPECT_EQ(pushover->method, "POST");
    EXPECT_EQ(pushover->url, std::string(PhonePush::pushoverAPI) + "/1/messages.json");
    EXPECT_EQ(header(*pushover, "Content-Type"), "application/json");
    EXPECT_EQ(pushover->timeout, 10);
    // Compared as exact text, so the sorted keys and the two-space indentation are part of what is
    // checked. The accented letters stay as UTF-8 and are not escaped.
    EXPECT_EQ(pushover->body, "{\n"
                              "  \"message\": \"Brimlet: um pedido de permissão espera você no computador.\",\n"
                              "  \"token\": \"TTTTTTTTTTTTTTTTTTTTTTTTTTTTTT\",\n"
                              "  \"user\": \"" +
                                  pushoverKey +
                                  "\"\n"
                                  "}");

    const auto telegram = PhonePush::request({Credentials::Telegram{botToken, "-1001234567890"}});
    ASSERT_TRUE(telegram);
    EXPECT_EQ(telegram->url, std::string(PhonePush::telegramAPI) + "/bot" + botToken + "/sendMessage");
    EXPECT_EQ(header(*telegram, "Content-Type"), "application/json");
    // Parsed before comparing, so here the layout does not matter. `chat_id` must stay a string
    // even though it looks like a number.
    EXPECT_EQ(nlohmann::json::parse(telegram->body),
              (nlohmann::json{{"chat_id", "-1001234567890"}, {"text", PhonePush::message}}));
    // The bot token travels in the URL path, so `Content-Type` is the only header.
    EXPECT_EQ(telegram->headers.size(), 1u);

    EXPECT_TRUE(std::string(PhonePush::pushoverAPI).starts_with("https://"));
    EXPECT_TRUE(std::string(PhonePush::telegramAPI).starts_with("https://"));
}

TEST(PhonePushRequest, invalidCredentialsGiveNoRequest)
{
    // Each row spoils one field and leaves the others valid, so a dropped check shows up as a
    // single failing row. An ntfy token must have 1 to 200 characters without blanks, and both
    // Pushover fields are held to their length.
    const Credentials rows[] = {
        ntfy("http://ntfy.sh"),
        ntfy("https://127.0.0.1"),
        ntfy("https://ntfy.sh", "short"),
        ntfy("https://ntfy.sh", topic, ""),
        ntfy("https://ntfy.sh", topic, std::string(201, 't')),
        ntfy("https://ntfy.sh", topic, "tk with space"),
        {Credentials::Pushover{pushoverKey, "short"}},
        {Credentials::Pushover{"short", pushoverKey}},
        {Credentials::Telegram{"no-colon", "1"}},
        {Credentials::Telegram{botToken, "chat"}},
    };
    for (const auto& credentials : rows) {
        // Encoding does not validate, so even refused credentials can label the trace.
        SCOPED_TRACE(credentials.encoded());
        EXPECT_FALSE(PhonePush::request(credentials));
    }
    // The longest accepted token, one character shorter than the refused one above.
    EXPECT_TRUE(PhonePush::request(ntfy("https://ntfy.sh", topic, std::string(200, 't'))));
}

TEST(PhonePushRequest, failureTexts)
{
    using Domain = TransferError::Domain;
    EXPECT_EQ(PhonePush::failureText(std::nullopt, 429), "O serviço respondeu 429.");
    EXPECT_EQ(PhonePush::failureText(std::nullopt, 301), "O serviço respondeu 301.");
    EXPECT_EQ(PhonePush::failureText(TransferError{Domain::urlLoading, TransferError::timedOut}, std::nullopt),
              "Falha de rede (-1001).");
    // When both are given, the HTTP status wins over the transfer error.
    EXPECT_EQ(PhonePush::failureText(TransferError{Domain::urlLoading, -1009}, 500), "O serviço respondeu 500.");
    // An error outside the URL loading domain gets the general text without its code.
    EXPECT_EQ(PhonePush::failureText(TransferError{Domain::other, 5}, std::nullopt), "Não deu para mandar.");
    EXPECT_EQ(PhonePush::failureText(std::nullopt, std::nullopt), "Não deu para mandar.");
}
