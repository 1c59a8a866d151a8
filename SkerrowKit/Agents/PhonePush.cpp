/*
 * Checks the user's credentials for ntfy, Pushover or Telegram, moves them to and from JSON, and
 * builds the HTTP POST that carries the fixed message; nothing here sends it. `request` picks the
 * service by the variant held and runs the fields through the validators before joining them into
 * a URL, header or body, and a refused field gives an absent result, not an exception. `decode`
 * checks only the shape of the stored JSON, so credentials that read back can still be refused by
 * `request`. The functions share constants but no mutable state.
 */
#include "SkerrowKit/Agents/PhonePush.h"

#include "SkerrowKit/Agents/AgentHookEvent.h"
#include "SkerrowKit/Support/Json.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/URLComponents.h"

#include <nlohmann/json.hpp>

#include <sys/random.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace skerrow::PhonePush {

// The build supplies both values as macros. `request` appends paths that start with "/", so a
// value ending in "/" would double it.
const std::string_view pushoverAPI = BRIMLET_PUSHOVER_API;
const std::string_view telegramAPI = BRIMLET_TELEGRAM_API;

namespace {

// `decode` searches for these names while `encoded` writes them as its own literals, so a change
// to one has to be made in both or stored credentials no longer read back.
constexpr std::array<std::string_view, 3> providerNames = {"ntfy", "pushover", "telegram"};

// Plain comparisons also hold for negative `char` values, on which `std::isdigit` is undefined,
// and do not depend on the locale.
bool isASCIIDigit(char c) { return c >= '0' && c <= '9'; }

bool isASCIIAlphanumeric(char c) { return isASCIIDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

/// Every character is an ASCII letter, an ASCII digit or one of `extras`; the empty text passes. Bytes above
/// 127 start a non-ASCII character and fail.
bool only(std::string_view text, std::string_view extras)
{
    return std::all_of(text.begin(), text.end(),
                       [&](char c) { return isASCIIAlphanumeric(c) || extras.find(c) != std::string_view::npos; });
}

// The empty text passes, so callers that need at least one digit test for emptiness themselves.
bool allDigits(std::string_view text) { return std::all_of(text.begin(), text.end(), isASCIIDigit); }

std::string lowercasedASCII(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

/// A label read as a number: decimal digits, or "0x" and hexadecimal digits (also none).
bool isNumericLabel(std::string_view label)
{
    if (allDigits(label)) return true;
    if (!label.starts_with("0x")) return false;
    return std::all_of(label.begin() + 2, label.end(),
                       [](char c) { return isASCIIDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); });
}

bool hasOnlyNumericLabels(std::string_view host)
{
    std::size_t start = 0;
    while (start <= host.size()) {
        const auto dot = std::min(host.find('.', start), host.size());
        const auto label = host.substr(start, dot - start);
        if (!label.empty() && !isNumericLabel(label)) return false;
        // After the last label `dot` equals the host's size, so `start` lands one past it and the
        // loop ends.
        start = dot + 1;
    }
    return true;
}

// The token becomes part of a header value; this alphabet leaves out spaces and line breaks, which
// could end the value early.
bool isValidNtfyToken(std::string_view token) { return !token.empty() && token.size() <= 200 && only(token, "_-."); }

// The errors name the key but not the value found there, which keeps the promise made by
// `DecodingError`.
std::string requiredText(const nlohmann::json& fields, std::string_view key)
{
    const auto found = fields.find(key);
    if (found == fields.end()) {
        throw Credentials::DecodingError("No value associated with key \"" + std::string(key) + "\".");
    }
    if (!found->is_string()) {
        throw Credentials::DecodingError("Expected to decode String for key \"" + std::string(key) + "\".");
    }
    return found->get<std::string>();
}

// A missing member and a JSON null both mean absent; a value of another type still throws through
// `requiredText`.
std::optional<std::string> optionalText(const nlohmann::json& fields, std::string_view key)
{
    const auto found = fields.find(key);
    if (found == fields.end() || found->is_null()) return std::nullopt;
    return requiredText(fields, key);
}

HttpRequest post(std::string url, std::string contentType, std::string body)
{
    HttpRequest request;
    request.method = "POST";
    request.url = std::move(url);
    request.headers.emplace_back("Content-Type", std::move(contentType));
    request.body = std::move(body);
    request.timeout = requestTimeout;
    return request;
}

std::optional<HttpRequest> ntfyRequest(const Credentials::Ntfy& ntfy)
{
    // The topic's alphabet has no "/", "?" or "#", so appending it unescaped adds exactly one path
    // segment to the server's address.
    if (!isValidNtfyServer(ntfy.server) || !isValidTopic(ntfy.topic)) return std::nullopt;
    if (ntfy.token && !isValidNtfyToken(*ntfy.token)) return std::nullopt;
    std::string url = ntfy.server;
    if (!url.ends_with('/')) url += '/';
    url += ntfy.topic;
    if (!URLComponents::parse(url)) return std::nullopt;
    auto request = post(std::move(url), "text/plain; charset=utf-8", std::string(message));
    if (ntfy.token) request.headers.emplace_back("Authorization", "Bearer " + *ntfy.token);
    return request;
}

// Parses the finished address before building the request, so one that does not parse gives
// nothing.
std::optional<HttpRequest> jsonRequest(std::string url, const nlohmann::json& body)
{
    if (!URLComponents::parse(url)) return std::nullopt;
    return post(std::move(url), "application/json", AgentHookEvent::json(body));
}

}  // namespace

std::string Credentials::encoded() const
{
    nlohmann::json fields = nlohmann::json::object();
    std::string_view name;
    if (const auto* ntfy = std::get_if<Ntfy>(&provider)) {
        name = "ntfy";
        fields["server"] = ntfy->server;
        fields["topic"] = ntfy->topic;
        if (ntfy->token) fields["token"] = *ntfy->token;
    } else if (const auto* pushover = std::get_if<Pushover>(&provider)) {
        name = "pushover";
        fields["user"] = pushover->user;
        fields["token"] = pushover->token;
    } else if (const auto* telegram = std::get_if<Telegram>(&provider)) {
        name = "telegram";
        fields["token"] = telegram->token;
        fields["chat"] = telegram->chat;
    }
    nlohmann::json stored = nlohmann::json::object();
    stored[std::string(name)] = std::move(fields);
    return compactJSON(stored);
}

Credentials Credentials::decode(std::string_view bytes)
{
    // The parser's own messages quote the bytes around a fault; these bytes are secrets.
    const auto stored = parseJSON(bytes);
    if (!stored) throw DecodingError("The given data was not valid JSON.");
    if (!stored->is_object()) throw DecodingError("Expected to decode Dictionary but found another value instead.");
    std::string_view name;
    int present = 0;
    for (const auto candidate : providerNames) {
        if (stored->contains(candidate)) {
            name = candidate;
            ++present;
        }
    }
    // Both {} with a count of 0 and an object holding "ntfy" and "pushover" with a count of 2 are
    // refused, so there is no silent choice between two providers.
    if (present != 1) throw DecodingError("Invalid number of keys found, expected one.");
    const auto& fields = stored->at(name);
    if (!fields.is_object()) throw DecodingError("Expected to decode Dictionary but found another value instead.");
    if (name == "ntfy") {
        return {Ntfy{requiredText(fields, "server"), requiredText(fields, "topic"), optionalText(fields, "token")}};
    }
    if (name == "pushover") return {Pushover{requiredText(fields, "user"), requiredText(fields, "token")}};
    // With exactly one name found and the other two ruled out, this is "telegram"; a fourth
    // provider would need its own branch above.
    return {Telegram{requiredText(fields, "token"), requiredText(fields, "chat")}};
}

// The length test is also what refuses the empty text, which `only` lets through.
bool isValidTopic(std::string_view topic) { return only(topic, "_-") && topic.size() >= 16 && topic.size() <= 64; }

bool isValidPushoverKey(std::string_view key) { return only(key, "") && key.size() == 30; }

// One leading minus is dropped before the length is checked, so the limit of 20 counts digits
// alone: "-1001234" is tested as "1001234", and a lone "-" is refused as empty.
bool isValidTelegramChat(std::string_view chat)
{
    if (chat.starts_with('-')) chat.remove_prefix(1);
    return !chat.empty() && chat.size() <= 20 && allDigits(chat);
}

// Splits at the first colon, with digits before it and at least 30 characters after it. A second
// colon lands in the latter part and fails its alphabet, so none of the accepted characters can
// open a new path segment or query in the address.
bool isValidTelegramToken(std::string_view token)
{
    const auto colon = token.find(':');
    if (colon == std::string_view::npos) return false;
    const auto bot = token.substr(0, colon);
    const auto secret = token.substr(colon + 1);
    return !bot.empty() && allDigits(bot) && secret.size() >= 30 && only(secret, "_-");
}

bool isValidNtfyServer(std::string_view server)
{
    const auto url = URLComponents::parse(server);
    if (!url) return false;
    if (url->scheme != "https") return false;
    if (!url->host) return false;
    // Lowercasing first lets the suffix tests below match "Printer.LOCAL", and lets a "0X" label
    // be recognised as "0x".
    const std::string host = lowercasedASCII(*url->host);
    if (host.empty()) return false;
    if (url->user || url->password || url->query || url->fragment) return false;
    if (!url->path.empty() && url->path != "/") return false;
    // The suffixes include their dot, so "notlocal.org" and "my-internal.org" are not caught by
    // them.
    if (host == "localhost" || host.ends_with(".localhost") || host.ends_with(".local") ||
        host.ends_with(".internal")) {
        return false;
    }
    // Refuses IPv6 literals, with or without brackets, and a trailing dot, with which
    // "printer.local." would slip past the suffix tests above.
    if (host.find(':') != std::string::npos || host.starts_with('[') || host.ends_with('.')) return false;
    if (hasOnlyNumericLabels(host)) return false;
    // A single-label name such as "server" is refused for lack of a dot, and a name with non-ASCII
    // letters passes only in its "xn--" form.
    return host.find('.') != std::string::npos && only(host, ".-");
}

// The 24 characters are all letters and digits, so the result passes `isValidTopic`, which wants
// 16 to 64.
std::string randomTopic()
{
    constexpr std::string_view alphabet = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    // The largest multiple of the alphabet's size below 2^64: draws at or above it would favour the first letters.
    constexpr std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() -
                                    std::numeric_limits<std::uint64_t>::max() % alphabet.size();
    std::string topic = "kq";
    while (topic.size() < 24) {
        std::uint64_t draw = 0;
        // A failed or short read leaves `draw` unusable, so the round is repeated and the topic
        // does not grow.
        if (getrandom(&draw, sizeof draw, 0) != static_cast<ssize_t>(sizeof draw)) continue;
        // The alphabet has 56 characters and 2^64 leaves a remainder of 16 when divided by 56, so
        // just the top 16 values are drawn again.
        if (draw >= limit) continue;
        topic += alphabet[draw % alphabet.size()];
    }
    return topic;
}

std::optional<HttpRequest> request(const Credentials& credentials)
{
    if (const auto* ntfy = std::get_if<Credentials::Ntfy>(&credentials.provider)) return ntfyRequest(*ntfy);
    if (const auto* pushover = std::get_if<Credentials::Pushover>(&credentials.provider)) {
        if (!isValidPushoverKey(pushover->user) || !isValidPushoverKey(pushover->token)) return std::nullopt;
        return jsonRequest(std::string(pushoverAPI) + "/1/messages.json",
                           {{"message", message}, {"token", pushover->token}, {"user", pushover->user}});
    }
    // Only Telegram is left of the three alternatives; with a fourth in the variant, `std::get`
    // would throw here.
    const auto& telegram = std::get<Credentials::Telegram>(credentials.provider);
    if (!isValidTelegramToken(telegram.token) || !isValidTelegramChat(telegram.chat)) return std::nullopt;
    // The token goes into the path unescaped, which is why it has to be validated before this
    // line.
    return jsonRequest(std::string(telegramAPI) + "/bot" + telegram.token + "/sendMessage",
                       {{"chat_id", telegram.chat}, {"text", message}});
}

// A status wins even when an error is given too, since it means the service did answer. Errors
// outside the `urlLoading` domain get the general text without their code.
std::string failureText(const std::optional<TransferError>& error, std::optional<long> status)
{
    if (status) return L("O serviço respondeu %ld.", *status);
    if (error && error->domain == TransferError::Domain::urlLoading) return L("Falha de rede (%ld).", error->code);
    return L("Não deu para mandar.");
}

}  // namespace skerrow::PhonePush
