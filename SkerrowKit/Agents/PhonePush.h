#pragma once

#include "SkerrowKit/Support/HttpRequest.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace skerrow {

/// The push to the user's phone of a permission request left waiting: its preference keys, the user's credentials
/// for one of three push services, the one request each service receives and the texts of a failed send. Every
/// push carries the same fixed sentence, so nothing about the request itself leaves the machine.
namespace PhonePush {

inline constexpr std::string_view enabledKey = "phonePushEnabled";
inline constexpr std::string_view delayKey = "phonePushDelay";
inline constexpr std::string_view gateKey = "phonePushGate";

/// The text of every push; not localised.
inline constexpr std::string_view message = "Brimlet: um pedido de permissão espera você no computador.";

/// Seconds a push request may go without progress.
inline constexpr TimeInterval requestTimeout = 10;

/// The build's addresses of the Pushover and Telegram interfaces (scheme and host).
extern const std::string_view pushoverAPI;
extern const std::string_view telegramAPI;

/// The user's settings for one push service. Every field is a secret of the user's: never log or show them.
struct Credentials {
    struct Ntfy {
        /// The base address of the user's ntfy server.
        std::string server;
        std::string topic;
        std::optional<std::string> token;
        bool operator==(const Ntfy&) const = default;
    };
    struct Pushover {
        std::string user;
        std::string token;
        bool operator==(const Pushover&) const = default;
    };
    struct Telegram {
        std::string token;
        std::string chat;
        bool operator==(const Telegram&) const = default;
    };

    /// A stored form that does not read back. Its text never quotes the stored bytes.
    struct DecodingError : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    std::variant<Ntfy, Pushover, Telegram> provider;

    /// The stored form: compact JSON of one member named after the provider ("ntfy", "pushover", "telegram")
    /// holding the provider's fields; an absent ntfy token is left out.
    std::string encoded() const;
    /// Reads the stored form back; members other than the three provider names are ignored. Throws
    /// `DecodingError` unless exactly one provider is there with its required fields.
    static Credentials decode(std::string_view bytes);

    bool operator==(const Credentials&) const = default;
};

bool isValidTopic(std::string_view topic);
bool isValidPushoverKey(std::string_view key);
bool isValidTelegramToken(std::string_view token);
bool isValidTelegramChat(std::string_view chat);
/// A public HTTPS server given by name: nothing local, numeric, with a user, query, fragment or path.
bool isValidNtfyServer(std::string_view server);

/// A fresh ntfy topic: "kq" and 22 characters from a secure random source, in an alphabet without look-alikes.
std::string randomTopic();

/// The POST that delivers `message` through the chosen service; nothing when the credentials are not valid.
std::optional<HttpRequest> request(const Credentials& credentials);

/// The user-facing text of a failed send: by the service's status when there is one, else by the error.
std::string failureText(const std::optional<TransferError>& error, std::optional<long> status);

}  // namespace PhonePush
}  // namespace skerrow
