/*
 * Reads typed members out of a JSON message and writes messages back to bytes. `object` parses the
 * payload first; the readers then look up one key each and return nothing, without throwing, when
 * it is missing or has another type.
 */
#include "SkerrowKit/Paired/MessageFields.h"

#include "SkerrowKit/Support/Base64.h"
#include "SkerrowKit/Support/Json.h"

#include <limits>

namespace skerrow::MessageFields {

std::optional<nlohmann::json> object(const Bytes& payload)
{
    return parseJSONObject(std::string_view(reinterpret_cast<const char*>(payload.data()), payload.size()));
}

Bytes encode(const nlohmann::json& message) { return bytesOf(compactJSON(message)); }

std::optional<std::int64_t> integer(const nlohmann::json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer()) return std::nullopt;
    // The parser keeps non-negative integers as unsigned, so they need a range check:
    // 9223372036854775808 becomes 9223372036854775807 here, where a plain cast would give a
    // negative number. A value such as 1.0 is a float and was refused above.
    if (it->is_number_unsigned()) {
        const auto value = it->get<std::uint64_t>();
        // Past the signed range no protocol value is meant; keep it out of range rather than wrapping.
        if (value > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
            return std::numeric_limits<std::int64_t>::max();
        return static_cast<std::int64_t>(value);
    }
    return it->get<std::int64_t>();
}

std::optional<std::string> text(const nlohmann::json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::optional<Bytes> bytes(const nlohmann::json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return Base64::decode(it->get_ref<const std::string&>());
}

// Missing or null gives valid without a value, a wrong type or bad base64 gives invalid, and good
// base64 gives valid with its bytes.
OptionalBytes optionalBytes(const nlohmann::json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return {};
    if (!it->is_string()) return {false, std::nullopt};
    auto decoded = Base64::decode(it->get_ref<const std::string&>());
    if (!decoded) return {false, std::nullopt};
    return {true, std::move(decoded)};
}

}  // namespace skerrow::MessageFields
