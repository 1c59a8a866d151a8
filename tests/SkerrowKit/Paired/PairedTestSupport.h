/*
 * Gives the tests bytes written as hex text and turns a thrown wire error into a value to compare.
 */
#pragma once

#include "SkerrowKit/Paired/Bytes.h"
#include "SkerrowKit/Paired/WireError.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace skerrow::test {

inline Bytes hex(std::string_view text)
{
    Bytes out;
    // An odd last digit is dropped: "0a1" gives the single byte 10.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16)));
    return out;
}

/// The WireError a call throws, or nothing when it returns.
inline std::optional<WireError> wireErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (WireError e) {
        // Other exceptions pass through to the test.
        return e;
    }
    return std::nullopt;
}

}  // namespace skerrow::test
