#pragma once

#include "SkerrowKit/Paired/Bytes.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace skerrow {

/// Reading and writing the members of the protocol's JSON messages: integers must be JSON integers, texts
/// strings, bytes strict base64; an optional member that is missing or null is absent.
namespace MessageFields {

/// The object a payload holds, read through the depth-limited parser; nothing for anything else.
std::optional<nlohmann::json> object(const Bytes& payload);
/// The compact UTF-8 bytes of a message.
Bytes encode(const nlohmann::json& message);

std::optional<std::int64_t> integer(const nlohmann::json& object, const char* key);
std::optional<std::string> text(const nlohmann::json& object, const char* key);
std::optional<Bytes> bytes(const nlohmann::json& object, const char* key);

/// An optional byte member: `present` false when missing or null; `valid` false when it is there but no base64.
struct OptionalBytes {
    bool valid = true;
    std::optional<Bytes> value;
};
OptionalBytes optionalBytes(const nlohmann::json& object, const char* key);

}  // namespace MessageFields
}  // namespace skerrow
