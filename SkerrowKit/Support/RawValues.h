#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace skerrow {

/// One case of an enumeration stored as text, with its untranslated title where it has one.
template <typename E>
struct RawCase {
    E value;
    std::string_view raw;
    std::string_view title = {};
};

/// The case whose raw value is exactly `raw`.
template <typename E, std::size_t N>
constexpr std::optional<E> caseNamed(const std::array<RawCase<E>, N>& table, std::string_view raw)
{
    for (const auto& row : table) {
        if (row.raw == raw) return row.value;
    }
    return std::nullopt;
}

/// The case among `cases` whose raw value, as `rawOf` gives it, is exactly `raw`.
template <typename Cases, typename RawOf>
constexpr auto caseWithRaw(const Cases& cases, std::string_view raw, RawOf rawOf)
    -> std::optional<std::decay_t<decltype(*std::begin(cases))>>
{
    for (const auto& value : cases) {
        if (rawOf(value) == raw) return value;
    }
    return std::nullopt;
}

/// A stored choice: the case named exactly, else the fallback (also for nothing stored).
template <typename E, std::size_t N>
constexpr E storedCase(const std::array<RawCase<E>, N>& table, std::optional<std::string_view> stored, E fallback)
{
    return stored ? caseNamed(table, *stored).value_or(fallback) : fallback;
}

template <typename E, std::size_t N>
constexpr const RawCase<E>& rowOf(const std::array<RawCase<E>, N>& table, E value)
{
    for (const auto& row : table) {
        if (row.value == value) return row;
    }
    return table[0];
}

}  // namespace skerrow
