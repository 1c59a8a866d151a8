#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace skerrow {

/// One argument of a printf-style format: whole numbers for "%d"/"%ld"/"%lld", floating values for "%f",
/// texts for "%@".
class FormatArgument {
public:
    template <typename T>
    requires std::is_integral_v<T> &&(!std::is_same_v<T, bool>)FormatArgument(T value) : m_value(wholeNumber(value)) {}
    FormatArgument(bool value) : m_value(static_cast<std::int64_t>(value)) {}
    FormatArgument(double value) : m_value(value) {}
    FormatArgument(float value) : m_value(static_cast<double>(value)) {}
    FormatArgument(std::string value) : m_value(std::move(value)) {}
    FormatArgument(std::string_view value) : m_value(std::string(value)) {}
    FormatArgument(const char* value) : m_value(std::string(value ? value : "")) {}

    const std::variant<std::int64_t, std::uint64_t, double, std::string>& value() const { return m_value; }

private:
    using Value = std::variant<std::int64_t, std::uint64_t, double, std::string>;
    template <typename T>
    static Value wholeNumber(T value)
    {
        if constexpr (std::is_signed_v<T>) return static_cast<std::int64_t>(value);
        else return static_cast<std::uint64_t>(value);
    }

    Value m_value;
};

/// Fills a printf-style format without any locale: "." is always the decimal point. Supports flags, width,
/// precision, positions ("%2$@"), the length modifiers h, l, ll, q, z, j, t and the conversions d i u x X o f F e E
/// g G @ s c and %%. A conversion without its argument writes nothing; never fails.
std::string formatted(std::string_view format, const std::vector<FormatArgument>& arguments);

/// The localisations the application ships, and the user's preferred languages.
namespace AppLocale {

/// The locale identifier for a localisation: the user's current locale for nothing, "" and "Base", else the
/// identifier itself in ICU form ("pt-BR" becomes "pt_BR").
std::string locale(std::optional<std::string_view> identifier);

/// The locale of the first localisation the application prefers for this user.
std::string current();

/// The user's own locale from the environment (LC_ALL, LC_MESSAGES, LANG), "en_US_POSIX" when none is set.
std::string userLocale();

}  // namespace AppLocale

/// The user-facing text for a Portuguese literal: the translation of the current localisation, or the literal
/// itself when there is none.
std::string L(std::string_view text);

/// The localised format filled with the arguments.
template <typename... Args>
std::string L(std::string_view format, Args&&... arguments)
{
    return formatted(L(format), std::vector<FormatArgument>{FormatArgument(std::forward<Args>(arguments))...});
}

}  // namespace skerrow
