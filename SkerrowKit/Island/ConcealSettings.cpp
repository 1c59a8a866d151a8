/*
 * Builds the concealment settings from optional stored values and hands the text form of
 * identifier sets to IdentifierSet in both directions, so a missing preference needs no special
 * case in the callers.
 */
#include "SkerrowKit/Island/ConcealSettings.h"

#include "SkerrowKit/Support/IdentifierSet.h"

namespace skerrow {

ConcealSettings ConcealSettings::fromStored(std::optional<bool> capture, std::optional<bool> fullscreen,
                                            std::optional<std::string_view> storedAllowed)
{
    return {capture.value_or(false), fullscreen.value_or(false), decode(storedAllowed)};
}

std::string ConcealSettings::encode(const std::set<std::string>& identifiers)
{
    return IdentifierSet::encode(identifiers);
}

std::set<std::string> ConcealSettings::decode(std::optional<std::string_view> stored)
{
    return IdentifierSet::decode(stored);
}

}  // namespace skerrow
