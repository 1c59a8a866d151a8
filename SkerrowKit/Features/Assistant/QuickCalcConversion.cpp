/*
 * Turns a text such as "10 km to mi" into a converted answer. outcome() takes the text apart from
 * its end: the last word is the target unit, the one before it a keyword, and the rest an amount
 * with its unit. Both units are looked up in one table, built on first use and only read
 * afterwards, and the amount goes through the calculator's own tokenizer and parser, so "10/4 km"
 * works too. A text that doesn't have this shape gives nothing, while one that does but can't be
 * computed gives a failed outcome.
 */
#include "SkerrowKit/Features/Assistant/QuickCalcConversion.h"

#include "SkerrowKit/Features/Assistant/QuickCalcExpression.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <unordered_map>

namespace skerrow::QuickCalc::Conversion {

namespace {

struct Row {
    Family family;
    double coefficient;
    const char* symbol;
    // Refers to an array that lives as long as the `rows` it was written in, so a Row must not be
    // kept after table() has copied its words out.
    std::initializer_list<const char*> words;
    double constant = 0;
};

// Standard definitions, in each family's base unit: metres, kilograms, kelvin, litres, metres per second,
// square metres, seconds and bytes. US customary volumes; binary prefixes only for KiB to TiB.
const std::unordered_map<std::string, Entry>& table()
{
    // Built once, on the first call, by a lambda whose result the static keeps. The language makes
    // that first initialization thread-safe, and later calls only read.
    static const std::unordered_map<std::string, Entry> words = [] {
        using enum Family;
        // Words are written as entry() leaves them after folding: lower case, without accents,
        // dots or degree signs, with 2 and 3 for the superscripts. A word written otherwise would
        // never be found. Only temperatures use a constant: 212 °F is 212 × 5/9 + 255.3722 =
        // 373.15 K. As case is lost, "Mb" and "MB" both mean megabytes, and bits need a word with
        // "bit".
        const Row rows[] = {
            {length, 0.001, "mm", {"mm", "millimeter", "millimeters", "milimetro", "milimetros"}},
            {length, 0.01, "cm", {"cm", "centimeter", "centimeters", "centimetro", "centimetros"}},
            {length, 1, "m", {"m", "meter", "meters", "metre", "metres", "metro", "metros"}},
            {length,
             1000,
             "km",
             {"km", "kilometer", "kilometers", "kilometre", "kilometres", "quilometro", "quilometros", "kilometro",
              "kilometros"}},
            {length, 0.0254, "in", {"in", "inch", "inches", "polegada", "polegadas", "pol"}},
            {length, 0.3048, "ft", {"ft", "foot", "feet", "pe", "pes"}},
            {length, 0.9144, "yd", {"yd", "yard", "yards", "jarda", "jardas"}},
            {length, 1609.344, "mi", {"mi", "mile", "miles", "milha", "milhas"}},
            {mass, 1e-6, "mg", {"mg", "milligram", "milligrams", "miligrama", "miligramas"}},
            {mass, 0.001, "g", {"g", "gram", "grams", "grama", "gramas"}},
            {mass,
             1,
             "kg",
             {"kg", "kilogram", "kilograms", "quilograma", "quilogramas", "quilo", "quilos", "kilo", "kilos"}},
            {mass, 1000, "t", {"t", "ton", "tons", "tonne", "tonnes", "tonelada", "toneladas"}},
            {mass, 0.45359237, "lb", {"lb", "lbs", "pound", "pounds", "libra", "libras"}},
            {mass, 0.028349523125, "oz", {"oz", "ounce", "ounces", "onca", "oncas"}},
            {temperature, 1, "°C", {"c", "celsius"}, 273.15},
            {temperature, 5.0 / 9.0, "°F", {"f", "fahrenheit"}, 273.15 - 32 * 5.0 / 9.0},
            {temperature, 1, "K", {"k", "kelvin"}},
            {volume, 0.001, "ml", {"ml", "milliliter", "milliliters", "mililitro", "mililitros"}},
            {volume, 1, "l", {"l", "lt", "liter", "liters", "litre", "litres", "litro", "litros"}},
            {volume, 3.785411784, "gal", {"gal", "gallon", "gallons", "galao", "galoes"}},
            {volume, 0.2365882365, "cup", {"cup", "cups", "xicara", "xicaras"}},
            {volume, 0.0295735295625, "fl oz", {"floz"}},
            {volume, 0.01478676478125, "tbsp", {"tbsp"}},
            {volume, 0.00492892159375, "tsp", {"tsp"}},
            {volume, 1000, "m³", {"m3"}},
            {volume, 0.001, "cm³", {"cm3"}},
            {speed, 1 / 3.6, "km/h", {"km/h", "kmh", "kph", "kmph"}},
            {speed, 0.44704, "mph", {"mph", "mi/h"}},
            {speed, 1, "m/s", {"m/s", "mps"}},
            {speed, 1852.0 / 3600.0, "kn", {"kn", "kt", "knot", "knots"}},
            {area, 1e-4, "cm²", {"cm2"}},
            {area, 1, "m²", {"m2"}},
            {area, 1e6, "km²", {"km2"}},
            {area, 1e4, "ha", {"ha", "hectare", "hectares"}},
            {area, 0.09290304, "ft²", {"ft2", "sqft"}},
            {area, 0.83612736, "yd²", {"yd2"}},
            {area, 2589988.110336, "mi²", {"mi2"}},
            {area, 4046.8564224, "acre", {"acre", "acres"}},
            {duration, 0.001, "ms", {"ms", "millisecond", "milliseconds", "milissegundo", "milissegundos"}},
            {duration, 1, "s", {"s", "sec", "secs", "second", "seconds", "seg", "segundo", "segundos"}},
            {duration, 60, "min", {"min", "mins", "minute", "minutes", "minuto", "minutos"}},
            {duration, 3600, "h", {"h", "hr", "hrs", "hour", "hours", "hora", "horas"}},
            {duration, 86400, "d", {"d", "day", "days", "dia", "dias"}},
            {duration, 604800, "sem", {"wk", "week", "weeks", "semana", "semanas"}},
            {information, 0.125, "bit", {"bit", "bits"}},
            {information, 125, "kbit", {"kbit", "kbits"}},
            {information, 125e3, "Mbit", {"mbit", "mbits"}},
            {information, 125e6, "Gbit", {"gbit", "gbits"}},
            {information, 1, "B", {"b", "byte", "bytes"}},
            {information, 1e3, "KB", {"kb", "kilobyte", "kilobytes"}},
            {information, 1e6, "MB", {"mb", "megabyte", "megabytes"}},
            {information, 1e9, "GB", {"gb", "gigabyte", "gigabytes"}},
            {information, 1e12, "TB", {"tb", "terabyte", "terabytes"}},
            {information, 1024, "KiB", {"kib"}},
            {information, 1048576, "MiB", {"mib"}},
            {information, 1073741824, "GiB", {"gib"}},
            {information, 1099511627776, "TiB", {"tib"}},
        };
        std::unordered_map<std::string, Entry> out;
        for (const Row& row : rows) {
            for (const char* word : row.words) {
                // A word listed in two rows would silently keep the later one, and wordCount()
                // would come out smaller than the words written above.
                out[word] = {{row.family, row.coefficient, row.constant}, row.symbol};
            }
        }
        return out;
    }();
    return words;
}

// Replaces every occurrence, going on after the inserted text, so "->" can become " -> " without
// being found again inside its own replacement. `from` must not be empty, or the search would
// never end.
std::string replaced(std::string text, std::string_view from, std::string_view to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Splits at spaces and drops empty pieces, so doubled, leading and trailing spaces do no harm.
std::vector<std::string> words(std::string_view text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        // Without another space find() gives npos, which min() turns into the end of the text;
        // `start` then passes the end and the loop stops.
        const std::size_t end = std::min(text.find(' ', start), text.size());
        if (end > start) out.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// Marks where the amount ends and its unit begins: the first letter or degree sign. Digits,
// operators, separators and parentheses stay with the amount. The degree sign is not a letter in
// Unicode, hence its own test.
bool startsUnit(char32_t scalar)
{
    if (scalar == U'°' || scalar == U'º') return true;
    switch (TextUnits::generalCategory(scalar)) {
    case GeneralCategory::Lu:
    case GeneralCategory::Ll:
    case GeneralCategory::Lt:
    case GeneralCategory::Lm:
    case GeneralCategory::Lo: return true;
    default: return false;
    }
}

}  // namespace

// Brings the word to the table's spelling before the lookup: "Km²" becomes "km2", "°F" becomes "f"
// and "fl.oz" becomes "floz". The superscripts turn into digits so that an area or a volume
// doesn't end up as the plain length.
std::optional<Entry> entry(std::string_view word)
{
    std::string folded = TextUnits::foldedForSearch(TextUnits::lowercased(word));
    folded = replaced(replaced(std::move(folded), "²", "2"), "³", "3");
    for (const std::string_view dropped : {"°", "º", "."}) folded = replaced(std::move(folded), dropped, "");
    const auto& units = table();
    const auto found = units.find(folded);
    if (found == units.end()) return std::nullopt;
    return found->second;
}

bool sameFamily(const Unit& a, const Unit& b) { return a.family == b.family; }

std::size_t wordCount() { return table().size(); }

std::optional<Outcome> outcome(std::string_view normalized, const std::string& locale)
{
    // Spaces around the arrows let "10cm->in" split into "10cm", "->" and "in". A "→" gets them
    // twice, which words() ignores.
    const auto parts = words(replaced(replaced(std::string(normalized), "→", " -> "), "->", " -> "));
    // The shortest accepted text has three parts, as the amount and its unit may be one word; this
    // also keeps the index of the keyword below from wrapping around.
    if (parts.size() < 3) return std::nullopt;
    // The keyword is looked for in the last place but one, not searched for, because "in" is also
    // a unit: in "10 in in cm" the first one is inches and the second the keyword.
    const std::string keyword = TextUnits::lowercased(parts[parts.size() - 2]);
    if (std::find(keywords.begin(), keywords.end(), keyword) == keywords.end()) return std::nullopt;
    std::string source = parts[0];
    for (std::size_t i = 1; i + 2 < parts.size(); ++i) source += " " + parts[i];

    const std::u32string scalars = TextUnits::scalars(source);
    // "10 / 4 km" splits into "10 / 4 " and "km". Since the first letter ends the amount, names
    // such as pi or sqrt can't be part of it.
    const auto unitStart = std::find_if(scalars.begin(), scalars.end(), startsUnit);
    if (unitStart == scalars.end()) return std::nullopt;
    const std::string amount(TextUnits::trimmedASCII(TextUnits::utf8({scalars.begin(), unitStart})));
    const std::string sourceUnit = TextUnits::utf8({unitStart, scalars.end()});
    // A space after the unit's start means that more than a unit follows, as in "5 km + 3", where
    // the unit would be "km + 3".
    if (amount.empty() || sourceUnit.find(' ') != std::string::npos) return std::nullopt;

    const auto from = entry(sourceUnit), to = entry(parts.back());
    if (!from || !to || !sameFamily(from->unit, to->unit)) return std::nullopt;

    const auto tokens = tokenize(amount, locale);
    if (!tokens || tokens->empty()) return std::nullopt;
    const auto expression = Expression::parse(*tokens);
    if (!expression) return std::nullopt;
    const auto value = expression->compute();
    // Up to here a problem meant that the text is no conversion. Now both units are known and the
    // amount is well formed, so "1/0 km to m" is answered with its failure.
    if (const auto* failure = std::get_if<Failure>(&value)) return Outcome::failed(*failure, Kind::conversion);
    double amountValue = std::get<double>(value);
    // compute() checks the size of a result only for binary operators, so a number on its own is
    // checked here.
    if (!std::isfinite(amountValue)) return Outcome::failed(Failure::overflow, Kind::conversion);
    if (amountValue == 0) amountValue = 0;  // no negative zero

    // Through the base unit: 10 mi are 10 × 1609.344 = 16093.44 m, and divided by 1000 that gives
    // 16.09344 km. For temperatures the source's constant is added before the target's is taken
    // away: 100 °C is 373.15 K, and (373.15 − 255.3722) ÷ (5/9) gives 212 °F.
    const double base = amountValue * from->unit.coefficient + from->unit.constant;
    double converted = (base - to->unit.constant) / to->unit.coefficient;
    // Adding and subtracting the constants leaves tiny binary remainders, which two decimals hide.
    // The multiplication by 100 can itself overflow, so the check for a finite value comes after
    // it.
    if (to->unit.family == Family::temperature && std::isfinite(converted))
        converted = std::round(converted * 100) / 100;
    if (!std::isfinite(converted)) return Outcome::failed(Failure::overflow, Kind::conversion);
    const std::string suffix = " " + to->symbol;
    // The same value with and without group separators. With 5 digits and room for 2 decimals,
    // 16.09344 becomes 16.093, and 12345.678 becomes 12,345.68 and 12345.68 where the locale uses
    // a comma and a point.
    return Outcome::answered(Kind::conversion, {format(converted, locale, true, 5, 2) + suffix,
                                                format(converted, locale, false, 5, 2) + suffix});
}

}  // namespace skerrow::QuickCalc::Conversion
