/*
 * Fills printf-style formats without the C library's formatter and picks locale identifiers,
 * partly from the environment. The formatter walks the format once from left to right: it copies
 * plain text, reads each conversion into a Directive, picks the argument, turns it into digits or
 * text and lets padded add sign and width. Numbers go through std::to_chars, which ignores the C
 * locale, so the decimal point does not change with the user's settings. No state is kept between
 * calls.
 */
#include "SkerrowKit/Support/Localization.h"

#include <charconv>
#include <cstdlib>

namespace skerrow {
namespace {

// What one conversion asks for, apart from its argument. A width of 0 means none, while precision
// is optional because absent and 0 differ: "%f" writes six decimals, "%.0f" writes none.
struct Directive {
    bool leftAlign = false;
    bool plus = false;
    bool space = false;
    bool zeroPad = false;
    bool alternate = false;
    int width = 0;
    std::optional<int> precision;
    char conversion = 0;
};

// Moves `at` past the digits it reads and leaves it alone when there are none, so callers can go
// on from there either way.
std::optional<int> readNumber(std::string_view format, std::size_t& at)
{
    if (at >= format.size() || format[at] < '0' || format[at] > '9') return std::nullopt;
    int value = 0;
    while (at < format.size() && format[at] >= '0' && format[at] <= '9') {
        // Stops growing at six digits so the int cannot overflow, yet the remaining digits are
        // still consumed: "12345678" gives 123456 and none of it leaks into the output.
        if (value < 100000) value = value * 10 + (format[at] - '0');
        ++at;
    }
    return value;
}

// Lets a whole-number conversion accept whatever argument it meets: text counts as 0 and a
// fraction is cut toward zero, so 3.9 gives 3. NaN and values beyond 9.2e18 also give 0, because
// casting a double that does not fit is undefined.
std::int64_t asSigned(const FormatArgument& argument)
{
    return std::visit(
        [](const auto& v) -> std::int64_t {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>) return 0;
            else if constexpr (std::is_same_v<V, double>)
                return (v != v || v > 9.2e18 || v < -9.2e18) ? 0 : static_cast<std::int64_t>(v);
            else return static_cast<std::int64_t>(v);
        },
        argument.value());
}

double asDouble(const FormatArgument& argument)
{
    return std::visit(
        [](const auto& v) -> double {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>) return 0;
            else return static_cast<double>(v);
        },
        argument.value());
}

std::string asText(const FormatArgument& argument)
{
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>) return v;
            else if constexpr (std::is_same_v<V, double>) {
                char buffer[64];
                auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
                return std::string(buffer, result.ptr);
            } else return std::to_string(v);
        },
        argument.value());
}

std::string integerText(const FormatArgument& argument, char conversion)
{
    char buffer[80];
    const int base = conversion == 'x' || conversion == 'X' ? 16 : conversion == 'o' ? 8 : 10;
    std::to_chars_result result{};
    if (conversion == 'd' || conversion == 'i') {
        result = std::to_chars(buffer, buffer + sizeof buffer, asSigned(argument), base);
    } else {
        std::uint64_t value = 0;
        // An unsigned argument is taken directly to keep its full range. Others pass through
        // asSigned and wrap, so -1 under "%x" gives sixteen f's whatever the width of the caller's
        // type.
        if (const auto* u = std::get_if<std::uint64_t>(&argument.value())) value = *u;
        else value = static_cast<std::uint64_t>(asSigned(argument));
        result = std::to_chars(buffer, buffer + sizeof buffer, value, base);
    }
    std::string text(buffer, result.ptr);
    if (conversion == 'X') {
        for (char& c : text) {
            if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

std::string floatingText(double value, const Directive& directive)
{
    if (value != value) return "nan";
    if (value == 1.0 / 0.0) return "inf";
    if (value == -1.0 / 0.0) return "-inf";
    const int precision = directive.precision.value_or(6);
    std::chars_format style = std::chars_format::fixed;
    // Setting bit 0x20 lowers an ASCII letter, so both cases of a conversion share one style.
    const char lower = static_cast<char>(directive.conversion | 0x20);
    if (lower == 'e') style = std::chars_format::scientific;
    if (lower == 'g') style = std::chars_format::general;
    char buffer[512];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, style,
                                precision == 0 && lower == 'g' ? 1 : precision);
    // Reached when the digits outgrow the buffer: "%.600f" of 0.5 needs 602 characters, so the
    // shortest form "0.5" is written instead.
    if (result.ec != std::errc()) return asText(FormatArgument(value));
    std::string text(buffer, result.ptr);
    if (lower == 'e') {
        // printf writes at least two exponent digits: 1.5e+03, not 1.5e+3.
        const auto e = text.find('e');
        if (e != std::string::npos && text.size() - e == 3) text.insert(e + 2, "0");
    }
    if (directive.conversion == 'E' || directive.conversion == 'G' || directive.conversion == 'F') {
        for (char& c : text) {
            if (c == 'e') c = 'E';
        }
    }
    return text;
}

// The sign goes in before the width is measured, so it counts toward it. With "%+06d", 42 becomes
// "+42", three places are missing, and the zeros go after the sign: "+00042". Left alignment is
// tested first and so overrides zero padding. Width is counted in bytes and never shortens the
// body.
std::string padded(std::string body, const Directive& directive, bool numeric)
{
    if (numeric) {
        const bool negative = !body.empty() && body[0] == '-';
        if (!negative && directive.plus) body.insert(0, "+");
        else if (!negative && directive.space) body.insert(0, " ");
    }
    if (static_cast<int>(body.size()) >= directive.width) return body;
    const std::size_t missing = static_cast<std::size_t>(directive.width) - body.size();
    if (directive.leftAlign) return body + std::string(missing, ' ');
    if (directive.zeroPad && numeric) {
        const std::size_t signEnd = (!body.empty() && (body[0] == '-' || body[0] == '+' || body[0] == ' ')) ? 1 : 0;
        body.insert(signEnd, std::string(missing, '0'));
        return body;
    }
    return std::string(missing, ' ') + body;
}

std::string environment(const char* name)
{
    // Copied at once, since the returned pointer belongs to the environment; unset and empty
    // variables look the same to the caller.
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

std::string formatted(std::string_view format, const std::vector<FormatArgument>& arguments)
{
    std::string out;
    out.reserve(format.size() + 16);
    std::size_t nextArgument = 0;
    std::size_t at = 0;
    while (at < format.size()) {
        const char c = format[at];
        if (c != '%') {
            out.push_back(c);
            ++at;
            continue;
        }
        const std::size_t start = at++;
        if (at < format.size() && format[at] == '%') {
            out.push_back('%');
            ++at;
            continue;
        }
        Directive directive;
        std::optional<std::size_t> position;
        {
            // Digits here may be a position or a width, and only a following "$" tells. The probe
            // leaves `at` in place until that is known: "%2$@" selects index 1, while "%5d" is
            // read again below as width 5.
            std::size_t probe = at;
            if (auto n = readNumber(format, probe); n && probe < format.size() && format[probe] == '$' && *n > 0) {
                position = static_cast<std::size_t>(*n - 1);
                at = probe + 1;
            }
        }
        // Flags come before the width, so the leading 0 of "%08d" is taken as a flag and 8 remains
        // as the width.
        for (; at < format.size(); ++at) {
            const char flag = format[at];
            if (flag == '-') directive.leftAlign = true;
            else if (flag == '+') directive.plus = true;
            else if (flag == ' ') directive.space = true;
            else if (flag == '0') directive.zeroPad = true;
            else if (flag == '#') directive.alternate = true;
            else break;
        }
        directive.width = readNumber(format, at).value_or(0);
        if (at < format.size() && format[at] == '.') {
            ++at;
            // A dot without digits means precision 0, as in printf.
            directive.precision = readNumber(format, at).value_or(0);
        }
        while (at < format.size() && std::string_view("hlqzjtL").find(format[at]) != std::string_view::npos) ++at;
        // The format ended inside a conversion, so it is kept as written: "50%" stays "50%".
        if (at >= format.size()) {
            out.append(format.substr(start));
            break;
        }
        directive.conversion = format[at++];
        // An unknown conversion is copied literally and uses up no argument, so the ones after it
        // keep theirs.
        if (std::string_view("diuxXofFeEgG@sc").find(directive.conversion) == std::string_view::npos) {
            out.append(format.substr(start, at - start));
            continue;
        }
        // A positional conversion does not move the running index: in "%2$@ %@" the second one
        // takes the first argument.
        const std::size_t index = position ? *position : nextArgument++;
        if (index >= arguments.size()) continue;
        const FormatArgument& argument = arguments[index];
        switch (directive.conversion) {
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
        case 'o': {
            std::string digits = integerText(argument, directive.conversion);
            if (directive.precision) {
                const bool negative = !digits.empty() && digits[0] == '-';
                const std::size_t length = digits.size() - (negative ? 1 : 0);
                // Precision is the least number of digits, not counting the sign: "%.3d" of -5
                // gives "-005". A given precision also switches zero padding off, so "%08.3d" of 5
                // gives five spaces and "005".
                if (static_cast<int>(length) < *directive.precision)
                    digits.insert(negative ? 1 : 0,
                                  std::string(static_cast<std::size_t>(*directive.precision) - length, '0'));
                directive.zeroPad = false;
            }
            out += padded(digits, directive, directive.conversion == 'd' || directive.conversion == 'i');
            break;
        }
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G': out += padded(floatingText(asDouble(argument), directive), directive, true); break;
        case 'c': {
            const std::int64_t code = asSigned(argument);
            // Codes outside 1 to 127 give an empty body, which is still padded to the width.
            out += padded(code > 0 && code < 0x80 ? std::string(1, static_cast<char>(code)) : std::string(), directive,
                          false);
            break;
        }
        default: {
            std::string text = asText(argument);
            if (directive.precision && static_cast<std::size_t>(*directive.precision) < text.size())
                text.resize(static_cast<std::size_t>(*directive.precision));
            directive.zeroPad = false;
            out += padded(text, directive, false);
            break;
        }
        }
    }
    return out;
}

namespace AppLocale {

std::string userLocale()
{
    // The first variable that is not empty decides, even when it says "C"; later ones are then not
    // consulted.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string value = environment(name);
        if (value.empty()) continue;
        // Drops the encoding and modifier: "pt_BR.UTF-8" gives "pt_BR", and "C.UTF-8" becomes "C"
        // in time for the test below.
        value = value.substr(0, value.find_first_of(".@"));
        if (value.empty() || value == "C" || value == "POSIX") return "en_US_POSIX";
        return value;
    }
    return "en_US_POSIX";
}

std::string locale(std::optional<std::string_view> identifier)
{
    if (!identifier || identifier->empty() || *identifier == "Base") return userLocale();
    std::string out(*identifier);
    for (char& c : out) {
        if (c == '-') c = '_';
    }
    return out;
}

std::string current()
{
    // The application ships one localisation, the Portuguese of its own texts.
    return locale(std::string_view("pt-BR"));
}

}  // namespace AppLocale

// Returns the text without formatting it, so "%%" stays doubled here; the overload with arguments
// calls this first and then passes the result to formatted.
std::string L(std::string_view text)
{
    // The application ships only the localisation its literals are written in, so every lookup falls back
    // to the literal.
    return std::string(text);
}

}  // namespace skerrow
