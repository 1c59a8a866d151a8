#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// Short questions answered on this machine without the model: arithmetic such as 12*(3+4) or 15% * 80, and
/// conversions such as 10 km em mi (`QuickCalcConversion.h`). Pure: a text and a locale in, an answer, a failure
/// or nothing out. Numbers are read and written with the locale's separators by our own code, never through the C
/// library's locale.
namespace QuickCalc {

enum class Kind { calculation, conversion };

/// Only for a well-formed question whose value cannot be shown.
enum class Failure { divisionByZero, overflow, invalid };
/// The Portuguese message, also its localisation key.
std::string_view key(Failure failure);

struct Answer {
    /// Grouped for the eye ("1.024").
    std::string display;
    /// Without grouping, for the clipboard ("1024").
    std::string copy;
    bool operator==(const Answer&) const = default;
};

struct Outcome {
    Kind kind = Kind::calculation;
    /// Set for an answer; nothing for a failure.
    std::optional<Answer> answer;
    Failure failure = Failure::invalid;

    static Outcome answered(Kind kind, Answer answer) { return {kind, std::move(answer), Failure::invalid}; }
    static Outcome failed(Failure failure, Kind kind) { return {kind, std::nullopt, failure}; }
    /// The answer's ungrouped text; nothing for a failure.
    std::optional<std::string> copyable() const { return answer ? std::optional(answer->copy) : std::nullopt; }
    bool operator==(const Outcome&) const = default;
};

/// The most characters of a question that is looked at.
inline constexpr std::size_t maxLength = 200;
/// Deepest nesting of signs, exponents and parentheses.
inline constexpr int maxDepth = 48;

struct Token {
    enum class Type { number, op, name, open, close };
    Type type = Type::number;
    double number = 0;
    /// One of "+-*/^%" for an operator.
    char op = 0;
    /// "sqrt" or "pi".
    std::string name;

    static Token of(double number) { return {Type::number, number, 0, {}}; }
    static Token of(char op) { return {Type::op, 0, op, {}}; }
    static Token of(Type type) { return {type, 0, 0, {}}; }
    static Token named(std::string name) { return {Type::name, 0, 0, std::move(name)}; }
    bool operator==(const Token&) const = default;
};

/// The decimal and grouping characters of numbers typed in a locale: "," and "." where the locale writes a
/// decimal comma, "." and "," everywhere else.
struct Separators {
    char decimal = '.';
    char group = ',';
};
Separators inputSeparators(const std::string& locale);

/// Trimmed, with typographic operators and every kind of white space made plain.
std::string normalize(std::string_view text);
/// Three or more runs of digits joined by "-" alone, or by "/" alone.
bool looksLikeDateOrPhone(std::string_view text);
/// Nothing when a character or a word is not allowed.
std::optional<std::vector<Token>> tokenize(std::string_view text, const std::string& locale);
/// One run of digits and separators, read strictly: groups of three after the first, digits only after the
/// decimal separator.
std::optional<double> number(std::string_view run, char decimal, char group);
/// The value as the locale writes it. `digits` bounds the significant digits below 1 and the digits overall
/// above; from 1e15 up and below 1e-6 it is written in scientific notation with at most 6 significant digits.
std::string format(double value, const std::string& locale, bool grouping, int digits, int minimumFraction);

/// An arithmetic answer for a normalized text; nothing for a lone number or for text that is no calculation.
std::optional<Outcome> calculation(std::string_view normalized, const std::string& locale);

/// The local answer of a question: the conversion first, then the calculation.
std::optional<Outcome> outcome(std::string_view text, const std::string& locale);

}  // namespace QuickCalc
}  // namespace skerrow
