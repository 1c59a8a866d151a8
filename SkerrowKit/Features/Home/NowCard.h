#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace skerrow {

/// The card that leads the Home page.
enum class NowCard { approval, meeting, music, calendar, agents, usage };

namespace NowCards {

inline constexpr std::array<NowCard, 6> allCases = {
    NowCard::approval, NowCard::meeting, NowCard::music, NowCard::calendar, NowCard::agents, NowCard::usage,
};

std::string_view rawValue(NowCard card);
std::optional<NowCard> fromRawValue(std::string_view raw);

}  // namespace NowCards
}  // namespace skerrow
