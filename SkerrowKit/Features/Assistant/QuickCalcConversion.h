#pragma once

#include "SkerrowKit/Features/Assistant/QuickCalc.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace skerrow::QuickCalc::Conversion {

/// The quantity a unit measures; only units of one family convert into each other.
enum class Family { length, mass, temperature, volume, speed, area, duration, information };

/// A unit as a linear map onto its family's base unit: base = value × coefficient + constant.
struct Unit {
    Family family = Family::length;
    double coefficient = 1;
    double constant = 0;
    bool operator==(const Unit&) const = default;
};

struct Entry {
    Unit unit;
    /// Shown after a converted value.
    std::string symbol;
    bool operator==(const Entry&) const = default;
};

/// The words between the amount and the target unit.
inline constexpr std::array<std::string_view, 5> keywords = {"em", "in", "to", "para", "->"};

/// A unit by one of its words, in any case, with or without accents, degree signs, dots, "²" and "³".
std::optional<Entry> entry(std::string_view word);
bool sameFamily(const Unit& a, const Unit& b);
/// The number of accepted words, for the table's own test.
std::size_t wordCount();

/// "amount unit keyword unit" converted, for a normalized text; nothing for anything else.
std::optional<Outcome> outcome(std::string_view normalized, const std::string& locale);

}  // namespace skerrow::QuickCalc::Conversion
