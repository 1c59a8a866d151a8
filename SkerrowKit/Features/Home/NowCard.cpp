/*
 * Maps the leading cards to their raw names and back; the names must follow the enum's order,
 * because the case value is the index.
 */
#include "SkerrowKit/Features/Home/NowCard.h"

#include "SkerrowKit/Support/RawValues.h"

namespace skerrow::NowCards {
namespace {

constexpr std::array<std::string_view, 6> raws = {"approval", "meeting", "music", "calendar", "agents", "usage"};

}  // namespace

std::string_view rawValue(NowCard card) { return raws[static_cast<std::size_t>(card)]; }

std::optional<NowCard> fromRawValue(std::string_view raw)
{
    return caseWithRaw(allCases, raw, [](auto card) { return rawValue(card); });
}

}  // namespace skerrow::NowCards
