/*
 * Converts spans to and from JSON; both counts of a span are read by storedCount, which refuses
 * what is no whole number and clamps the rest.
 */
#include "SkerrowKit/Features/Home/CardSpan.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace skerrow {

nlohmann::json CardSpan::json() const { return {{"w", w}, {"h", h}}; }

std::optional<CardSpan> CardSpan::fromJSON(const nlohmann::json& value)
{
    if (!value.is_object() || !value.contains("w") || !value.contains("h")) return std::nullopt;
    const auto w = storedCount(value["w"]);
    const auto h = storedCount(value["h"]);
    if (!w || !h) return std::nullopt;
    return CardSpan{*w, *h};
}

std::optional<int> CardSpan::storedCount(const nlohmann::json& value)
{
    std::int64_t number = 0;
    if (value.is_number_integer()) {
        // An unsigned value above the signed maximum would come out negative as an int64, so it is
        // refused before the conversion.
        if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t(INT64_MAX)) return std::nullopt;
        number = value.get<std::int64_t>();
    } else if (value.is_number_float()) {
        const double real = value.get<double>();
        constexpr double twoTo63 = 9223372036854775808.0;
        // Converting a double outside the int64 range is undefined, so the range is tested first.
        // 2^63 is already one too large, while -2^63 still fits; 2.0 is read as 2 and 2.5 is
        // refused.
        if (!std::isfinite(real) || std::trunc(real) != real || real >= twoTo63 || real < -twoTo63) {
            return std::nullopt;
        }
        number = static_cast<std::int64_t>(real);
    } else {
        return std::nullopt;
    }
    return static_cast<int>(std::clamp<std::int64_t>(number, -storedLimit, storedLimit));
}

}  // namespace skerrow
