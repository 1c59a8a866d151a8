#include "SkerrowKit/Features/Home/NowCard.h"

namespace skerrow::NowCards {
namespace {

constexpr std::array<std::string_view, 6> raws = {"approval", "meeting", "music", "calendar", "agents", "usage"};

}  // namespace

std::string_view rawValue(NowCard card) { return raws[static_cast<std::size_t>(card)]; }

std::optional<NowCard> fromRawValue(std::string_view raw)
{
    for (const auto card : allCases) {
        if (rawValue(card) == raw) return card;
    }
    return std::nullopt;
}

}  // namespace skerrow::NowCards
