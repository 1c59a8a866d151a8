#pragma once

#include <optional>

namespace skerrow {

/// The teleprompter's text size; the raw value is what "teleprompterSize" stores.
enum class TeleprompterSize { normal = 0, large = 1 };

namespace TeleprompterSizes {

inline constexpr TeleprompterSize allCases[] = {TeleprompterSize::normal, TeleprompterSize::large};

/// Characters per wrapped line.
constexpr int maxCharacters(TeleprompterSize size) { return size == TeleprompterSize::large ? 32 : 44; }
constexpr int rawValue(TeleprompterSize size) { return static_cast<int>(size); }
constexpr std::optional<TeleprompterSize> fromRawValue(long long raw)
{
    if (raw == 0) return TeleprompterSize::normal;
    if (raw == 1) return TeleprompterSize::large;
    return std::nullopt;
}

}  // namespace TeleprompterSizes
}  // namespace skerrow
